// Jw_cad line types cut into solid pieces whose lengths are whole device pixels at any zoom.
#include "display/line_renderer.h"

#include "platform/segment_clip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestrel {

namespace {

struct Vec {
    float x, y;
};
inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator*(Vec a, float k) {
    return {a.x * k, a.y * k};
}
inline Vec operator/(Vec a, float k) {
    return {a.x / k, a.y / k};
}

// The period counter of the pattern loop is 16 bits wide.
constexpr float MaxPeriods = 32767;

enum class Kind : unsigned char { none, solid, dash, chain };

// Lengths in device pixels. A chain's offsets are measured from the centre of its period:
// the first dash ends at offsets[0], then pairs of offsets bound the dots, and the last dash
// starts at the final offset.
struct LineType {
    Kind kind;
    float period;
    float solidBelow;
    int offsetCount;
    std::array<float, 6> offsets;
};

constexpr LineType Chain5{Kind::chain, 30, 16, 4, {-5.5f, -1.5f, 1.5f, 5.5f}};
constexpr LineType Chain6{Kind::chain, 30, 16, 4, {-6, -2, 2, 6}};
constexpr LineType Chain7{Kind::chain, 30, 20, 6, {-8, -5, -1.5f, 1.5f, 5, 8}};

constexpr std::array<LineType, 10> LineTypes = {{
    {Kind::none, 0, 0, 0, {}},
    {Kind::solid, 0, 0, 0, {}},
    {Kind::dash, 6, 8, 0, {}},
    {Kind::dash, 8, 8, 0, {}},
    {Kind::dash, 10, 8, 0, {}},
    Chain5,
    Chain6,
    Chain7,
    Chain7,
    {Kind::dash, 6, 8, 0, {}},
}};

// Sends pieces to the surface in surface coordinates (y negated).
struct Pen {
    Surface& s;
    int colour;
    void operator()(Vec a, Vec b) const { s.line(a.x, -a.y, b.x, -b.y, colour); }
};

struct Segment {
    Vec a, b;
};

// Length of the line in pixels: two pixels per pixelPair.
float pixelLength(const Segment& l, float pixelPair) {
    const float dx = l.b.x - l.a.x, dy = l.b.y - l.a.y;
    return 2 * std::sqrt(dx * dx + dy * dy) / pixelPair;
}

// The periods of a line that are cut, first to last - 1; the tail follows only when last is
// the line's period count. Every period is placed from the line's start, not stepped to, so
// that leaving periods out moves none of the others.
struct Periods {
    int first, last;
};

struct Box;
Periods periodsNear(const Segment& l, float L, float period, int n, const Box* view);

void cutDashes(const Pen& pen, const Segment& l, const LineType& t, float L, const Box* view) {
    const float P = t.period;
    const Vec d{l.b.x - l.a.x, l.b.y - l.a.y};
    const Vec step = d * P / L;
    const Vec dash = step / 2;
    const int n = static_cast<int>(std::floor(L / P));
    const Periods p = periodsNear(l, L, P, n, view);
    for (int i = p.first; i < p.last; ++i) {
        const Vec cur = l.a + step * static_cast<float>(i);
        pen(cur, cur + dash);
    }
    if (p.last < n) return;
    const Vec cur = l.a + step * static_cast<float>(n);
    const float f = L / P - static_cast<float>(n);
    if (f < 0.5f)
        pen(cur, l.b);
    else
        pen(cur, cur + dash);
}

// One period's pieces around centre c, the first starting at from, the last ending at to.
void chainPattern(const Pen& pen, const LineType& t, const Vec* o, Vec c, Vec from, Vec to) {
    const int last = t.offsetCount - 1;
    pen(from, c + o[0]);
    for (int i = 1; i < last; i += 2) pen(c + o[i], c + o[i + 1]);
    pen(c + o[last], to);
}

void cutChain(const Pen& pen, const Segment& l, const LineType& t, float L, float pixelPair,
              const Box* view) {
    const Vec d{l.b.x - l.a.x, l.b.y - l.a.y};
    const float D = std::sqrt(d.x * d.x + d.y * d.y);
    const Vec u = d / D;
    const Vec step = u * t.period * pixelPair / 2;
    const Vec half = step / 2;
    std::array<Vec, 6> o;
    for (int i = 0; i < t.offsetCount; ++i) o[i] = u * (t.offsets[i] * (pixelPair / 2));
    const int n = static_cast<int>(std::floor(L / t.period));
    if (L < t.period) {
        // Too short for a whole period: one pattern centred on the line.
        chainPattern(pen, t, o.data(), l.a + d / 2, l.a, l.b);
        return;
    }
    const Periods p = periodsNear(l, L, t.period, n, view);
    for (int i = p.first; i < p.last; ++i) {
        const Vec S = l.a + step * static_cast<float>(i);
        chainPattern(pen, t, o.data(), S + half, S, S + step);
    }
    if (p.last < n) return;
    const Vec S = l.a + step * static_cast<float>(n);
    const float f = L / t.period - static_cast<float>(n);
    if (f <= 0.7f)
        pen(S, l.b);
    else
        chainPattern(pen, t, o.data(), S + half, S, l.b);
}

// The view as a rectangle of drawing coordinates.
struct Box {
    float x0, x1, y0, y1;
};

Box viewBox(const Surface& s, const ViewState& v) {
    const float ax = s.deviceToWorldX(0), bx = s.deviceToWorldX(v.SurfaceWidth);
    const float ay = -s.deviceToWorldY(0), by = -s.deviceToWorldY(v.SurfaceHeight);
    return {std::min(ax, bx), std::max(ax, bx), std::min(ay, by), std::max(ay, by)};
}

// The view widened by margin drawing units on every side.
Box nearView(const Surface& s, const ViewState& v, float margin) {
    const Box b = viewBox(s, v);
    return {b.x0 - margin, b.x1 + margin, b.y0 - margin, b.y1 + margin};
}

bool clipToBox(Segment& l, const Box& b) {
    double ax = l.a.x, ay = l.a.y, bx = l.b.x, by = l.b.y;
    if (!clipSegment(ax, ay, bx, by, b.x0, b.y0, b.x1, b.y1)) return false;
    l = {{static_cast<float>(ax), static_cast<float>(ay)},
         {static_cast<float>(bx), static_cast<float>(by)}};
    return true;
}

// Periods to spare on each side of the view: pieces that end just outside it still set
// pixels on its edge, and the view's own cut is not exact.
constexpr float SparePeriods = 2;

Periods periodsNear(const Segment& l, float L, float period, int n, const Box* view) {
    if (!view) return {0, n};
    Segment c = l;
    if (!clipToBox(c, *view)) return {0, 0};
    // Where the cut ends lie along the line, in periods from its start.
    const double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y, dd = dx * dx + dy * dy;
    auto at = [&](Vec p) { return ((p.x - l.a.x) * dx + (p.y - l.a.y) * dy) / dd * L / period; };
    const double from = std::min(at(c.a), at(c.b)), to = std::max(at(c.a), at(c.b));
    const double first = std::max(0.0, std::floor(from) - SparePeriods);
    const double last = std::min(double(n), std::ceil(to) + SparePeriods);
    if (!(first <= last)) return {0, n};
    return {static_cast<int>(first), static_cast<int>(last)};
}

// While zoomed, view is the view's box and only the periods near it are cut.
void cut(const Pen& pen, const Segment& l, const LineType& t, float L, float pixelPair,
         const Box* view) {
    if (t.kind == Kind::dash)
        cutDashes(pen, l, t, L, view);
    else
        cutChain(pen, l, t, L, pixelPair, view);
}

// A pattern longer than the period counter allows is cut only where the view shows it; what
// still does not fit (a view narrower than the float steps) is drawn solid.
void cutLongLine(const Pen& pen, Segment l, const LineType& t, float pixelPair, const Box& view) {
    if (!clipToBox(l, view)) return;
    const float L = pixelLength(l, pixelPair);
    if (!(L >= t.solidBelow) || !(L / t.period <= MaxPeriods))
        pen(l.a, l.b);
    else
        cut(pen, l, t, L, pixelPair, nullptr);
}

bool outside(float g, int size) {
    return g < 0 || g > static_cast<float>(size);
}

// While zooming, a line all four of whose device coordinates are out of range is skipped.
bool offView(const Surface& s, const ViewState& v, const Segment& l) {
    return outside(s.worldToDeviceX(l.a.x), v.SurfaceWidth) &&
           outside(s.worldToDeviceX(l.b.x), v.SurfaceWidth) &&
           outside(s.worldToDeviceY(-l.a.y), v.SurfaceHeight) &&
           outside(s.worldToDeviceY(-l.b.y), v.SurfaceHeight);
}

const LineType* lineTypeOf(int lineType) {
    if (lineType < 0 || lineType >= static_cast<int>(LineTypes.size())) return nullptr;
    const LineType& t = LineTypes[lineType];
    return t.kind == Kind::none ? nullptr : &t;
}

} // namespace

