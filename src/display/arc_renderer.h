// Circles, arcs, ellipses and elliptic arcs as chords through the line renderer.
#pragma once

#include "drawing/view_state.h"
#include "platform/surface.h"

namespace kestrel {

// DRAWEN, 円 en "circle": draws an arc or circle as short chords.
// Angles in degrees; equal start and end angles draw the full curve.
void DRAWEN(Surface& s, const ViewState& v, float cx, float cy, float radius, float flatness,
            float startAngle, float endAngle, float tilt, float colour, float lineType,
            float pixelPair);

} // namespace kestrel
