// The raster preview: palette colours, aliased one-pixel lines, XOR outlines and Japanese text.
#include "platform/qt_raster_surface.h"

#include "platform/qt_preview_painting.h"
#include "platform/text_encoding.h"

#include <QGlyphRun>
#include <algorithm>
#include <cmath>

namespace kestrel {

namespace {

// Segments are cut to the surface widened by this margin before their ends are rounded to
// integers: far enough out that the cut changes no visible pixel, near enough that Qt's fixed
// point never overflows, at any zoom.
constexpr double Guard = 4096;
// A text anchored further out than this cannot reach the surface with any sane font.
constexpr double FarText = 1e7;
// Radii beyond this cover the surface whole long before; Qt's rasterizer would overflow.
constexpr double MaxDotRadius = 1e6;
// Sizes of the glyph-run fonts kept at once; zooming walks through many sizes.
constexpr std::size_t MaxRawFonts = 32;

int pixel(double d) {
    return static_cast<int>(std::floor(d + 0.5));
}

bool near(double d, int size, double margin) {
    return d >= -margin && d <= size + margin;
}

} // namespace

QtRasterSurface::QtRasterSurface(int width, int height)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
    image_.fill(paletteQColor(0));
    setViewport(0, 0, image_.width(), image_.height());
}

void QtRasterSurface::begin() {
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    penColour_ = brushColour_ = -1;
    mode_ = Mode::Copy;
    clip_ = QRect();
}

QPainter& QtRasterSurface::painter(int colour, Mode mode) {
    if (!painter_.isActive()) begin();
    const QRect viewport = QRect(QPoint(std::min(vx1_, vx2_), std::min(vy1_, vy2_)),
                                 QPoint(std::max(vx1_, vx2_) - 1, std::max(vy1_, vy2_) - 1))
                               .intersected(image_.rect());
    if (viewport != clip_) {
        clip_ = viewport;
        if (viewport == image_.rect())
            painter_.setClipping(false);
        else
            painter_.setClipRect(viewport);
    }
    if (mode != mode_) {
        mode_ = mode;
        painter_.setCompositionMode(mode == Mode::Xor ? QPainter::RasterOp_SourceXorDestination
                                                      : QPainter::CompositionMode_SourceOver);
    }
    colour &= 15;
    if (colour != penColour_) {
        penColour_ = colour;
        // Width 0 is Qt's cosmetic one-pixel pen; its square cap sets the last pixel too.
        painter_.setPen(QPen(paletteQColor(colour), 0));
    }
    return painter_;
}

const QImage& QtRasterSurface::image() const {
    if (painter_.isActive()) painter_.end();
    return image_;
}

void QtRasterSurface::clear() {
    // The whole surface, whatever the viewport; the open painter draws into these same bytes.
    image_.fill(paletteQColor(background_));
}

void QtRasterSurface::line(float x1, float y1, float x2, float y2, int colour) {
    double ax = worldToDeviceX(x1), ay = worldToDeviceY(y1);
    double bx = worldToDeviceX(x2), by = worldToDeviceY(y2);
    if (!clipSegment(ax, ay, bx, by, -Guard, -Guard, width() + Guard, height() + Guard)) return;
    painter(colour, Mode::Copy)
        .drawLine(QPoint(pixel(ax), pixel(ay)), QPoint(pixel(bx), pixel(by)));
}

void QtRasterSurface::point(float x, float y, int colour) {
    const double dx = worldToDeviceX(x), dy = worldToDeviceY(y);
    if (!near(dx, width(), 1) || !near(dy, height(), 1)) return;
    painter(colour, Mode::Copy).drawPoint(pixel(dx), pixel(dy));
}

void QtRasterSurface::dot(float x, float y, float radius, int colour) {
    const double cx = worldToDeviceX(x), cy = worldToDeviceY(y);
    const double r = std::abs(double(worldToDeviceX(x + radius)) - worldToDeviceX(x));
    if (!std::isfinite(r) || r > MaxDotRadius) return;
    if (!near(cx, width(), r + 1) || !near(cy, height(), r + 1)) return;
    QPainter& p = painter(colour, Mode::Copy);
    const int ri = pixel(r);
    if (ri == 0) {
        p.drawPoint(pixel(cx), pixel(cy));
        return;
    }
    if (brushColour_ != penColour_) {
        brushColour_ = penColour_;
        p.setBrush(paletteQColor(penColour_));
    }
    p.drawEllipse(QPoint(pixel(cx), pixel(cy)), ri, ri);
}

