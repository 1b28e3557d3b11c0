// Reading a file whole through poll and read, so that no kind of file can make it hang.
#include "platform/bounded_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {

namespace {

using Clock = std::chrono::steady_clock;

// Non-blocking, so that opening a pipe with no writer yet cannot wait for one.
// What the opening learnt of the file is kept in `opened`, so that reading it needs no second
// look.
int openForReading(const std::string& path, struct stat* opened = nullptr) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (opened) *opened = st;
    return fd;
}

// Waits until the file has bytes or has ended; false when the time runs out first.
bool waitForBytes(int fd, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return true; // the read that follows reports the error
    }
}

// Room for the next read: doubling from the size the file tells (plus the byte that finds its
// end), so a short file costs little and a long one few copies, and never past the limit.
template <class Buffer>
void makeRoom(Buffer& bytes, std::size_t used, std::size_t maxBytes, std::size_t told) {
    if (used < bytes.size()) return;
    const std::size_t grown = used <= told ? told + 1 : used * 2;
    bytes.resize(std::min(std::max<std::size_t>(grown, 4096), maxBytes + 1));
}

// Room for the head alone while it is still to be judged: a refused file costs no more memory
// than its first bytes, whatever length it tells.
template <class Buffer>
std::size_t roomFor(Buffer& bytes, std::size_t used, std::size_t maxBytes, std::size_t told,
                    std::size_t head) {
    if (used >= head) {
        makeRoom(bytes, used, maxBytes, told);
        return bytes.size() - used;
    }
    if (bytes.size() < head) bytes.resize(head);
    return head - used;
}

std::size_t toldSize(const struct stat& st) {
    if (!S_ISREG(st.st_mode) || st.st_size < 0) return 0;
    return static_cast<std::size_t>(st.st_size);
}

template <class Buffer>
ReadStatus readAll(int fd, std::size_t told, std::size_t maxBytes, Clock::time_point deadline,
                   Buffer& bytes, const HeadCheck* check) {
    // A regular file that has delivered the length it told has ended: asking once more only to
    // hear so costs a call, and one that grows meanwhile is read as long as it was.
    const std::size_t toldEnd = told > 0 && told <= maxBytes ? told : SIZE_MAX;
    told = std::min(told, maxBytes);
    // One byte beyond the limit tells a file of exactly maxBytes from a longer one.
    const std::size_t head = check ? std::min(check->bytes, maxBytes + 1) : 0;
    bool judged = head == 0;
    std::size_t used = 0;
    while (used <= maxBytes) {
        const std::size_t room = roomFor(bytes, used, maxBytes, told, judged ? 0 : head);
        const ssize_t n = ::read(fd, bytes.data() + used, room);
        if (n > 0) {
            used += static_cast<std::size_t>(n);
            if (!judged) {
                if (used < head) continue;
                judged = true;
                if (!check->accept({bytes.data(), used})) {
                    bytes.resize(used);
                    return ReadStatus::Refused;
                }
            }
            if (used == toldEnd) {
                bytes.resize(used);
                return ReadStatus::Complete;
            }
        } else if (n == 0) {
            bytes.resize(used);
            return ReadStatus::Complete;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitForBytes(fd, deadline)) {
                bytes.resize(used);
                return ReadStatus::TimedOut;
            }
        } else if (errno != EINTR) {
            return ReadStatus::CannotOpen;
        }
    }
    bytes.resize(maxBytes);
    return ReadStatus::Truncated;
}

template <class Result>
Result readWithin(const std::string& path, std::size_t maxBytes,
                  std::chrono::milliseconds timeLimit, const HeadCheck* check) {
    Result result;
    const auto deadline = Clock::now() + timeLimit;
    struct stat st {};
    const int fd = openForReading(path, &st);
    if (fd < 0) return result;
    // A pipe whose writer has not come yet reads as ended; on Linux, poll waits for the writer.
    if (S_ISFIFO(st.st_mode) && !waitForBytes(fd, deadline))
        result.status = ReadStatus::TimedOut;
    else
        result.status = readAll(fd, toldSize(st), maxBytes, deadline, result.bytes, check);
    ::close(fd);
    if (result.status == ReadStatus::CannotOpen) result.bytes.clear();
    return result;
}

// A descriptor closed when it goes out of scope.
struct OpenFile {
    int fd = -1;
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads from `offset` until `bytes` is full or the file ends; the count that arrived (a read
// error ends it early, like the end of the file).
std::size_t readFrom(int fd, std::uint8_t* bytes, std::size_t size, off_t offset) {
    std::size_t used = 0;
    while (used < size) {
        const ssize_t n = ::pread(fd, bytes + used, size - used, offset + static_cast<off_t>(used));
        if (n > 0)
            used += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    return used;
}

// Opens a regular file and judges its head; the descriptor stays closed when either fails. The
// type is learnt before opening, since opening a pipe would already let its writer start.
void openAccepted(const std::string& path, const HeadCheck& check, OpenFile& file) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // Non-blocking in case the path became a pipe since: its read then finds no head.
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0) return;
    std::vector<std::uint8_t> head(check.bytes);
    if (readFrom(file.fd, head.data(), head.size(), 0) == head.size() && check.accept(head)) return;
    ::close(file.fd);
    file.fd = -1;
}

// The file's length as it tells it now; negative when it tells none (it is no regular file).
off_t toldLength(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

} // namespace

void ReadBuffer::resize(std::size_t n) {
    if (n > capacity_) {
        auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(n);
        if (size_ > 0) std::memcpy(grown.get(), bytes_.get(), size_);
        bytes_ = std::move(grown);
        capacity_ = n;
    }
    size_ = n;
}

BoundedRead readBounded(const std::string& path, std::size_t maxBytes,
                        std::chrono::milliseconds timeLimit) {
    return readWithin<BoundedRead>(path, maxBytes, timeLimit, nullptr);
}

BoundedRead readBounded(const std::string& path, std::size_t maxBytes, const HeadCheck& check,
                        std::chrono::milliseconds timeLimit) {
    return readWithin<BoundedRead>(path, maxBytes, timeLimit, &check);
}

BoundedReadBuffer readBoundedBuffer(const std::string& path, std::size_t maxBytes,
                                    const HeadCheck& check, std::chrono::milliseconds timeLimit) {
    return readWithin<BoundedReadBuffer>(path, maxBytes, timeLimit, &check);
}

BoundedReadBuffer readRegularFile(const std::string& path, const HeadCheck& check) {
    BoundedReadBuffer result;
    result.status = ReadStatus::Refused;
    OpenFile file;
    openAccepted(path, check, file);
    if (file.fd < 0) return result;
    result.status = ReadStatus::CannotOpen;
    const off_t length = toldLength(file.fd);
    if (length < 0) return result;
    try {
        result.bytes.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        return result;
    }
    result.bytes.resize(readFrom(file.fd, result.bytes.data(), result.bytes.size(), 0));
    result.status = ReadStatus::Complete;
    return result;
}

bool regularFileHeadAccepted(const std::string& path, const HeadCheck& check) {
    OpenFile file;
    openAccepted(path, check, file);
    return file.fd >= 0;
}

bool canOpenForReading(const std::string& path) {
    // Opening a pipe, even for a moment, lets a waiting writer start and then breaks its pipe.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
        return ::access(path.c_str(), R_OK) == 0;
    const int fd = openForReading(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

} // namespace kestrel
