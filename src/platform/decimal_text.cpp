// Decimals as digits of a whole number of their last place: to_chars in fixed notation took a
// tenth of a full page's time.
#include "platform/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kestrel {

namespace {

void appendFixed(std::string& s, double v, int decimals) {
    char buffer[400];
    auto end =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals).ptr;
    if (decimals > 0) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') return s.append("0"), void();
    s.append(buffer, static_cast<std::size_t>(end - buffer));
}

} // namespace

void appendDecimal(std::string& s, double v, int decimals) {
    static constexpr double Scales[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    if (!std::isfinite(v)) v = 0;
    decimals = std::clamp(decimals, 0, 10);
    const double scaled = v * Scales[decimals];
    // The product is off the exact value by half a unit of its last bit at most, far less than
    // this below 1e12: a rounding of it differs from the exact value's only next to a half,
    // which to_chars decides.
    const double fraction = std::abs(scaled - std::trunc(scaled));
    if (!(std::abs(scaled) < 1e12) || std::abs(fraction - 0.5) < 1e-6)
        return appendFixed(s, v, decimals);
    const long long n = std::llround(scaled);
    unsigned long long u = n < 0 ? 0ull - static_cast<unsigned long long>(n) : n;
    while (decimals > 0 && u % 10 == 0) u /= 10, --decimals;
    char buffer[48];
    char* const end = buffer + sizeof buffer;
    char* p = end;
    for (int i = 0; i < decimals; ++i) *--p = static_cast<char>('0' + u % 10), u /= 10;
    if (decimals > 0) *--p = '.';
    do *--p = static_cast<char>('0' + u % 10), u /= 10;
    while (u > 0);
    if (n < 0) *--p = '-';
    s.append(p, static_cast<std::size_t>(end - p));
}

} // namespace kestrel
