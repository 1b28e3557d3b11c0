// The commands of the main form that register, remove and open drawings and documents, and exit.
#pragma once

#include "drawing/workspace.h"
#include "platform/form.h"

#include <string>

namespace kestrel {

// "読　込": the open dialog, then registerDrawing. Nothing while a zoom box is dragged, and only
// the too-many-files message once ten drawings are listed.
void BUTTON1_ON(Workspace& ws, Form& form);
// What the read command does with a chosen path: read and draw it, remember its folder, show
// it in TEXT1 and register it (appended once in multiple mode, the only entry in single mode).
void registerDrawing(Workspace& ws, Form& form, const std::string& path);

// A click on LIST1: in multiple mode, offers to remove the selected entry.
void LIST1_CLICK(Workspace& ws, Form& form);
// "全ファイル排除　": offers to remove every entry.
void BUTTON9_ON(Workspace& ws, Form& form);

// "元図起動" and "パース起動": the drawing shown and the perspective saved last.
void BUTTON3_ON(Workspace& ws, Form& form);
void BUTTON4_ON(Workspace& ws, Form& form);
// "説明図" and "レイヤ用途": documents in the start-up folder, else in dataFolder (the installed
// data folder; empty when there is none).
void BUTTON8_ON(Workspace& ws, Form& form, const std::string& dataFolder);
void BUTTON11_ON(Workspace& ws, Form& form, const std::string& dataFolder);

// "終了": on OK writes the settings and ends the program. True when it ended.
bool BUTTON5_ON(Workspace& ws, Form& form);

} // namespace kestrel
