// Reading the leading decimal number of a text.
#include "drawing/leading_number.h"

#include <cmath>
#include <limits>

namespace kestrel {

bool parseLeadingNumber(std::string_view text, float& value) {
    value = 0;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate in double so a long run of digits is judged by its real size.
    double number = 0;
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        number = number * 10 + (text[i++] - '0');
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        double place = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, place /= 10) {
            number += (text[i] - '0') * place;
            digits = true;
        }
    }
    if (!digits || !std::isfinite(number) || number > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(negative ? -number : number);
    return true;
}

float leadingNumber(std::string_view text) {
    float value = 0;
    parseLeadingNumber(text, value);
    return value;
}

} // namespace kestrel
