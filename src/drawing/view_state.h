// The preview's view: zoom interaction, world window, sheet extent and pixel size.
#pragma once

#include <cstdint>

namespace kestrel {

// Where the zoom box interaction stands between mouse events.
enum class ZoomStep : std::uint8_t {
    Idle,             // no box: the whole sheet is shown
    FirstCornerFixed, // the button went down; the box is not drawn yet
    Stretching,       // the box follows the mouse, or a zoomed view is shown
};

struct ViewState {
    ZoomStep ZoomState = ZoomStep::Idle;
    float ViewX1 = 0, ViewY1 = 0, ViewX2 = 0, ViewY2 = 0;
    float SheetWidth = 0, SheetHeight = 0;
    float BoxLastX = 0, BoxLastY = 0;
    float PixelPair = 0;
    std::int16_t ResultShown = 0;
    std::int16_t SurfaceWidth = 630;
    std::int16_t SurfaceHeight = 448;
};

} // namespace kestrel
