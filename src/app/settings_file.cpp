// Reading and writing "kido.dat".
#include "app/settings_file.h"

#include "app/folders.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include <unistd.h>

namespace kestrel {

namespace {

// Five short lines; anything beyond this cannot be a settings file and is not read.
constexpr std::streamsize MaxSettingsBytes = 64 * 1024;
constexpr int ViewTextCount = 4;

constexpr std::array<Control, ViewTextCount> ViewControls = {Control::EDIT1, Control::EDIT2,
                                                             Control::EDIT3, Control::EDIT4};

std::string readPrefix(std::ifstream& in) {
    std::string bytes(static_cast<std::size_t>(MaxSettingsBytes), '\0');
    in.read(bytes.data(), MaxSettingsBytes);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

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

std::string temporaryName(const std::string& folder) {
    std::random_device rd;
    const auto tag = std::to_string(rd()) + std::to_string(rd());
    return joinPath(folder, std::string(SettingsFileName) + "." + tag + ".tmp");
}

// Creates path afresh with bytes, on disk before it is renamed over the old file, so that a
// power cut cannot leave an empty "kido.dat" behind. False (and nothing left) on any failure.
bool writeNewFile(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
                         std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    const bool closed = std::fclose(f) == 0;
    if (written && closed) return true;
    std::remove(path.c_str());
    return false;
}

} // namespace

bool readSettingsFile(const std::string& folder, Settings& out) {
    const std::string path = joinPath(folder, SettingsFileName);
    if (!fileExists(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const auto lines = splitLines(readPrefix(in));
    out = {};
    if (lines.empty()) return true;
    // The folder text ends at its first NUL, as a C string would.
    out.folder = lines[0].substr(0, lines[0].find('\0'));
    for (std::size_t i = 1; i < lines.size() && i <= ViewTextCount; ++i)
        out.viewTexts.push_back(lines[i]);
    return true;
}

bool writeSettingsFile(const std::string& folder, const Settings& settings) {
    std::string bytes = oneLine(settings.folder) + '\n';
    for (const auto& text : settings.viewTexts) bytes += oneLine(text) + '\n';
    const std::string temp = temporaryName(folder);
    if (!writeNewFile(temp, bytes)) return false;
    std::error_code ec;
    std::filesystem::rename(temp, joinPath(folder, SettingsFileName), ec);
    if (!ec) return true;
    std::filesystem::remove(temp, ec);
    return false;
}

void restoreSettings(Workspace& ws, Form& form) {
    Settings s;
    if (!readSettingsFile(ws.StartFolder, s)) return;
    for (std::size_t i = 0; i < s.viewTexts.size(); ++i)
        form.setText(ViewControls[i], s.viewTexts[i]);
    // A folder that was deleted since is ignored; LastFolder stays empty either way.
    if (folderExists(s.folder)) setCurrentFolder(s.folder);
}

bool saveSettings(Workspace& ws, Form& form) {
    setCurrentFolder(ws.StartFolder);
    if (ws.LastFolder.empty()) ws.LastFolder = ws.StartFolder;
    Settings s;
    s.folder = ws.LastFolder;
    for (Control c : ViewControls) s.viewTexts.push_back(form.text(c));
    return writeSettingsFile(ws.StartFolder, s);
}

} // namespace kestrel
