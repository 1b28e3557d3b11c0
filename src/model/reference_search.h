// Finding and checking the two boundary lines of one elevation layer pair.
#pragma once

#include "drawing/drawing_tables.h"
#include "drawing/model_tables.h"

namespace kestrel {

// DATAKENSAKU, データ検索 "data search": finds a pair's two boundary lines.
// Records the pair's boundary lines in ReferenceTable, turning downward ones upward in
// LineTable itself; sets ConversionStatus to RightBoundary or LeftBoundary on a duplicate or
// horizontal one.
void DATAKENSAKU(ModelTables& m, DrawingTables& t, int leftCode, int pair);

} // namespace kestrel
