// Reading and writing "kido.dat".
#include "app/settings_file.h"

#include "app/folders.h"
#include "platform/bounded_read.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace kestrel {

namespace {

constexpr int ViewTextCount = 4;

constexpr std::array<Control, ViewTextCount> ViewControls = {Control::EDIT1, Control::EDIT2,
                                                             Control::EDIT3, Control::EDIT4};

// Splits at line feeds; a carriage return before one (a file from Windows) is dropped. The
// text after the last line feed is a line only when it is not empty.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        auto end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The newer settings and the controls that show them, with the value a file without the
// entry stands for.
struct ExtraSetting {
    const char* key;
    Control control;
    const char* byDefault;
};
constexpr std::array<ExtraSetting, 3> ExtraSettings = {{
    {"view", Control::COMBO1, "two-point"},
    {"pitch", Control::EDIT5, "30"},
    {"warnings", Control::WARNINGS, "on"},
}};

// What the conversion does with hidden lines; not a text control, so outside the table.
constexpr const char* HiddenLinesKey = "hidden-lines";

// "key=value"; a line without "=" is no entry.
void readExtra(const std::string& line, Settings& out) {
    const auto eq = line.find('=');
    if (eq == std::string::npos || eq == 0) return;
    out.extras.emplace_back(line.substr(0, eq), line.substr(eq + 1));
}

// A text that held a line break would shift every later line of the file.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

} // namespace

bool readSettingsFile(const std::string& folder, Settings& out) {
    const std::string path = joinPath(folder, SettingsFileName);
    if (!fileExists(path)) return false;
    // Anything beyond the limit cannot be a settings file and is not read.
    const BoundedRead in = readBounded(path, MaxSettingsBytes);
    if (in.status == ReadStatus::CannotOpen) return false;
    const auto lines = splitLines(std::string(in.bytes.begin(), in.bytes.end()));
    out = {};
    if (lines.empty()) return true;
    // The folder text ends at its first NUL, as a C string would.
    out.folder = lines[0].substr(0, lines[0].find('\0'));
    for (std::size_t i = 1; i < lines.size() && i <= ViewTextCount; ++i)
        out.viewTexts.push_back(lines[i]);
    for (std::size_t i = ViewTextCount + 1; i < lines.size(); ++i) readExtra(lines[i], out);
    return true;
}

SaveResult writeSettingsFile(const std::string& folder, const Settings& settings) {
    std::string bytes = oneLine(settings.folder) + '\n';
    for (const auto& text : settings.viewTexts) bytes += oneLine(text) + '\n';
    // Entries after fewer than four texts would be read as texts.
    for (std::size_t i = settings.viewTexts.size(); i < ViewTextCount && !settings.extras.empty();
         ++i)
        bytes += '\n';
    for (const auto& [key, value] : settings.extras)
        bytes += oneLine(key) + '=' + oneLine(value) + '\n';
    if (bytes.size() > MaxSettingsBytes) return {SaveFailure::TooLarge, EFBIG};
    return replaceFileWhole(joinPath(folder, SettingsFileName), bytes);
}

void restoreSettings(Workspace& ws, Form& form) {
    Settings s;
    if (!readSettingsFile(ws.StartFolder, s)) return;
    for (std::size_t i = 0; i < s.viewTexts.size(); ++i)
        form.setText(ViewControls[i], s.viewTexts[i]);
    for (const ExtraSetting& e : ExtraSettings)
        if (const auto value = settingValue(s, e.key)) form.setText(e.control, *value);
    // A mode this program does not know leaves the default, and is kept in the file.
    if (const auto value = settingValue(s, HiddenLinesKey))
        if (const auto mode = hiddenLinesFromName(*value)) form.setHiddenLines(*mode);
    // A folder that was deleted since is ignored; LastFolder stays empty either way.
    if (folderExists(s.folder)) setCurrentFolder(s.folder);
}

std::string settingsFilePath(const Workspace& ws) {
    return joinPath(ws.StartFolder, SettingsFileName);
}

SaveResult saveSettings(Workspace& ws, Form& form) {
    setCurrentFolder(ws.StartFolder);
    if (ws.LastFolder.empty()) ws.LastFolder = ws.StartFolder;
    Settings s;
    s.folder = ws.LastFolder;
    for (Control c : ViewControls) s.viewTexts.push_back(form.text(c));
    Settings before;
    if (readSettingsFile(ws.StartFolder, before)) s.extras = before.extras;
    // A user who never chose a view kind keeps the file of five lines.
    for (const ExtraSetting& e : ExtraSettings) {
        const std::string value = form.text(e.control);
        if (settingValue(s, e.key) || value != e.byDefault) setSetting(s, e.key, value);
    }
    const HiddenLines hidden = form.hiddenLines();
    const auto known = settingValue(s, HiddenLinesKey);
    const bool unknownKept = known && !hiddenLinesFromName(*known) && hidden == HiddenLines::show;
    if (!unknownKept && (known || hidden != HiddenLines::show))
        setSetting(s, HiddenLinesKey, std::string(hiddenLinesName(hidden)));
    return writeSettingsFile(ws.StartFolder, s);
}

std::optional<std::string> settingValue(const Settings& s, const std::string& key) {
    const auto it = std::find_if(s.extras.begin(), s.extras.end(),
                                 [&](const auto& entry) { return entry.first == key; });
    if (it == s.extras.end()) return std::nullopt;
    return it->second;
}

void setSetting(Settings& s, const std::string& key, const std::string& value) {
    for (auto& [k, v] : s.extras)
        if (k == key) {
            v = value;
            return;
        }
    s.extras.emplace_back(key, value);
}

} // namespace kestrel
