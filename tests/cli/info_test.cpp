// kestrel-cli info, run as the built program: what it prints and the exit status it gives.
#include "drawing/jwc_composer.h"

#include "cli_runner.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

using Outcome = test::CliRun;

// Composes small drawings in a temporary folder, runs the program's info command on them and
// compares the exit status, standard output and error text. A test writes its drawing first and
// then passes the returned path to the program. Status 0 goes with a printed summary, 1 with a
// file that was read but rejected, and 2 with a missing file or a malformed call.
class InfoCommand : public testing::Test {
  protected:
    Outcome run(const std::vector<std::string>& arguments) { return test::runCli(dir, arguments); }
    // Returns the full path because the error messages are expected to begin with the path as it
    // was given.
    std::string write(const std::string& name, const JwcComposer& c) {
        const auto path = (dir / name).string();
        EXPECT_TRUE(c.writeFile(path));
        return path;
    }

    test::TempFolder folder{"info"};
    // Refers to the folder above, so it must stay declared after it: members are initialised in
    // declaration order.
    const fs::path& dir = folder.path();
};

TEST_F(InfoCommand, PrintsWhatTheReaderFound) {
    const auto path = write("立面.jwc", JwcComposer()
                                            .variant(0)
                                            .paperCode(2)
                                            .sheetWidth(594)
                                            .groupScale(0, 50)
                                            .line(0, 0, 1, 1)
                                            .line(0, 0, 2, 2)
                                            .circle(0, 0, 5)
                                            .text(0, 0, 1, 0, "3000")
                                            .point(0, 0)
                                            .point(1, 0)
                                            .point(2, 0));
    const Outcome r = run({"info", path});
    EXPECT_EQ(r.status, 0) << r.err;
    // Compared whole, so the order of the lines counts too; the circle is counted under arcs.
    EXPECT_EQ(r.out, "variant: 0\nlines: 2\narcs: 1\ntexts: 1\npoints: 3\npaper code: 2\n"
                     "sheet width: 594\ngroup 0 scale: 50\nformat: JWC\nversion: 0\n");
}

TEST_F(InfoCommand, LongVariantKeepsFractionalScales) {
    const auto path = write("long.jwc", JwcComposer().variant(1).groupScale(0, 0.5f));
    const Outcome r = run({"info", path});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("variant: 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("group 0 scale: 0.5\n"), std::string::npos) << r.out;
}

TEST_F(InfoCommand, NotADrawingIsRejected) {
    const auto path = write("plain.jwc", JwcComposer().identification("jw_win(c)data......."));
    const Outcome r = run({"info", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, path + ": ｊｗｃファイルではありません\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(InfoCommand, TooManyElementsShowsTheCounts) {
    // No elements are added; two fields are overwritten with text instead. The expected message
    // shows field 2 as the number of lines and field 4 as the number of texts, so the counts come
    // from these fields.
    const auto path = write("big.jwc", JwcComposer().field(2, "10001").field(4, "7"));
    const Outcome r = run({"info", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, path + ": 要素数オーバー\n  線  の数：10001\n円  弧の数：0\n文字列の数：7\n"
                            "実  点の数：0\n");
}

TEST_F(InfoCommand, MissingFileAndBadArguments) {
    const Outcome missing = run({"info", (dir / "missing.jwc").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("ファイルがありません！"), std::string::npos);
    // No such files exist in the folder, so the usage text shows that the form of the call was
    // refused: no command, no file, two files, an unknown command, a value on a flag.
    const std::vector<std::vector<std::string>> badCalls = {{},
                                                            {"info"},
                                                            {"info", "a.jwc", "b.jwc"},
                                                            {"nonsense", "x.jwc"},
                                                            {"info", "--json=x", "a.jwc"}};
    for (const auto& arguments : badCalls) {
        const Outcome r = run(arguments);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(arguments);
        EXPECT_NE(r.err.find("usage"), std::string::npos) << testing::PrintToString(arguments);
    }
}

} // namespace
} // namespace kestrel
