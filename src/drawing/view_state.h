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
    ZoomStep ZoomState = ZoomStep::Idle; // zoom state: how far the zoom drag has got
    // View window: the world window shown, sheet units, y negative downwards.
    float ViewX1 = 0, ViewY1 = 0, ViewX2 = 0, ViewY2 = 0;
    float SheetWidth = 0, SheetHeight = 0; // sheet extent: the whole sheet's world size
    float BoxLastX = 0, BoxLastY = 0;      // box last corner: where the zoom box was drawn
    float PixelPair = 0;                   // pixel pair: two device pixels in world units
    std::int16_t ResultShown = 0;          // result shown: 1 the perspective, 0 the drawing
    std::int16_t SurfaceWidth = 630;       // surface size: the preview in device pixels
    std::int16_t SurfaceHeight = 448;
};

} // namespace kestrel
