// The model of each converted drawing, kept after the execute run, and its projection for the
// view in the boxes: what the live view re-projects without reading the drawings again.
#pragma once

#include "drawing/workspace.h"
#include "platform/form.h"

namespace kestrel {

// Keeps the current drawing's model segments (those after PerspLineCount) for list position k.
void keepDrawing(ModelTables& m, int k, float scale, float sheetWidth);

// What a projection wrote: the drawing's lines (the horizon not counted), and the segments left
// out because an end came out infinite or not a number.
struct ProjectedCount {
    int lines = 0;
    int nonFinite = 0;
};

// Projects a kept drawing after the result lines so far, with the view read from the boxes,
// and for the first drawing the horizon line when "地平線" is checked. A line with a
// non-finite end is never written. False, with nothing written or read, when the result has no
// slot left for it.
bool projectKept(ModelTables& m, Form& form, const KeptDrawing& kept,
                 ProjectedCount* count = nullptr);

// True while the preview shows a result that can be projected anew.
bool canReproject(const Workspace& ws);

// Projects every kept drawing again for the values now in the boxes and redraws the preview
// in the view it shows (a zoomed view stays zoomed). False when there is nothing to project.
bool reprojectResult(Workspace& ws, Form& form);

} // namespace kestrel
