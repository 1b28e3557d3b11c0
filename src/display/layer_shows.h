// How each layer is shown from its two state planes: hidden, greyed or in its colours.
#pragma once

#include "drawing/drawing_tables.h"

#include <array>

namespace kestrel {

enum Shown : unsigned char { hidden, greyed, coloured };

// How every layer code is shown, worked out once per redraw from the two state planes.
using LayerShows = std::array<Shown, 256>;

inline Shown layerShown(const DrawingTables& t, int code) {
    const int g = layerGroup(code), n = layerNumber(code);
    const int G = t.stateA[g][0] + t.stateB[g][0];
    const int a = t.stateA[g][n + 1], b = t.stateB[g][n + 1];
    if (G == 2 && a == 1 && b == 1) return coloured;
    if (G == 2 && a + b == 1) return greyed;
    if (G == 1 && a + b >= 1) return greyed;
    return hidden;
}

inline LayerShows layerShows(const DrawingTables& t) {
    LayerShows shows{};
    for (int code = 0; code < 256; ++code) shows[code] = layerShown(t, code);
    return shows;
}

} // namespace kestrel
