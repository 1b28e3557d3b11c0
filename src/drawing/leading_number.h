// The leading decimal number of a text: how header fields, drawing texts and edit boxes are read.
#pragma once

#include <string_view>

namespace kestrel {

// Blanks (spaces, tabs) skipped, an optional sign, digits with an optional fraction, no
// exponent. No number, or one too large for single precision, gives 0.
float leadingNumber(std::string_view text);

// The same, telling whether a number was there at all.
bool parseLeadingNumber(std::string_view text, float& value);

} // namespace kestrel
