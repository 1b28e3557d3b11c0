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
    void resetLog() { log_.clear(); }

    struct Segment {
        float x1, y1, x2, y2;
        int colour;
    };
    // The line calls alone, with their exact values.
    const std::vector<Segment>& segments() const { return segments_; }

  private:
    int width_, height_;
    int fontHeight_ = 12;
    std::vector<std::string> log_;
    std::vector<Segment> segments_;
};

} // namespace kestrel
