// A save killed between naming its temporary file and renaming it over the target: the next
// save of that target removes what it left, and never a temporary still in use or a file that
// is not one of its own.
#include "platform/file_replace.h"
#include "platform/save_temporaries.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

class SaveTemporaries : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        std::ofstream(dir / "out.jwc", std::ios::binary) << "former";
        probe.withoutUnnamedFile = !GetParam();
        setFileReplaceProbe(&probe);
    }
    void TearDown() override { setFileReplaceProbe(nullptr); }

    // A save of `name` in a child that ends at once when it reaches the rename, as a kill there
    // would end it: its open files close, and its temporary stays.
    void killedSave(const std::string& name) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            probe.linkedUnderTemporaryName = [] { ::_exit(0); };
            (void)replaceFileWhole((dir / name).string(), std::string_view("unfinished"));
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not get there";
    }

    test::TempFolder folder{"temporaries"};
    fs::path dir = folder.path();
    FileReplaceProbe probe;
};

TEST_P(SaveTemporaries, NextSaveOfTheTargetRemovesWhatAKilledSaveLeft) {
    killedSave("out.jwc");
    const std::string left = temporaryName("out.jwc", 0);
    ASSERT_EQ(test::fileNamesIn(dir), (std::set<std::string>{"out.jwc", left}));
    EXPECT_EQ(test::fileContents(dir / "out.jwc"), "former");
    EXPECT_EQ(test::fileContents(dir / left), "unfinished");
    ASSERT_TRUE(replaceFileWhole((dir / "out.jwc").string(), std::string_view("new")));
    EXPECT_EQ(test::fileNamesIn(dir), std::set<std::string>{"out.jwc"});
    EXPECT_EQ(test::fileContents(dir / "out.jwc"), "new");
}

// Another target's leftover is not this save's to judge; its own next save removes it.
TEST_P(SaveTemporaries, LeftoverOfAnotherTargetWaitsForItsOwnSave) {
    std::ofstream(dir / "other.jwc", std::ios::binary) << "other";
    killedSave("other.jwc");
    const std::string left = temporaryName("other.jwc", 0);
    ASSERT_TRUE(replaceFileWhole((dir / "out.jwc").string(), std::string_view("new")));
    EXPECT_EQ(test::fileNamesIn(dir), (std::set<std::string>{"out.jwc", "other.jwc", left}));
    ASSERT_TRUE(replaceFileWhole((dir / "other.jwc").string(), std::string_view("again")));
    EXPECT_EQ(test::fileNamesIn(dir), (std::set<std::string>{"out.jwc", "other.jwc"}));
}

// A temporary held by a save still running is left to it, and this save takes the next name.
TEST_P(SaveTemporaries, TemporaryOfARunningSaveIsLeftAlone) {
    const std::string busy = temporaryName("out.jwc", 0);
    const int fd = ::open((dir / busy).c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "running", 7), 7);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::set<std::string> during;
    probe.linkedUnderTemporaryName = [&] { during = test::fileNamesIn(dir); };
    ASSERT_TRUE(replaceFileWhole((dir / "out.jwc").string(), std::string_view("new")));
    ::close(fd);
    EXPECT_EQ(during, (std::set<std::string>{"out.jwc", busy, temporaryName("out.jwc", 1)}));
    EXPECT_EQ(test::fileNamesIn(dir), (std::set<std::string>{"out.jwc", busy}));
    EXPECT_EQ(test::fileContents(dir / busy), "running");
    EXPECT_EQ(test::fileContents(dir / "out.jwc"), "new");
}

// A file under our name that is also linked elsewhere is someone's file now, and stays.
TEST_P(SaveTemporaries, LeftoverLinkedElsewhereIsKept) {
    killedSave("out.jwc");
    const std::string left = temporaryName("out.jwc", 0);
    fs::create_hard_link(dir / left, dir / "kept.jwc");
    ASSERT_TRUE(replaceFileWhole((dir / "out.jwc").string(), std::string_view("new")));
    EXPECT_EQ(test::fileNamesIn(dir), (std::set<std::string>{"out.jwc", "kept.jwc", left}));
    EXPECT_EQ(test::fileContents(dir / "kept.jwc"), "unfinished");
}

INSTANTIATE_TEST_SUITE_P(BothWays, SaveTemporaries, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "unnamed" : "named"; });

// The names are fixed in length and differ by target and by slot.
TEST(TemporaryNames, AreFixedInLengthAndDifferByTargetAndSlot) {
    const std::string longest(255, 'L');
    std::set<std::string> names;
    for (const std::string& target : {std::string("a.jwc"), std::string("b.jwc"), longest})
        for (int slot = 0; slot < TemporarySlots; ++slot) {
            const std::string name = temporaryName(target, slot);
            EXPECT_EQ(name.size(), temporaryName("x", 0).size());
            EXPECT_TRUE(name.starts_with(".kestrel-") && name.ends_with(".tmp")) << name;
            names.insert(name);
        }
    EXPECT_EQ(names.size(), 3u * TemporarySlots);
}

} // namespace
} // namespace kestrel
