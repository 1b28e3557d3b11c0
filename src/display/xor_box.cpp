// The rubber-band box of the zoom: the old outline erased and the new one drawn, both by XOR.
#include "display/buhin.h"

namespace kestrel {

namespace {
constexpr int BoxColour = 8; // dark green
}

void XORBOX(Surface& s, float ax, float ay, float cx, float cy, float lx, float ly) {
    s.xorRect(ax, ay, lx, ly, BoxColour);
    s.xorRect(ax, ay, cx, cy, BoxColour);
}

} // namespace kestrel
