// Keeping converted models and projecting them again.
#include "perspective/kept_projection.h"

#include "display/display_pipeline.h"
#include "perspective/hidden_line_result.h"
#include "perspective/model_projection.h"
#include "perspective/projection.h"
#include "perspective/view_input.h"

#include <cmath>

namespace kestrel {

namespace {

// Spans the sheet from x 0 to `width` at one height. It goes on layer 0, which projectKept leaves
// free by putting a drawing's own lines on layer k + 1.
LineRecord horizonLine(float y, float width) {
    LineRecord r;
    r.x1 = 0, r.y1 = y, r.x2 = width, r.y2 = y;
    r.lineType = 1;
    r.pen = 3;
    r.layer = 0;
    return r;
}

// Sheet y runs from -SheetHeight up to 0. The comparison is exact, so a box differing at any edge
// counts as zoomed.
bool isFullSheet(const ViewState& v) {
    return v.ViewX1 == 0 && v.ViewX2 == v.SheetWidth && v.ViewY1 == -v.SheetHeight && v.ViewY2 == 0;
}

// The pipeline resets an idle view to the whole sheet; a box zoomed into before is kept by
// redrawing as the zoom's own last step does.
void redrawInShownView(Workspace& ws, Surface& s) {
    ViewState& v = ws.view;
    const bool zoomed = v.ZoomState == ZoomStep::Idle && !isFullSheet(v);
    // Only an idle zoomed view is switched, and it returns to Idle after the redraw; a zoom step
    // already under way is left as it is.
    if (zoomed) v.ZoomState = ZoomStep::Stretching;
    DISPGRAPH(ws, s, ws.drawing.FileVariant, false);
    if (zoomed) v.ZoomState = ZoomStep::Idle;
}

} // namespace

// Copies the segments starting at PerspLineCount, so it must run before projectKept moves that
// count on. Line3DLast is an index: 4 means five segments, -1 none.
void keepDrawing(ModelTables& m, int k, float scale, float sheetWidth) {
    KeptDrawing kept;
    kept.k = k;
    kept.scale = scale;
    kept.originX = m.RightOriginX;
    kept.originY = m.OriginY;
    kept.sheetWidth = sheetWidth;
    // An index, not a pointer, because KeptSegments may reallocate as more drawings are added.
    kept.first = static_cast<int>(m.KeptSegments.size());
    kept.count = m.Line3DLast + 1;
    const auto begin = m.Line3DTable.begin() + m.PerspLineCount;
    m.KeptSegments.insert(m.KeptSegments.end(), begin, begin + kept.count);
    m.Kept.push_back(kept);
}

// Appends one drawing's lines at PerspLineCount. When room is short it returns false without
// advancing that count or filling `count`.
bool projectKept(ModelTables& m, Form& form, const KeptDrawing& kept, ProjectedCount* count) {
    const bool horizon = form.checked(CheckBox::CHECK1) && kept.k == 0;
    const int base = m.PerspLineCount;
    const HiddenLines hidden = form.hiddenLines();
    // With hidden lines cut, the pieces are counted once they are known.
    const int needed = hidden == HiddenLines::show ? kept.count : 0;
    // With lines shown, base 10, five segments and a horizon need 16 slots. The horizon's slot is
    // reserved even if horizonY later yields nothing.
    if (base < 0 || base + needed + (horizon ? 1 : 0) > ResultCapacity) return false;
    const ViewParameters view = readViewParameters(form, kept.scale);
    const Projection p = makeProjection(view, kept.originX, kept.originY);
    const auto layer = static_cast<std::uint8_t>(kept.k + 1);
    const std::span<const Line3DRecord> segments(m.KeptSegments.data() + kept.first,
                                                 static_cast<std::size_t>(kept.count));
    int nonFinite = 0;
    int written = 0;
    if (hidden != HiddenLines::show) {
        const int room = ResultCapacity - base - (horizon ? 1 : 0);
        written = writeHiddenLineResult(m, p, kept, hidden, base, room);
        if (written < 0) return false;
    } else {
        written = projectInto(segments, p, layer,
                              std::span(m.PerspLineTable).subspan(static_cast<std::size_t>(base)),
                              &nonFinite);
    }
    // Copied before the horizon is added, so the reported written count leaves the horizon out,
    // while a non-finite horizon still raises nonFinite.
    if (count) *count = {written, nonFinite};
    const std::optional<float> y = horizonY(p);
    if (horizon && y) {
        const LineRecord line = horizonLine(*y, kept.sheetWidth);
        if (finiteEnds(line))
            m.PerspLineTable[base + written++] = line;
        else if (count)
            ++count->nonFinite;
    }
    m.PerspLineCount = base + written;
    return true;
}

bool canReproject(const Workspace& ws) {
    return ws.view.ResultShown == 1 && !ws.model.Kept.empty();
}

bool reprojectResult(Workspace& ws, Form& form) {
    if (!canReproject(ws)) return false;
    ModelTables& m = ws.model;
    // Restarting at zero overwrites the previous result; each projectKept call then appends after
    // the last, reading the form's current view settings.
    m.PerspLineCount = 0;
    // A drawing that finds no room (its near parts now in view) is left out of this frame.
    for (const KeptDrawing& kept : m.Kept) projectKept(m, form, kept);
    redrawInShownView(ws, form.surface());
    form.surfaceChanged();
    return true;
}

} // namespace kestrel
