// Jw_cad line types cut into solid pieces measured in device pixels.
#pragma once

#include "drawing/view_state.h"
#include "platform/surface.h"

namespace kestrel {

// DRAWSEN, 線 sen "line": draws one line in its colour and line type.
void DRAWSEN(Surface& s, const ViewState& v, float x1, float y1, float x2, float y2, float colour,
             float lineType, float pixelPair);

} // namespace kestrel
