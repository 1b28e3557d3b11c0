// The closed outlines that a layer's straight lines enclose, found as the bounded regions of
// their planar arrangement.
#pragma once

#include "model/vec.h"

#include <vector>

namespace kestrel::model {

struct Segment2 {
    Vec2 a, b;
};

// One closed outline as a walk of points; the last point joins the first.
using Loop = std::vector<Vec2>;

// The lines are split wherever they cross or touch (within `tolerance`) and each connected
// group of them is walked round its outside. Every group that encloses area gives its outer
// walk: the union of the bounded regions of the arrangement is exactly what these outlines
// enclose, so windows and doors drawn inside a wall are part of the wall. Open chains enclose
// nothing and give no outline. Lines that are not finite or absurdly far are left out, and a
// layer whose lines cross more often than the arrangement can afford gives no outline at all.
std::vector<Loop> enclosingOutlines(const std::vector<Segment2>& lines, double tolerance);

// True when p lies inside one of the outlines or within `margin` of its edges, so that where
// two faces meet along an edge nothing behind the seam shows through.
bool insideOutlines(const std::vector<Loop>& outlines, Vec2 p, double margin);

// Twice the signed area of a loop: positive counter-clockwise.
double twiceArea(const Loop& loop);

} // namespace kestrel::model
