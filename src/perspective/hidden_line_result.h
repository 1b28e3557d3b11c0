// The result lines of a drawing with its hidden lines removed or dashed.
#pragma once

#include "drawing/drawing_tables.h"
#include "drawing/model_tables.h"
#include "model/faces.h"
#include "perspective/projection.h"
#include "platform/hidden_line_mode.h"

#include <cstdint>
#include <vector>

namespace kestrel {

// Every face of the drawing in the tables, built under the same conditions as its segments:
// the layer pairs with both boundary lines, the plan from origin layer 0-0, the extrusions.
std::vector<model::Face> drawingFaces(const ModelTables& m, const DrawingTables& t, float scale);

// Keeps the faces with the drawing kept last, so that a new view hides its lines again.
void keepFaces(ModelTables& m, std::vector<model::Face> faces);

// Writes the pieces of the kept drawing's segments from PerspLineTable[base] on, in model
// order: in `remove` the seen pieces, in `dashed` every piece with the covered ones as line
// type 2. Returns how many were written, or -1, writing nothing, when more than `room` would
// be needed.
int writeHiddenLineResult(ModelTables& m, const Projection& p, const KeptDrawing& kept,
                          HiddenLines mode, int base, int room);

} // namespace kestrel
