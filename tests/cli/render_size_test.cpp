// kestrel-cli render --size and --fit, run as the built program.
#include "cli_runner.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// The full path lets the drawing be found although each run works in a temporary folder of its
// own.
const std::string Sample = std::string(KESTREL_SOURCE_DIR) + "/samples/sample-house.jwc";

class RenderSize : public testing::Test {
  protected:
    // The arguments as a test spells them, before the sample drawing.
    int run(const std::string& arguments) {
        // The options are pasted in unquoted, so the shell splits one string into several words. A
        // path that out() puts there must therefore hold no spaces, while the quoted sample path
        // may.
        const std::string line =
            test::cliProgram() + " render " + arguments + " " + test::shellQuoted(Sample);
        return test::runShell(dir, line).status;
    }
    std::string out(const char* name) const { return (dir / name).string(); }

    test::TempFolder folder{"render-size"};
    // Initialised from folder, so folder has to stay declared above it.
    const fs::path dir = folder.path();
};

// Width and height from the PNG's IHDR chunk, big-endian after the signature and chunk head.
std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b(24);
    in.read(reinterpret_cast<char*>(b.data()), 24);
    // A missing or short file gives -1 by -1, which equals no expected size, so the comparison
    // fails without a separate check.
    if (in.gcount() != 24) return {-1, -1};
    const auto be = [&](int at) {
        // The bytes are unsigned, so none is sign-extended when shifted. For 1920 they are 0, 0, 7
        // and 128: 7 * 256 + 128 = 1920.
        return b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
    };
    return {be(16), be(20)};
}

TEST_F(RenderSize, GivesThePictureTheSizeAsked) {
    ASSERT_EQ(run("--result --fit --size 1920x1080 -o " + out("a.png")), 0);
    EXPECT_EQ(pngSize(out("a.png")), std::make_pair(1920, 1080));
    // The other spelling: value after an equals sign, and a capital X between the numbers.
    ASSERT_EQ(run("--size=320X200 -o " + out("b.png")), 0);
    EXPECT_EQ(pngSize(out("b.png")), std::make_pair(320, 200));
}

TEST_F(RenderSize, WithoutItThePictureIsThePreviewsSize) {
    ASSERT_EQ(run("--fit -o " + out("c.png")), 0);
    EXPECT_EQ(pngSize(out("c.png")), std::make_pair(630, 448));
}

TEST_F(RenderSize, FitChangesThePictureOfTheSameView) {
    ASSERT_EQ(run("--result -o " + out("whole.png")), 0);
    ASSERT_EQ(run("--result --fit -o " + out("fit.png")), 0);
    const std::string whole = test::fileContents(out("whole.png"));
    // Were the first picture missing, it would differ from the fitted one and the test would pass
    // for nothing.
    ASSERT_FALSE(whole.empty());
    EXPECT_NE(whole, test::fileContents(out("fit.png")));
}

class BadSize : public RenderSize, public testing::WithParamInterface<const char*> {};

TEST_P(BadSize, IsABadCallAndWritesNothing) {
    EXPECT_EQ(run(std::string(GetParam()) + " -o " + out("bad.png")), 2);
    EXPECT_FALSE(fs::exists(out("bad.png")));
}

// Among the refused values are a missing height, a missing width, a zero, a negative number, a
// third number and full-width digits.
INSTANTIATE_TEST_SUITE_P(Values, BadSize,
                         testing::Values("--size 1920", "--size x1080", "--size 0x100",
                                         "--size 10x10", "--size 9000x100", "--size -5x100",
                                         "--size 100x100x2", "--size ２００x２００"));

TEST_F(RenderSize, IsForPngOnly) {
    EXPECT_EQ(run("--size 800x600 -o " + out("p.svg")), 2);
    EXPECT_FALSE(fs::exists(out("p.svg")));
}

} // namespace
} // namespace kestrel
