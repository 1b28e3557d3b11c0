// The raster preview: palette colours, aliased one-pixel lines, XOR outlines and Japanese text.
#include "platform/qt/qt_raster_surface.h"

#include "platform/qt/qt_preview_painting.h"
#include "platform/qt/vector_state.h"
#include "platform/text_encoding.h"

#include <QGlyphRun>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kestrel {

namespace {

// A text anchored further out than this cannot reach the surface with any sane font.
constexpr double FarText = 1e7;
// Outline corners are clamped to the surface widened by this margin before they are rounded:
// an axis-parallel edge outside moves only outside, and Qt's fixed point never overflows.
constexpr double Guard = 4096;
// Radii beyond this cover the surface whole long before; Qt's rasterizer would overflow.
constexpr double MaxDotRadius = 1e6;
// Sizes of the glyph-run fonts kept at once; zooming walks through many sizes.
constexpr std::size_t MaxRawFonts = 32;
// Laid-out texts kept at once: a full drawing's texts at a few heights.
constexpr std::size_t MaxCachedTexts = 20000;
// Texts up to this font height keep their pixels; larger ones, few on any view, are painted.
constexpr int MaxInkedFont = 96;
constexpr int MaxInkedWidth = 4096;
// The kept pixels' bound, some 50 MB: zooming through many heights must not pile them up.
constexpr std::size_t MaxCachedSpans = 4'000'000;

bool near(double d, int size, double margin) {
    return d >= -margin && d <= size + margin;
}

// The pixels of an upright glyph run whose cell corner is at (0, 0), as runs along rows: the
// run painted once onto a scratch image with room around it for any overhang.
std::vector<QtRasterSurface::InkSpan> inkOf(const QGlyphRun& run, double ascent, int fontPixels) {
    const QRectF box = run.boundingRect();
    const int margin = fontPixels / 2 + 2;
    const int w = static_cast<int>(std::ceil(std::max(box.right(), 0.0))) + 2 * margin;
    const int h = static_cast<int>(std::ceil(ascent + std::max(box.bottom(), 0.0))) + 2 * margin;
    QImage scratch(w, h, QImage::Format_RGB32);
    scratch.fill(Qt::black);
    {
        QPainter p(&scratch);
        p.setPen(Qt::white);
        p.drawGlyphRun(QPointF(margin, margin + ascent), run);
    }
    std::vector<QtRasterSurface::InkSpan> spans;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qRed(row[x]) == 0) continue;
            const int from = x;
            while (x + 1 < w && qRed(row[x + 1]) != 0) ++x;
            spans.push_back({y - margin, from - margin, x - margin});
        }
    }
    return spans;
}

// The pixels an ink's runs cover, from the cell's corner; an empty box for no ink.
PixelBox boxOf(const std::vector<QtRasterSurface::InkSpan>& ink) {
    if (ink.empty()) return {0, 0, -1, -1};
    PixelBox b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const QtRasterSurface::InkSpan& s : ink) {
        b.left = std::min(b.left, s.u0), b.right = std::max(b.right, s.u1);
        b.top = std::min(b.top, s.v), b.bottom = std::max(b.bottom, s.v);
    }
    return b;
}

// One-bit glyphs keep texts in the palette's colours like everything else on the preview,
// and they are the cheapest to paint.
QFont aliasedFont(int pixels) {
    QFont f = previewFont(pixels);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

} // namespace

