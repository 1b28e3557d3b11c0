// Replacing a file whole, so that no failure and no power cut leaves it half written or gone,
// and nothing that is not a regular file is ever replaced.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kestrel {

// Why a save failed, each with its own words in the message.
enum class SaveFailure {
    None,
    NoSpace,        // ENOSPC, EDQUOT, EFBIG
    NotPermitted,   // EACCES, EPERM
    ReadOnly,       // EROFS
    NameTooLong,    // ENAMETOOLONG
    NotRegularFile, // a folder, device, pipe or socket is there
    NoFolder,       // ENOENT, ENOTDIR: the folder it goes into does not exist
    LinkLoop,       // ELOOP
    InputOutput,    // EIO
    TooLarge,       // more than its reader would read
    Other,          // any other errno, given by number
};

struct SaveResult {
    SaveFailure failure = SaveFailure::None;
    int error = 0; // the errno behind it, 0 for a refused target

    // True when the file was replaced; lets callers keep testing the result as a flag.
    operator bool() const { return failure == SaveFailure::None; }
};

// Writes the bytes to an unnamed file in the target's folder (a named one where the file system
// has none), puts file and folder on disk and renames it over `path`. The new file has the
// former file's permissions from its creation, or 0666 less the umask when there was none. A
// link is followed once to where it points, even when nothing is there yet. On failure the
// target is untouched and nothing is left behind; a temporary that a killed save of the same
// target left is removed first.
SaveResult replaceFileWhole(const std::string& path, std::span<const std::uint8_t> bytes);

inline SaveResult replaceFileWhole(const std::string& path, std::string_view text) {
    return replaceFileWhole(path,
                            {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// The words for a cause, e.g. "空き容量が足りません".
std::string saveFailureCause(const SaveResult& result);

// "ファイルを保存できません（CAUSE）：PATH", the path given once.
std::string saveFailureMessage(const SaveResult& result, const std::string& path);

// Where a test may watch or disturb a save in progress; the program never sets any of it.
struct FileReplaceProbe {
    std::function<void(int fd)> halfWritten;        // called with half of the bytes written
    int writeError = 0;                             // nonzero: the second half's write fails so
    bool withoutUnnamedFile = false;                // as on a file system without O_TMPFILE
    std::function<void()> linkedUnderTemporaryName; // called just before the rename over it
};
void setFileReplaceProbe(const FileReplaceProbe* probe);

} // namespace kestrel
