// Warnings on the command line: "FILE: 注意: …" on standard error, the exit status untouched.
#include "drawing/jwc_composer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class WarningOutput : public testing::Test {
  protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    int run(const std::string& arguments) {
        const std::string command = std::string("cd '") + dir.string() + "' && '" +
                                    KESTREL_BINARY_DIR "/bin/kestrel-cli' " + arguments + " 2>err";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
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

    const fs::path dir =
        fs::temp_directory_path() / ("kestrel_warning_test_" + std::to_string(getpid()));
};

TEST_F(WarningOutput, ConvertWritesThemAfterTheFileNameAndStillSucceeds) {
    const std::string path = drawingWithOneMistake();
    EXPECT_EQ(run("convert --angle=120 -o persp.jwc house.jwc"), 0);
    EXPECT_EQ(contents(dir / "err"),
              path +
                  ": 注意: 押し出しのレイヤ 8-8 に線 1 本ありますが、奥行きの文字（始め+長さ）が"
                  "ないため押し出されません\n" +
                  path + ": 注意: 角度「120」は範囲の外なので 90 を使いました\n");
    EXPECT_TRUE(fs::exists(dir / "persp.jwc"));
}

TEST_F(WarningOutput, RenderOfTheResultWarnsAsConvertDoes) {
    const std::string path = drawingWithOneMistake();
    EXPECT_EQ(run("render --result -o persp.png house.jwc"), 0);
    EXPECT_NE(contents(dir / "err").find(path + ": 注意: 押し出しのレイヤ 8-8"), std::string::npos);
}

} // namespace
} // namespace kestrel
