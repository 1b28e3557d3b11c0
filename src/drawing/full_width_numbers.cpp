// Full-width digits, signs, full stops and spaces turned into ASCII, in Shift-JIS and in UTF-8.
#include "drawing/full_width_numbers.h"

#include <cstdint>

namespace kestrel {
namespace {

// The ASCII twin of a Unicode character a number may be typed with, or 0.
char asciiTwin(std::uint32_t c) {
    if (c >= 0xFF10 && c <= 0xFF19) return static_cast<char>('0' + (c - 0xFF10));
    switch (c) {
    case 0xFF0B:
        return '+';
    case 0xFF0D: // the full-width hyphen-minus that CP932 gives for its minus sign
    case 0x2212:
        return '-';
    case 0xFF0E:
        return '.';
    case 0x3000:
        return ' ';
    default:
        return 0;
    }
}

bool isSjisLead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The CP932 double-byte codes of the characters above, as Unicode.
std::uint32_t sjisToUnicode(unsigned char lead, unsigned char trail) {
    if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) return 0xFF10 + (trail - 0x4F);
    if (lead != 0x81) return 0;
    switch (trail) {
    case 0x7B:
        return 0xFF0B;
    case 0x7C:
        return 0xFF0D;
    case 0x44:
        return 0xFF0E;
    case 0x40:
        return 0x3000;
    default:
        return 0;
    }
}

// The byte count of the UTF-8 sequence a lead byte starts, 1 for a stray byte.
std::size_t utf8Length(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4) return 4;
    if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    return 1;
}

} // namespace

std::string halfWidthNumbersSjis(std::string_view sjis) {
    std::string out;
    out.reserve(sjis.size());
    for (std::size_t i = 0; i < sjis.size();) {
        const auto lead = static_cast<unsigned char>(sjis[i]);
        if (!isSjisLead(lead) || i + 1 == sjis.size()) {
            out += sjis[i++];
            continue;
        }
        const char twin = asciiTwin(sjisToUnicode(lead, static_cast<unsigned char>(sjis[i + 1])));
        if (twin)
            out += twin;
        else
            out.append(sjis.substr(i, 2));
        i += 2;
    }
    return out;
}

std::string halfWidthNumbersUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = utf8Length(lead);
        // Only three-byte characters have twins; anything else, broken or not, is copied.
        if (n != 3 || i + 3 > utf8.size()) {
            out += utf8[i++];
            continue;
        }
        const std::uint32_t c = (lead & 0x0Fu) << 12 |
                                (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6 |
                                (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
        const bool wellFormed = (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80 &&
                                (static_cast<unsigned char>(utf8[i + 2]) & 0xC0) == 0x80;
        const char twin = wellFormed ? asciiTwin(c) : 0;
        if (twin)
            out += twin;
        else
            out.append(utf8.substr(i, wellFormed ? 3 : 1));
        i += wellFormed ? 3 : 1;
    }
    return out;
}

} // namespace kestrel
