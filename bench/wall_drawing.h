// The benchmarks' plan of walls: 5,000 walls of 2,400 mm on a grid (20,000 model segments), with
// the elevation origins that the conversion's checks need.
#pragma once

#include "drawing/jwc_composer.h"

#include <cstdint>
#include <vector>

namespace kestrel {

constexpr int Walls = 5000; // four segments each: 20,000

inline std::vector<std::uint8_t> wallDrawingBytes() {
    JwcComposer c;
    c.point(0, 0, 0).point(300, 50, 40).point(100, 50, 32);
    c.text(0, 0, 10, 0, "0+2400", 1, 0);
    for (int i = 0; i < Walls; ++i) {
        const float x = float(i % 100) * 4, y = float(i / 100) * 4;
        c.line(x, y, x + 3, y + 1, 1, 1, 0);
    }
    return c.bytes();
}

} // namespace kestrel
