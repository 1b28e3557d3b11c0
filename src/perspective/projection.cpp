// The two-point perspective of one model segment, clipped at a near plane in front of the eye.
#include "perspective/projection.h"

#include <cmath>

namespace kestrel {

namespace {

// A model point turned by the view angle about the building's corner edge.
struct Turned {
    float Xr, Yr, Z;
};

Turned turn(const Projection& p, float X, float Y, float Z) {
    return {X * p.c - Y * p.sn, X * p.sn + Y * p.c, Z};
}

float depth(const Projection& p, const Turned& t) {
    return p.d + p.D + t.Yr;
}

// The point of a-b where the depth equals the near distance; a lies behind it, b in front.
Turned clipAtNear(const Projection& p, const Turned& a, const Turned& b) {
    const float da = depth(p, a), db = depth(p, b);
    const float t = (p.nearDepth - da) / (db - da);
    // Yr is set from the plane itself so that rounding cannot leave the point behind it.
    return {a.Xr + (b.Xr - a.Xr) * t, p.nearDepth - p.d - p.D, a.Z + (b.Z - a.Z) * t};
}

void project(const Projection& p, const Turned& t, float& x, float& y) {
    const float f = p.d / depth(p, t);
    x = t.Xr * f + p.X0;
    y = (t.Z - p.h) * f + p.h + p.Y0;
}

} // namespace

Projection makeProjection(const ViewParameters& view, float X0, float Y0) {
    Projection p;
    p.c = std::cos(view.theta);
    p.sn = std::sin(view.theta);
    p.D = view.D;
    p.d = view.d;
    p.h = view.h;
    p.X0 = X0;
    p.Y0 = Y0;
    // A hundredth of the viewing distance: close enough to keep every visible part, far
    // enough that the scale factor stays at most 100.
    p.nearDepth = view.d / 100;
    return p;
}

bool projectSegment(const Projection& p, const Line3DRecord& s, LineRecord& out) {
    Turned a = turn(p, s.x1, s.y1, s.z1);
    Turned b = turn(p, s.x2, s.y2, s.z2);
    const bool aBehind = !(depth(p, a) > p.nearDepth);
    const bool bBehind = !(depth(p, b) > p.nearDepth);
    if (aBehind && bBehind) return false;
    if (aBehind) a = clipAtNear(p, a, b);
    if (bBehind) b = clipAtNear(p, b, a);
    project(p, a, out.x1, out.y1);
    project(p, b, out.x2, out.y2);
    return true;
}

} // namespace kestrel
