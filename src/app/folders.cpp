// Folder parts of paths and the current folder.
#include "app/folders.h"

#include <filesystem>
#include <system_error>

namespace kestrel {

std::string currentFolder() {
    std::error_code ec;
    auto p = std::filesystem::current_path(ec);
    return ec ? std::string() : p.string();
}

// The error_code overload reports failure through the result and not by an exception, so callers
// may ignore it and stay in the old folder.
bool setCurrentFolder(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
    return !ec;
}

bool folderExists(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

// A folder or a device is not a regular file and gives false, as does a path that cannot be
// examined.
bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Both "a" and "a/" with "b" give "a/b"; an empty folder leaves the name relative to the current
// folder.
std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

} // namespace kestrel
