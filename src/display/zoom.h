// The zoom box on the preview: left clicks mark it, moves stretch it, right click resets.
#pragma once

#include "drawing/workspace.h"
#include "platform/surface.h"

namespace kestrel {

// OP1_MOUSEDOWN, picture control OP1's button press: starts or ends a zoom box.
// Button 1 left, 2 right, anything else another button; x, y in device pixels.
void OP1_MOUSEDOWN(Workspace& ws, Surface& s, int button, float x, float y);
// OP1_MOUSEMOVE, picture control OP1's mouse move: drags the zoom box.
void OP1_MOUSEMOVE(Workspace& ws, Surface& s, float x, float y);

} // namespace kestrel
