// Reading files as bounded streams: pipes, /proc files and devices read like regular files,
// and neither a silent writer nor an endless device can make a read hang or grow without end.
#include "platform/bounded_read.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string text(const BoundedRead& r) {
    return {r.bytes.begin(), r.bytes.end()};
}

class BoundedReadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kestrel-read-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Bytes of every value, longer than any single read of a pipe.
std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + i / 251);
    return s;
}

// A writer that opens the pipe late and writes in pieces with pauses, as a slow program would.
TEST_F(BoundedReadTest, PipeWrittenInPiecesReadsWhole) {
    const fs::path fifo = dir / "pipe.jwc";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string bytes = pattern(300000);
    std::thread writer([&] {
        std::this_thread::sleep_for(50ms);
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        for (std::size_t done = 0; done < bytes.size(); done += 70000) {
            const std::size_t n = std::min<std::size_t>(70000, bytes.size() - done);
            ASSERT_EQ(::write(fd, bytes.data() + done, n), static_cast<ssize_t>(n));
            std::this_thread::sleep_for(10ms);
        }
        ::close(fd);
    });
    const BoundedRead r = readBounded(fifo.string(), 1 << 20, 10s);
    writer.join();
    EXPECT_EQ(r.status, ReadStatus::Complete);
    EXPECT_EQ(text(r), bytes);
}

TEST_F(BoundedReadTest, PipeNobodyWritesEndsAtTheTimeLimit) {
    const fs::path fifo = dir / "silent";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    const BoundedRead r = readBounded(fifo.string(), 1024, 300ms);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, ReadStatus::TimedOut);
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_GE(took, 250ms); // it waited, and did not take the silence for an empty file
    EXPECT_LT(took, 5s);
}

// /proc files say their length is 0, yet hold text.
TEST_F(BoundedReadTest, ProcFileReadsItsText) {
    const BoundedRead r = readBounded("/proc/self/status", 1 << 20);
    EXPECT_EQ(r.status, ReadStatus::Complete);
    EXPECT_EQ(text(r).rfind("Name:", 0), 0u);
}

TEST_F(BoundedReadTest, EndlessDeviceIsCutAtTheLimit) {
    const BoundedRead r = readBounded("/dev/zero", 100000);
    EXPECT_EQ(r.status, ReadStatus::Truncated);
    EXPECT_EQ(r.bytes, std::vector<std::uint8_t>(100000, 0));
}

struct SizeCase {
    std::size_t fileSize, limit;
    ReadStatus status;
    std::size_t kept;
};

class LimitEdges : public BoundedReadTest, public ::testing::WithParamInterface<SizeCase> {};

// A file of exactly the limit is complete; one byte more is not.
TEST_P(LimitEdges, TellCompleteFromTruncated) {
    const SizeCase& c = GetParam();
    const std::string bytes = pattern(c.fileSize);
    std::ofstream(dir / "f", std::ios::binary) << bytes;
    const BoundedRead r = readBounded((dir / "f").string(), c.limit);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(text(r), bytes.substr(0, c.kept));
}

INSTANTIATE_TEST_SUITE_P(Cases, LimitEdges,
                         ::testing::Values(SizeCase{0, 10, ReadStatus::Complete, 0},
                                           SizeCase{10, 10, ReadStatus::Complete, 10},
                                           SizeCase{11, 10, ReadStatus::Truncated, 10},
                                           SizeCase{200000, 200000, ReadStatus::Complete, 200000},
                                           SizeCase{200001, 5000, ReadStatus::Truncated, 5000}));

// Only files whose first bytes begin with "DRAW" are worth reading on.
HeadCheck drawingHead(int* calls = nullptr) {
    return {4, [calls](std::span<const std::uint8_t> head) {
                if (calls) ++*calls;
                return head.size() >= 4 && std::string(head.begin(), head.begin() + 4) == "DRAW";
            }};
}

struct HeadCase {
    std::string name, bytes;
    ReadStatus status;
    std::size_t kept;
    int judged; // times the check was asked
};

class HeadChecks : public BoundedReadTest, public ::testing::WithParamInterface<HeadCase> {};

