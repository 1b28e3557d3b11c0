// kestrel-cli's outputs from outside: what it refuses to replace, names written byte for byte,
// standard output with --format, and inputs that are pipes or /proc files.
#include "drawing/jwc_composer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// The smallest drawing that converts: walls on 0-0 and one elevation pair.
JwcComposer house() {
    JwcComposer c;
    c.groupScale(0, 100);
    c.point(50, 200, 0).point(250, 50, 40).point(150, 50, 32);
    c.text(50, 190, 60, 190, "0+2500", 1, 0);
    c.line(50, 200, 130, 200, 1, 1, 0).line(50, 200, 50, 260, 1, 1, 0);
    c.line(250, 50, 250, 80, 1, 3, 40).line(260, 50, 260, 70, 1, 1, 40);
    c.line(150, 50, 150, 80, 1, 3, 32).line(140, 50, 140, 75, 1, 1, 32);
    return c;
}

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

struct CliRun {
    int status = -1;
    std::string out, err;
};

class CliOutputTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() /
              ("kestrel-outputs-" + std::to_string(::getpid()) + "-" + name);
        io = dir.string() + "-io";
        fs::remove_all(dir);
        fs::remove_all(io);
        fs::create_directories(dir);
        fs::create_directories(io);
        ASSERT_TRUE(house().writeFile((io / "house.jwc").string()));
    }
    void TearDown() override {
        fs::remove_all(dir);
        fs::remove_all(io);
    }

    // Runs kestrel-cli in the test's folder; its standard streams are kept outside it, so the
    // folder holds only what the program wrote.
    CliRun cli(const std::vector<std::string>& args) {
        std::string cmd =
            "cd " + quoted(dir.string()) + " && " + quoted(KESTREL_BINARY_DIR "/bin/kestrel-cli");
        for (const std::string& a : args) cmd += " " + quoted(a);
        cmd += " 2>" + quoted((io / "err").string()) + " >" + quoted((io / "out").string());
        CliRun run;
        const int rc = std::system(cmd.c_str());
        run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        run.out = slurp(io / "out");
        run.err = slurp(io / "err");
        return run;
    }
    std::string input() const { return (io / "house.jwc").string(); }

    fs::path dir, io;
};

// ---- targets that are not regular files, through both saving commands ---------------------

struct TargetCase {
    const char* name;
    const char* command; // "convert" or "render"
    std::function<void(const fs::path& target)> make;
    int status;
    const char* words;     // in the message; "" when saved
    const char* writtenAt; // where the file appears; "" when refused
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class CliTargets : public CliOutputTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(CliTargets, AreRefusedOrFollowedOnce) {
    const TargetCase& c = GetParam();
    const std::string out = std::string(c.command) == "convert" ? "out.jwc" : "out.png";
    c.make(dir / out);
    const auto before = namesIn(dir);
    const CliRun run = cli({c.command, "-o", out, input()});
    EXPECT_EQ(run.status, c.status) << run.err;
    if (*c.words) {
        // convert names the output by its full path, render as it was given.
        const std::string shown = std::string(c.command) == "convert" ? (dir / out).string() : out;
        EXPECT_NE(run.err.find(std::string("ファイルを保存できません（") + c.words + "）：" +
                               shown + "\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(namesIn(dir), before);
    }
    if (*c.writtenAt) {
        EXPECT_GT(fs::file_size(dir / c.writtenAt), 100u) << run.err;
    }
}

void makeFifo(const fs::path& p) {
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
}
void makeFolder(const fs::path& p) {
    fs::create_directory(p);
}
void makeDangling(const fs::path& p) {
    fs::create_symlink("pointed", p);
}
void makeLoop(const fs::path& p) {
    fs::create_symlink(p.filename().string() + ".b", p);
    fs::create_symlink(p.filename(), p.string() + ".b");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliTargets,
    testing::Values(
        TargetCase{"convertFifo", "convert", makeFifo, 2, "通常のファイルではありません", ""},
        TargetCase{"renderFifo", "render", makeFifo, 2, "通常のファイルではありません", ""},
        TargetCase{"convertFolder", "convert", makeFolder, 2, "通常のファイルではありません", ""},
        TargetCase{"renderFolder", "render", makeFolder, 2, "通常のファイルではありません", ""},
        TargetCase{"convertLoop", "convert", makeLoop, 2, "リンクが循環しています", ""},
        TargetCase{"renderLoop", "render", makeLoop, 2, "リンクが循環しています", ""},
        TargetCase{"convertDangling", "convert", makeDangling, 0, "", "pointed"},
        TargetCase{"renderDangling", "render", makeDangling, 0, "", "pointed"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- names as bytes ------------------------------------------------------------------------

class CliNames : public CliOutputTest, public testing::WithParamInterface<const char*> {};

// Shift-JIS bytes, which are no UTF-8: the file has exactly that name and no other appears.
TEST_P(CliNames, NonUtf8OutputNameIsWrittenByteForByte) {
    const std::string command = GetParam();
    const std::string name =
        std::string("\x83\x70\x81\x5B\x83\x58") + (command == "convert" ? ".jwc" : ".png");
    const CliRun run = cli({command, "-o", name, input()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(namesIn(dir), std::set<std::string>{name});
    EXPECT_GT(fs::file_size(dir / name), 100u);
}

INSTANTIATE_TEST_SUITE_P(BothCommands, CliNames, testing::Values("convert", "render"));

// ---- standard output ---------------------------------------------------------------------

TEST_F(CliOutputTest, DashWithFormatWritesToStandardOutputOnly) {
    const CliRun svg = cli({"render", "--format=svg", "-o", "-", input()});
    EXPECT_EQ(svg.status, 0) << svg.err;
    EXPECT_NE(svg.out.find("<svg"), std::string::npos);
    const CliRun png = cli({"render", "--format", "png", "-o", "-", input()});
    EXPECT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(png.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_TRUE(namesIn(dir).empty());
}

struct BadOutput {
    const char* name;
    std::vector<std::string> args;
    const char* words;
};

void PrintTo(const BadOutput& c, std::ostream* os) {
    *os << c.name;
}

class CliBadOutput : public CliOutputTest, public testing::WithParamInterface<BadOutput> {};

TEST_P(CliBadOutput, ExitsTwoWithOneLineAndWritesNothing) {
    std::vector<std::string> args = GetParam().args;
    args.push_back(input());
    const CliRun run = cli(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().words), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(namesIn(dir).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadOutput,
    testing::Values(BadOutput{"dashWithoutFormat",
                              {"render", "-o", "-"},
                              "-o - writes to standard output and needs --format"},
                    BadOutput{"unknownFormat",
                              {"render", "--format=bmp", "-o", "p.png"},
                              "--format takes png, svg, pdf or dxf"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- inputs that tell no length ----------------------------------------------------------

TEST_F(CliOutputTest, InfoReadsAProcFileAsTextThatIsNoDrawing) {
    const CliRun run = cli({"info", "/proc/self/status"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("ｊｗｃファイルではありません"), std::string::npos) << run.err;
}

TEST_F(CliOutputTest, InfoReadsADrawingFromAPipe) {
    const fs::path pipe = io / "pipe.jwc";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string bytes = slurp(input());
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
    const CliRun run = cli({"info", pipe.string()});
    writer.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("lines: 6\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("points: 3\n"), std::string::npos) << run.out;
}

} // namespace
} // namespace kestrel
