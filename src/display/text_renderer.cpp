// Texts in four directions, stacked vertically, or as frames; and the empty stroke font.
#include "display/text_renderer.h"

#include "display/half_width.h"
#include "display/palette_colour.h"
#include "drawing/constants.h"
#include "platform/text_encoding.h"

#include <cmath>

namespace kestrel {

namespace {

// Axis-aligned texts are placed by this share of their height, others by the full height.
constexpr float CellShare = 0.872f;
constexpr float GlyphCell = 120;
constexpr float GlyphHeight = 200;
constexpr int GlyphCount = 100;
constexpr int StrokesPerGlyph = 21;

// Where a text's top edge lies: T1 over the base line's start, T2 over its end.
struct Placement {
    int direction; // 0-3 along an axis, -1 at any other angle
    float angle;
    float t1x, t1y, t2x, t2y;
};

Placement place(float x1, float y1, float x2, float y2, float h) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float k = CellShare * h;
    if (dy == 0 && dx > 0) return {0, 0, x1, y1 + k, x2, y1 + k};
    if (dy == 0) return {2, PI, x1, y1 - k, x2, y1 - k};
    if (dx == 0 && dy > 0) return {1, PI / 2, x1 - k, y1, x1 - k, y2};
    if (dx == 0) return {3, -PI / 2, x1 + k, y1, x1 + k, y2};
    float a = std::atan(dy / dx);
    if (dx < 0) a += PI;
    const float ox = -h * std::sin(a), oy = h * std::cos(a);
    return {-1, a, x1 + ox, y1 + oy, x2 + ox, y2 + oy};
}

void frame(Surface& s, float x1, float y1, float x2, float y2, const Placement& p, int c) {
    s.line(x1, -y1, x2, -y2, c);
    s.line(x1, -y1, p.t1x, -p.t1y, c);
    s.line(p.t1x, -p.t1y, p.t2x, -p.t2y, c);
    s.line(p.t2x, -p.t2y, x2, -y2, c);
}

// Upright characters one under the other, F pixels apart, for a downward base line.
void stackDown(Surface& s, std::string_view text, const Placement& p, int F, float pixelPair,
               int c) {
    const float pitch = static_cast<float>(F) * pixelPair / 2;
    int k = 0;
    for (std::size_t i = 0; i < text.size(); ++k) {
        const bool pair =
            isSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
        const std::size_t len = pair ? 2 : 1;
        s.text(text.substr(i, len), p.t1x, -(p.t1y - static_cast<float>(k) * pitch), 0, c);
        i += len;
    }
}

bool isGlyphOf(const std::string& glyphChar, unsigned char b) {
    return glyphChar.size() == 1 && static_cast<unsigned char>(glyphChar[0]) == b;
}

// Every glyph whose character is this byte draws its strokes in the k-th cell (from 0).
void strokeByte(Surface& s, GlyphTables& g, unsigned char b, int k, const Placement& p, float h,
                float colour) {
    for (int j = 1; j <= GlyphCount; ++j)
        if (isGlyphOf(g.GlyphChars[j], b))
            DISPMOJI(s, g, static_cast<float>(j), GlyphCell * static_cast<float>(k), p.t1x, p.t1y,
                     h, p.angle, colour);
}

void strokeText(Surface& s, GlyphTables& g, std::string_view text, const Placement& p, float D,
                float h, float colour) {
    const int n = halfWidthLength(text);
    // With no characters the width scale is never used; 0 keeps it a number.
    g.GlyphScaleX = n > 0 ? D / (GlyphCell * static_cast<float>(n)) : 0;
    g.GlyphScaleY = h / GlyphHeight;
    int k = 0;
    unsigned char bytes[2];
    for (std::size_t pos = 0; pos < text.size();) {
        const int count = halfWidthBytes(text, pos, bytes);
        for (int i = 0; i < count; ++i, ++k) strokeByte(s, g, bytes[i], k, p, h, colour);
    }
}

// Font heights beyond this are no longer text anyone reads; the surface gets a bounded size.
constexpr float MaxFontPixels = 32767;

} // namespace

void DRAWMOJI(Surface& s, GlyphTables& g, float x1, float y1, float x2, float y2, float height,
              float colour, std::string_view text, bool stroke, bool vertical, float pixelPair) {
    g.GlyphCellWidth = GlyphCell;
    const float dx = x2 - x1, dy = y2 - y1;
    const float D = std::sqrt(dx * dx + dy * dy);
    const float F = std::floor(2 * height / pixelPair) - 1;
    const Placement p = place(x1, y1, x2, y2, height);
    const int c = paletteColour(colour);
    // Under 5 pixels (or a height that is not a number) the characters are not readable.
    if (!(F > 3)) return frame(s, x1, y1, x2, y2, p, c);
    if (stroke) return strokeText(s, g, text, p, D, height, colour);
    if (p.direction == -1) return frame(s, x1, y1, x2, y2, p, c);
    const int font = static_cast<int>(std::fmin(F, MaxFontPixels));
    s.setFontHeight(font);
    if (!vertical) return s.text(text, p.t1x, -p.t1y, p.direction, c);
    if (p.direction == 3) return stackDown(s, text, p, font, pixelPair, c);
    frame(s, x1, y1, x2, y2, p, c);
}

void DISPMOJI(Surface& s, const GlyphTables& g, float glyph, float offset, float ox, float oy,
              float /*height*/, float angle, float colour) {
    if (!(glyph >= 1 && glyph <= GlyphCount) || glyph != std::floor(glyph)) return;
    const auto& strokes = g.GlyphStrokes[static_cast<int>(glyph)];
    const float ca = std::cos(angle), sa = std::sin(angle);
    const int c = paletteColour(colour);
    for (int i = 0; i < StrokesPerGlyph; ++i) {
        if (strokes[0][i] == 0) return;
        const float gx1 = (strokes[0][i] + offset) * g.GlyphScaleX;
        const float gy1 = strokes[1][i] * g.GlyphScaleY;
        const float gx2 = (strokes[2][i] + offset) * g.GlyphScaleX;
        const float gy2 = strokes[3][i] * g.GlyphScaleY;
        s.line(ox + gx1 * ca + gy1 * sa, -oy - gx1 * sa + gy1 * ca, ox + gx2 * ca + gy2 * sa,
               -oy - gx2 * sa + gy2 * ca, c);
    }
}

} // namespace kestrel
