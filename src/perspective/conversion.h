// The execute command: every registered drawing checked, built and projected.
#pragma once

#include "drawing/workspace.h"
#include "platform/form.h"

namespace kestrel {

// BUTTON10_ON, the "実行" (execute) button: converts every registered drawing.
void BUTTON10_ON(Workspace& ws, Form& form);
// DETAHNKAN, データ変換 "data conversion": converts the drawing in the tables, FileList[k].
void DETAHNKAN(Workspace& ws, Form& form, int k);
// DETAHNKAN without its closing redraw; true when the result is then to be shown.
bool convertDrawing(Workspace& ws, Form& form, int k);

} // namespace kestrel
