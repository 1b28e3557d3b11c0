// Reading and drawing one drawing.
#include "app/drawing_load.h"

#include "display/display_pipeline.h"
#include "drawing/drawing_reader.h"

namespace kestrel {

// The view state and the saved perspective's path are reset before loading, so nothing of the
// previous drawing carries over. DISPGRAPH runs whatever loadDrawing met.
void ZUMENBYOUGA(Workspace& ws, Form& form, const std::string& path) {
    form.drawingStarted(path);
    ws.model.Line3DLast = -1;
    form.setText(Control::TEXT6, "");
    ws.view.ZoomState = ZoomStep::Idle;
    ws.view.ResultShown = 0;
    loadDrawing(path, ws.drawing);
    DISPGRAPH(ws, form.surface(), ws.drawing.FileVariant, ws.drawing.LastReadOverflow);
    form.surfaceChanged();
}

} // namespace kestrel
