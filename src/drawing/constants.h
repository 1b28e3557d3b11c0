// Constant tables shared by the whole program.
#pragma once

#include <array>
#include <cstdint>

namespace kestrel {

// The single-precision pi every angle conversion uses.
inline constexpr float PI = 3.1415927f;

// Pens 1-11 map to palette colours; pen 0 and pens 12-16 draw in black.
inline constexpr std::array<std::int16_t, 17> PenColourTable = {0, 11, 15, 9, 13, 7, 4, 8, 4,
                                                                 1, 15, 15, 0, 0,  0, 0, 0};

// Long sides of A0-A4 in millimetres, then the code-5 size; entry 6 is no paper.
inline constexpr std::array<std::int16_t, 7> PaperSizeTable = {1189, 841, 594, 420, 297, 10000, 0};

inline int penColour(int pen) {
    return pen >= 0 && pen < static_cast<int>(PenColourTable.size()) ? PenColourTable[pen] : 0;
}

} // namespace kestrel
