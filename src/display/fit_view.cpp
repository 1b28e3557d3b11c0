// The fit view: the extent of the lines shown, widened to the preview's proportions.
#include "display/fit_view.h"

#include "display/display_pipeline.h"

#include <algorithm>
#include <cmath>

namespace kestrel {
namespace {

// The fixed ratio of the 630 x 448 preview; the sheet is shown in it as it always was.
constexpr float DesignAspect = 0.710429f;
constexpr float DesignWidth = 630, DesignHeight = 448;

void include(std::optional<WorldBox>& box, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!box) {
        box = WorldBox{x, -y, x, -y};
        return;
    }
    box->x1 = std::min(box->x1, x), box->x2 = std::max(box->x2, x);
    box->y1 = std::min(box->y1, -y), box->y2 = std::max(box->y2, -y);
}

void includeLine(std::optional<WorldBox>& box, const LineRecord& l) {
    include(box, l.x1, l.y1);
    include(box, l.x2, l.y2);
}

} // namespace

float viewAspect(const ViewState& v) {
    if (v.SurfaceWidth <= 0 || v.SurfaceHeight <= 0) return DesignAspect;
    // At the preview's own size the factor is exactly 1, so nothing moves by a rounding.
    return DesignAspect *
           ((float(v.SurfaceHeight) * DesignWidth) / (float(v.SurfaceWidth) * DesignHeight));
}

std::optional<WorldBox> drawnLineExtent(const Workspace& ws) {
    std::optional<WorldBox> box;
    if (ws.view.ResultShown == 1) {
        if (ws.model.Line3DLast == -1) return box; // the pipeline draws no result then
        const int count = std::clamp(ws.model.PerspLineCount, 0, ResultCapacity);
        for (int i = 0; i < count; ++i) includeLine(box, ws.model.PerspLineTable[i]);
        return box;
    }
    const DrawingTables& t = ws.drawing;
    if (!lastReadAccepted(t)) return box;
    const int last = lineLast(t);
    for (int i = 0; i <= last; ++i)
        if (layerDrawn(t, t.LineTable[i].layer)) includeLine(box, t.LineTable[i]);
    return box;
}

void FITVIEW(Workspace& ws, Surface& s) {
    ViewState& v = ws.view;
    const std::optional<WorldBox> box = drawnLineExtent(ws);
    const bool refused = v.ResultShown == 0 && ws.drawing.LastReadOverflow;
    if (box) {
        const float aspect = viewAspect(v);
        // A lone point or a straight run still gets a view one drawing unit across.
        const float w = std::max(box->x2 - box->x1, 1e-3f), h = box->y2 - box->y1;
        const float width = std::max(w, h / aspect) * (1 + 2 * FitMargin);
        const float cx = (box->x1 + box->x2) / 2, cy = (box->y1 + box->y2) / 2;
        v.ViewX1 = cx - width / 2, v.ViewX2 = cx + width / 2;
        v.ViewY2 = cy + width * aspect / 2;
        v.ViewY1 = cy - width * aspect / 2;
        // The pipeline shows the view box while a box is being drawn, as after a zoom.
        v.ZoomState = ZoomStep::Stretching;
    }
    DISPGRAPH(ws, s, ws.drawing.FileVariant, refused);
    v.ZoomState = ZoomStep::Idle;
}

} // namespace kestrel
