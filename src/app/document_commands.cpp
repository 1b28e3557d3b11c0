// Opening the drawing shown, the perspective saved last and the two documents of the program.
#include "app/folders.h"
#include "app/main_form_commands.h"
#include "app/messages.h"

#include <initializer_list>

namespace kestrel {

namespace {

void openCaption(Form& form, Control c) {
    const std::string path = form.text(c);
    if (!path.empty()) form.openDocument(path);
}

// The first of the names found, each looked for in the start-up folder, then in dataFolder.
void openProgramDocument(Workspace& ws, Form& form, std::initializer_list<const char*> names,
                         const std::string& dataFolder) {
    setCurrentFolder(ws.StartFolder);
    bool found = false;
    for (const char* name : names) {
        for (const std::string& folder : {ws.StartFolder, dataFolder}) {
            if (folder.empty()) continue;
            const std::string path = joinPath(folder, name);
            if (!fileExists(path)) continue;
            form.openDocument(path);
            found = true;
            break;
        }
        if (found) break;
    }
    if (!found) ask(form, DocumentMissingMessage);
    if (!ws.LastFolder.empty()) setCurrentFolder(ws.LastFolder);
}

} // namespace

void BUTTON3_ON(Workspace&, Form& form) {
    openCaption(form, Control::TEXT1);
}
void BUTTON4_ON(Workspace&, Form& form) {
    openCaption(form, Control::TEXT6);
}

void BUTTON8_ON(Workspace& ws, Form& form, const std::string& dataFolder) {
    // No program here can make a JWW drawing, so the sample may also come as a JWC drawing.
    openProgramDocument(ws, form, {"パース説明図.jww", "パース説明図.jwc"}, dataFolder);
}

void BUTTON11_ON(Workspace& ws, Form& form, const std::string& dataFolder) {
    openProgramDocument(ws, form, {"ZORIXのレイヤ用途.pdf"}, dataFolder);
}

} // namespace kestrel
