// The preview as a 32-bit QImage: what the window shows and what PNG output saves.
#pragma once

#include "platform/qt/pixel_lines.h"
#include "platform/surface.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrel {

// Lines, points and dots, the bulk of a redraw, set their pixels directly: QPainter costs far
// more per call than the few pixels of a line-type piece, and its cut of a line at the clip
// moves pixels. Texts and XOR boxes go through one QPainter kept open on the image, since
// opening one per call would cost more than most calls themselves. Device coordinates are
// rounded to the nearest pixel, halves upward, the way Qt's aliased painting rounds points;
// Qt's own aliased lines take the pixel whose square holds a fractional end instead, so
// theirs lie up to one pixel further up or left than these.
class QtRasterSurface final : public Surface {
  public:
    explicit QtRasterSurface(int width = 630, int height = 448);

    int width() const override { return width_; }
    int height() const override { return height_; }
    // A new, cleared image of this size; the viewport becomes the whole of it.
    void resize(int width, int height);

    void clear() override;
    void line(float x1, float y1, float x2, float y2, int colour) override;
    void point(float x, float y, int colour) override;
    void dot(float x, float y, float radius, int colour) override;
    void xorRect(float x1, float y1, float x2, float y2, int colour) override;
    void setFontHeight(int pixels) override;
    int fontHeight() const override { return fontHeight_; }
    void text(std::string_view sjis, float x, float y, int direction, int colour) override;

    // A run of ink pixels of an upright text, row v, columns u0..u1, from the cell's corner.
    struct InkSpan {
        int v, u0, u1;
    };

    // The pixels drawn so far. The painter is closed first; the next drawing call reopens it.
    const QImage& image() const;

    // How many redraws were painted, and how many found the picture already there.
    int framesPainted() const { return framesPainted_; }
    int framesKept() const { return framesKept_; }

  protected:
    void mappingChanging() override;

  private:
    // A line or point of a redraw as it was called, kept until the picture is wanted: lines
    // and points are nearly all of a redraw, so they are held in the fewest bytes. Every byte
    // is set, so that two redraws compare as memory.
    struct Piece {
        float x1, y1, x2, y2; // a point is held as the line from it to itself
        // Below 16 the colour of a line; from 16 on, the held call of that number less 16.
        std::uint32_t what;
    };
    // A dot or text of a redraw, kept until the picture is wanted.
    struct Call {
        std::int32_t kind, colour, direction, fontHeight, textAt, textLength; // in Frame::texts
        float a, b, c, d;
    };
    // What was drawn since the surface was last cleared, under one mapping and background.
    struct Frame {
        std::vector<Piece> pieces; // in drawing order
        std::vector<Call> calls;
        std::string texts; // the texts' bytes, one after the other
        float window[4] = {};
        int viewport[4] = {}, background = 0;
        bool operator==(const Frame& o) const;
        void clear() { pieces.clear(), calls.clear(), texts.clear(); }
    };
    // The direct pixel writes, with what every call shares computed once.
    struct Raster {
        QRgb* bits;
        qsizetype stride;
        PixelBox clip;
    };
    Raster raster();
    // The mapping in force in the form lines are mapped with, made again after it changes.
    struct Mapped {
        SegmentMapping segments;
        PixelBox clip;
    };
    const Mapped& mapped();
    void hold(const Call& c);
    void holdPiece(float x1, float y1, float x2, float y2, int colour);
    void paintLine(const Raster& r, float x1, float y1, float x2, float y2, int colour);
    // Paints the held calls, unless they are those of the picture the image already holds.
    void flush();
    void paintHeld();
    void paint(const Call& c, const Raster& r);
    void paintDot(const Raster& r, float x, float y, float radius, int colour) const;
    void paintText(std::string_view sjis, float x, float y, int direction, int colour);

    enum class Mode { Copy, Xor };
    QPainter& painter(int colour, Mode mode);
    void begin();
    // Where drawing lands: the viewport within the image.
    QRect viewportRect() const;
    PixelBox viewportBox() const;
    const QRawFont& rawFont();
    struct Glyphs {
        QString text;
        QGlyphRun run;
        bool complete = false; // every character found in the font
        double ascent = 0;
        bool inked = false; // ink holds the text's pixels
        std::vector<InkSpan> ink;
        PixelBox inkBox{0, 0, -1, -1}; // of the ink, from the cell's corner
    };
    const Glyphs& glyphs(std::string_view sjis);
    void plotInk(const Glyphs& g, QPoint corner, int direction, int colour, const Raster& r) const;
    static void plotUprightInk(const Glyphs& g, QPoint corner, QRgb argb, const Raster& r);

    int width_, height_;
    QImage image_;
    mutable QPainter painter_;
    // What the open painter is set to, so that unchanged state is not set again.
    int penColour_ = -1;
    Mode mode_ = Mode::Copy;
    QRect clip_;
    int fontHeight_ = 12;
    std::map<int, QRawFont> rawFonts_;
    std::unordered_map<std::string, Glyphs> glyphs_; // by font height and Shift-JIS bytes
    std::size_t inkSpans_ = 0;                       // held by glyphs_
    // A redraw is held from its clear until the picture is wanted: when it makes the very calls
    // of the picture the image holds (a repaint, the same view again), nothing is painted.
    bool holding_ = false;
    bool pictureKept_ = false; // the image holds kept_'s picture, untouched since
    Frame held_, kept_;
    std::optional<Mapped> mapped_;
    int framesPainted_ = 0, framesKept_ = 0;
};

} // namespace kestrel
