// Reading and writing "kido.dat".
#include "app/settings_file.h"

#include "app/folders.h"
#include "platform/bounded_read.h"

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
    return true;
}

SaveResult writeSettingsFile(const std::string& folder, const Settings& settings) {
    std::string bytes = oneLine(settings.folder) + '\n';
    for (const auto& text : settings.viewTexts) bytes += oneLine(text) + '\n';
    if (bytes.size() > MaxSettingsBytes) return {SaveFailure::TooLarge, EFBIG};
    return replaceFileWhole(joinPath(folder, SettingsFileName), bytes);
}

void restoreSettings(Workspace& ws, Form& form) {
    Settings s;
    if (!readSettingsFile(ws.StartFolder, s)) return;
    for (std::size_t i = 0; i < s.viewTexts.size(); ++i)
        form.setText(ViewControls[i], s.viewTexts[i]);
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
    return writeSettingsFile(ws.StartFolder, s);
}

} // namespace kestrel
