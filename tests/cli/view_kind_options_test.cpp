// --view and --pitch on both commands: the two-point kind byte for byte what it always wrote,
// the other kinds changing the lines, and bad values refused with status 2.
#include "cli_runner.h"
#include "drawing/jwc_reader.h"
#include "drawing/workspace.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

using test::CliRun;

const std::string SampleHouse = KESTREL_SOURCE_DIR "/samples/sample-house.jwc";

class ViewKindOptionsTest : public ::testing::Test {
  protected:
    // The command is a parameter because convert and render both take the view options; it has to
    // be the first word.
    CliRun cli(const std::string& command, const std::vector<std::string>& args) {
        std::vector<std::string> all{command};
        all.insert(all.end(), args.begin(), args.end());
        return test::runCli(dir, all);
    }

    // Reads a written drawing with the program's own reader, so that tests can compare records
    // instead of bytes. Each call fills a fresh workspace that the caller owns. An unexpected
    // variant is recorded as a failure, but the workspace is still returned.
    std::unique_ptr<Workspace> readBack(const std::string& name) {
        auto ws = makeWorkspace();
        int overflow = 0;
        READFIRST((dir / name).string(), ws->drawing, ws->drawing.FileVariant, overflow);
        EXPECT_EQ(ws->drawing.FileVariant, 0);
        return ws;
    }

    test::TempFolder folder{"viewkind"};
    fs::path dir = folder.path();
};

// The perspective of the sample house as the program wrote it before it knew view kinds.
TEST_F(ViewKindOptionsTest, TwoPointWritesTheSameBytesAsEver) {
    const std::string golden =
        test::fileContents(KESTREL_SOURCE_DIR "/tests/cli/golden/sample-house-45.jwc");
    // Comparing with an empty golden file would say nothing about the output, so its absence stops
    // the test here.
    ASSERT_FALSE(golden.empty());
    ASSERT_EQ(cli("convert", {"--angle=45", "--horizon", "-o", "plain.jwc", SampleHouse}).status,
              0);
    // The pitch of 80 is there to be ignored: naming the two-point kind and giving it a pitch must
    // leave every byte as in the plain call.
    ASSERT_EQ(cli("convert", {"--angle=45", "--horizon", "--view=two-point", "--pitch", "80", "-o",
                              "named.jwc", SampleHouse})
                  .status,
              0);
    EXPECT_EQ(test::fileContents(dir / "plain.jwc"), golden);
    EXPECT_EQ(test::fileContents(dir / "named.jwc"), golden);
}

TEST_F(ViewKindOptionsTest, BirdAndParallelMoveTheLinesButKeepTheLayout) {
    ASSERT_EQ(cli("convert", {"-o", "two.jwc", SampleHouse}).status, 0);
    ASSERT_EQ(
        cli("convert", {"--view", "bird", "--pitch=30", "-o", "bird.jwc", SampleHouse}).status, 0);
    ASSERT_EQ(cli("convert", {"--view=parallel", "-o", "par.jwc", SampleHouse}).status, 0);
    const auto two = readBack("two.jwc"), bird = readBack("bird.jwc"), par = readBack("par.jwc");
    // LineLast is the index of the last line, not the number of lines. Requiring more than 10
    // keeps the loops below from passing on a nearly empty drawing.
    ASSERT_GT(two->drawing.LineLast, 10);
    // The pointers are borrowed; the three workspaces above keep ownership until the test ends.
    for (const auto* ws : {bird.get(), par.get()}) {
        // Nothing of the house lies behind the eye: every segment becomes one line.
        ASSERT_EQ(ws->drawing.LineLast, two->drawing.LineLast);
        int moved = 0;
        // The bound is inclusive because LineLast is itself a valid index. Pairing lines by index
        // works because both tables have the same length and the kinds must write their lines in
        // the same order.
        for (int i = 0; i <= two->drawing.LineLast; ++i) {
            const LineRecord &a = two->drawing.LineTable[i], &b = ws->drawing.LineTable[i];
            EXPECT_EQ(b.layer, a.layer);
            EXPECT_EQ(b.pen, a.pen);
            EXPECT_EQ(b.lineType, a.lineType);
            // Looks at a line's first end only and adds 1 if either coordinate differs.
            moved += a.x1 != b.x1 || a.y1 != b.y1;
        }
        // Some lines may keep their first end, so only more than half is asked: with LineLast at
        // 100, at least 51 of the 101 lines have to move.
        EXPECT_GT(moved, two->drawing.LineLast / 2);
    }
}

struct BadCall {
    const char* name;
    const char* command;
    std::vector<std::string> args;
    const char* errorContains;
};

class ViewKindArgumentTest : public ViewKindOptionsTest,
                             public ::testing::WithParamInterface<BadCall> {};

TEST_P(ViewKindArgumentTest, GivesStatusTwoAndWritesNothing) {
    std::vector<std::string> args = GetParam().args;
    // The output and the drawing follow the case's own words, so a --pitch left bare at the end is
    // followed by -o. out.file has no picture extension, so the render cases also need the bad
    // value to be reported ahead of the output name.
    args.insert(args.end(), {"-o", "out.file", SampleHouse});
    const CliRun run = cli(GetParam().command, args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().errorContains), std::string::npos) << run.err;
    // A value that cannot be used is one line, without the usage.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(dir / "out.file"));
}

// Kinds are matched with their case, so Bird is refused. 90.5 lies just above the range and -1
// below it, the latter as a separate word that must be read as a value and not as an option. 30deg
// shows that a number followed by other text is no number. The cases without --view show that a
// pitch is checked even where the two-point kind would ignore it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewKindArgumentTest,
    ::testing::Values(
        BadCall{"unknownKind", "convert", {"--view=fisheye"}, "--view must be"},
        BadCall{"kindInCapitals", "render", {"--view", "Bird"}, "--view must be"},
        BadCall{"emptyKind", "convert", {"--view="}, "--view must be"},
        BadCall{"pitchAbove", "convert", {"--view=bird", "--pitch=90.5"}, "--pitch must be"},
        BadCall{"pitchBelow", "render", {"--view=parallel", "--pitch", "-1"}, "--pitch must be"},
        BadCall{"pitchNotANumber", "convert", {"--pitch=steep"}, "--pitch must be"},
        BadCall{"pitchWithUnit", "render", {"--pitch=30deg"}, "--pitch must be"},
        BadCall{"pitchTakesTheNextWord", "convert", {"--view=bird", "--pitch"}, "--pitch"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel
