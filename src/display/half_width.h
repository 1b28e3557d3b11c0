// Turning Shift-JIS text into half-width characters, byte by byte, without building strings.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrel {

// The half-width bytes of the character at pos (pos < size), written to out; pos moves past
// the character. A double-byte character with a one-byte form gives that form (a voiced kana
// its base and the voicing mark), any other character its own bytes. Returns the byte count.
int halfWidthBytes(std::string_view sjis, std::size_t& pos, unsigned char out[2]);

// The number of bytes of the whole text once converted.
int halfWidthLength(std::string_view sjis);

} // namespace kestrel
