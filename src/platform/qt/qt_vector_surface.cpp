// SVG and PDF output of the preview through QSvgGenerator and QPdfWriter.
#include "platform/qt/qt_vector_surface.h"

#include "platform/qt/qt_preview_painting.h"
#include "platform/text_encoding.h"

#include <QIODevice>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

namespace kestrel {

namespace {

// Writes drawing calls to an SVG or PDF stream as they arrive, holding none back for comparison.
// The constructor picks a Qt paint device for the format and opens one painter on it; shapes and
// texts are mapped from world to device coordinates and painted at once, until finish() or the
// destructor closes the painter. One painter unit is one surface pixel, because page size and
// resolution share this figure: 630 pixels make 6.5625 inches, which at 96 per inch is 630 units
// again.
constexpr int Dpi = 96;
// Texts anchored further out than this cannot reach the page with any sane font.
constexpr double FarText = 1e7;

std::unique_ptr<QPaintDevice> makeDevice(QIODevice& out, VectorSurface::Format format, int w,
                                         int h) {
    if (format == VectorSurface::Format::Svg) {
        auto svg = std::make_unique<QSvgGenerator>();
        svg->setOutputDevice(&out);
        svg->setResolution(Dpi);
        svg->setSize(QSize(w, h));
        svg->setViewBox(QRect(0, 0, w, h));
        svg->setTitle(QStringLiteral("KESTREL preview"));
        return svg;
    }
    auto pdf = std::make_unique<QPdfWriter>(&out);
    pdf->setResolution(Dpi);
    pdf->setPageSize(QPageSize(QSizeF(double(w) / Dpi, double(h) / Dpi), QPageSize::Inch, QString(),
                               QPageSize::ExactMatch));
    pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf->setCreator(QStringLiteral("KESTREL"));
    return pdf;
}

// NaN fails both comparisons, so a coordinate that maps to nothing finite counts as far away.
bool near(double d, int size, double margin) {
    return d >= -margin && d <= size + margin;
}

} // namespace

VectorSurface::VectorSurface(QIODevice& out, Format format, int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format),
      device_(makeDevice(out, format, width_, height_)) {
    setViewport(0, 0, width_, height_);
    // Qt's writers would paint on and drop every byte of a device that takes none.
    if (out.isWritable()) painter_.begin(device_.get());
}

VectorSurface::~VectorSurface() {
    finish();
}

// Only the call that closes the painter can return true; a later one finds it inactive and returns
// false.
bool VectorSurface::finish() {
    if (!painter_.isActive()) return false;
    return painter_.end();
}

bool VectorSurface::newPage() {
    if (format_ != Format::Pdf || !painter_.isActive()) return false;
    // The cast holds because makeDevice builds a QPdfWriter for Format::Pdf.
    return static_cast<QPdfWriter*>(device_.get())->newPage();
}

void VectorSurface::usePen(int colour) {
    colour &= 15;
    if (colour == penColour_) return;
    penColour_ = colour;
    // The square cap adds half a unit at each end: a line from pixel 10 to 20 runs from 10.5 to
    // 20.5 and inks 10 to 21, eleven pixels.
    QPen pen(paletteQColor(colour), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter_.setPen(pen);
}

void VectorSurface::unitSquare(double x, double y, int colour) {
    painter_.fillRect(QRectF(x, y, 1, 1), paletteQColor(colour));
}

// Covers the whole page, whatever the viewport; earlier drawing stays in the output underneath.
void VectorSurface::clear() {
    if (!ok()) return;
    painter_.fillRect(QRectF(0, 0, width_, height_), paletteQColor(background_));
}

void VectorSurface::line(float x1, float y1, float x2, float y2, int colour) {
    if (!ok()) return;
    double ax = worldToDeviceX(x1), ay = worldToDeviceY(y1);
    double bx = worldToDeviceX(x2), by = worldToDeviceY(y2);
    // Only what can be seen goes into the file: a zoomed view leaves most lines outside.
    if (!clipSegment(ax, ay, bx, by, -1, -1, width_ + 1, height_ + 1)) return;
    if (ax == bx && ay == by) {
        // A zero-length path may be dropped by a viewer; the raster surface sets one pixel.
        unitSquare(ax, ay, colour);
        return;
    }
    usePen(colour);
    painter_.drawLine(QPointF(ax + 0.5, ay + 0.5), QPointF(bx + 0.5, by + 0.5));
}

void VectorSurface::point(float x, float y, int colour) {
    const double dx = worldToDeviceX(x), dy = worldToDeviceY(y);
    if (!ok() || !near(dx, width_, 1) || !near(dy, height_, 1)) return;
    unitSquare(dx, dy, colour);
}

void VectorSurface::dot(float x, float y, float radius, int colour) {
    const double cx = worldToDeviceX(x), cy = worldToDeviceY(y);
    // Only the horizontal scale sets the radius, so a dot stays round when the axes scale
    // differently.
    const double r = std::abs(double(worldToDeviceX(x + radius)) - worldToDeviceX(x));
    if (!ok() || !std::isfinite(r) || !near(cx, width_, r + 1) || !near(cy, height_, r + 1)) return;
    // The raster dot is an outline of radius r with its one-pixel pen: half a pixel more.
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(paletteQColor(colour));
    painter_.drawEllipse(QPointF(cx + 0.5, cy + 0.5), r + 0.5, r + 0.5);
    painter_.setBrush(Qt::NoBrush);
    // No masked colour equals -1, so the next usePen() sets a real pen again; otherwise a line in
    // the previous colour would be drawn with none.
    penColour_ = -1;
}

// A plain outline: drawing it twice does not erase it.
void VectorSurface::xorRect(float x1, float y1, float x2, float y2, int colour) {
    const double ax = worldToDeviceX(x1), ay = worldToDeviceY(y1);
    const double bx = worldToDeviceX(x2), by = worldToDeviceY(y2);
    if (!ok() || !std::isfinite(ax + ay + bx + by)) return;
    usePen(colour);
    painter_.drawRect(
        QRectF(QPointF(ax + 0.5, ay + 0.5), QPointF(bx + 0.5, by + 0.5)).normalized());
}

void VectorSurface::text(std::string_view sjis, float x, float y, int direction, int colour) {
    const double dx = worldToDeviceX(x), dy = worldToDeviceY(y);
    if (!ok() || sjis.empty() || !near(dx, width_, FarText) || !near(dy, height_, FarText)) return;
    const QFont font = previewFont(fontHeight_);
    usePen(colour);
    painter_.setFont(font);
    const QuarterTurn turn = quarterTurn(direction);
    // Turning about the anchor keeps the cell's corner there: with cos 0, sin 1 and ascent 10, the
    // base line starts at (dx - 10, dy).
    painter_.setTransform(QTransform(turn.cos, turn.sin, -turn.sin, turn.cos, dx, dy));
    painter_.drawText(QPointF(0, QFontMetricsF(font).ascent()),
                      QString::fromStdString(sjisToUtf8(sjis)));
    // The other calls paint in page coordinates.
    painter_.resetTransform();
}

} // namespace kestrel
