// Reading a file whole as a stream, bounded in size and in time, whatever kind of file it is.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kestrel {

enum class ReadStatus {
    Complete,   // every byte up to the end of the file
    Truncated,  // the first maxBytes bytes; the file holds more
    TimedOut,   // what arrived before the time ran out
    CannotOpen, // missing, not permitted, a folder, or a read error
    Refused,    // the first bytes were not what the caller reads; only they were read
};

struct BoundedRead {
    ReadStatus status = ReadStatus::CannotOpen;
    std::vector<std::uint8_t> bytes;
};

// How long a pipe or a device may take to deliver a file before reading gives up.
inline constexpr std::chrono::milliseconds DefaultReadTime{20000};

// Reads from the start of `path` until its end, maxBytes bytes or the time limit, whichever
// comes first. Regular files, pipes, sockets, terminals and /proc files (which tell no length)
// all read the same way; the buffer grows with what really arrives, never ahead of it. A
// regular file ends at the length it told on opening once it has delivered that much: one that
// grows meanwhile is read as long as it was.
BoundedRead readBounded(const std::string& path, std::size_t maxBytes,
                        std::chrono::milliseconds timeLimit = DefaultReadTime);

// What the first bytes of a file must be for the rest to be worth reading: `accept` sees the
// first `bytes` bytes (or all of a shorter file) before any more is read or made room for.
struct HeadCheck {
    std::size_t bytes = 0;
    std::function<bool(std::span<const std::uint8_t>)> accept;
};

// readBounded that stops with Refused, having read only the head, when `check` refuses it; a
// file that ends before the head is complete is returned whole for the caller to judge.
BoundedRead readBounded(const std::string& path, std::size_t maxBytes, const HeadCheck& check,
                        std::chrono::milliseconds timeLimit = DefaultReadTime);

// The bytes of a read in memory that is never cleared first: the file's own bytes are the first
// to land in it, so a large file is not written twice over. Grows like a vector; what lies
// beyond size() is not part of it.
class ReadBuffer {
  public:
    std::uint8_t* data() { return bytes_.get(); }
    const std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    // Keeps the first min(n, size()) bytes; the bytes after them are left as they are.
    void resize(std::size_t n);
    void clear() { size_ = 0; }
    std::span<const std::uint8_t> bytes() const { return {bytes_.get(), size_}; }

  private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0, capacity_ = 0;
};

struct BoundedReadBuffer {
    ReadStatus status = ReadStatus::CannotOpen;
    ReadBuffer bytes;
};

// readBounded with a head check, into a ReadBuffer: the same statuses and bytes, for a caller
// that reads large files and only looks at the bytes the file delivered.
BoundedReadBuffer readBoundedBuffer(const std::string& path, std::size_t maxBytes,
                                    const HeadCheck& check,
                                    std::chrono::milliseconds timeLimit = DefaultReadTime);

// A regular file read whole, at the length it tells once its head is accepted, in one opening.
// Nothing but a regular file is opened at all, so a pipe's waiting writer is not disturbed.
// Refused (nothing kept) when the file is not regular, cannot be opened, ends before the head or
// `check` refuses the head; CannotOpen when its length cannot be learnt or allocated; Complete
// otherwise, with the bytes it still holds up to that length: a file that shrinks meanwhile ends
// early, one that grows is read only up to the length it told.
BoundedReadBuffer readRegularFile(const std::string& path, const HeadCheck& check);

// True when `path` is a regular file whose first check.bytes bytes `check` accepts.
bool regularFileHeadAccepted(const std::string& path, const HeadCheck& check);

// True when `path` can be opened for reading; a pipe is not opened at all, so a writer waiting
// on it is not disturbed and a later read still finds all its bytes.
bool canOpenForReading(const std::string& path);

} // namespace kestrel
