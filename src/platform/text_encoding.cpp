// Shift-JIS text as CP932 through iconv; glibc's "SHIFT_JIS" would turn 0x5C into a yen sign.
#include "platform/text_encoding.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <memory>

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

namespace {

// CP932 bytes of every code point of the basic plane (0 = none), asked of iconv once: a drawing
// holds thousands of short strings, and one table look-up per character is far cheaper than a
// conversion call per string.
using BmpTable = std::array<std::uint16_t, 0x10000>;

std::unique_ptr<BmpTable> makeBmpTable() {
    auto table = std::make_unique<BmpTable>();
    table->fill(0);
    iconv_t cd = iconv_open("CP932", "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return table;
    for (std::uint32_t c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        char out[4];
        char* src = in;
        char* dst = out;
        std::size_t srcLeft = 2, dstLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) continue;
        const auto n = static_cast<std::size_t>(dst - out);
        const auto b0 = static_cast<unsigned char>(out[0]);
        if (n == 1) (*table)[c] = b0;
        if (n == 2)
            (*table)[c] = static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(out[1]));
    }
    iconv_close(cd);
    return table;
}

const BmpTable& bmpTable() {
    static const std::unique_ptr<BmpTable> table = makeBmpTable();
    return *table;
}

} // namespace

std::string utf16ToSjis(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 2);
    const BmpTable* table = nullptr;
    bool afterHighSurrogate = false;
    for (const char16_t unit : utf16) {
        const bool low = unit >= 0xDC00 && unit < 0xE000;
        // A surrogate pair is one character outside CP932, so it gets one mark, not two.
        const bool secondHalf = low && afterHighSurrogate;
        afterHighSurrogate = unit >= 0xD800 && unit < 0xDC00;
        if (secondHalf) continue;
        if (unit < 0x80) {
            out += static_cast<char>(unit); // CP932 keeps ASCII as it is, backslash included
            continue;
        }
        if (!table) table = &bmpTable();
        const std::uint16_t code = (*table)[unit];
        if (code == 0) {
            out += SjisReplacement;
        } else if (code < 0x100) {
            out += static_cast<char>(code);
        } else {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        }
    }
    return out;
}

int sjisCharCount(std::string_view sjis) {
    int n = 0;
    for (std::size_t i = 0; i < sjis.size(); ++n)
        i += isSjisLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    return n;
}

} // namespace kestrel
