// Numbers written for our own PDF and SVG pages.
#pragma once

#include <string>

namespace kestrel {

// v to at most `decimals` places (0 to 10), trailing zeros and a bare point left out, "-0" as
// "0": what to_chars in fixed notation gives, rounding the exact value, trimmed.
void appendDecimal(std::string& s, double v, int decimals);

} // namespace kestrel
