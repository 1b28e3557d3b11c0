// The preview's drawing calls written as SVG or PDF, for printing and for documents.
#pragma once

#include "platform/surface.h"

#include <QPainter>
#include <QRectF>
#include <memory>

class QIODevice;
class QPaintDevice;

namespace kestrel {

// Device pixels become units of 1/96 inch, so a page is as large as the preview on a screen.
// Coordinates stay unrounded; lines, points and dots are shifted by half a unit so that each
// covers the pixel the raster surface would set, and texts keep their corner on the point.
class VectorSurface final : public Surface {
  public:
    enum class Format { Svg, Pdf };

    // Writes to out, which must stay open until finish(); ok() tells whether painting began.
    VectorSurface(QIODevice& out, Format format, int width = 630, int height = 448);
    ~VectorSurface() override;

    bool ok() const { return painter_.isActive(); }
    // Ends the document. Returns false when it could not be completed.
    bool finish();
    // PDF: what is drawn next goes on a page of its own. False for SVG, which has one page.
    bool newPage();

    int width() const override { return width_; }
    int height() const override { return height_; }

    void clear() override;
    void line(float x1, float y1, float x2, float y2, int colour) override;
    void point(float x, float y, int colour) override;
    void dot(float x, float y, float radius, int colour) override;
    // Paper has no exclusive or: the outline is drawn plainly.
    void xorRect(float x1, float y1, float x2, float y2, int colour) override;
    void setFontHeight(int pixels) override { fontHeight_ = pixels; }
    int fontHeight() const override { return fontHeight_; }
    void text(std::string_view sjis, float x, float y, int direction, int colour) override;

  private:
    void usePen(int colour);
    void unitSquare(double x, double y, int colour);

    int width_, height_;
    Format format_;
    std::unique_ptr<QPaintDevice> device_;
    QPainter painter_;
    int penColour_ = -1;
    int fontHeight_ = 12;
};

} // namespace kestrel
