// File names, folder parts and full paths.
#include "platform/file_names.h"

#include <filesystem>
#include <system_error>

namespace kestrel {

// "/" is one byte that never occurs inside a UTF-8 multi-byte character, so the last "/" byte
// is the last "/" character and a byte search never cuts a character.
std::string fileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string folderPart(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(path.substr(0, slash + 1));
}

std::string fullPathOf(std::string_view name) {
    namespace fs = std::filesystem;
    if (name.empty()) return {};
    std::error_code error;
    const fs::path full = fs::absolute(fs::path(name), error);
    if (error) return {};
    fs::path path = full.root_path();
    for (const fs::path& part : full.relative_path())
        if (part != ".") path /= part; // an empty last part keeps a trailing "/"
    return path.string();
}

} // namespace kestrel
