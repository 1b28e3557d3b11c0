/*
 * Escapes text byte by byte, never pairing Shift-JIS halves: bytes 83 41 print as \x83A.
 */
#include "drawing/text_strings.h"

#include <cstdio>
#include <ostream>

namespace kestrel {

void printTextString(std::string_view s, std::ostream* out) {
    *out << '"';
    for (const char c : s) {
        // Where char is signed, 0x83 would otherwise reach %02X as FFFFFF83.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\') {
            *out << c;
        } else {
            // Four characters and the terminating null.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            *out << hex;
        }
    }
    *out << '"';
}

} // namespace kestrel
