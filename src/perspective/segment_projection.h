// The projection of one segment for each view kind, inline so that a loop over a whole model
// compiles to one tight loop per kind instead of a call and a kind test for every segment.
#pragma once

#include "drawing/element_records.h"
#include "perspective/projection.h"

namespace kestrel::segment_projection {

// A model point turned by the view angle about the building's corner edge.
struct Turned {
    float Xr, Yr, Z;
};

inline Turned turn(const Projection& p, float X, float Y, float Z) {
    return {X * p.c - Y * p.sn, X * p.sn + Y * p.c, Z};
}

inline float depth(const Projection& p, const Turned& t) {
    return p.d + p.D + t.Yr;
}

// The point of a-b where the depth equals the near distance; a lies behind it, b in front.
inline Turned clipAtNear(const Projection& p, const Turned& a, const Turned& b) {
    const float da = depth(p, a), db = depth(p, b);
    const float t = (p.nearDepth - da) / (db - da);
    // Yr is set from the plane itself so that rounding cannot leave the point behind it.
    return {a.Xr + (b.Xr - a.Xr) * t, p.nearDepth - p.d - p.D, a.Z + (b.Z - a.Z) * t};
}

inline void project(const Projection& p, const Turned& t, float& x, float& y) {
    const float f = p.d / depth(p, t);
    x = t.Xr * f + p.X0;
    y = (t.Z - p.h) * f + p.h + p.Y0;
}

// A turned point seen from the tilted eye of the bird's-eye view: across, up the tilted
// picture plane, and the depth along the line of sight.
struct Seen {
    float right, up, depth;
};

inline Seen seenFromAbove(const Projection& p, const Turned& t) {
    const float level = t.Yr + p.D + p.d; // depth before the tilt
    const float rise = t.Z - p.h;
    return {t.Xr, level * p.sp + rise * p.cp, level * p.cp - rise * p.sp};
}

// The point of a-b at the near depth; a lies behind it, b in front. Every coordinate of Seen
// is linear along the segment, so cutting there is cutting the segment in space.
inline Seen clipSeenAtNear(const Projection& p, const Seen& a, const Seen& b) {
    const float t = (p.nearDepth - a.depth) / (b.depth - a.depth);
    return {a.right + (b.right - a.right) * t, a.up + (b.up - a.up) * t, p.nearDepth};
}

inline void projectSeen(const Projection& p, const Seen& s, float& x, float& y) {
    const float f = p.d / s.depth;
    x = s.right * f + p.X0;
    y = s.up * f + p.h + p.Y0 + p.birdShift;
}

inline bool birdSegment(const Projection& p, const Line3DRecord& s, LineRecord& out) {
    Seen a = seenFromAbove(p, turn(p, s.x1, s.y1, s.z1));
    Seen b = seenFromAbove(p, turn(p, s.x2, s.y2, s.z2));
    const bool aBehind = !(a.depth > p.nearDepth);
    const bool bBehind = !(b.depth > p.nearDepth);
    if (aBehind && bBehind) return false;
    if (aBehind) a = clipSeenAtNear(p, a, b);
    if (bBehind) b = clipSeenAtNear(p, b, a);
    projectSeen(p, a, out.x1, out.y1);
    projectSeen(p, b, out.x2, out.y2);
    return true;
}

// Parallel rays tilted down by the pitch: depth plays no part in the size, so one real
// millimetre anywhere in the model stays one millimetre of the drawing's scale.
inline void projectParallel(const Projection& p, const Turned& t, float& x, float& y) {
    x = t.Xr + p.X0;
    y = t.Yr * p.sp + t.Z * p.cp + p.Y0;
}

inline bool parallelSegment(const Projection& p, const Line3DRecord& s, LineRecord& out) {
    projectParallel(p, turn(p, s.x1, s.y1, s.z1), out.x1, out.y1);
    projectParallel(p, turn(p, s.x2, s.y2, s.z2), out.x2, out.y2);
    return true;
}

inline bool twoPointSegment(const Projection& p, const Line3DRecord& s, LineRecord& out) {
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

} // namespace kestrel::segment_projection
