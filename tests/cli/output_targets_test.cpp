// kestrel-cli's outputs from outside: what it refuses to replace, names written byte for byte,
// standard output with --format, and inputs that are pipes or /proc files.
#include "drawing/jwc_composer.h"

#include "cli_runner.h"
#include "composed_drawings.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

using test::CliRun;

// Runs convert and render against awkward output targets, and info against inputs without a known
// length, then looks at what was left in the working folder. The input drawing and the captured
// streams live in a second folder, so a listing of the first shows just what a test prepared and
// what the program wrote. SetUp saves the house drawing before each test, and input() gives its
// full path because the program runs in the other folder. The target and bad-call cases are tables
// of parameters run through one test body each.
class CliOutputTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::smallestHouse().writeFile((io / "house.jwc").string()));
    }

    // Runs kestrel-cli in the test's folder; its standard streams are kept outside it, so the
    // folder holds only what the program wrote.
    CliRun cli(const std::vector<std::string>& args) { return test::runCli(dir, args, io); }
    std::string input() const { return (io / "house.jwc").string(); }

    // Both folders are declared before the paths taken from them, as members are initialised in
    // declaration order.
    test::TempFolder folder{"outputs"}, streams{"outputs-io"};
    fs::path dir = folder.path(), io = streams.path();
};

// ---- targets that are not regular files, through both saving commands ---------------------

struct TargetCase {
    const char* name;
    const char* command; // "convert" or "render"
    // Puts the obstacle in place at the output path before the program runs.
    std::function<void(const fs::path& target)> make;
    int status;
    const char* words;     // in the message; "" when saved
    const char* writtenAt; // where the file appears; "" when refused
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class CliTargets : public CliOutputTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(CliTargets, AreRefusedOrFollowedOnce) {
    const TargetCase& c = GetParam();
    const std::string out = std::string(c.command) == "convert" ? "out.jwc" : "out.png";
    c.make(dir / out);
    // Taken after the obstacle is made, so it is part of the list; a refused save must leave
    // exactly these names, with no temporary file beside them.
    const auto before = test::fileNamesIn(dir);
    const CliRun run = cli({c.command, "-o", out, input()});
    EXPECT_EQ(run.status, c.status) << run.err;
    if (*c.words) {
        // convert names the output by its full path, render as it was given.
        const std::string shown = std::string(c.command) == "convert" ? (dir / out).string() : out;
        EXPECT_NE(run.err.find(std::string("ファイルを保存できません（") + c.words + "）：" +
                               shown + "\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(test::fileNamesIn(dir), before);
    }
    if (*c.writtenAt) {
        // The size is there to show that a drawing was really written and not just an empty file;
        // a missing file makes file_size throw, which fails the test as well.
        EXPECT_GT(fs::file_size(dir / c.writtenAt), 100u) << run.err;
    }
}

// Nobody reads from this pipe, so an ordinary blocking open for writing would wait forever; the
// refusal has to come without one.
void makeFifo(const fs::path& p) {
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
}
void makeFolder(const fs::path& p) {
    fs::create_directory(p);
}
// The link's relative target is looked up in the link's own folder, so the saved drawing is
// expected there as "pointed".
void makeDangling(const fs::path& p) {
    fs::create_symlink("pointed", p);
}
// For out.jwc this makes out.jwc -> out.jwc.b -> out.jwc, a circle that never reaches a file.
void makeLoop(const fs::path& p) {
    fs::create_symlink(p.filename().string() + ".b", p);
    fs::create_symlink(p.filename(), p.string() + ".b");
}

// Each obstacle is paired with both commands, and the case name becomes part of the test name, so
// it must be unique and made of letters, digits or underscores.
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
    // Comparing the whole set catches both a re-encoded name and a second file left behind.
    EXPECT_EQ(test::fileNamesIn(dir), std::set<std::string>{name});
    EXPECT_GT(fs::file_size(dir / name), 100u);
}

INSTANTIATE_TEST_SUITE_P(BothCommands, CliNames, testing::Values("convert", "render"));

// ---- standard output ---------------------------------------------------------------------

TEST_F(CliOutputTest, DashWithFormatWritesToStandardOutputOnly) {
    // The two calls also cover both ways to give the option, --format=svg and --format png.
    const CliRun svg = cli({"render", "--format=svg", "-o", "-", input()});
    EXPECT_EQ(svg.status, 0) << svg.err;
    EXPECT_NE(svg.out.find("<svg"), std::string::npos);
    const CliRun png = cli({"render", "--format", "png", "-o", "-", input()});
    EXPECT_EQ(png.status, 0) << png.err;
    // These eight bytes are the PNG signature; its CR LF and lone LF would change if line ends
    // were translated on the way out.
    EXPECT_EQ(png.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_TRUE(test::fileNamesIn(dir).empty());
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
    // The input is valid and comes last, so the options of the case are the sole reason for the
    // refusal.
    args.push_back(input());
    const CliRun run = cli(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().words), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(test::fileNamesIn(dir).empty());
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
    // Linux reports a length of 0 for such files although reading them gives text. Status 1 with
    // this message shows that the content was read and judged.
    const CliRun run = cli({"info", "/proc/self/status"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("ｊｗｃファイルではありません"), std::string::npos) << run.err;
}

TEST_F(CliOutputTest, InfoReadsADrawingFromAPipe) {
    const fs::path pipe = io / "pipe.jwc";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string bytes = test::fileContents(input());
    // Opening a pipe blocks until the other end is opened too, so the writing needs its own thread
    // while the program reads. The temporary stream is closed at the end of the statement, which
    // gives the reader its end of file.
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
    const CliRun run = cli({"info", pipe.string()});
    writer.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("lines: 6\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("points: 3\n"), std::string::npos) << run.out;
}

} // namespace
} // namespace kestrel
