// The commands of the main form that register, remove and open drawings and documents, save the
// perspective, and exit.
#pragma once

#include "drawing/workspace.h"
#include "platform/form.h"

#include <string>

namespace kestrel {

// BUTTON1_ON, the "読　込" (read) button.
// "読　込": the open dialog, then registerDrawing. Nothing while a zoom box is dragged, and only
// the too-many-files message once ten drawings are listed.
void BUTTON1_ON(Workspace& ws, Form& form);
// What the read command does with a chosen path: read and draw it, remember its folder, show
// it in TEXT1 and register it (appended once in multiple mode, the only entry in single mode).
void registerDrawing(Workspace& ws, Form& form, const std::string& path);

// LIST1_CLICK, a click on the list of registered drawings.
// A click on LIST1: in multiple mode, offers to remove the selected entry.
void LIST1_CLICK(Workspace& ws, Form& form);
// BUTTON9_ON, the "全ファイル排除" (remove all) button.
// "全ファイル排除　": offers to remove every entry.
void BUTTON9_ON(Workspace& ws, Form& form);

// BUTTON3_ON and BUTTON4_ON, "元図起動" (open the drawing) and "パース起動" (open the perspective).
// "元図起動" and "パース起動": the drawing shown and the perspective saved last.
void BUTTON3_ON(Workspace& ws, Form& form);
void BUTTON4_ON(Workspace& ws, Form& form);
// BUTTON8_ON and BUTTON11_ON, "説明図" (explanatory drawing) and "レイヤ用途" (layer guide).
// "説明図" and "レイヤ用途": documents in the start-up folder, else in dataFolder (the installed
// data folder; empty when there is none).
void BUTTON8_ON(Workspace& ws, Form& form, const std::string& dataFolder);
void BUTTON11_ON(Workspace& ws, Form& form, const std::string& dataFolder);

// BUTTON2_ON, the "保　存" (save) button: writes the perspective as a JWC drawing.
void BUTTON2_ON(Workspace& ws, Form& form);
// The name the save dialog proposes: the source path without its last four characters (the
// extension, whatever it is), followed by "・パース.jwc".
std::string proposedPerspectiveName(const std::string& sourcePath);

// BUTTON5_ON, the "終了" (end) button.
// "終了": on OK writes the settings and ends the program. True when it ended.
bool BUTTON5_ON(Workspace& ws, Form& form);

} // namespace kestrel
