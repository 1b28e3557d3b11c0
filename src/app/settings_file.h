// The settings file "kido.dat": the folder to start in and the four view-parameter texts.
#pragma once

#include "drawing/workspace.h"
#include "platform/form.h"

#include <string>
#include <vector>

namespace kestrel {

inline constexpr const char* SettingsFileName = "kido.dat";

// What a settings file holds; the texts are those of the lines present, in order.
struct Settings {
    std::string folder;
    std::vector<std::string> viewTexts; // EDIT1.. in order, at most four
};

// Reads folder/kido.dat. False when there is none (or it cannot be opened).
bool readSettingsFile(const std::string& folder, Settings& out);

// Replaces folder/kido.dat whole through a temporary file renamed over it, so the file is
// never seen half written. False when it cannot be written; the old file then stays.
bool writeSettingsFile(const std::string& folder, const Settings& settings);

// Start-up: puts the texts read into EDIT1-EDIT4 and makes the folder current when it exists.
void restoreSettings(Workspace& ws, Form& form);

// The confirmed exit command's writing step: LastFolder (StartFolder when no drawing was
// added) and the four edit texts into StartFolder/kido.dat.
bool saveSettings(Workspace& ws, Form& form);

} // namespace kestrel
