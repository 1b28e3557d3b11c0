// Warnings on the command line: "FILE: 注意: …" on standard error, the exit status untouched.
#include "drawing/jwc_composer.h"

#include "cli_runner.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

class WarningOutput : public testing::Test {
  protected:
    // The arguments as a test spells them; standard error is kept in `err`.
    int run(const std::string& arguments) {
        const test::CliRun r = test::runShell(dir, test::cliProgram() + " " + arguments);
        err = r.err;
        return r.status;
    }

    // A plan wall that converts, and an extrusion line on 8-8 that has no depth text.
    std::string drawingWithOneMistake() {
        const std::string path = (dir / "house.jwc").string();
        EXPECT_TRUE(JwcComposer()
                        .point(300, 50, 40)
                        .point(100, 50, 32)
                        .point(0, 0, 0)
                        .text(0, 0, 10, 0, "0+3000", 1, 0)
                        .line(0, 0, 40, 0, 1, 1, 0)
                        .line(40, 0, 40, 30, 1, 1, 0)
                        .line(500, 50, 500, 70, 1, 1, 0x88)
                        .writeFile(path));
        return path;
    }

    test::TempFolder folder{"warnings"};
    const fs::path dir = folder.path();
    std::string err;
};

TEST_F(WarningOutput, ConvertWritesThemAfterTheFileNameAndStillSucceeds) {
    const std::string path = drawingWithOneMistake();
    EXPECT_EQ(run("convert --angle=120 -o persp.jwc house.jwc"), 0);
    EXPECT_EQ(err,
              path +
                  ": 注意: 押し出しのレイヤ 8-8 に線 1 本ありますが、奥行きの文字（始め+長さ）が"
                  "ないため押し出されません\n" +
                  path + ": 注意: 角度「120」は範囲の外なので 90 を使いました\n");
    EXPECT_TRUE(fs::exists(dir / "persp.jwc"));
}

TEST_F(WarningOutput, RenderOfTheResultWarnsAsConvertDoes) {
    const std::string path = drawingWithOneMistake();
    EXPECT_EQ(run("render --result -o persp.png house.jwc"), 0);
    EXPECT_NE(err.find(path + ": 注意: 押し出しのレイヤ 8-8"), std::string::npos);
}

} // namespace
} // namespace kestrel
