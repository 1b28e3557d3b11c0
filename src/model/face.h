// One opaque face: a plane region given by its outlines in its own drawing coordinates.
#pragma once

#include "model/planar_regions.h"
#include "model/vec.h"

#include <vector>

namespace kestrel::model {

// A plane region: the model point of local (x, y) is origin + x * u + y * v, and the region
// is what the outlines enclose in those local coordinates, which are drawing units.
struct Face {
    Vec3 origin, u, v;
    std::vector<Loop> outlines;
};

// The model point of a face's local point.
inline Vec3 facePoint(const Face& f, Vec2 p) {
    return f.origin + p.x * f.u + p.y * f.v;
}

} // namespace kestrel::model
