// Replacing files whole: what kind of target is replaced or refused, why a save failed, which
// mode the new file has while it is written, and that nothing is ever left behind.
#include "platform/file_replace.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed when the statement ends: the bytes are in
// the file before the caller's next line runs. An existing file is emptied first.
void writeText(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

// Gives each test an empty folder of its own, so a test can compare the folder's complete list of
// names and catch a temporary file left behind.
class FileReplaceFolder : public ::testing::Test {
  protected:
    // Tests install the address of a probe that lives on their own stack. By the time TearDown
    // runs that probe is gone, also after a failed ASSERT, so the pointer must be cleared before
    // the next test saves anything.
    void TearDown() override { setFileReplaceProbe(nullptr); }
    test::TempFolder folder{"replace"};
    // Members are initialised in the order they are declared, so this must stay below folder,
    // whose path it takes.
    fs::path dir = folder.path();
};

// ---- each kind of target ---------------------------------------------------------------

bool makeSocket(const fs::path& p) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // std::string::copy writes no terminating NUL. The struct was zeroed and at most all but its
    // last byte is filled, so the path still ends in one.
    p.string().copy(a.sun_path, sizeof a.sun_path - 1);
    // It is bind that puts the socket's name into the folder. Closing the descriptor afterwards
    // does not remove that name, so the test finds a socket file there.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

struct TargetCase {
    const char* name;
    // Runs inside the test body, because the folder's path differs from test to test and is not
    // known when the cases are listed.
    std::function<void(const fs::path& dir)> make; // puts something at dir/"out"
    SaveFailure failure;
    const char* writtenAt;       // where the bytes land, relative to dir; "" when refused
    const char* unchanged;       // what must still be as it was: "fifo", "socket", "folder", "link"
    std::set<std::string> after; // the folder's names afterwards
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. Without it, a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

// Looks at the name itself: symlink_status does not follow links, so a link to a folder gives
// "link" and not "folder". "filled folder" is a value no case expects, so a file dropped into a
// folder that was the target makes the comparison fail.
std::string kindOf(const fs::path& p) {
    const auto st = fs::symlink_status(p);
    if (fs::is_fifo(st)) return "fifo";
    if (fs::is_socket(st)) return "socket";
    if (fs::is_directory(st)) return fs::is_empty(p) ? "folder" : "filled folder";
    if (fs::is_symlink(st)) return "link";
    return "other";
}

class TargetKinds : public FileReplaceFolder, public ::testing::WithParamInterface<TargetCase> {};

// Runs one save on dir/"out" and checks three things: the result code, where the bytes landed, and
// what "out" still is. For a link both of the latter checks apply: in linkToFile the bytes must be
// in "real" while "out" must still be a link.
TEST_P(TargetKinds, AreReplacedOrRefusedAndLeftAsTheyAre) {
    const TargetCase& c = GetParam();
    c.make(dir);
    const SaveResult r = replaceFileWhole((dir / "out").string(), std::string_view("new bytes"));
    EXPECT_EQ(r.failure, c.failure);
    if (*c.writtenAt) {
        EXPECT_EQ(test::fileContents(dir / c.writtenAt), "new bytes");
        // Reading the contents would follow a link, so this makes sure that the place written to
        // is itself a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / c.writtenAt)));
    }
    if (*c.unchanged) {
        EXPECT_EQ(kindOf(dir / "out"), c.unchanged);
    }
    // Comparing the whole set finds a leftover temporary file as well as a name that has vanished.
    EXPECT_EQ(test::fileNamesIn(dir), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetKinds,
    ::testing::Values(
        TargetCase{"newFile", [](const fs::path&) {}, SaveFailure::None, "out", "", {"out"}},
        TargetCase{"regularFile",
                   [](const fs::path& d) { writeText(d / "out", "old"); },
                   SaveFailure::None,
                   "out",
                   "",
                   {"out"}},
        TargetCase{"linkToFile",
                   [](const fs::path& d) {
                       writeText(d / "real", "old");
                       // A relative link target is resolved from the folder that holds the link,
                       // not from the process's working folder. The save has to do the same to
                       // reach "real".
                       fs::create_symlink("real", d / "out");
                   },
                   SaveFailure::None,
                   "real",
                   "link",
                   {"out", "real"}},
        TargetCase{"chainOfLinks",
                   [](const fs::path& d) {
                       writeText(d / "real", "old");
                       // The chain mixes both kinds of link: "out" names "middle" relatively, and
                       // "middle" names "real" by its full path. Only the last file may be
                       // replaced, so both links stay in the expected names.
                       fs::create_symlink("middle", d / "out");
                       fs::create_symlink(d / "real", d / "middle");
                   },
                   SaveFailure::None,
                   "real",
                   "link",
                   {"middle", "out", "real"}},
        TargetCase{"danglingLink",
                   [](const fs::path& d) { fs::create_symlink("made", d / "out"); },
                   SaveFailure::None,
                   "made",
                   "link",
                   {"made", "out"}},
        TargetCase{"linkIntoMissingFolder",
                   [](const fs::path& d) { fs::create_symlink("none/made", d / "out"); },
                   SaveFailure::NoFolder,
                   "",
                   "link",
                   {"out"}},
        TargetCase{"linkLoop",
                   [](const fs::path& d) {
                       // A link can be made before its target exists, so the two can point at each
                       // other: out, other, out and so on without end.
                       fs::create_symlink("other", d / "out");
                       fs::create_symlink("out", d / "other");
                   },
                   SaveFailure::LinkLoop,
                   "",
                   "link",
                   {"other", "out"}},
        TargetCase{"linkToFolder",
                   [](const fs::path& d) {
                       fs::create_directory(d / "sub");
                       fs::create_symlink("sub", d / "out");
                   },
                   SaveFailure::NotRegularFile,
                   "",
                   "link",
                   {"out", "sub"}},
        TargetCase{"folder",
                   [](const fs::path& d) { fs::create_directory(d / "out"); },
                   SaveFailure::NotRegularFile,
                   "",
                   "folder",
                   {"out"}},
        TargetCase{"fifo",
                   [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "out").c_str(), 0600), 0); },
                   SaveFailure::NotRegularFile,
                   "",
                   "fifo",
                   {"out"}},
        TargetCase{"socket",
                   [](const fs::path& d) { ASSERT_TRUE(makeSocket(d / "out")); },
                   SaveFailure::NotRegularFile,
                   "",
                   "socket",
                   {"out"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- each cause of failure, with its words ----------------------------------------------

struct CauseCase {
    const char* name;
    // When this is 0 no probe is installed, and the path from target must make the save fail by
    // itself.
    int injected;                                    // errno the write fails with; 0: a real cause
    std::function<fs::path(const fs::path&)> target; // the path saved to
    const char* words;
};

void PrintTo(const CauseCase& c, std::ostream* os) {
    *os << c.name;
}

class FailureCauses : public FileReplaceFolder, public ::testing::WithParamInterface<CauseCase> {};

// Each case has a former file in place and must leave it as the only name, with its old bytes,
// wherever the failing path points. The message is compared as a whole, so a path given twice or a
// missing bracket fails too.
TEST_P(FailureCauses, AreNamedWithThePathOnceAndChangeNothing) {
    const CauseCase& c = GetParam();
    writeText(dir / "out.jwc", "former");
    FileReplaceProbe probe;
    probe.writeError = c.injected;
    // The pointer is handed over only for injected errors. The probe is declared outside the if
    // because it must outlive the call to replaceFileWhole.
    if (c.injected) setFileReplaceProbe(&probe);
    const std::string path = c.target(dir).string();
    const SaveResult r = replaceFileWhole(path, std::string_view("new bytes, long enough"));
    ASSERT_FALSE(r);
    EXPECT_EQ(saveFailureMessage(r, path),
              std::string("ファイルを保存できません（") + c.words + "）：" + path);
    EXPECT_EQ(test::fileContents(dir / "out.jwc"), "former");
    EXPECT_EQ(test::fileNamesIn(dir), std::set<std::string>{"out.jwc"});
}

fs::path theOutput(const fs::path& d) {
    return d / "out.jwc";
}

// ENOSPC and EDQUOT share one wording, as do a missing folder and a file used as a folder. A code
// without words of its own is shown by number: EXDEV is 18 on Linux. The name in nameTooLong has
// 256 + 4 = 260 bytes, over the usual limit of 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureCauses,
    ::testing::Values(
        CauseCase{"fullDisk", ENOSPC, theOutput, "空き容量が足りません"},
        CauseCase{"quotaExceeded", EDQUOT, theOutput, "空き容量が足りません"},
        CauseCase{"readOnly", EROFS, theOutput, "読み取り専用です"},
        CauseCase{"notPermitted", EACCES, theOutput, "書き込みが許可されていません"},
        CauseCase{"deviceFailed", EIO, theOutput, "装置の読み書きに失敗しました"},
        CauseCase{"otherCause", EXDEV, theOutput, "エラー番号 18"},
        // sysfs lets nobody, root included, create a file in its top folder.
        CauseCase{"realPermission", 0, [](const fs::path&) { return fs::path("/sys/kestrel.jwc"); },
                  "書き込みが許可されていません"},
        CauseCase{"nameTooLong", 0,
                  [](const fs::path& d) { return d / (std::string(256, 'n') + ".jwc"); },
                  "名前が長すぎます"},
        CauseCase{"missingFolder", 0, [](const fs::path& d) { return d / "none" / "out.jwc"; },
                  "フォルダがありません"},
        CauseCase{"fileAsFolder", 0, [](const fs::path& d) { return d / "out.jwc" / "x.jwc"; },
                  "フォルダがありません"},
        CauseCase{"folderItself", 0, [](const fs::path& d) { return d; },
                  "通常のファイルではありません"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the mode while written, in both ways of creating the file ---------------------------

struct ModeCase {
    const char* name;
    bool unnamed;
    int formerMode; // -1: no former file
    mode_t umask;
    // Without a former file this is 0666 less the umask: 0666 with 027 taken off gives 0640. With
    // a former file it is that file's mode, whatever the umask.
    mode_t expected;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class ModeWhileWritten : public FileReplaceFolder,
                         public ::testing::WithParamInterface<ModeCase> {};

// Reads the mode twice, through the open descriptor in the middle of writing and by name
// afterwards. A file created with wider rights and narrowed at the end would pass the second check
// but not the first.
TEST_P(ModeWhileWritten, IsTheFinalModeFromTheStart) {
    const ModeCase& c = GetParam();
    const fs::path out = dir / "private.jwc";
    if (c.formerMode >= 0) {
        writeText(out, "former");
        // The mode is set explicitly because the one the stream created the file with depends on
        // the umask the tests happen to run under.
        ASSERT_EQ(::chmod(out.c_str(), static_cast<mode_t>(c.formerMode)), 0);
    }
    std::set<std::string> namesWhileWritten;
    mode_t modeWhileWritten = 0;
    FileReplaceProbe probe;
    probe.withoutUnnamedFile = !c.unnamed;
    // Called during replaceFileWhole with the descriptor being written. A failed ASSERT in here
    // leaves only the lambda; modeWhileWritten then stays 0, which matches no expected mode.
    probe.halfWritten = [&](int fd) {
        struct stat st {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        // Takes off the file type bits and keeps the permissions together with the set-id and
        // sticky bits.
        modeWhileWritten = st.st_mode & 07777;
        namesWhileWritten = test::fileNamesIn(dir);
    };
    setFileReplaceProbe(&probe);
    // The umask belongs to the whole process. It is put back right after the save and before the
    // ASSERT below, which could otherwise leave the test with the changed value still in force.
    const mode_t before = ::umask(c.umask);
    const SaveResult r = replaceFileWhole(out.string(), std::string_view("0123456789"));
    ::umask(before);
    ASSERT_TRUE(r);
    EXPECT_EQ(modeWhileWritten, c.expected);
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected);
    EXPECT_EQ(test::fileContents(out), "0123456789");
    // Unnamed, the file being written has no name anyone could open.
    const std::size_t extra = c.unnamed ? 0 : 1;
    // Counts the former file, if there is one, and the temporary name of the named way:
    // sharedNamed expects 1 + 1 = 2, newUnnamed 0 + 0 = 0.
    EXPECT_EQ(namesWhileWritten.size(), (c.formerMode >= 0 ? 1u : 0u) + extra);
    EXPECT_EQ(test::fileNamesIn(dir), std::set<std::string>{"private.jwc"});
}

// The umasks are chosen so that a wrong rule shows: 0664 cut by 077 would come out as 0600, and a
// new file under 022 would get 0644 where 0600 is expected.
INSTANTIATE_TEST_SUITE_P(Cases, ModeWhileWritten,
                         ::testing::Values(ModeCase{"newUnnamed", true, -1, 027, 0640},
                                           ModeCase{"newNamed", false, -1, 027, 0640},
                                           ModeCase{"newUnnamedOpenUmask", true, -1, 0, 0666},
                                           ModeCase{"privateUnnamed", true, 0600, 022, 0600},
                                           ModeCase{"privateNamed", false, 0600, 022, 0600},
                                           // The umask does not take bits off a file that had them.
                                           ModeCase{"sharedUnnamed", true, 0664, 077, 0664},
                                           ModeCase{"sharedNamed", false, 0664, 077, 0664}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- names ----------------------------------------------------------------------------

class FileNames : public FileReplaceFolder, public ::testing::WithParamInterface<bool> {};

TEST_P(FileNames, LongestNameAndNonUtf8NameAreWrittenAsGiven) {
    FileReplaceProbe probe;
    probe.withoutUnnamedFile = !GetParam();
    setFileReplaceProbe(&probe);
    // 255 bytes is the longest name common Linux file systems take, so a temporary name made by
    // adding to the target's own name would not fit.
    const std::string longest(255, 'L');
    const std::string sjis = "\x83\x70\x81\x5B\x83\x58.jwc"; // パース.jwc in Shift-JIS
    for (const std::string& name : {longest, sjis}) {
        writeText(dir / name, "former"); // replacing needs the temporary name too
        ASSERT_TRUE(replaceFileWhole((dir / name).string(), std::string_view("bytes")));
        EXPECT_EQ(test::fileContents(dir / name), "bytes");
    }
    EXPECT_EQ(test::fileNamesIn(dir), (std::set<std::string>{longest, sjis}));
}

// Bool() yields false and true, and the test inverts the value for the probe: true leaves the
// unnamed way open, false forces the named one.
INSTANTIATE_TEST_SUITE_P(BothWays, FileNames, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "unnamed" : "named"; });

// A failure part-way through the named fallback takes its temporary file away again.
TEST_F(FileReplaceFolder, NamedFileFailingPartWayLeavesNothing) {
    FileReplaceProbe probe;
    probe.withoutUnnamedFile = true;
    probe.writeError = ENOSPC;
    bool sawTemporary = false;
    // There is no former file here, so a single name in the folder can only be the temporary one.
    probe.halfWritten = [&](int) { sawTemporary = test::fileNamesIn(dir).size() == 1; };
    setFileReplaceProbe(&probe);
    EXPECT_EQ(replaceFileWhole((dir / "out.jwc").string(), std::string_view("0123")).failure,
              SaveFailure::NoSpace);
    // Without this check the test would also pass if the save failed before it had created any
    // file.
    EXPECT_TRUE(sawTemporary);
    EXPECT_TRUE(test::fileNamesIn(dir).empty());
}

} // namespace
} // namespace kestrel
