// Shift-JIS text as CP932 through iconv; glibc's "SHIFT_JIS" would turn 0x5C into a yen sign.
#include "platform/text_encoding.h"

#include <cerrno>
#include <iconv.h>

namespace kestrel {

namespace {

// Converts with iconv, writing `replacement` for every input sequence it cannot take.
std::string convert(std::string_view in, const char* to, const char* from,
                    std::string_view replacement, bool sjisInput) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out;
    out.reserve(in.size() * 2);
    char buf[512];
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst);
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // Skip one bad character: a whole double-byte pair on the Shift-JIS side.
        std::size_t skip = 1;
        if (sjisInput && isSjisLeadByte(static_cast<unsigned char>(*src)) && srcLeft >= 2) skip = 2;
        if (!sjisInput) {
            const auto lead = static_cast<unsigned char>(*src);
            skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (skip > srcLeft) skip = srcLeft;
        }
        out.append(replacement);
        src += skip;
        srcLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::string sjisToUtf8(std::string_view sjis) {
    return convert(sjis, "UTF-8", "CP932", "\xEF\xBF\xBD", /*sjisInput=*/true);
}

std::string utf8ToSjis(std::string_view utf8) {
    return convert(utf8, "CP932", "UTF-8", "?", /*sjisInput=*/false);
}

int sjisCharCount(std::string_view sjis) {
    int n = 0;
    for (std::size_t i = 0; i < sjis.size(); ++n)
        i += isSjisLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    return n;
}

} // namespace kestrel