// A refused file yields its head alone, with no room made for the length it tells; an accepted
// one reads whole; one shorter than the head is left to the caller without being judged.
TEST_P(HeadChecks, ReadOnlyAsFarAsTheHeadDecides) {
    const HeadCase& c = GetParam();
    std::ofstream(dir / "f", std::ios::binary) << c.bytes;
    int calls = 0;
    const BoundedRead r = readBounded((dir / "f").string(), 1 << 22, drawingHead(&calls));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(text(r), c.bytes.substr(0, c.kept));
    EXPECT_EQ(calls, c.judged);
    if (c.status == ReadStatus::Refused) {
        EXPECT_LT(r.bytes.capacity(), 4096u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadChecks,
    ::testing::Values(HeadCase{"refused", "JUNK" + pattern(1 << 20), ReadStatus::Refused, 4, 1},
                      HeadCase{"accepted", "DRAW" + pattern(300000), ReadStatus::Complete, 300004,
                               1},
                      HeadCase{"exactlyTheHead", "DRAW", ReadStatus::Complete, 4, 1},
                      HeadCase{"shorterThanTheHead", "DRA", ReadStatus::Complete, 3, 0},
                      HeadCase{"empty", "", ReadStatus::Complete, 0, 0}),
    [](const auto& info) { return info.param.name; });

// A writer that sends a wrong head and then holds the pipe open is not waited for: the read
// ends at the head instead of at the time limit.
TEST_F(BoundedReadTest, WrongHeadOnAPipeEndsTheReadAtOnce) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int keep = ::open(fifo.c_str(), O_RDWR);
    ASSERT_EQ(::write(keep, "JUNK and more", 13), 13);
    const auto start = std::chrono::steady_clock::now();
    const BoundedRead r = readBounded(fifo.string(), 1 << 20, drawingHead(), 20s);
    const auto took = std::chrono::steady_clock::now() - start;
    ::close(keep);
    EXPECT_EQ(r.status, ReadStatus::Refused);
    EXPECT_EQ(text(r), "JUNK");
    EXPECT_LT(took, 10s);
}

// An endless device with the wrong head costs its head, not the whole limit.
TEST_F(BoundedReadTest, EndlessDeviceWithAWrongHeadIsRefused) {
    const BoundedRead r = readBounded("/dev/zero", 1 << 26, drawingHead());
    EXPECT_EQ(r.status, ReadStatus::Refused);
    EXPECT_EQ(r.bytes, std::vector<std::uint8_t>(4, 0));
}

TEST_F(BoundedReadTest, FolderAndMissingFileCannotBeOpened) {
    EXPECT_EQ(readBounded(dir.string(), 100).status, ReadStatus::CannotOpen);
    EXPECT_EQ(readBounded((dir / "none").string(), 100).status, ReadStatus::CannotOpen);
    EXPECT_FALSE(canOpenForReading(dir.string()));
    EXPECT_FALSE(canOpenForReading((dir / "none").string()));
}

// Checking a pipe takes none of its bytes and does not wait for a writer.
TEST_F(BoundedReadTest, CheckingAPipeLeavesItsBytes) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int keep = ::open(fifo.c_str(), O_RDWR); // holds the pipe open with bytes in it
    ASSERT_EQ(::write(keep, "abc", 3), 3);
    EXPECT_TRUE(canOpenForReading(fifo.string()));
    char got[4] = {};
    EXPECT_EQ(::read(keep, got, 3), 3);
    EXPECT_STREQ(got, "abc");
    ::close(keep);
}

// The buffer a drawing is read into: growing keeps what it holds, as a vector's would.
TEST(ReadBufferTest, GrowingKeepsTheBytesRead) {
    ReadBuffer b;
    b.resize(5);
    std::memcpy(b.data(), "DRAWx", 5);
    b.resize(70000); // past the first allocation: the bytes move
    b.resize(3);
    b.resize(4); // within the room already made: nothing moves
    EXPECT_EQ(std::string(b.bytes().begin(), b.bytes().end()), "DRAW");
    EXPECT_GE(b.capacity(), 70000u);
}

struct BufferCase {
    std::string name, bytes;
    std::size_t limit;
    ReadStatus status;
    std::size_t kept;
};

class BufferReads : public BoundedReadTest, public ::testing::WithParamInterface<BufferCase> {};

