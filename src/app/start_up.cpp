// Start-up, the drawings named on the command line and the exit command.
#include "app/start_up.h"

#include "app/folders.h"
#include "app/main_form_commands.h"
#include "app/messages.h"
#include "app/settings_file.h"

#include <filesystem>

namespace kestrel {

void MAIN(Workspace& ws, Form& form) {
    Surface& s = form.surface();
    ws.view.SurfaceWidth = static_cast<std::int16_t>(s.width());
    ws.view.SurfaceHeight = static_cast<std::int16_t>(s.height());
    s.setViewport(0, 0, s.width(), s.height());
    s.setBackground(0);
    s.clear();
    form.surfaceChanged();
    // The whole path: a shortened one would name another folder.
    ws.StartFolder = currentFolder();
    restoreSettings(ws, form);
}

std::vector<std::string> readCommandLineDrawings(Workspace& ws, Form& form,
                                                 const std::vector<std::string>& paths) {
    std::vector<std::string> missing;
    for (const auto& given : paths) {
        // Registered paths are absolute, as the open dialog returns them. A relative name
        // was given in the start-up folder, whatever folder "kido.dat" has made current since.
        const std::filesystem::path p(given);
        const std::string path = (p.is_absolute() ? p : std::filesystem::path(ws.StartFolder) / p)
                                     .lexically_normal()
                                     .string();
        if (!fileExists(path)) {
            missing.push_back(given);
            continue;
        }
        if (form.listCount() >= MaxRegisteredFiles) {
            ask(form, TooManyFilesMessage);
            break;
        }
        registerDrawing(ws, form, path);
    }
    return missing;
}

bool BUTTON5_ON(Workspace& ws, Form& form) {
    if (ask(form, ExitMessage) != Answer::Ok) return false;
    // The settings are lost, but the user asked to leave: say so, and leave all the same.
    if (const SaveResult saved = saveSettings(ws, form); !saved)
        form.message(ErrorCaption, saveFailureMessage(saved, settingsFilePath(ws)), Buttons::Ok);
    form.quit();
    return true;
}

} // namespace kestrel
