// Replacing a file whole: an unnamed file in the target's folder, linked in and renamed over it.
#include "platform/file_replace.h"

#include "messages/catalogue.h"
#include "platform/file_names.h"
#include "platform/save_temporaries.h"

#include <cerrno>
#include <climits>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {

namespace {

const FileReplaceProbe* probe = nullptr;

// Hops a chain of links may take; the kernel's own limit for paths.
constexpr int MaxLinkHops = 40;

SaveResult failed(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return {SaveFailure::NoSpace, error};
    case EACCES:
    case EPERM:
        return {SaveFailure::NotPermitted, error};
    case EROFS:
        return {SaveFailure::ReadOnly, error};
    case ENAMETOOLONG:
        return {SaveFailure::NameTooLong, error};
    case EISDIR:
        return {SaveFailure::NotRegularFile, error};
    case ENOENT:
    case ENOTDIR:
        return {SaveFailure::NoFolder, error};
    case ELOOP:
        return {SaveFailure::LinkLoop, error};
    case EIO:
        return {SaveFailure::InputOutput, error};
    default:
        return {SaveFailure::Other, error};
    }
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows links from `path` to the name that is finally replaced, which need not exist yet: a
// dangling link's file is created where it points. The result is used from then on, so a link
// changed during the save cannot redirect it.
std::optional<std::string> resolveLinks(std::string path, SaveResult& result) {
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            // Nothing there: a new file, or a missing folder that opening it will report.
            if (errno == ENOENT) return path;
            result = failed(errno);
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
            result = failed(n < 0 ? errno : ENAMETOOLONG);
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(n));
        path = target.starts_with('/') ? target : folderOf(path) + "/" + target;
    }
    result = failed(ELOOP);
    return std::nullopt;
}

// What the new file starts as: the former file's owner and permissions, or a new file's.
struct Former {
    bool exists = false;
    mode_t mode = 0666; // the kernel takes the umask off a new file
    uid_t owner = 0;
    gid_t group = 0;
};

std::optional<Former> inspectTarget(int folder, const std::string& name, SaveResult& result) {
    if (name.empty() || name == "." || name == "..") {
        result = {SaveFailure::NotRegularFile, EISDIR};
        return std::nullopt;
    }
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return Former{};
        result = failed(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        // A link here was put in since the links were followed; it is not replaced either.
        result = S_ISLNK(st.st_mode) ? failed(ELOOP) : SaveResult{SaveFailure::NotRegularFile, 0};
        return std::nullopt;
    }
    return Former{true, st.st_mode & 0777, st.st_uid, st.st_gid};
}

class PendingFile {
  public:
    PendingFile(int folder, const std::string& target, const Former& former)
        : folder_(folder), target_(target) {
        const bool unnamed = !(probe && probe->withoutUnnamedFile);
        if (unnamed) fd_ = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, former.mode);
        if (fd_ >= 0) holdAsInUse(fd_);
        // File systems without unnamed files say so in one of these ways.
        if (fd_ < 0 && (!unnamed || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
            createNamed(former.mode);
        else if (fd_ < 0)
            error_ = errno;
        if (fd_ >= 0 && former.exists) keepOwnerAndMode(former);
    }
    ~PendingFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }

    bool write(std::span<const std::uint8_t> bytes);
    bool putInPlace(const std::string& name, bool targetExists);

  private:
    void createNamed(mode_t mode);
    void keepOwnerAndMode(const Former& former);
    bool link(const std::string& name);
    bool fail(int error) {
        error_ = error;
        return false;
    }

    int folder_;
    std::string target_;
    int fd_ = -1;
    int error_ = 0;
    std::string name_; // the temporary name while the file has one
};

void PendingFile::createNamed(mode_t mode) {
    fd_ = createNamedTemporary(folder_, target_, mode, name_);
    if (fd_ < 0) error_ = errno;
}

// The umask may have taken bits off at creation; a replaced file keeps exactly its own. As root
// the owner is kept too; anyone else cannot give a file away, and keeps it as their own.
void PendingFile::keepOwnerAndMode(const Former& former) {
    if (former.owner != ::geteuid() || former.group != ::getegid())
        (void)::fchown(fd_, former.owner, former.group);
    if (::fchmod(fd_, former.mode) != 0) error_ = errno;
}

