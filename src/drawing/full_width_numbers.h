// Numbers typed with a Japanese input method: full-width digits and signs read as half-width.
#pragma once

#include <string>
#include <string_view>

namespace kestrel {

// The text with every full-width digit, plus, minus, full stop and the ideographic space turned
// into its ASCII twin, one byte for one character; every other character is kept as it is.
// Shift-JIS (CP932) bytes, as the texts of a drawing are stored.
std::string halfWidthNumbersSjis(std::string_view sjis);

// The same for UTF-8, as the edit boxes hold their texts.
std::string halfWidthNumbersUtf8(std::string_view utf8);

} // namespace kestrel
