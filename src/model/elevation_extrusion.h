// Elevation drawings on layers 8-0 to 8-E pushed through their depth ranges.
#pragma once

#include "drawing/drawing_tables.h"
#include "drawing/model_tables.h"

namespace kestrel {

// RITUMENPUSH, 立面 ritsumen "elevation" + push: elevations pushed through a depth.
void RITUMENPUSH(ModelTables& m, const DrawingTables& t, float scale);

} // namespace kestrel
