// The projection as a value step: a kept model and a view in, the result lines out.
//
// How to use it (the live view and hidden-line removal build on this):
//
//     Model model = keptModel(ws.model, ws.model.Kept[0]);      // or fill one yourself
//     ViewParameters view = readViewParameters(form, model.scale);
//     Perspective lines = project(model, view, model.origins);  // as often as you like
//
// `project` reads nothing but its arguments and writes nothing but its result, so it can run
// many times a second on one kept model. `projectInto` is the same loop writing into a table
// slice, for callers that keep their lines in PerspLineTable.
#pragma once

#include "drawing/element_records.h"
#include "drawing/model_tables.h"
#include "drawing/perspective.h"
#include "perspective/projection.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kestrel {

// Where the right-side elevation's origin point lies: the eye's vertical line (x) and the
// ground line (y) on the sheet.
struct Origins {
    float x = 0; // RightOriginX
    float y = 0; // OriginY
};

// The 3-D segments of one converted drawing and what its projection needs besides the view.
struct Model {
    std::vector<Line3DRecord> segments;
    Origins origins;
    float scale = 1;        // real millimetres per drawing unit
    float sheetWidth = 0;   // the horizon line's length
    std::uint8_t layer = 1; // the result layer: list position + 1
};

// Projects each segment into the next free line of `out`, as a solid pen-2 line on `layer`;
// a segment wholly behind the eye takes no line, nor does one with an end that comes out
// infinite or not a number (counted in *nonFinite when given). Returns the number of lines
// written, never more than out.size().
int projectInto(std::span<const Line3DRecord> segments, const Projection& p, std::uint8_t layer,
                std::span<LineRecord> out, int* nonFinite = nullptr);

// True when no coordinate of the line is infinite or NaN.
bool finiteEnds(const LineRecord& r);

Perspective project(const Model& model, const ViewParameters& view, Origins origins);
// The same into a kept result, which after the first call needs no new memory: a live view
// projects every frame into one Perspective.
void project(const Model& model, const ViewParameters& view, Origins origins, Perspective& out);

// A kept drawing of the execute run as a Model value.
Model keptModel(const ModelTables& m, const KeptDrawing& kept);

} // namespace kestrel