int wholeLineType(float lineType) {
    if (!(lineType >= 0 && lineType < static_cast<float>(LineTypes.size()))) return 0;
    if (lineType != std::floor(lineType)) return 0;
    return static_cast<int>(lineType);
}

void DRAWSEN(Surface& s, const ViewState& v, float x1, float y1, float x2, float y2, int colour,
             int lineType, float pixelPair) {
    const LineType* t = lineTypeOf(lineType);
    if (!t) return;
    // A line without a place (infinite or not-a-number ends) has nothing to draw.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    const Segment l{{x1, y1}, {x2, y2}};
    if (v.ZoomState != ZoomStep::Idle && offView(s, v, l)) return;
    const Pen pen{s, colour};
    if (t->kind == Kind::solid) {
        pen(l.a, l.b);
        return;
    }
    const float L = pixelLength(l, pixelPair);
    // Written so that a length that is not a number also draws solid, like a zero length.
    if (!(L >= t->solidBelow)) {
        pen(l.a, l.b);
        return;
    }
    if (!(L / t->period <= MaxPeriods)) return cutLongLine(pen, l, *t, pixelPair, viewBox(s, v));
    if (v.ZoomState == ZoomStep::Idle) return cut(pen, l, *t, L, pixelPair, nullptr);
    // Zoomed in, a long line's periods mostly lie beyond the view: those are not cut at all.
    const Box near = nearView(s, v, pixelPair * t->period / 2);
    cut(pen, l, *t, L, pixelPair, &near);
}

} // namespace kestrel
