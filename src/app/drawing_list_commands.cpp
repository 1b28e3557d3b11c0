// Reading, registering and removing drawings: the read command and the list's two removals.
#include "app/drawing_load.h"
#include "app/folders.h"
#include "app/main_form_commands.h"
#include "app/messages.h"
#include "display/buhin.h"

namespace kestrel {

namespace {

// The list control and FileList share their indices, so the control's count n is also the first
// free place in the table. Paths are compared as plain text: one file reached by two spellings
// gets two entries.
void appendToList(Workspace& ws, Form& form, const std::string& path) {
    const int n = form.listCount();
    if (n < 0 || n >= MaxRegisteredFiles) return;
    for (int i = 0; i < n; ++i)
        if (ws.FileList[i][0] == path) return;
    const std::string name = SPLITNAME(path);
    form.listAppend(name);
    ws.FileList[n] = {path, name};
}

void replaceList(Workspace& ws, Form& form, const std::string& path) {
    const std::string name = SPLITNAME(path);
    // Entries left over from multiple mode would move up into place 0 on a later removal and
    // be saved or converted although no longer listed.
    ws.FileList.fill({});
    ws.FileList[0] = {path, name};
    form.listClear();
    form.listAppend(name);
}

void clearPreview(Form& form) {
    form.surface().clear();
    form.surfaceChanged();
}

} // namespace

void BUTTON1_ON(Workspace& ws, Form& form) {
    if (ws.view.ZoomState != ZoomStep::Idle) return;
    if (form.listCount() >= MaxRegisteredFiles) {
        ask(form, TooManyFilesMessage);
        return;
    }
    const auto path = form.openDialog(form_text::OpenDialogTitle, "*.JWC", "(*.JWC *.JWW)");
    if (!path) return;
    registerDrawing(ws, form, *path);
}

// The folder becomes current only after the drawing was read, so a relative path is still resolved
// against the old one. ZUMENBYOUGA reports no outcome, so the path is registered whatever the
// reading gave.
void registerDrawing(Workspace& ws, Form& form, const std::string& path) {
    ZUMENBYOUGA(ws, form, path);
    const std::string folder = folderPart(path);
    ws.LastFolder = folder;
    form.setText(Control::TEXT1, path);
    setCurrentFolder(folder);
    if (form.checked(CheckBox::CHECK2))
        appendToList(ws, form, path);
    else
        replaceList(ws, form, path);
}

void LIST1_CLICK(Workspace& ws, Form& form) {
    const int i = form.listSelected();
    if (i < 0 || !form.checked(CheckBox::CHECK2)) return;
    if (i >= form.listCount() || i >= MaxRegisteredFiles) return;
    if (ask(form, RemoveOneMessage) != Answer::Yes) return;
    form.listRemove(i);
    // This has to come before the shift below, while FileList[i] still names the removed entry.
    if (ws.FileList[i][0] == form.text(Control::TEXT1)) {
        form.setText(Control::TEXT1, "");
        clearPreview(form);
    }
    // Closes the gap so that the table keeps step with the control: with five entries, removing
    // index 2 moves 3 to 2 and 4 to 3. The last place has no successor and is emptied separately.
    for (int j = i; j + 1 < MaxRegisteredFiles; ++j) ws.FileList[j] = ws.FileList[j + 1];
    ws.FileList[MaxRegisteredFiles - 1] = {};
    clearResult(ws.model);
    // Entry 0 is shown next even if another drawing was on display; it is also the one the save
    // command takes its header from.
    if (form.listCount() > 0) {
        form.setText(Control::TEXT1, ws.FileList[0][0]);
        ZUMENBYOUGA(ws, form, ws.FileList[0][0]);
    }
}

void BUTTON9_ON(Workspace& ws, Form& form) {
    if (ask(form, RemoveAllMessage) != Answer::Yes) return;
    form.setText(Control::TEXT1, "");
    form.setText(Control::TEXT6, "");
    clearPreview(form);
    // Going from the end keeps the remaining indices valid while the list shrinks.
    for (int i = form.listCount() - 1; i >= 0; --i) form.listRemove(i);
    ws.FileList.fill({});
    clearResult(ws.model);
}

} // namespace kestrel
