// The preview's view: zoom interaction, world window, sheet extent and pixel size.
#pragma once

#include <cstdint>

namespace kestrel {

struct ViewState {
    float ZoomState = 0; // 0 idle, 1 first corner fixed, 2 box being stretched
    float ViewX1 = 0, ViewY1 = 0, ViewX2 = 0, ViewY2 = 0;
    float SheetWidth = 0, SheetHeight = 0;
    float BoxLastX = 0, BoxLastY = 0;
    float PixelPair = 0;
    std::int16_t ResultShown = 0;
    std::int16_t SurfaceWidth = 630;
    std::int16_t SurfaceHeight = 448;
};

} // namespace kestrel
