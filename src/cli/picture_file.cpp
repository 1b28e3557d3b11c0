// Saving pictures made in memory: whole files through replaceFileWhole, or standard output.
#include "cli/picture_file.h"

#include "app/messages.h"
#include "platform/file_replace.h"

#include <cerrno>
#include <cstdint>
#include <iostream>

#include <unistd.h>

namespace kestrel {

namespace {

// Succeeds only once every byte is written; an empty array makes no write call and counts as
// success.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // One call may take only part of the bytes, as a pipe does, so each pass resumes at done:
        // when 4096 of 10000 are taken, the next call offers the remaining 5904.
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 ends the loop too, since done would not move and the loop would never
        // finish.
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

} // namespace

bool savePicture(const std::string& path, const QByteArray& bytes) {
    if (path == "-") {
        if (writeAll(STDOUT_FILENO, bytes)) return true;
        std::cerr << "-: " << cannotSaveText("-") << '\n';
        return false;
    }
    const SaveResult saved =
        replaceFileWhole(path, {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                static_cast<std::size_t>(bytes.size())});
    if (saved) return true;
    std::cerr << path << ": " << saveFailureMessage(saved, path) << '\n';
    return false;
}

} // namespace kestrel
