// What the raster and vector surfaces share: the Japanese font, palette colours as QColor,
// the quarter turns of texts.
#pragma once

#include "platform/palette.h"
#include "platform/segment_clip.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace kestrel {

inline QColor paletteQColor(int n) {
    const Rgb c = paletteRgb(n);
    return QColor(c.r, c.g, c.b);
}

// The family of a Japanese font found through fontconfig, looked up once: IPA P Gothic when
// installed, else another font that covers Japanese, else the application's default.
const QString& previewFontFamily();

// The preview font with a character height (em size) of `pixels` device pixels.
QFont previewFont(int pixels);

// Font heights are kept within this range: below 1 Qt refuses the size, and far above the
// surface no glyph could be seen whole while its outline still costs time to fill.
inline constexpr int MinFontPixels = 1;
inline constexpr int MaxFontPixels = 16384;
int boundedFontPixels(int pixels);

// The rotation of a text by direction x 90 degrees counter-clockwise on the screen, whose
// y axis points down: (cos, sin) of -90 x direction, exact.
struct QuarterTurn {
    int cos, sin;
};
QuarterTurn quarterTurn(int direction);

} // namespace kestrel
