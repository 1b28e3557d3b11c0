// Replacing a file whole through a temporary file beside it.
#include "platform/file_replace.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include <unistd.h>

namespace kestrel {

namespace fs = std::filesystem;

namespace {

std::string temporaryNameBeside(const fs::path& target) {
    std::random_device random;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    return (target.parent_path() / ("." + target.filename().string() + "." + suffix + ".tmp"))
        .string();
}

// Exclusive creation, so an existing file of that name is never touched; a file left
// half-written is removed again.
bool writeNewFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f) return false;
    // On disk before the rename, so a power cut cannot leave an empty file under the old name.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
                         std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    const bool closed = std::fclose(f) == 0;
    if (written && closed) return true;
    std::remove(path.c_str());
    return false;
}

// Saving through a link replaces the file it points to, not the link.
fs::path resolvedTarget(const std::string& path) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path real = fs::weakly_canonical(path, ec);
        if (!ec) return real;
    }
    return path;
}

} // namespace

bool replaceFileWhole(const std::string& path, std::span<const std::uint8_t> bytes) {
    const fs::path target = resolvedTarget(path);
    const std::string temporary = temporaryNameBeside(target);
    if (!writeNewFile(temporary, bytes)) return false;
    std::error_code ec;
    const fs::file_status former = fs::status(target, ec);
    if (!ec && fs::is_regular_file(former))
        fs::permissions(temporary, former.permissions(), ec); // keep who may read it
    fs::rename(temporary, target, ec);
    if (ec) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace kestrel
