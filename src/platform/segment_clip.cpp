// Cutting a segment to a rectangle so that far-away ends keep the visible part exact.
#include "platform/segment_clip.h"

#include <algorithm>
#include <cmath>

namespace kestrel {

namespace {

struct Rect {
    double left, top, right, bottom;
};

enum Side : unsigned { Left = 1, Right = 2, Above = 4, Below = 8 };

unsigned sides(double x, double y, const Rect& r) {
    return (x < r.left ? Left : 0u) | (x > r.right ? Right : 0u) | (y < r.top ? Above : 0u) |
           (y > r.bottom ? Below : 0u);
}

// Moves the end (x, y), beyond one edge, onto that edge along the line. The cut is measured
// from the other end (ox, oy), which lies on the edge's inner side: measured from the far
// end instead, a visible part far smaller than the line's length would be lost in rounding.
void moveOnto(double& x, double& y, double ox, double oy, unsigned beyond, const Rect& r) {
    if (beyond & (Left | Right)) {
        const double edge = beyond & Left ? r.left : r.right;
        y = oy + (y - oy) * ((edge - ox) / (x - ox));
        x = edge;
    } else {
        const double edge = beyond & Above ? r.top : r.bottom;
        x = ox + (x - ox) * ((edge - oy) / (y - oy));
        y = edge;
    }
}

} // namespace

bool clipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top,
                 double right, double bottom) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    const Rect r{left, top, right, bottom};
    // Each move puts one end on one edge; two per end settle any line.
    for (int move = 0; move < 4; ++move) {
        const unsigned s1 = sides(x1, y1, r), s2 = sides(x2, y2, r);
        if ((s1 | s2) == 0) return true;
        if (s1 & s2) return false; // both beyond the same edge
        if (s1)
            moveOnto(x1, y1, x2, y2, s1, r);
        else
            moveOnto(x2, y2, x1, y1, s2, r);
    }
    if (sides(x1, y1, r) & sides(x2, y2, r)) return false;
    // What rounding still leaves a hair beyond an edge is put on it.
    x1 = std::clamp(x1, left, right), x2 = std::clamp(x2, left, right);
    y1 = std::clamp(y1, top, bottom), y2 = std::clamp(y2, top, bottom);
    return true;
}

} // namespace kestrel