// Into the uncleared buffer a file reads with the statuses and bytes of readBounded: what the
// file holds up to the limit and no more, a refused file's head with no room for the rest.
TEST_P(BufferReads, SameStatusAndBytesAsTheVectorRead) {
    const BufferCase& c = GetParam();
    std::ofstream(dir / "f", std::ios::binary) << c.bytes;
    const std::string path = (dir / "f").string();
    const BoundedReadBuffer r = readBoundedBuffer(path, c.limit, drawingHead());
    const BoundedRead v = readBounded(path, c.limit, drawingHead());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(std::string(r.bytes.bytes().begin(), r.bytes.bytes().end()),
              c.bytes.substr(0, c.kept));
    EXPECT_EQ(v.status, r.status);
    EXPECT_EQ(text(v), c.bytes.substr(0, c.kept));
    if (c.status == ReadStatus::Refused) {
        EXPECT_LT(r.bytes.capacity(), 4096u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BufferReads,
    ::testing::Values(
        BufferCase{"accepted", "DRAW" + pattern(300000), 1 << 22, ReadStatus::Complete, 300004},
        BufferCase{"exactlyTheLimit", "DRAW" + pattern(196), 200, ReadStatus::Complete, 200},
        BufferCase{"overTheLimit", "DRAW" + pattern(197), 200, ReadStatus::Truncated, 200},
        BufferCase{"refused", "JUNK" + pattern(1 << 20), 1 << 22, ReadStatus::Refused, 4},
        BufferCase{"shorterThanTheHead", "DRA", 1 << 22, ReadStatus::Complete, 3},
        BufferCase{"empty", "", 1 << 22, ReadStatus::Complete, 0}),
    [](const auto& info) { return info.param.name; });

// A drawing arriving through a pipe in pieces reads whole into the buffer too.
TEST_F(BoundedReadTest, PipeInPiecesReadsWholeIntoTheBuffer) {
    const fs::path fifo = dir / "pipe.jwc";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string bytes = "DRAW" + pattern(200000);
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        for (std::size_t done = 0; done < bytes.size(); done += 70000) {
            const std::size_t n = std::min<std::size_t>(70000, bytes.size() - done);
            ASSERT_EQ(::write(fd, bytes.data() + done, n), static_cast<ssize_t>(n));
            std::this_thread::sleep_for(10ms);
        }
        ::close(fd);
    });
    const BoundedReadBuffer r = readBoundedBuffer(fifo.string(), 1 << 20, drawingHead(), 10s);
    writer.join();
    EXPECT_EQ(r.status, ReadStatus::Complete);
    EXPECT_EQ(std::string(r.bytes.bytes().begin(), r.bytes.bytes().end()), bytes);
}

TEST_F(BoundedReadTest, MissingFileCannotBeReadIntoTheBuffer) {
    const BoundedReadBuffer r = readBoundedBuffer((dir / "none").string(), 100, drawingHead());
    EXPECT_EQ(r.status, ReadStatus::CannotOpen);
    EXPECT_TRUE(r.bytes.empty());
}

struct WholeCase {
    std::string name, bytes;
    ReadStatus status;
};

class RegularFileReads : public BoundedReadTest, public ::testing::WithParamInterface<WholeCase> {};

// A regular file is read whole only when its head is there and accepted; otherwise nothing of
// it is kept, for the caller to read it another way.
TEST_P(RegularFileReads, WholeOnlyWithAnAcceptedHead) {
    const WholeCase& c = GetParam();
    const fs::path path = dir / "f";
    std::ofstream(path, std::ios::binary) << c.bytes;
    const BoundedReadBuffer r = readRegularFile(path.string(), drawingHead());
    EXPECT_EQ(r.status, c.status);
    const std::string kept = c.status == ReadStatus::Complete ? c.bytes : "";
    EXPECT_EQ(std::string(r.bytes.bytes().begin(), r.bytes.bytes().end()), kept);
    EXPECT_EQ(regularFileHeadAccepted(path.string(), drawingHead()),
              c.status == ReadStatus::Complete);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegularFileReads,
    ::testing::Values(WholeCase{"accepted", "DRAW" + pattern(300000), ReadStatus::Complete},
                      WholeCase{"exactlyTheHead", "DRAW", ReadStatus::Complete},
                      WholeCase{"refused", "JUNK" + pattern(1000), ReadStatus::Refused},
                      WholeCase{"shorterThanTheHead", "DRA", ReadStatus::Refused},
                      WholeCase{"empty", "", ReadStatus::Refused}),
    [](const auto& info) { return info.param.name; });

// Only a regular file is read, a link to one included; a pipe is not even opened, so the bytes
// its writer left stay for whoever reads it next.
TEST_F(BoundedReadTest, RegularFileReadTakesNothingElse) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int keep = ::open(fifo.c_str(), O_RDWR);
    ASSERT_EQ(::write(keep, "DRAW", 4), 4);
    std::ofstream(dir / "f", std::ios::binary) << "DRAWING";
    fs::create_symlink(dir / "f", dir / "link");
    for (const fs::path& p : {fifo, dir, dir / "none", fs::path("/dev/zero")}) {
        EXPECT_EQ(readRegularFile(p.string(), drawingHead()).status, ReadStatus::Refused) << p;
        EXPECT_FALSE(regularFileHeadAccepted(p.string(), drawingHead())) << p;
    }
    char got[5] = {};
    EXPECT_EQ(::read(keep, got, 4), 4);
    EXPECT_STREQ(got, "DRAW");
    ::close(keep);
    const BoundedReadBuffer linked = readRegularFile((dir / "link").string(), drawingHead());
    EXPECT_EQ(linked.status, ReadStatus::Complete);
    EXPECT_EQ(linked.bytes.size(), 7u);
}

} // namespace
} // namespace kestrel
