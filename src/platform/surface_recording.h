// A drawing surface that records every call as one text line, for exact renderer tests.
#pragma once

#include "platform/surface.h"

#include <string>
#include <vector>

namespace kestrel {

class RecordingSurface final : public Surface {
  public:
    RecordingSurface(int width = 630, int height = 448) : width_(width), height_(height) {
        setViewport(0, 0, width, height);
    }

    int width() const override { return width_; }
    int height() const override { return height_; }
    void clear() override;
    void line(float x1, float y1, float x2, float y2, int colour) override;
    void point(float x, float y, int colour) override;
    void dot(float x, float y, float radius, int colour) override;
    void xorRect(float x1, float y1, float x2, float y2, int colour) override;
    void setFontHeight(int pixels) override;
    int fontHeight() const override { return fontHeight_; }
    void text(std::string_view sjis, float x, float y, int direction, int colour) override;

    // One line per call, e.g. "line 0 -10 5 -10 c15"; numbers printed with %g.
    const std::vector<std::string>& log() const { return log_; }
    // Forgets every recorded call (the text log and the exact records below).
    void resetLog();

    struct Segment {
        float x1, y1, x2, y2;
        int colour;
    };
    // The line calls alone, with their exact values.
    const std::vector<Segment>& segments() const { return segments_; }

    // Points (radius 0) and filled dots.
    struct Mark {
        float x, y, radius;
        int colour;
    };
    const std::vector<Mark>& points() const { return points_; }
    const std::vector<Mark>& dots() const { return dots_; }
    const std::vector<Segment>& xorRects() const { return xorRects_; }

    struct Text {
        std::string sjis;
        float x, y;
        int direction, colour;
        int fontHeight; // the font in force when the text was written
    };
    const std::vector<Text>& texts() const { return texts_; }

    // The world window and viewport in force (the base class keeps them).
    struct Window {
        float x1, y1, x2, y2;
    };
    Window window() const { return {wx1_, wy1_, wx2_, wy2_}; }
    struct Viewport {
        int left, top, right, bottom;
    };
    Viewport viewport() const { return {vx1_, vy1_, vx2_, vy2_}; }
    int clearCount() const { return clears_; }

  private:
    int width_, height_;
    int fontHeight_ = 12;
    int clears_ = 0;
    std::vector<std::string> log_;
    std::vector<Segment> segments_;
    std::vector<Mark> points_, dots_;
    std::vector<Segment> xorRects_;
    std::vector<Text> texts_;
};

} // namespace kestrel
