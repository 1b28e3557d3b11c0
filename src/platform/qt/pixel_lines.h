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
    // it could overflow; false when nothing of it comes near the surface. Inline, so that a
    // loop over many segments keeps the mapping in registers and overlaps one segment's
    // division with the next one's.
    bool ends(float x1, float y1, float x2, float y2, PixelEnds& e) const {
        const Float4 d = offset_ + (Float4{x1, y1, x2, y2} - origin_) * scale_ / span_;
        const Int4 near = (d >= low_) & (d <= high_);
        if (!allNear(near)) [[unlikely]]
            return farEnds(d, e);
        // floor(d + 1/2) as floor(d) plus one where d's fraction is a half or more: the
        // fraction below a half is exact in a float, so this is the rounding done in doubles.
        const Int4 t = __builtin_convertvector(d, Int4);
        const Int4 down = t + (__builtin_convertvector(t, Float4) > d);
        const Float4 half = {0.5f, 0.5f, 0.5f, 0.5f};
        const Int4 p = down - ((d - __builtin_convertvector(down, Float4)) >= half);
        e = {p[0], p[1], p[2], p[3]};
        return true;
    }

  private:
    using Float4 = float __attribute__((vector_size(16)));
    using Int4 = std::int32_t __attribute__((vector_size(16)));
    static bool allNear(Int4 near) {
#ifdef __SSE__
        // The four lanes' signs gathered in one instruction rather than lane by lane.
        return __builtin_ia32_movmskps(reinterpret_cast<Float4>(near)) == 15;
#else
        return near[0] & near[1] & near[2] & near[3];
#endif
    }
    // The device ends of a segment some of which lie beyond the guard.
    bool farEnds(Float4 d, PixelEnds& e) const;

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
