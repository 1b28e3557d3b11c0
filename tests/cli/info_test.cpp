// kestrel-cli info, run as the built program: what it prints and the exit status it gives.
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

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class InfoCommand : public testing::Test {
  protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    Outcome run(const std::string& arguments) {
        const std::string command = std::string("'") + KESTREL_BINARY_DIR "/bin/kestrel-cli' " +
                                    arguments + " >'" + (dir / "out").string() + "' 2>'" +
                                    (dir / "err").string() + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, contents(dir / "out"),
                contents(dir / "err")};
    }
    std::string write(const std::string& name, const JwcComposer& c) {
        const auto path = (dir / name).string();
        EXPECT_TRUE(c.writeFile(path));
        return path;
    }

    const fs::path dir =
        fs::temp_directory_path() / ("kestrel_info_test_" + std::to_string(getpid()));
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
    const Outcome r = run("info '" + path + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "variant: 0\nlines: 2\narcs: 1\ntexts: 1\npoints: 3\npaper code: 2\n"
                     "sheet width: 594\ngroup 0 scale: 50\nformat: JWC\nversion: 0\n");
}

TEST_F(InfoCommand, LongVariantKeepsFractionalScales) {
    const auto path = write("long.jwc", JwcComposer().variant(1).groupScale(0, 0.5f));
    const Outcome r = run("info '" + path + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("variant: 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("group 0 scale: 0.5\n"), std::string::npos) << r.out;
}

TEST_F(InfoCommand, NotADrawingIsRejected) {
    const auto path = write("plain.jwc", JwcComposer().identification("jw_win(c)data......."));
    const Outcome r = run("info '" + path + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, path + ": ｊｗｃファイルではありません\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(InfoCommand, TooManyElementsShowsTheCounts) {
    const auto path = write("big.jwc", JwcComposer().field(2, "10001").field(4, "7"));
    const Outcome r = run("info '" + path + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, path + ": 要素数オーバー\n  線  の数：10001\n円  弧の数：0\n文字列の数：7\n"
                            "実  点の数：0\n");
}

TEST_F(InfoCommand, MissingFileAndBadArguments) {
    const Outcome missing = run("info '" + (dir / "missing.jwc").string() + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("ファイルがありません！"), std::string::npos);
    for (const char* arguments : {"", "info", "info a.jwc b.jwc", "nonsense x.jwc"}) {
        const Outcome r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.err.find("usage"), std::string::npos) << arguments;
    }
}

} // namespace
} // namespace kestrel