QtRasterSurface::QtRasterSurface(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      image_(width_, height_, QImage::Format_RGB32) {
    image_.fill(paletteQColor(0));
    setViewport(0, 0, image_.width(), image_.height());
}

void QtRasterSurface::begin() {
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    penColour_ = -1;
    mode_ = Mode::Copy;
    clip_ = QRect();
}

QPainter& QtRasterSurface::painter(int colour, Mode mode) {
    if (!painter_.isActive()) begin();
    const QRect viewport = viewportRect();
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

QRect QtRasterSurface::viewportRect() const {
    const PixelBox b = viewportBox();
    return QRect(QPoint(b.left, b.top), QPoint(b.right, b.bottom));
}

PixelBox QtRasterSurface::viewportBox() const {
    return {std::max(std::min(vx1_, vx2_), 0), std::max(std::min(vy1_, vy2_), 0),
            std::min(std::max(vx1_, vx2_), width_) - 1,
            std::min(std::max(vy1_, vy2_), height_) - 1};
}

void QtRasterSurface::resize(int width, int height) {
    if (painter_.isActive()) painter_.end();
    width_ = std::max(width, 1), height_ = std::max(height, 1);
    image_ = QImage(width_, height_, QImage::Format_RGB32);
    image_.fill(paletteQColor(0));
    // The new image holds no redraw: what was held or kept is gone with the old one.
    holding_ = pictureKept_ = false;
    held_.clear();
    mapped_.reset();
    setViewport(0, 0, width_, height_);
    clip_ = QRect();
}

const QImage& QtRasterSurface::image() const {
    // Painting what is held changes no state a caller can see but the pixels it asks for.
    const_cast<QtRasterSurface*>(this)->flush();
    if (painter_.isActive()) painter_.end();
    return image_;
}

template <class T> bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

bool QtRasterSurface::Frame::operator==(const Frame& o) const {
    return background == o.background && std::equal(window, window + 4, o.window) &&
           std::equal(viewport, viewport + 4, o.viewport) && texts == o.texts &&
           sameBytes(pieces, o.pieces) && sameBytes(calls, o.calls);
}

void QtRasterSurface::mappingChanging() {
    flush();
    mapped_.reset();
}

const QtRasterSurface::Mapped& QtRasterSurface::mapped() {
    if (!mapped_) {
        const float window[4] = {wx1_, wy1_, wx2_, wy2_};
        const int viewport[4] = {vx1_, vy1_, vx2_, vy2_};
        mapped_.emplace(Mapped{SegmentMapping(window, viewport, width_, height_), viewportBox()});
    }
    return *mapped_;
}

void QtRasterSurface::clear() {
    // A redraw's calls come after whatever the window did since the last one.
    clearUpperVectorHalves();
    // Whatever is held would be covered by the fill: it is dropped, and a new redraw begins.
    holding_ = true;
    held_.clear();
    held_.background = background_;
    std::copy_n(std::array{wx1_, wy1_, wx2_, wy2_}.begin(), 4, held_.window);
    std::copy_n(std::array{vx1_, vy1_, vx2_, vy2_}.begin(), 4, held_.viewport);
}

namespace {

constexpr std::uint32_t FirstCall = 16;

// Ends that no clip meets, for a piece that maps to nothing.
constexpr PixelEnds Nowhere = {0, INT32_MIN, 0, INT32_MIN};

const std::array<QRgb, 16>& paletteArgbs() {
    static const std::array<QRgb, 16> argbs = [] {
        std::array<QRgb, 16> a{};
        for (int i = 0; i < 16; ++i) a[i] = paletteArgb(i);
        return a;
    }();
    return argbs;
}

} // namespace

void QtRasterSurface::flush() {
    if (!holding_) return;
    holding_ = false;
    if (pictureKept_ && held_ == kept_) {
        ++framesKept_;
    } else {
        paintHeld();
        std::swap(kept_, held_);
        pictureKept_ = true;
        ++framesPainted_;
    }
    held_.clear();
}

void QtRasterSurface::paintHeld() {
    // The whole surface, whatever the viewport; the open painter draws into these bytes.
    image_.fill(paletteQColor(held_.background));
    clearUpperVectorHalves(); // the fill leaves them set
    const Raster r = raster();
    const int font = fontHeight_;
    const SegmentMapping& m = mapped().segments;
    const auto& argbs = paletteArgbs();
    // A batch of pieces is mapped before any of it is painted: pieces mapped one after the
    // other overlap in the processor, where each one's mapping would wait for the previous
    // one's pixels. The batch's ends stay in the nearest cache.
    constexpr std::size_t Batch = 256;
    std::array<PixelEnds, Batch> ends;
    const Piece* const pieces = held_.pieces.data();
    const std::size_t count = held_.pieces.size();
    for (std::size_t at = 0; at < count; at += Batch) {
        const std::size_t n = std::min(Batch, count - at);
        const Piece* const batch = pieces + at;
        for (std::size_t i = 0; i < n; ++i) {
            const Piece& p = batch[i];
            if (!m.ends(p.x1, p.y1, p.x2, p.y2, ends[i])) ends[i] = Nowhere;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t what = batch[i].what;
            if (what >= FirstCall)
                paint(held_.calls[what - FirstCall], r);
            else
                plotLine(r.bits, r.stride, r.clip, ends[i], argbs[what]);
        }
    }
    fontHeight_ = font;
}

QtRasterSurface::Raster QtRasterSurface::raster() {
    return {reinterpret_cast<QRgb*>(image_.bits()), image_.bytesPerLine() / 4, viewportBox()};
}

void QtRasterSurface::hold(const Call& c) {
    held_.pieces.push_back(
        {0, 0, 0, 0, FirstCall + static_cast<std::uint32_t>(held_.calls.size())});
    held_.calls.push_back(c);
}

enum CallKind : std::int32_t { DotCall, TextCall };

void QtRasterSurface::paint(const Call& c, const Raster& r) {
    if (c.kind == DotCall) return paintDot(r, c.a, c.b, c.c, c.colour);
    fontHeight_ = c.fontHeight;
    paintText(std::string_view(held_.texts).substr(c.textAt, c.textLength), c.a, c.b, c.direction,
              c.colour);
}

// Nearly every call of a redraw ends here: the vector's push is made part of it, where the
// compiler would otherwise call it once per piece.
[[gnu::flatten]] void QtRasterSurface::holdPiece(float x1, float y1, float x2, float y2,
                                                 int colour) {
    held_.pieces.push_back({x1, y1, x2, y2, static_cast<std::uint32_t>(colour) & 15u});
}

void QtRasterSurface::paintLine(const Raster& r, float x1, float y1, float x2, float y2,
                                int colour) {
    // Set directly: QPainter's cost per call is far above that of the few pixels of a piece,
    // and its own cut to the clip moves pixels of lines that cross it.
    PixelEnds e;
    if (mapped().segments.ends(x1, y1, x2, y2, e))
        plotLine(r.bits, r.stride, r.clip, e, paletteArgb(colour));
}

void QtRasterSurface::line(float x1, float y1, float x2, float y2, int colour) {
    if (holding_) return holdPiece(x1, y1, x2, y2, colour);
    pictureKept_ = false;
    paintLine(raster(), x1, y1, x2, y2, colour);
}

// A point is the line from its pixel to itself: mapped the same way, it lands on the pixel its
// own rounding gives, and one that lies off the surface sets nothing.
void QtRasterSurface::point(float x, float y, int colour) {
    if (holding_) return holdPiece(x, y, x, y, colour);
    pictureKept_ = false;
    paintLine(raster(), x, y, x, y, colour);
}

void QtRasterSurface::dot(float x, float y, float radius, int colour) {
    if (holding_) return hold({DotCall, colour, 0, 0, 0, 0, x, y, radius, 0});
    pictureKept_ = false;
    paintDot(raster(), x, y, radius, colour);
}

void QtRasterSurface::text(std::string_view sjis, float x, float y, int direction, int colour) {
    if (holding_ && held_.texts.size() + sjis.size() < std::size_t(INT32_MAX)) {
        const auto at = static_cast<std::int32_t>(held_.texts.size());
        held_.texts.append(sjis);
        return hold({TextCall, colour, direction, fontHeight_, at,
                     static_cast<std::int32_t>(sjis.size()), x, y, 0, 0});
    }
    flush();
    pictureKept_ = false;
    paintText(sjis, x, y, direction, colour);
}

void QtRasterSurface::paintDot(const Raster& ras, float x, float y, float radius,
                               int colour) const {
    const double cx = worldToDeviceX(x), cy = worldToDeviceY(y);
    const double r = std::abs(double(worldToDeviceX(x + radius)) - worldToDeviceX(x));
    if (!std::isfinite(r) || r > MaxDotRadius) return;
    if (!near(cx, width(), r + 1) || !near(cy, height(), r + 1)) return;
    // The pixels whose centres lie within r + 1/2 of the centre pixel: the disc QPainter fills
    // for a circle of radius r with a one-pixel outline, set row by row.
    const PixelBox& clip = ras.clip;
    const int px = roundedPixel(cx), py = roundedPixel(cy);
    const double reach = (r + 0.5) * (r + 0.5);
    const int rows = static_cast<int>(r + 0.5);
    const QRgb argb = paletteArgb(colour);
    for (int dy = -rows; dy <= rows; ++dy) {
        const int row = py + dy;
        if (row < clip.top || row > clip.bottom) continue;
        const int half = static_cast<int>(std::sqrt(reach - double(dy) * dy));
        const int from = std::max(px - half, clip.left), to = std::min(px + half, clip.right);
        QRgb* bits = ras.bits + row * ras.stride;
        if (from <= to) std::fill(bits + from, bits + to + 1, argb);
    }
}

void QtRasterSurface::xorRect(float x1, float y1, float x2, float y2, int colour) {
    const double dx1 = worldToDeviceX(x1), dx2 = worldToDeviceX(x2);
    const double dy1 = worldToDeviceY(y1), dy2 = worldToDeviceY(y2);
    if (!std::isfinite(dx1 + dx2 + dy1 + dy2)) return;
    // Clamping an axis-parallel edge that lies outside the surface moves it only outside.
    auto clampX = [&](double v) { return roundedPixel(std::clamp(v, -Guard, width() + Guard)); };
    auto clampY = [&](double v) { return roundedPixel(std::clamp(v, -Guard, height() + Guard)); };
    const int ax = clampX(dx1), bx = clampX(dx2), ay = clampY(dy1), by = clampY(dy2);
    const int l = std::min(ax, bx), r = std::max(ax, bx), t = std::min(ay, by),
              b = std::max(ay, by);
    // A box from a corner to itself draws nothing: the zoom box erases one that was never drawn.
    if (l == r && t == b) return;
    flush();
    pictureKept_ = false;
    QPainter& p = painter(colour, Mode::Xor);
    // A flat box is one line, drawn once: its two long sides would cancel each other out.
    if (l == r || t == b) {
        p.drawLine(l, t, r, b);
    } else {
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
    return rawFonts_.emplace(size, QRawFont::fromFont(aliasedFont(size))).first->second;
}

// A text's glyphs laid out once per font height and kept, since Qt's text layout costs
// several times more than painting a short text, and a redraw writes the same texts again.
const QtRasterSurface::Glyphs& QtRasterSurface::glyphs(std::string_view sjis) {
    const int size = boundedFontPixels(fontHeight_);
    std::string key(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(sjis);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    if (glyphs_.size() >= MaxCachedTexts || inkSpans_ >= MaxCachedSpans) {
        glyphs_.clear();
        inkSpans_ = 0;
    }
    Glyphs g;
    g.text = QString::fromStdString(sjisToUtf8(sjis));
    const QRawFont& font = rawFont();
    const QList<quint32> indexes =
        font.isValid() ? font.glyphIndexesForString(g.text) : QList<quint32>();
    // A character the font lacks (glyph 0) is left to Qt's layout, which finds another font.
    g.complete =
        !indexes.isEmpty() && std::find(indexes.begin(), indexes.end(), 0u) == indexes.end();
    if (g.complete) {
        QList<QPointF> positions;
        positions.reserve(indexes.size());
        QPointF pen(0, 0);
        for (const QPointF& a : font.advancesForGlyphIndexes(indexes))
            positions.push_back(pen), pen += a;
        g.run.setRawFont(font);
        g.run.setGlyphIndexes(indexes);
        g.run.setPositions(positions);
        g.ascent = font.ascent();
        g.inked = size <= MaxInkedFont && pen.x() <= MaxInkedWidth;
        if (g.inked) g.ink = inkOf(g.run, g.ascent, size), g.inkBox = boxOf(g.ink);
        inkSpans_ += g.ink.size();
    } else {
        g.ascent = QFontMetricsF(previewFont(size)).ascent();
    }
    clearUpperVectorHalves(); // after Qt's layout, before the redraw's next pieces
    return glyphs_.emplace(std::move(key), std::move(g)).first->second;
}

namespace {

// Sets a text's kept pixels turned about its corner: a pixel's centre (u + 1/2, v + 1/2) of
// the upright text goes where the quarter turn (Cos, Sin) takes it. A run of a row stays a
// run, of a row or of a column, stepping one pixel along the turned u axis per pixel. The
// turn is a template argument, so that each turn's loop is free of its multiplications.
template <int Cos, int Sin>
void plotTurnedInk(const std::vector<QtRasterSurface::InkSpan>& ink, QPoint corner, QRgb argb,
                   QRgb* bits, qsizetype stride, const PixelBox& clip) {
    for (const QtRasterSurface::InkSpan& s : ink) {
        // Twice the first centre's offset, turned, then halved back to its pixel.
        const int cu = 2 * s.u0 + 1, cv = 2 * s.v + 1;
        const int x = corner.x() + (Cos * cu - Sin * cv - 1) / 2;
        const int y = corner.y() + (Sin * cu + Cos * cv - 1) / 2;
        const int last = s.u1 - s.u0;
        if constexpr (Sin == 0) {
            if (y < clip.top || y > clip.bottom) continue;
            const int a = std::max(std::min(x, x + Cos * last), clip.left);
            const int b = std::min(std::max(x, x + Cos * last), clip.right);
            if (a <= b) std::fill(bits + y * stride + a, bits + y * stride + b + 1, argb);
        } else {
            if (x < clip.left || x > clip.right) continue;
            const int a = std::max(std::min(y, y + Sin * last), clip.top);
            const int b = std::min(std::max(y, y + Sin * last), clip.bottom);
            for (int row = a; row <= b; ++row) bits[row * stride + x] = argb;
        }
    }
}

} // namespace

void QtRasterSurface::plotInk(const Glyphs& g, QPoint corner, int direction, int colour,
                              const Raster& r) const {
    const PixelBox& clip = r.clip;
    const QRgb argb = paletteArgb(colour);
    const QuarterTurn t = quarterTurn(direction);
    const PixelBox& box = g.inkBox;
    if (t.cos == 1 && clip.contains(corner.x() + box.left, corner.y() + box.top) &&
        clip.contains(corner.x() + box.right, corner.y() + box.bottom))
        return plotUprightInk(g, corner, argb, r);
    if (t.cos == 1) return plotTurnedInk<1, 0>(g.ink, corner, argb, r.bits, r.stride, clip);
    if (t.cos == -1) return plotTurnedInk<-1, 0>(g.ink, corner, argb, r.bits, r.stride, clip);
    if (t.sin == 1) return plotTurnedInk<0, 1>(g.ink, corner, argb, r.bits, r.stride, clip);
    plotTurnedInk<0, -1>(g.ink, corner, argb, r.bits, r.stride, clip);
}

// Most texts are upright and wholly inside: their runs need neither turning nor cutting.
void QtRasterSurface::plotUprightInk(const Glyphs& g, QPoint corner, QRgb argb, const Raster& r) {
    QRgb* const origin = r.bits + corner.y() * r.stride + corner.x();
    for (const InkSpan& s : g.ink) {
        QRgb* const row = origin + s.v * r.stride;
        std::fill(row + s.u0, row + s.u1 + 1, argb);
    }
}

void QtRasterSurface::paintText(std::string_view sjis, float x, float y, int direction,
                                int colour) {
    const double dx = worldToDeviceX(x), dy = worldToDeviceY(y);
    if (sjis.empty() || !near(dx, width(), FarText) || !near(dy, height(), FarText)) return;
    // No character is wider than two ems: a text whose corner lies further than that from
    // the surface, whichever way it turns, cannot reach it and is not laid out at all.
    const double reach = (double(sjis.size()) + 2) * 2 * boundedFontPixels(fontHeight_);
    if (!near(dx, width(), reach) || !near(dy, height(), reach)) return;
    const Glyphs& g = glyphs(sjis);
    const QPoint corner(roundedPixel(dx), roundedPixel(dy));
    // Kept pixels are set directly: Qt's cost per text is several times that of its pixels.
    if (g.inked) return plotInk(g, corner, direction, colour, raster());
    QPainter& p = painter(colour, Mode::Copy);
    // The cell's top-left corner at the point: the base line lies one ascent below it.
    const QPointF baseline(0, g.ascent);
    const QuarterTurn turn = quarterTurn(direction);
    // Upright text needs no transform, which spares Qt a slower path.
    const bool upright = turn.cos == 1;
    if (!upright)
        p.setTransform(QTransform(turn.cos, turn.sin, -turn.sin, turn.cos, corner.x(), corner.y()));
    const QPointF at = upright ? baseline + corner : baseline;
    if (g.complete) {
        p.drawGlyphRun(at, g.run);
    } else {
        p.setFont(aliasedFont(fontHeight_));
        p.drawText(at, g.text);
    }
    if (!upright) p.resetTransform();
    clearUpperVectorHalves(); // after Qt's painting, before the redraw's next pieces
}

} // namespace kestrel
