// Which layers of a drawing hold what the conversion reads: the elevation pairs of groups 2-7,
// the two origin points and the pen of the boundary lines.
#pragma once

#include "drawing/element_records.h"

namespace kestrel {

// Groups 2-7 hold eight pairs each: layer n (0-7) is a pair's left side, layer n + 8 its right.
inline constexpr int ElevationPairCount = 48;
inline constexpr int RightOriginLayer = 40; // 2-8
inline constexpr int LeftOriginLayer = 32;  // 2-0
inline constexpr int BoundaryPen = 3;

// The left-side layer code of a pair.
constexpr int leftCodeOfPair(int pair) {
    return (pair / 8 + 2) * 16 + pair % 8;
}

// The pair that a layer of groups 2-7 belongs to, or -1.
inline int pairOfCode(int code) {
    const int group = layerGroup(code);
    if (group < 2 || group > 7) return -1;
    return (group - 2) * 8 + layerNumber(code) % 8;
}

} // namespace kestrel
