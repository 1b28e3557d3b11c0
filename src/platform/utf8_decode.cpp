// UTF-8 text taken apart into its characters, byte by byte and bounded by the text's length.
#include "platform/utf8_decode.h"

namespace kestrel {

namespace {

// How many bytes follow a lead byte; 4 for a byte that cannot lead.
std::size_t followersOf(unsigned char b) {
    return b < 0x80                ? 0
           : b >= 0xC2 && b < 0xE0 ? 1
           : b >= 0xE0 && b < 0xF0 ? 2
           : b >= 0xF0 && b < 0xF5 ? 3
                                   : 4;
}

} // namespace

std::optional<std::u32string> decodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        const std::size_t extra = followersOf(b);
        if (b == 0 || extra == 4 || s.size() - i <= extra) return std::nullopt;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) return std::nullopt;
            c = c << 6 | (n & 0x3F);
        }
        constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
        out.push_back(c);
        i += 1 + extra;
    }
    return out;
}

} // namespace kestrel
