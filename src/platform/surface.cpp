// The linear world-to-device mapping shared by all drawing surfaces.
#include "platform/surface.h"

namespace kestrel {

void Surface::setWindow(float x1, float y1, float x2, float y2) {
    // A window of zero extent cannot be mapped; keep the one in force.
    if (x1 == x2 || y1 == y2) return;
    wx1_ = x1, wy1_ = y1, wx2_ = x2, wy2_ = y2;
}

void Surface::setViewport(int left, int top, int right, int bottom) {
    if (left == right || top == bottom) return;
    vx1_ = left, vy1_ = top, vx2_ = right, vy2_ = bottom;
}

float Surface::worldToDeviceX(float x) const {
    return vx1_ + (x - wx1_) * float(vx2_ - vx1_) / (wx2_ - wx1_);
}

float Surface::worldToDeviceY(float y) const {
    return vy1_ + (y - wy1_) * float(vy2_ - vy1_) / (wy2_ - wy1_);
}

float Surface::deviceToWorldX(float x) const {
    return wx1_ + (x - vx1_) * (wx2_ - wx1_) / float(vx2_ - vx1_);
}

float Surface::deviceToWorldY(float y) const {
    return wy1_ + (y - vy1_) * (wy2_ - wy1_) / float(vy2_ - vy1_);
}

} // namespace kestrel
