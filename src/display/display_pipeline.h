// Redrawing the preview from the tables: the result, the drawing, or the reader's message.
#pragma once

#include "drawing/workspace.h"
#include "platform/surface.h"

#include <cstdint>

namespace kestrel {

// DISPGRAPH, "display graphics": redraws the preview from the tables; overflow shows the
// counts of a drawing too large for them instead.
void DISPGRAPH(Workspace& ws, Surface& s, std::int16_t FileVariant, bool overflow);

// Whether the layer's elements are drawn at all (in colour or greyed) in its layer states.
bool layerDrawn(const DrawingTables& t, int code);

} // namespace kestrel