bool PendingFile::write(std::span<const std::uint8_t> bytes) {
    const std::size_t half = bytes.size() / 2;
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (probe && done >= half) {
            if (probe->halfWritten) probe->halfWritten(fd_);
            if (probe->writeError != 0) return fail(probe->writeError);
        }
        const std::size_t chunk = done < half ? half - done : bytes.size() - done;
        const ssize_t n = ::write(fd_, bytes.data() + done, chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    if (probe && bytes.empty() && probe->writeError != 0) return fail(probe->writeError);
    // On disk before the rename, so a power cut cannot leave an empty file under the old name.
    if (::fsync(fd_) != 0) return fail(errno);
    return true;
}

// Gives the unnamed file a name in the folder.
bool PendingFile::link(const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Without /proc mounted, the same through the descriptor (which needs more privilege).
    if (errno == ENOENT && ::linkat(fd_, "", folder_, name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    return false;
}

bool PendingFile::putInPlace(const std::string& name, bool targetExists) {
    if (name_.empty()) {
        // A new file appears under its name at once, complete, and with no other name ever.
        if (!targetExists && link(name)) return true;
        if (!targetExists && errno != EEXIST) return fail(errno);
        // A kill from here to the rename leaves this name, which the next save of the same
        // target finds free of any running save and removes.
        std::string temporary;
        for (int slot = 0; slot < TemporarySlots && temporary.empty(); ++slot) {
            const std::string candidate = temporaryName(target_, slot);
            if (link(candidate))
                temporary = candidate;
            else if (errno != EEXIST)
                return fail(errno);
        }
        if (temporary.empty()) return fail(EEXIST);
        name_ = temporary;
    }
    if (probe && probe->linkedUnderTemporaryName) probe->linkedUnderTemporaryName();
    if (::renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0) return fail(errno);
    name_.clear();
    return true;
}

SaveResult replaceIn(int folder, const std::string& name, std::span<const std::uint8_t> bytes) {
    SaveResult result;
    const auto former = inspectTarget(folder, name, result);
    if (!former) return result;
    removeAbandonedTemporaries(folder, name);
    PendingFile file(folder, name, *former);
    if (file.fd() < 0 || file.error() != 0) return failed(file.error());
    if (!file.write(bytes) || !file.putInPlace(name, former->exists)) return failed(file.error());
    // The rename itself is on disk only once the folder is; some file systems cannot say.
    if (::fsync(folder) != 0 && errno != EINVAL) return failed(errno);
    return {};
}

} // namespace

SaveResult replaceFileWhole(const std::string& path, std::span<const std::uint8_t> bytes) {
    SaveResult result;
    const auto target = resolveLinks(path, result);
    if (!target) return result;
    const int folder = ::open(folderOf(*target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return failed(errno);
    result = replaceIn(folder, fileNameOf(*target), bytes);
    ::close(folder);
    return result;
}

std::string saveFailureCause(const SaveResult& result) {
    switch (result.failure) {
    case SaveFailure::None:
        return {};
    case SaveFailure::NoSpace:
        return replace_text::NoSpace;
    case SaveFailure::NotPermitted:
        return replace_text::NotPermitted;
    case SaveFailure::ReadOnly:
        return replace_text::ReadOnly;
    case SaveFailure::NameTooLong:
        return replace_text::NameTooLong;
    case SaveFailure::NotRegularFile:
        return replace_text::NotRegularFile;
    case SaveFailure::NoFolder:
        return replace_text::NoFolder;
    case SaveFailure::LinkLoop:
        return replace_text::LinkLoop;
    case SaveFailure::InputOutput:
        return replace_text::InputOutput;
    case SaveFailure::TooLarge:
        return replace_text::TooLarge;
    case SaveFailure::Other:
        break;
    }
    return replace_text::otherError(result.error);
}

std::string saveFailureMessage(const SaveResult& result, const std::string& path) {
    return replace_text::cannotSave(saveFailureCause(result), path);
}

void setFileReplaceProbe(const FileReplaceProbe* p) {
    probe = p;
}

} // namespace kestrel