void QtRasterSurface::xorRect(float x1, float y1, float x2, float y2, int colour) {
    const double dx1 = worldToDeviceX(x1), dx2 = worldToDeviceX(x2);
    const double dy1 = worldToDeviceY(y1), dy2 = worldToDeviceY(y2);
    if (!std::isfinite(dx1 + dx2 + dy1 + dy2)) return;
    // Clamping an axis-parallel edge that lies outside the surface moves it only outside.
    auto clampX = [&](double v) { return pixel(std::clamp(v, -Guard, width() + Guard)); };
    auto clampY = [&](double v) { return pixel(std::clamp(v, -Guard, height() + Guard)); };
    const int ax = clampX(dx1), bx = clampX(dx2), ay = clampY(dy1), by = clampY(dy2);
    const int l = std::min(ax, bx), r = std::max(ax, bx), t = std::min(ay, by),
              b = std::max(ay, by);
    // A box from a corner to itself draws nothing: the zoom box erases one that was never drawn.
    if (l == r && t == b) return;
    QPainter& p = painter(colour, Mode::Xor);
    // A flat box is one line, drawn once: its two long sides would cancel each other out.
    if (l == r || t == b) {
        p.drawLine(l, t, r, b);
    } else {
        if (brushColour_ != -1) p.setBrush(Qt::NoBrush), brushColour_ = -1;
        p.drawRect(QRect(l, t, r - l, b - t)); // outline from column l to column r inclusive
    }
}

void QtRasterSurface::setFontHeight(int pixels) {
    fontHeight_ = pixels;
}

const QRawFont& QtRasterSurface::rawFont() {
    const int size = boundedFontPixels(fontHeight_);
    auto found = rawFonts_.find(size);
    if (found != rawFonts_.end()) return found->second;
    if (rawFonts_.size() >= MaxRawFonts) rawFonts_.clear();
    return rawFonts_.emplace(size, QRawFont::fromFont(previewFont(size))).first->second;
}

// Writes s from its glyphs alone, skipping Qt's text layout, which costs several times more
// than painting a short text. Returns false when the font lacks a character, so that the
// caller can let Qt's layout find another font for it.
bool QtRasterSurface::drawGlyphs(const QString& s, QPointF baseline) {
    const QRawFont& font = rawFont();
    if (!font.isValid()) return false;
    const QList<quint32> glyphs = font.glyphIndexesForString(s);
    if (glyphs.isEmpty() || std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end())
        return false;
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    QPointF pen(0, 0);
    for (const QPointF& a : advances) positions.push_back(pen), pen += a;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter_.drawGlyphRun(baseline, run);
    return true;
}

void QtRasterSurface::text(std::string_view sjis, float x, float y, int direction, int colour) {
    const double dx = worldToDeviceX(x), dy = worldToDeviceY(y);
    if (sjis.empty() || !near(dx, width(), FarText) || !near(dy, height(), FarText)) return;
    const QString s = QString::fromStdString(sjisToUtf8(sjis));
    QPainter& p = painter(colour, Mode::Copy);
    const QuarterTurn turn = quarterTurn(direction);
    // The cell's top-left corner at the point: the base line lies one ascent below it.
    p.setTransform(QTransform(turn.cos, turn.sin, -turn.sin, turn.cos, pixel(dx), pixel(dy)));
    const double ascent = rawFont().isValid() ? rawFont().ascent() : 0;
    if (!drawGlyphs(s, QPointF(0, ascent))) {
        const QFont font = previewFont(fontHeight_);
        p.setFont(font);
        p.drawText(QPointF(0, QFontMetricsF(font).ascent()), s);
    }
    p.resetTransform();
}

} // namespace kestrel
