// Plan layers 0-0 to 1-F become outlines and upright walls at their texts' heights.
#pragma once

#include "drawing/drawing_tables.h"
#include "drawing/model_tables.h"

namespace kestrel {

// SUIHEIMENDATA, 水平面データ "horizontal-plane data": the plan becomes outlines and walls.
void SUIHEIMENDATA(ModelTables& m, const DrawingTables& t, float originLayer, float scale);

} // namespace kestrel
