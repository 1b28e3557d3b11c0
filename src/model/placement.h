// Where a point of an elevation or a plan lands in model space: the one set of rules that
// places both the segments (in float, as they are stored) and the faces (in double).
#pragma once

#include "drawing/model_tables.h"

#include <cmath>

namespace kestrel::model {

template <typename T> struct Point3T { T x = 0, y = 0, z = 0; };

// The pair's two recorded boundary lines and the elevation origins they are read against.
template <typename T> struct PairFrame {
    T lowX0, lowY0, rise0, run0; // right-side elevation's boundary line
    T lowX1, lowY1, rise1, run1; // left-side elevation's boundary line
    T rightOriginX, leftOriginX, originY;
};

template <typename T> PairFrame<T> frameOf(const ModelTables& m, int pair) {
    const auto& r = m.ReferenceTable[pair][0];
    const auto& l = m.ReferenceTable[pair][1];
    return {T(r[lowX]), T(r[lowY]), T(r[rise]),        T(r[run]),        T(l[lowX]),  T(l[lowY]),
            T(l[rise]), T(l[run]),  T(m.RightOriginX), T(m.LeftOriginX), T(m.OriginY)};
}

// The lean of the left-side boundary line at drawing height y: how far the right-side face
// has moved toward -Y since the line's lower end.
template <typename T> T leanLeft(const PairFrame<T>& f, T y) {
    return f.run1 * (y - f.lowY1) / f.rise1;
}
// The lean of the right-side boundary line at height y, toward +X.
template <typename T> T leanRight(const PairFrame<T>& f, T y) {
    return f.run0 * (y - f.lowY0) / f.rise0;
}

template <typename T> Point3T<T> rightSidePoint(const PairFrame<T>& f, T x, T y) {
    return {x - f.rightOriginX, (f.leftOriginX - f.lowX1) - leanLeft(f, y), y - f.originY};
}

template <typename T> Point3T<T> leftSidePoint(const PairFrame<T>& f, T x, T y) {
    return {(f.lowX0 - f.rightOriginX) + leanRight(f, y), f.leftOriginX - x, y - f.originY};
}

// The same points turned by theta about the vertical axis through the pair's corner point,
// worked out from each point's distance from the corner along its elevation and the
// boundary line's lean, so the unturned point is never rounded on the way.
template <typename T> struct Turn { T c, s; };

template <typename T> Turn<T> turnOf(float theta) {
    return {std::cos(T(theta)), std::sin(T(theta))};
}

template <typename T>
Point3T<T> turnedRightSidePoint(const PairFrame<T>& f, const Turn<T>& r, T x, T y) {
    const T xc = f.lowX0 - f.rightOriginX, yc = f.leftOriginX - f.lowX1;
    const T u = x - f.lowX0, t = leanLeft(f, y);
    return {u * r.c + t * r.s + xc, u * r.s - t * r.c + yc, y - f.originY};
}

template <typename T>
Point3T<T> turnedLeftSidePoint(const PairFrame<T>& f, const Turn<T>& r, T x, T y) {
    const T xc = f.lowX0 - f.rightOriginX, yc = f.leftOriginX - f.lowX1;
    const T t = leanRight(f, y), v = f.lowX1 - x;
    return {t * r.c - v * r.s + xc, t * r.s + v * r.c + yc, y - f.originY};
}

// Elevations pushed through a depth: left-side layers along X, right-side ones along Y.
template <typename T> Point3T<T> pushedLeftPoint(const ModelTables& m, T x, T y, T depth) {
    return {depth, T(m.LeftOriginX) - x, y - T(m.OriginY)};
}

template <typename T> Point3T<T> pushedRightPoint(const ModelTables& m, T x, T y, T depth) {
    return {x - T(m.RightOriginX), depth, y - T(m.OriginY)};
}

} // namespace kestrel::model
