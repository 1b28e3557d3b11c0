// Temporary names of a save and the removal of those that a killed save left behind.
#include "platform/save_temporaries.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {

namespace {

// FNV-1a: stable across runs and builds, which is all the name needs.
std::uint64_t nameHash(const std::string& name) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// A file that may be a temporary of ours: opened without following a link and without waiting
// on a pipe, for reading or, when its mode allows only that, for writing.
int openCandidate(int folder, const std::string& name) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | flags);
    return fd >= 0 ? fd : ::openat(folder, name.c_str(), O_WRONLY | flags);
}

bool isOursAlone(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid();
}

// The lock is taken only when no running save holds the file; a file system that cannot lock
// cannot tell, and its file is left.
bool abandoned(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Still the same file under the name, so that nothing put there since is removed instead.
bool stillNamed(int folder, const std::string& name, const struct stat& opened) {
    struct stat now {};
    return ::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           now.st_dev == opened.st_dev && now.st_ino == opened.st_ino;
}

void removeIfAbandoned(int folder, const std::string& name) {
    const int fd = openCandidate(folder, name);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && isOursAlone(st) && abandoned(fd) && stillNamed(folder, name, st))
        ::unlinkat(folder, name.c_str(), 0);
    ::close(fd);
}

} // namespace

std::string temporaryName(const std::string& target, int slot) {
    char name[40];
    std::snprintf(name, sizeof name, ".kestrel-%016llx-%x.tmp",
                  static_cast<unsigned long long>(nameHash(target)), slot & 0xF);
    return name;
}

void holdAsInUse(int fd) {
    // Only a later save that found the file at once can hold it, and only as long as it takes to
    // remove it. Where the file system cannot lock, neither can that save, which then leaves
    // every temporary alone.
    (void)::flock(fd, LOCK_EX);
}

int createNamedTemporary(int folder, const std::string& target, mode_t mode, std::string& name) {
    for (int slot = 0; slot < TemporarySlots; ++slot) {
        const std::string candidate = temporaryName(target, slot);
        const int fd =
            ::openat(folder, candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        holdAsInUse(fd);
        struct stat st {};
        // Another save may have taken it for abandoned before it was held, and removed it.
        if (::fstat(fd, &st) == 0 && stillNamed(folder, candidate, st)) {
            name = candidate;
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

void removeAbandonedTemporaries(int folder, const std::string& target) {
    for (int slot = 0; slot < TemporarySlots; ++slot)
        removeIfAbandoned(folder, temporaryName(target, slot));
}

} // namespace kestrel
