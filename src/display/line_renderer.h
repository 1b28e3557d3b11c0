// Jw_cad line types cut into solid pieces measured in device pixels.
#pragma once

#include "drawing/view_state.h"
#include "platform/surface.h"

namespace kestrel {

// DRAWSEN, 線 sen "line": draws one line in its palette colour and line type (1-9; any
// other number draws nothing).
void DRAWSEN(Surface& s, const ViewState& v, float x1, float y1, float x2, float y2, int colour,
             int lineType, float pixelPair);

// A line type given as a number: itself when it is a whole line type, else 0, which draws
// nothing.
int wholeLineType(float lineType);

} // namespace kestrel
