// Texts in four directions, stacked vertically, or as frames; the empty stroke font.
#pragma once

#include "drawing/glyph_tables.h"
#include "platform/surface.h"

#include <string_view>

namespace kestrel {

// DRAWMOJI, 文字 moji "characters": draws a text along its base line, in the stroke font
// when `stroke`, its characters stacked when `vertical`.
void DRAWMOJI(Surface& s, GlyphTables& g, float x1, float y1, float x2, float y2, float height,
              float colour, std::string_view text, bool stroke, bool vertical, float pixelPair);

// DISPMOJI, "display character": draws one glyph of a text.
void DISPMOJI(Surface& s, const GlyphTables& g, float glyph, float offset, float ox, float oy,
              float height, float angle, float colour);

} // namespace kestrel
