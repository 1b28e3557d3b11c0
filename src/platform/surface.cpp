// Setting the world window and viewport that every drawing surface maps through.
#include "platform/surface.h"

namespace kestrel {

void Surface::setWindow(float x1, float y1, float x2, float y2) {
    // A window of zero extent cannot be mapped; keep the one in force.
    if (x1 == x2 || y1 == y2) return;
    mappingChanging();
    wx1_ = x1, wy1_ = y1, wx2_ = x2, wy2_ = y2;
}

void Surface::setViewport(int left, int top, int right, int bottom) {
    if (left == right || top == bottom) return;
    mappingChanging();
    vx1_ = left, vy1_ = top, vx2_ = right, vy2_ = bottom;
}

} // namespace kestrel
