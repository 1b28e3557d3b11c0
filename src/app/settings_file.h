// The settings file "kido.dat": the folder to start in, the four view-parameter texts, and
// after them one "key=value" line for each newer setting.
#pragma once

#include "drawing/workspace.h"
#include "platform/file_replace.h"
#include "platform/form.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrel {

inline constexpr const char* SettingsFileName = "kido.dat";

// Five short lines; the reader reads no more than this, and the writer writes no more.
inline constexpr std::size_t MaxSettingsBytes = 64 * 1024;

// What a settings file holds; the texts are those of the lines present, in order.
struct Settings {
    std::string folder;
    std::vector<std::string> viewTexts; // EDIT1.. in order, at most four
    // The lines after the fifth, as key and value in file order; keys this program does not
    // know are kept so that writing the file again loses nothing.
    std::vector<std::pair<std::string, std::string>> extras;
};

// The value of an extra entry, or nothing when the file had none.
std::optional<std::string> settingValue(const Settings& s, const std::string& key);
// Sets an extra entry in place, or appends it when it is new.
void setSetting(Settings& s, const std::string& key, const std::string& value);

// Reads folder/kido.dat. False when there is none (or it cannot be opened).
bool readSettingsFile(const std::string& folder, Settings& out);

// Replaces folder/kido.dat whole through a temporary file renamed over it, so the file is
// never seen half written. On failure, which includes texts too long for the reader to read
// back, the old file stays and the result says why.
SaveResult writeSettingsFile(const std::string& folder, const Settings& settings);

// Start-up: puts the texts read into EDIT1-EDIT4 and the remembered view kind and pitch into
// their controls, and makes the folder current when it exists.
void restoreSettings(Workspace& ws, Form& form);

// The confirmed exit command's writing step: LastFolder (StartFolder when no drawing was
// added) and the four edit texts into StartFolder/kido.dat, with the entries the file held
// already and the view kind and pitch, these two only once they differ from the defaults.
SaveResult saveSettings(Workspace& ws, Form& form);

// The path saveSettings writes to.
std::string settingsFilePath(const Workspace& ws);

} // namespace kestrel
