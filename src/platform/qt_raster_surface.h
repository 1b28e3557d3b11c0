// The preview as a QImage painted by QPainter: what the window shows and what PNG output saves.
#pragma once

#include "platform/surface.h"

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <map>

namespace kestrel {

// One painter stays open on the image while drawing goes on, since opening one per call
// would cost more than most of the calls themselves. Device coordinates are rounded to the
// nearest pixel, halves upward, the way Qt's aliased painting rounds them.
class QtRasterSurface final : public Surface {
  public:
    explicit QtRasterSurface(int width = 630, int height = 448);

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }

    void clear() override;
    void line(float x1, float y1, float x2, float y2, int colour) override;
    void point(float x, float y, int colour) override;
    void dot(float x, float y, float radius, int colour) override;
    void xorRect(float x1, float y1, float x2, float y2, int colour) override;
    void setFontHeight(int pixels) override;
    int fontHeight() const override { return fontHeight_; }
    void text(std::string_view sjis, float x, float y, int direction, int colour) override;

    // The pixels drawn so far. The painter is closed first; the next drawing call reopens it.
    const QImage& image() const;

  private:
    enum class Mode { Copy, Xor };
    QPainter& painter(int colour, Mode mode);
    void begin();
    const QRawFont& rawFont();
    bool drawGlyphs(const QString& s, QPointF baseline);

    QImage image_;
    mutable QPainter painter_;
    // What the open painter is set to, so that unchanged state is not set again.
    int penColour_ = -1;
    int brushColour_ = -1;
    Mode mode_ = Mode::Copy;
    QRect clip_;
    int fontHeight_ = 12;
    std::map<int, QRawFont> rawFonts_;
};

} // namespace kestrel
