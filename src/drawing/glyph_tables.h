// The stroke font's tables: fixed sizes, never filled, so stroke-font texts draw nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestrel {

struct GlyphTables {
    std::array<std::string, 101> GlyphChars{};
    // [glyph][x1, y1, x2, y2][stroke]; a stroke whose x1 is 0 ends the glyph.
    std::array<std::array<std::array<std::int16_t, 21>, 4>, 101> GlyphStrokes{};
    float GlyphCellWidth = 0;
    float GlyphScaleX = 0;
    float GlyphScaleY = 0;
};

} // namespace kestrel
