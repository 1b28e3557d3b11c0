// The one place where the drawing's Shift-JIS (CP932) text meets Unicode.
#pragma once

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

// Is b the first byte of a CP932 double-byte character?
inline bool isSjisLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The number of characters of a Shift-JIS text, a double-byte character counting one.
int sjisCharCount(std::string_view sjis);

} // namespace kestrel
