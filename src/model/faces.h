// The opaque faces a drawing defines, placed in model space by the rules that place its lines.
#pragma once

#include "drawing/drawing_tables.h"
#include "drawing/model_tables.h"
#include "model/face.h"

#include <vector>

namespace kestrel::model {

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

} // namespace kestrel::model
