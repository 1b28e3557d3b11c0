// The one place where the drawing's Shift-JIS (CP932) text meets Unicode.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrel {

// Bytes that are no CP932 character become U+FFFD.
std::string sjisToUtf8(std::string_view sjis);
// Characters without a CP932 form become "?".
std::string utf8ToSjis(std::string_view utf8);

// UTF-16 code units to CP932 bytes. A character CP932 cannot hold (or a lone surrogate)
// becomes the geta mark 〓 (0x81 0xAC), the sign Japanese typesetting uses for a missing
// character, so that a drawing's text keeps its length and shows where something was lost.
std::string utf16ToSjis(std::u16string_view utf16);
inline constexpr char SjisReplacement[] = "\x81\xAC";
// The same for code units stored as little-endian byte pairs (an odd last byte is ignored),
// appended to out: a reader of many short strings then converts in place, without a copy of
// the units and without a new string for each.
void appendUtf16leAsSjis(std::span<const std::uint8_t> units, std::string& out);
// The same in place of out's contents.
void assignUtf16leAsSjis(std::span<const std::uint8_t> units, std::string& out);
// The same for many strings at once, each pair's units in place of its string's contents: a
// reader that gathers the strings of many texts converts them in one loop.
struct Utf16leString {
    std::span<const std::uint8_t> units;
    std::string* out;
};
void assignUtf16leAsSjis(std::span<const Utf16leString> strings);

// Is b the first byte of a CP932 double-byte character?
inline bool isSjisLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The number of characters of a Shift-JIS text, a double-byte character counting one.
int sjisCharCount(std::string_view sjis);

} // namespace kestrel
