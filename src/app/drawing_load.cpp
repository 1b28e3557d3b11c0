// Reading and drawing one drawing.
#include "app/drawing_load.h"

#include "display/display_pipeline.h"
#include "drawing/drawing_reader.h"

namespace kestrel {

void ZUMENBYOUGA(Workspace& ws, Form& form, const std::string& path) {
    form.drawingStarted(path);
    clearElementTables(ws.drawing);
    ws.model.Line3DLast = -1;
    form.setText(Control::TEXT6, "");
    ws.view.ZoomState = ZoomStep::Idle;
    ws.view.ResultShown = 0;
    int overflow = 0;
    READDRAWING(path, ws.drawing, ws.drawing.FileVariant, overflow);
    ws.drawing.LastReadOverflow = overflow;
    DISPGRAPH(ws, form.surface(), ws.drawing.FileVariant, overflow == 1);
    form.surfaceChanged();
}

bool lastReadAccepted(const DrawingTables& t) {
    return t.FileVariant != -1 && t.LastReadOverflow == 0;
}

} // namespace kestrel
