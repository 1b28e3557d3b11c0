// kestrel-cli convert killed at random points of its saves: the output is always one whole
// perspective, the former or the new one, and nothing else is left in its folder once the next
// save has run.
#include "drawing/jwc_composer.h"
#include "platform/save_temporaries.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Walls on 0-0 and one elevation pair: enough to give a perspective that differs by angle.
JwcComposer house() {
    JwcComposer c;
    c.groupScale(0, 100);
    c.point(50, 200, 0).point(250, 50, 40).point(150, 50, 32);
    c.text(50, 190, 60, 190, "0+2500", 1, 0);
    for (int i = 0; i < 200; ++i) c.line(50, 200 + i * 0.1f, 130, 200, 1, 1, 0);
    c.line(250, 50, 250, 80, 1, 3, 40).line(260, 50, 260, 70, 1, 1, 40);
    c.line(150, 50, 150, 80, 1, 3, 32).line(140, 50, 140, 75, 1, 1, 32);
    return c;
}

// Starts kestrel-cli convert with its streams to /dev/null; returns the child's id.
pid_t startConvert(const std::string& angle, const fs::path& out, const fs::path& in) {
    std::vector<std::string> args = {KESTREL_BINARY_DIR "/bin/kestrel-cli",
                                     "convert",
                                     "--angle",
                                     angle,
                                     "-o",
                                     out.string(),
                                     in.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Every name in the target's folder other than the target itself.
std::set<std::string> leftoversBeside(const fs::path& target) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(target.parent_path()))
        if (e.path().filename() != target.filename()) names.insert(e.path().filename().string());
    return names;
}

bool isTemporaryOf(const fs::path& target, const std::string& name) {
    for (int slot = 0; slot < TemporarySlots; ++slot)
        if (name == temporaryName(target.filename().string(), slot)) return true;
    return false;
}

class SaveKillTest : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(base / "out");
        fs::create_directories(base / "in");
        ASSERT_TRUE(house().writeFile((base / "in" / "house.jwc").string()));
    }

    // The perspective at an angle, converted without interruption; `took` keeps the shortest
    // run, so that kills within it land while the program runs.
    std::string reference(const std::string& angle, Clock::duration& took) {
        const fs::path out = base / "in" / ("ref" + angle + ".jwc");
        const auto start = Clock::now();
        const pid_t pid = startConvert(angle, out, base / "in" / "house.jwc");
        EXPECT_GT(pid, 0);
        const int status = waitFor(pid);
        const auto t = Clock::now() - start;
        took = took == Clock::duration{} ? t : std::min(took, t);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return test::fileContents(out);
    }

    test::TempFolder folder{"kill"};
    fs::path base = folder.path();
};

TEST_F(SaveKillTest, KilledSavesLeaveAWholeFileAndNothingElse) {
    Clock::duration runTime{};
    const std::string angles[2] = {"30", "60"};
    const std::string whole[2] = {reference(angles[0], runTime), reference(angles[1], runTime)};
    ASSERT_NE(whole[0], whole[1]);
    const fs::path out = base / "out" / "house-persp.jwc";
    std::ofstream(out, std::ios::binary) << whole[0];

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // Run times change with the machine's load: a run that ends before its kill shortens the
    // range the next kill is drawn from, until 50 kills have landed inside a run.
    long long longest = std::chrono::duration_cast<std::chrono::microseconds>(runTime).count();
    int killedMidway = 0;
    for (int round = 0; killedMidway < 50 && round < 1000; ++round) {
        const pid_t pid = startConvert(angles[round % 2], out, base / "in" / "house.jwc");
        ASSERT_GT(pid, 0);
        std::uniform_int_distribution<long long> delay(0, longest);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        const int status = waitFor(pid);
        if (WIFSIGNALED(status))
            ++killedMidway;
        else
            longest = longest * 4 / 5;
        const std::string now = test::fileContents(out);
        ASSERT_TRUE(now == whole[0] || now == whole[1])
            << "partial file in round " << round << ", seed " << seed << ": " << now.size()
            << " bytes";
        // A kill between naming the finished temporary file and the rename leaves it under the
        // target's own temporary name, whole, for the next save to remove; nothing else may be
        // there.
        for (const std::string& name : leftoversBeside(out)) {
            ASSERT_TRUE(isTemporaryOf(out, name))
                << name << " in round " << round << ", seed " << seed;
            const std::string kept = test::fileContents(base / "out" / name);
            ASSERT_TRUE(kept == whole[0] || kept == whole[1])
                << "partial temporary file in round " << round << ", seed " << seed;
        }
    }
    EXPECT_EQ(killedMidway, 50) << "seed " << seed;
    const pid_t last = startConvert(angles[0], out, base / "in" / "house.jwc");
    ASSERT_GT(last, 0);
    const int status = waitFor(last);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(leftoversBeside(out), std::set<std::string>{}) << "seed " << seed;
    EXPECT_EQ(test::fileContents(out), whole[0]);
}

} // namespace
} // namespace kestrel
