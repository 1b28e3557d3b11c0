// Small double-precision vectors for the geometry of faces and hidden lines.
#pragma once

#include <cmath>

namespace kestrel::model {

struct Vec2 {
    double x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(double s, Vec2 a) {
    return {s * a.x, s * a.y};
}
inline double dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// Signed: positive when b points counter-clockwise of a, negative when clockwise, zero when they
// are parallel. (1,0) with (0,1) gives 1, and swapping the two gives -1.
inline double cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
// hypot scales internally, so components too large to square still give a finite length.
inline double length(Vec2 a) {
    return std::hypot(a.x, a.y);
}

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(double s, Vec3 a) {
    return {s * a.x, s * a.y, s * a.z};
}
inline double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a) {
    return std::sqrt(dot(a, a));
}

// The distance from p to the segment a-b.
inline double distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double l2 = dot(ab, ab);
    // A segment of no length would divide by zero; t = 0 then measures the distance to a.
    double t = l2 > 0 ? dot(p - a, ab) / l2 : 0;
    // Clamping keeps the foot on the segment: for a (0,0), b (10,0) and p (13,4), t = 1.3 becomes
    // 1 and the distance is 5.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return length(p - (a + t * ab));
}

} // namespace kestrel::model
