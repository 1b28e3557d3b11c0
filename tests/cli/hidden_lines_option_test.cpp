// kestrel-cli convert and render with --hidden-lines: the three modes and bad values.
#include "drawing/jwc_composer.h"
#include "drawing/jwc_reader.h"
#include "drawing/workspace.h"

#include "cli_runner.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// A box 10 x 10 x 10 on plan layer 0-0 with its origin at (0, 0), seen from its corner.
JwcComposer boxDrawing() {
    JwcComposer c;
    c.point(0, 0, 0).point(300, 50, 40).point(100, 50, 32);
    c.text(0, 0, 10, 0, "0+10", 1, 0);
    c.line(10, 10, 20, 10, 1, 1, 0).line(20, 10, 20, 20, 1, 1, 0);
    c.line(20, 20, 10, 20, 1, 1, 0).line(10, 20, 10, 10, 1, 1, 0);
    return c;
}

class HiddenLinesOptionTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(boxDrawing().writeFile((dir / "box.jwc").string())); }

    int cli(const std::string& command, const std::vector<std::string>& args) {
        std::vector<std::string> all{command};
        all.insert(all.end(), args.begin(), args.end());
        const test::CliRun run = test::runCli(dir, all);
        err = run.err;
        return run.status;
    }

    // The result lines of a converted drawing, as the reader finds them.
    std::vector<LineRecord> lines(const std::string& name) {
        auto ws = makeWorkspace();
        int overflow = 0;
        READFIRST((dir / name).string(), ws->drawing, ws->drawing.FileVariant, overflow);
        return {ws->drawing.LineTable.begin(),
                ws->drawing.LineTable.begin() + ws->drawing.LineLast + 1};
    }

    static int ofType(const std::vector<LineRecord>& l, int type) {
        return static_cast<int>(std::count_if(
            l.begin(), l.end(), [type](const auto& r) { return r.lineType == type; }));
    }

    test::TempFolder folder{"hidden-cli"};
    fs::path dir = folder.path();
    std::string err;
};

const std::vector<std::string> View = {"--angle=30", "--distance=0", "--eye-distance=100",
                                       "--eye-height=30"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(HiddenLinesOptionTest, ConvertWritesTheThreeModes) {
    ASSERT_EQ(cli("convert", with(View, {"-o", "plain.jwc", "box.jwc"})), 0) << err;
    ASSERT_EQ(cli("convert", with(View, {"--hidden-lines=show", "-o", "show.jwc", "box.jwc"})), 0)
        << err;
    ASSERT_EQ(
        cli("convert", with(View, {"--hidden-lines", "remove", "-o", "remove.jwc", "box.jwc"})), 0)
        << err;
    ASSERT_EQ(cli("convert", with(View, {"--hidden-lines=dashed", "-o", "dashed.jwc", "box.jwc"})),
              0)
        << err;
    EXPECT_EQ(test::fileContents(dir / "show.jwc"), test::fileContents(dir / "plain.jwc"));
    const auto shown = lines("show.jwc"), removed = lines("remove.jwc"),
               dashed = lines("dashed.jwc");
    // The box's back corner and its three edges (the upright twice) are hidden from here.
    EXPECT_EQ(ofType(shown, 1), 16);
    EXPECT_EQ(ofType(removed, 1), 12);
    EXPECT_EQ(ofType(removed, 2), 0);
    EXPECT_EQ(ofType(dashed, 1), 12);
    EXPECT_EQ(ofType(dashed, 2), 4);
}

TEST_F(HiddenLinesOptionTest, RenderDrawsTheResultWithoutTheHiddenLines) {
    ASSERT_EQ(cli("render", with(View, {"--result", "-o", "show.png", "box.jwc"})), 0) << err;
    ASSERT_EQ(cli("render",
                  with(View, {"--result", "--hidden-lines=remove", "-o", "remove.png", "box.jwc"})),
              0)
        << err;
    EXPECT_NE(test::fileContents(dir / "show.png"), test::fileContents(dir / "remove.png"));
}

struct BadCall {
    std::string command;
    std::vector<std::string> args;
    bool badValue = true; // said in one line; a call wrong as a whole also shows the usage
};

class BadHiddenLinesTest : public HiddenLinesOptionTest,
                           public testing::WithParamInterface<BadCall> {};

// The first line says what was wrong; a value that cannot be used is that line alone, while a
// missing value is a call wrong as a whole and gets the parser's usage after it.
TEST_P(BadHiddenLinesTest, ExitTwoSayingWhyAndNothingWritten) {
    EXPECT_EQ(cli(GetParam().command, GetParam().args), 2);
    const std::string first = err.substr(0, err.find('\n'));
    EXPECT_NE(first.find("--hidden-lines"), std::string::npos) << err;
    EXPECT_EQ(err == first + "\n", GetParam().badValue) << err;
    EXPECT_FALSE(fs::exists(dir / "out.jwc"));
    EXPECT_FALSE(fs::exists(dir / "out.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadHiddenLinesTest,
    testing::Values(
        BadCall{"convert", {"--hidden-lines=hide", "-o", "out.jwc", "box.jwc"}},
        BadCall{"convert", {"--hidden-lines=Remove", "-o", "out.jwc", "box.jwc"}},
        BadCall{"convert", {"--hidden-lines", "hide", "-o", "out.jwc", "box.jwc"}},
        BadCall{"convert", {"-o", "out.jwc", "box.jwc", "--hidden-lines"}, false},
        BadCall{"render", {"--result", "--hidden-lines=", "-o", "out.png", "box.jwc"}},
        BadCall{"render", {"--result", "--hidden-lines", "all", "-o", "out.png", "box.jwc"}},
        BadCall{"render", {"--result", "-o", "out.png", "box.jwc", "--hidden-lines"}, false}));

} // namespace
} // namespace kestrel
