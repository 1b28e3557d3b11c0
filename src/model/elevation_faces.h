// The two elevations of a layer pair placed in model space by their boundary lines.
#pragma once

#include "drawing/drawing_tables.h"
#include "drawing/model_tables.h"

namespace kestrel {

// Without turning.
void MAKEDATA(ModelTables& m, const DrawingTables& t, int leftCode, int pair);
// Turned by PairAngleTable[pair] about the pair's corner point.
void KAKUDOMEN(ModelTables& m, const DrawingTables& t, int leftCode, int pair);

} // namespace kestrel
