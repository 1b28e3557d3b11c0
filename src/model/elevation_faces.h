// The two elevations of a layer pair placed in model space by their boundary lines.
#pragma once

#include "drawing/drawing_tables.h"
#include "drawing/model_tables.h"

namespace kestrel {

// MAKEDATA, "make data": the faces of an unturned elevation pair.
// Without turning.
void MAKEDATA(ModelTables& m, const DrawingTables& t, int leftCode, int pair);
// KAKUDOMEN, 角度面 "angled faces": the faces of a pair turned by its angle text.
// Turned by PairAngleTable[pair] about the pair's corner point.
void KAKUDOMEN(ModelTables& m, const DrawingTables& t, int leftCode, int pair);

} // namespace kestrel
