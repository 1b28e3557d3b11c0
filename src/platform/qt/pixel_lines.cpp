// One-pixel lines set directly in a 32-bit image, with the mapping and rounding of their ends.
#include "platform/qt/pixel_lines.h"

#include "platform/segment_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

[[gnu::noinline]] void plotInside(std::uint32_t* bits, std::ptrdiff_t stride, const PixelEnds& e,
                                  const LineSteps& l, std::uint32_t argb) {
    const int n = static_cast<int>(l.n);
    InsideSteps s{bits + e.y0 * stride + e.x0,     l.xMajor ? l.sa : l.sa * stride,
                  l.xMajor ? l.sb * stride : l.sb, -n,
                  2 * static_cast<int>(l.m),       2 * n};
    *s.p = argb;
    for (int i = 0; i < n; ++i) {
        s.next();
        *s.p = argb;
    }
}

// Most pieces of a line type are a few pixels long. Their pixels come from a table of the
// steps' offsets, looked up by the line's two lengths: every pixel's place is worked out on
// its own, with no remainder carried from step to step, and a fixed count of pixels is set,
// those past the line's end on its last pixel, so that no branch on the length is
// mispredicted.
constexpr int ShortSteps = 11;
constexpr int ShortPixels = ShortSteps + 1;
static_assert(ShortPixels % 4 == 0, "pixels are placed four at a time");
// The steps' offsets are multiplied out in 16 bits, which holds rows of up to this many pixels.
constexpr std::ptrdiff_t MaxShortStride = 32767;

// Of each step of a line n steps long that moves m along its minor axis, the major and the
// minor offset, side by side.
struct alignas(16) ShortOffsets {
    std::int16_t ab[2 * ShortPixels];
};
using ShortTable = std::array<std::array<ShortOffsets, ShortPixels>, ShortPixels>;

constexpr ShortTable shortTable() {
    ShortTable t{};
    for (int n = 0; n <= ShortSteps; ++n)
        for (int m = 0; m <= n; ++m)
            for (int i = 0; i < ShortPixels; ++i) {
                const int step = std::min(i, n);
                t[n][m].ab[2 * i] = static_cast<std::int16_t>(step);
                t[n][m].ab[2 * i + 1] =
                    static_cast<std::int16_t>(n == 0 ? 0 : (2 * step * m + n) / (2 * n));
            }
    return t;
}
constexpr ShortTable Short = shortTable();

// A line wholly inside the clip, up to ShortSteps steps long, in rows of up to MaxShortStride
// pixels. Which axis is the major one is data, not pattern: it picks the steps by index
// rather than by a branch.
void plotShort(std::uint32_t* bits, std::ptrdiff_t stride, const PixelEnds& e, int dx, int dy,
               std::uint32_t argb) {
    const int ax = std::abs(dx), ay = std::abs(dy);
    const int yMajor = ay > ax;
    const std::ptrdiff_t steps[2] = {dx < 0 ? -1 : 1, dy < 0 ? -stride : stride};
    const std::ptrdiff_t stepA = steps[yMajor], stepB = steps[1 - yMajor];
    const ShortOffsets& o = Short[std::max(ax, ay)][std::min(ax, ay)];
    std::uint32_t* const p = bits + e.y0 * stride + e.x0;
#ifdef __SSE2__
    // Four steps' offsets at once: each pair of 16-bit offsets times the pair of steps, summed.
    const auto pair = static_cast<std::uint32_t>(static_cast<std::uint16_t>(stepA)) |
                      static_cast<std::uint32_t>(static_cast<std::uint16_t>(stepB)) << 16;
    const __m128i by = _mm_set1_epi32(static_cast<std::int32_t>(pair));
    for (int v = 0; v < ShortPixels / 4; ++v) {
        alignas(16) std::int32_t at[4];
        const __m128i ab = _mm_load_si128(reinterpret_cast<const __m128i*>(o.ab + 8 * v));
        _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_madd_epi16(ab, by));
        p[at[0]] = argb, p[at[1]] = argb, p[at[2]] = argb, p[at[3]] = argb;
    }
#else
    for (int i = 0; i < ShortPixels; ++i) p[o.ab[2 * i] * stepA + o.ab[2 * i + 1] * stepB] = argb;
#endif
}

bool inside(const PixelBox& c, const PixelEnds& e) {
    // One branch for the four ends' eight comparisons.
    return (e.x0 >= c.left) & (e.x0 <= c.right) & (e.x1 >= c.left) & (e.x1 <= c.right) &
           (e.y0 >= c.top) & (e.y0 <= c.bottom) & (e.y1 >= c.top) & (e.y1 <= c.bottom);
}

// A line not wholly inside the clip: only its steps that can land inside are taken.
[[gnu::noinline]] void plotCrossing(std::uint32_t* bits, std::ptrdiff_t stride,
                                    const PixelBox& clip, const PixelEnds& e, std::uint32_t argb) {
    // Wholly beyond one edge: in a zoomed view, most pieces of the lines that cross it.
    if (!meetsBox(e, clip)) return;
    const LineSteps l = stepsOf(e);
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
    if (!inside(clip, e)) return plotCrossing(bits, stride, clip, e, argb);
    const int dx = e.x1 - e.x0, dy = e.y1 - e.y0;
    if (std::max(std::abs(dx), std::abs(dy)) <= ShortSteps && stride <= MaxShortStride)
        return plotShort(bits, stride, e, dx, dy, argb);
    plotInside(bits, stride, e, stepsOf(e), argb);
}

} // namespace kestrel
