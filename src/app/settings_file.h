// The settings file "kido.dat": the folder to start in and the four view-parameter texts.
#pragma once

#include "drawing/workspace.h"
#include "platform/file_replace.h"
#include "platform/form.h"

#include <string>
#include <vector>

namespace kestrel {

inline constexpr const char* SettingsFileName = "kido.dat";

// Five short lines; the reader reads no more than this, and the writer writes no more.
inline constexpr std::size_t MaxSettingsBytes = 64 * 1024;

// What a settings file holds; the texts are those of the lines present, in order.
struct Settings {
    std::string folder;
    std::vector<std::string> viewTexts; // EDIT1.. in order, at most four
};

// Reads folder/kido.dat. False when there is none (or it cannot be opened).
bool readSettingsFile(const std::string& folder, Settings& out);

// Replaces folder/kido.dat whole through a temporary file renamed over it, so the file is
// never seen half written. On failure, which includes texts too long for the reader to read
// back, the old file stays and the result says why.
SaveResult writeSettingsFile(const std::string& folder, const Settings& settings);

// Start-up: puts the texts read into EDIT1-EDIT4 and makes the folder current when it exists.
void restoreSettings(Workspace& ws, Form& form);

// The confirmed exit command's writing step: LastFolder (StartFolder when no drawing was
// added) and the four edit texts into StartFolder/kido.dat.
SaveResult saveSettings(Workspace& ws, Form& form);

// The path saveSettings writes to.
std::string settingsFilePath(const Workspace& ws);

} // namespace kestrel
