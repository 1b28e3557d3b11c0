// One-pixel lines of the raster preview in device pixels: both ends of a segment mapped and
// rounded at once, and the pixels set between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace kestrel {

// Pixels left..right, top..bottom, inclusive.
struct PixelBox {
    int left, top, right, bottom;
    bool contains(long long x, long long y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

// A segment's end pixels.
struct PixelEnds {
    int x0, y0, x1, y1;
};

// The world-to-device mapping of a surface, laid out so that the four coordinates of a
// segment go through it side by side. Every lane does the scalar mapping's own operations in
// the same order, so the results are the same floats.
class SegmentMapping {
  public:
    // The window (x1, y1)-(x2, y2) onto the viewport, on a surface width x height pixels.
    SegmentMapping(const float window[4], const int viewport[4], int width, int height);

    // The rounded ends of the segment, cut first where an end lies so far out that rounding
    // it could overflow; false when nothing of it comes near the surface.
    bool ends(float x1, float y1, float x2, float y2, PixelEnds& e) const;

  private:
    using Float4 = float __attribute__((vector_size(16)));
    Float4 origin_, scale_, span_, offset_, low_, high_;
    float width_, height_;
};

// floor(d + 1/2): Qt's aliased painting rounds points this way, halves upward.
inline int roundedPixel(double d) {
    const double h = d + 0.5;
    const int i = static_cast<int>(h); // the conversion truncates toward zero
    return i - (h < i);
}

// Whether a line between these ends can set a pixel inside clip.
inline bool meetsBox(const PixelEnds& e, const PixelBox& clip) {
    const auto [x0, x1] = e.x0 < e.x1 ? std::pair(e.x0, e.x1) : std::pair(e.x1, e.x0);
    const auto [y0, y1] = e.y0 < e.y1 ? std::pair(e.y0, e.y1) : std::pair(e.y1, e.y0);
    return x1 >= clip.left && x0 <= clip.right && y1 >= clip.top && y0 <= clip.bottom;
}

// The pixels of the line between the ends that lie within clip: exactly those of the whole
// line, none moved by the cut. One pixel per step along the major axis, and at step i the
// minor coordinate offset by floor(i m / n + 1/2).
void plotLine(std::uint32_t* bits, std::ptrdiff_t stride, const PixelBox& clip, const PixelEnds& e,
              std::uint32_t argb);

} // namespace kestrel
