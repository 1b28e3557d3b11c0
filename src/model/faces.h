// The opaque faces a drawing defines, placed in model space by the rules that place its lines.
#pragma once

#include "drawing/drawing_tables.h"
#include "drawing/model_tables.h"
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

// The faces of both elevations of a layer pair whose boundary lines are both recorded, turned
// when the pair has an angle: on each of its two layers, what the layer's lines enclose.
void appendPairFaces(std::vector<Face>& faces, const ModelTables& m, const DrawingTables& t,
                     int leftCode, int pair);

// Plan layers with a bottom and a top above it: the upright rectangle each line sweeps, and
// for what the layer's lines enclose a cap at the bottom and one at the top.
void appendPlanFaces(std::vector<Face>& faces, const DrawingTables& t, float originLayer,
                     float scale);

// Pushed elevation layers: the rectangle each line sweeps through the depth, and for what the
// profile encloses a cap at the start depth and one at the end depth.
void appendExtrusionFaces(std::vector<Face>& faces, const ModelTables& m, const DrawingTables& t,
                          float scale);

// The model point of a face's local point.
inline Vec3 facePoint(const Face& f, Vec2 p) {
    return f.origin + p.x * f.u + p.y * f.v;
}

} // namespace kestrel::model
