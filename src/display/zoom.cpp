// The zoom box on the preview: a left click fixes a corner, moves stretch the box, a second
// left click zooms to it and the right button returns to the whole sheet.
#include "display/zoom.h"

#include "display/buhin.h"
#include "display/display_pipeline.h"

namespace kestrel {

namespace {
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int BoxColour = 8;

// A drawing refused for its counts is redrawn with its message again: its tables are empty
// while the counters still describe the drawing read before it.
void redraw(Workspace& ws, Surface& s) {
    const bool refused = ws.view.ResultShown == 0 && ws.drawing.LastReadOverflow;
    DISPGRAPH(ws, s, ws.drawing.FileVariant, refused);
}
} // namespace

void OP1_MOUSEDOWN(Workspace& ws, Surface& s, int button, float x, float y) {
    ViewState& v = ws.view;
    if (v.ZoomState == ZoomStep::Idle && button == LeftButton) {
        v.ViewX1 = s.deviceToWorldX(x);
        v.ViewY1 = s.deviceToWorldY(y);
        v.ZoomState = ZoomStep::FirstCornerFixed;
    } else if (v.ZoomState == ZoomStep::Stretching) {
        if (button == LeftButton) {
            v.ViewX2 = s.deviceToWorldX(x);
            v.ViewY2 = s.deviceToWorldY(y);
            // Still 2 while it draws: the pipeline shows the box, not the whole sheet.
            redraw(ws, s);
        } else {
            // The box drawn last ends at BoxLast, which is the moving corner after every
            // drawing move; after only the arming move no box has been drawn, and the
            // moving corner would still hold the sheet's extent, far from any box.
            s.xorRect(v.ViewX1, v.ViewY1, v.BoxLastX, v.BoxLastY, BoxColour);
        }
        v.ZoomState = ZoomStep::Idle;
    }
    if (button == RightButton) {
        v.ZoomState = ZoomStep::Idle;
        redraw(ws, s);
    }
}

void OP1_MOUSEMOVE(Workspace& ws, Surface& s, float x, float y) {
    ViewState& v = ws.view;
    if (v.ZoomState == ZoomStep::FirstCornerFixed) {
        // The first move only arms the box: the one erased next is the first corner itself.
        v.BoxLastX = v.ViewX1;
        v.BoxLastY = v.ViewY1;
        v.ZoomState = ZoomStep::Stretching;
    } else if (v.ZoomState == ZoomStep::Stretching) {
        v.SheetWidth = s.deviceToWorldX(x);
        v.SheetHeight = s.deviceToWorldY(y);
        XORBOX(s, v.ViewX1, v.ViewY1, v.SheetWidth, v.SheetHeight, v.BoxLastX, v.BoxLastY);
        v.BoxLastX = v.SheetWidth;
        v.BoxLastY = v.SheetHeight;
    }
}

} // namespace kestrel
