// One-pixel lines set directly in a 32-bit image, with the mapping and rounding of their ends.
#include "platform/qt/pixel_lines.h"

#include "platform/segment_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kestrel {

namespace {

// Segments are cut to the surface widened by this margin before their ends are rounded to
// integers: far enough out that the cut changes no visible pixel, near enough that the
// rounded ends never overflow, at any zoom.
constexpr float Guard = 4096;

// Where a line's pixels go: one pixel per step along the major axis, and at step i the minor
// coordinate offset by floor(i m / n + 1/2), kept as a remainder against 2n.
struct LineSteps {
    bool xMajor;
    long long n, m;
    int sa, sb, a0, b0;
};

LineSteps stepsOf(const PixelEnds& e) {
    const int dx = e.x1 - e.x0, dy = e.y1 - e.y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int da = xMajor ? dx : dy, db = xMajor ? dy : dx;
    return {xMajor,          std::abs(da),         std::abs(db),        da < 0 ? -1 : 1,
            db < 0 ? -1 : 1, xMajor ? e.x0 : e.y0, xMajor ? e.y0 : e.x0};
}

// Steps lo..hi, every pixel checked against the clip.
void plotClipped(std::uint32_t* bits, std::ptrdiff_t stride, const PixelBox& clip,
                 const LineSteps& l, long long lo, long long hi, std::uint32_t argb) {
    const long long twoN = 2 * std::max(l.n, 1LL), num = 2 * lo * l.m + l.n;
    long long k = num / twoN, rem = num % twoN;
    for (long long i = lo; i <= hi; ++i) {
        const long long a = l.a0 + l.sa * i, b = l.b0 + l.sb * k;
        const long long x = l.xMajor ? a : b, y = l.xMajor ? b : a;
        if (clip.contains(x, y)) bits[y * stride + x] = argb;
        rem += 2 * l.m;
        if (rem >= twoN) rem -= twoN, ++k;
    }
}

// Steps of a line wholly inside the clip: no checks, only pointer steps. The remainder runs
// from -n and carries when it reaches 0; the minor step is taken without a branch, since
// which way it goes is data, not pattern.
struct InsideSteps {
    std::uint32_t* p;
    std::ptrdiff_t stepA, stepB;
    int rem, twoM, twoN;
    void next() {
        const int t = rem + twoM, u = t - twoN;
        const std::ptrdiff_t carry = ~static_cast<std::ptrdiff_t>(t >> 31); // ones once t >= 0
        rem = t < 0 ? t : u;
        p += stepA + (stepB & carry);
    }
};

// Most pieces of a line type are a few pixels long: they take a fixed count of steps, those
// past the line's end standing still on its last pixel, so that no branch on the length is
// mispredicted.
constexpr int ShortSteps = 8;

void plotInside(std::uint32_t* bits, std::ptrdiff_t stride, const PixelEnds& e, const LineSteps& l,
                std::uint32_t argb) {
    const int n = static_cast<int>(l.n);
    InsideSteps s{bits + e.y0 * stride + e.x0,     l.xMajor ? l.sa : l.sa * stride,
                  l.xMajor ? l.sb * stride : l.sb, -n,
                  2 * static_cast<int>(l.m),       2 * n};
    *s.p = argb;
    if (n <= ShortSteps) {
        for (int i = 0; i < ShortSteps; ++i) {
            const std::ptrdiff_t going = -static_cast<std::ptrdiff_t>(i < n);
            std::uint32_t* const before = s.p;
            s.next();
            s.p = before + ((s.p - before) & going);
            *s.p = argb;
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        s.next();
        *s.p = argb;
    }
}

} // namespace

SegmentMapping::SegmentMapping(const float window[4], const int viewport[4], int width, int height)
    : width_(static_cast<float>(width)), height_(static_cast<float>(height)) {
    const float wx1 = window[0], wy1 = window[1], wx2 = window[2], wy2 = window[3];
    const int vx1 = viewport[0], vy1 = viewport[1], vx2 = viewport[2], vy2 = viewport[3];
    const float sx = static_cast<float>(vx2 - vx1), sy = static_cast<float>(vy2 - vy1);
    origin_ = Float4{wx1, wy1, wx1, wy1};
    scale_ = Float4{sx, sy, sx, sy};
    span_ = Float4{wx2 - wx1, wy2 - wy1, wx2 - wx1, wy2 - wy1};
    const float ox = static_cast<float>(vx1), oy = static_cast<float>(vy1);
    offset_ = Float4{ox, oy, ox, oy};
    low_ = Float4{-Guard, -Guard, -Guard, -Guard};
    high_ = Float4{width_ + Guard, height_ + Guard, width_ + Guard, height_ + Guard};
}

bool SegmentMapping::farEnds(Float4 d, PixelEnds& e) const {
    double ax = d[0], ay = d[1], bx = d[2], by = d[3];
    if (!clipSegment(ax, ay, bx, by, -Guard, -Guard, double(width_) + Guard,
                     double(height_) + Guard))
        return false;
    e = {roundedPixel(ax), roundedPixel(ay), roundedPixel(bx), roundedPixel(by)};
    return true;
}

void plotLine(std::uint32_t* bits, std::ptrdiff_t stride, const PixelBox& clip, const PixelEnds& e,
              std::uint32_t argb) {
    // Wholly beyond one edge: in a zoomed view, most pieces of the lines that cross it.
    if (!meetsBox(e, clip)) return;
    const LineSteps l = stepsOf(e);
    if (clip.contains(e.x0, e.y0) && clip.contains(e.x1, e.y1))
        return plotInside(bits, stride, e, l, argb);
    const bool x = l.xMajor;
    const int aMin = x ? clip.left : clip.top, aMax = x ? clip.right : clip.bottom;
    const int bMin = x ? clip.top : clip.left, bMax = x ? clip.bottom : clip.right;
    // Steps whose major coordinate lies inside, exactly.
    long long lo = l.sa > 0 ? aMin - l.a0 : l.a0 - aMax, hi = l.sa > 0 ? aMax - l.a0 : l.a0 - aMin;
    // Steps whose minor offset can lie inside, with a step to spare on each side.
    const long long kLo = l.sb > 0 ? bMin - l.b0 : l.b0 - bMax;
    const long long kHi = l.sb > 0 ? bMax - l.b0 : l.b0 - bMin;
    if (l.m > 0) {
        const double perK = double(l.n) / double(l.m);
        lo = std::max(lo, static_cast<long long>(std::floor(double(kLo - 1) * perK)));
        hi = std::min(hi, static_cast<long long>(std::ceil(double(kHi + 1) * perK)));
    } else if (kLo > 0 || kHi < 0) {
        return;
    }
    lo = std::max(lo, 0LL), hi = std::min(hi, l.n);
    if (lo <= hi) plotClipped(bits, stride, clip, l, lo, hi, argb);
}

} // namespace kestrel
