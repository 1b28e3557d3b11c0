// Shift-JIS text as CP932 through iconv; glibc's "SHIFT_JIS" would turn 0x5C into a yen sign.
#include "platform/text_encoding.h"

#include "platform/little_endian.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <memory>

namespace kestrel {

namespace {

// An iconv descriptor kept for the life of its thread: opening one costs more than
// converting a short text, and a drawing holds thousands of them.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

// Converts with iconv, writing `replacement` for every input sequence it cannot take.
std::string convert(std::string_view in, const Converter& converter, std::string_view replacement,
                    bool sjisInput) {
    if (!converter.ok()) return std::string(in);
    iconv_t cd = converter.get();
    // A conversion left part-way (by a bad last character) leaves no state behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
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
    return out;
}

} // namespace

std::string sjisToUtf8(std::string_view sjis) {
    thread_local const Converter toUtf8("UTF-8", "CP932");
    return convert(sjis, toUtf8, "\xEF\xBF\xBD", /*sjisInput=*/true);
}

std::string utf8ToSjis(std::string_view utf8) {
    thread_local const Converter toSjis("CP932", "UTF-8");
    return convert(utf8, toSjis, "?", /*sjisInput=*/false);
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

namespace {

// Writes the CP932 bytes of n code units, unit(i) giving the i-th, from dst on; returns the end.
// Each unit takes at most two bytes, so 2 n bytes of room always suffice. The table is fetched
// into `table` when a character first needs it, and kept there for the caller's next string.
template <class Unit>
char* unitsToSjis(std::size_t n, Unit unit, char* dst, const BmpTable*& table) {
    bool afterHighSurrogate = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = unit(i);
        if (u < 0x80) {
            *dst++ = static_cast<char>(u); // CP932 keeps ASCII as it is, backslash included
            afterHighSurrogate = false;
            continue;
        }
        // A surrogate pair is one character outside CP932, so it gets one mark, not two. One
        // test keeps every other character clear of the surrogates' own.
        if (static_cast<char16_t>(u - 0xD800) < 0x800) [[unlikely]] {
            const bool secondHalf = u >= 0xDC00 && afterHighSurrogate;
            afterHighSurrogate = u < 0xDC00;
            if (secondHalf) continue;
        } else {
            afterHighSurrogate = false;
        }
        if (!table) table = &bmpTable();
        const std::uint16_t code = (*table)[u];
        if (code == 0) {
            *dst++ = SjisReplacement[0];
            *dst++ = SjisReplacement[1];
        } else if (code < 0x100) {
            *dst++ = static_cast<char>(code);
        } else {
            *dst++ = static_cast<char>(code >> 8);
            *dst++ = static_cast<char>(code & 0xFF);
        }
    }
    return dst;
}

// Appends through a buffer of the largest size and cuts it back to what was written; a short
// string, as nearly every one of a drawing is, goes through a buffer on the stack in one append.
template <class Unit> void appendUnits(std::size_t n, Unit unit, std::string& out) {
    constexpr std::size_t ShortUnits = 64;
    const BmpTable* table = nullptr;
    if (n <= ShortUnits) {
        char buffer[2 * ShortUnits];
        out.append(buffer, unitsToSjis(n, unit, buffer, table));
        return;
    }
    const std::size_t before = out.size();
    out.resize(before + 2 * n);
    char* const begin = out.data() + before;
    out.resize(before + static_cast<std::size_t>(unitsToSjis(n, unit, begin, table) - begin));
}

// The i-th unit of little-endian UTF-16 bytes.
struct Utf16leUnits {
    const std::uint8_t* bytes;
    char16_t operator()(std::size_t i) const {
        return little_endian::field<char16_t>(bytes + 2 * i);
    }
};

// Converted straight into out's own bytes: bytes stored one by one into a buffer and then
// copied in as a block would make the copy wait for every one of those stores.
void assignUnits(std::span<const std::uint8_t> units, std::string& out, const BmpTable*& table) {
    const std::size_t n = units.size() / 2;
    // Room for the longest result, a unit taking at most two bytes. A short one is made in
    // the room a string holds inline (15 bytes in libstdc++, more in libc++), cleared whole:
    // a length the compiler knows is cleared by a store or two, any other costs a call.
    constexpr std::size_t InlineRoom = 15;
    if (2 * n <= InlineRoom) {
        out.assign(InlineRoom, '\0');
    } else {
        out.resize(2 * n);
    }
    char* const begin = out.data();
    out.resize(
        static_cast<std::size_t>(unitsToSjis(n, Utf16leUnits{units.data()}, begin, table) - begin));
}

} // namespace

std::string utf16ToSjis(std::u16string_view utf16) {
    std::string out;
    appendUnits(
        utf16.size(), [utf16](std::size_t i) { return utf16[i]; }, out);
    return out;
}

void assignUtf16leAsSjis(std::span<const std::uint8_t> units, std::string& out) {
    const BmpTable* table = nullptr;
    assignUnits(units, out, table);
}

void assignUtf16leAsSjis(std::span<const Utf16leString> strings) {
    const BmpTable* table = nullptr;
    for (const Utf16leString& s : strings) assignUnits(s.units, *s.out, table);
}

void appendUtf16leAsSjis(std::span<const std::uint8_t> units, std::string& out) {
    appendUnits(
        units.size() / 2,
        [units](std::size_t i) {
            return static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
        },
        out);
}

int sjisCharCount(std::string_view sjis) {
    int n = 0;
    for (std::size_t i = 0; i < sjis.size(); ++n)
        i += isSjisLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    return n;
}

} // namespace kestrel
