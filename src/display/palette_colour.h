// Colour arguments arrive as numbers; the surface takes whole palette numbers.
#pragma once

#include <cmath>

namespace kestrel {

// Nearest whole number, halves away from zero; a value no int can hold gives 0.
inline int paletteColour(float colour) {
    if (!(colour > -1e6f && colour < 1e6f)) return 0;
    return static_cast<int>(std::round(colour));
}

} // namespace kestrel
