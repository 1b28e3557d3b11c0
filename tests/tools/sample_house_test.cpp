// The bundled sample: generated, committed and installed bytes agree, and it converts cleanly.
#include "sample_house.h"

#include "drawing/jwc_reader.h"
#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "scripted_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

const std::string SourceDir = KESTREL_SOURCE_DIR;
const std::string BinaryDir = KESTREL_BINARY_DIR;
const std::string SamplePath = SourceDir + "/samples/sample-house.jwc";

// Result lines of the sample with the default view, counted from the generator's layers:
// a line on a pair's layer gives one segment, a plan line four under a bottom+extent text and
// one under a plain height, a pushed line four.
//   pair 0 (2-0 west face 37 lines, 2-8 south face 29)            66
//   pair 1 (2-1 west roof slope 4, 2-9 its leaning boundary 1)     5
//   pair 2 (2-2 and 2-A, the east slope's two boundary lines)      2
//   pair 3 (2-3 wing west face 11, 2-B wing south face 12)        23
//   plan 0-0 wing walls "0+3200": 3 lines x 4                     12
//   plan 0-1 garden path "0": 2 lines x 1                          2
//   8-0 canopy, 8-1 step, 8-8 deck: 4 lines x 4 each              48
constexpr int SampleResultLines = 66 + 5 + 2 + 23 + 12 + 2 + 48;

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SampleCopy : public testing::TestWithParam<std::string> {};

TEST_P(SampleCopy, EqualsTheGeneratorOutputByteForByte) {
    const std::vector<std::uint8_t> expected = composeSampleHouse().bytes();
    const std::vector<std::uint8_t> actual = fileBytes(GetParam());
    ASSERT_FALSE(actual.empty()) << GetParam() << " is missing";
    EXPECT_TRUE(actual == expected) << GetParam() << " differs from make_sample's output; "
                                    << "run make_sample again and commit the result";
}

INSTANTIATE_TEST_SUITE_P(Copies, SampleCopy,
                         testing::Values(SamplePath, SourceDir + "/samples/パース説明図.jwc",
                                         std::string(KESTREL_DATA_DIR) + "/sample-house.jwc",
                                         std::string(KESTREL_DATA_DIR) + "/パース説明図.jwc"));

struct Converted {
    std::unique_ptr<Workspace> ws = makeWorkspace();
    test::ScriptedForm form;
};

// Registers the sample as the one drawing of the list and presses the execute button.
void convertSample(Converted& c) {
    c.ws->FileList[0] = {SamplePath, "sample-house.jwc"};
    c.form.listAppend("sample-house.jwc");
    BUTTON10_ON(*c.ws, c.form);
}

TEST(SampleHouse, ConvertsWithoutAnyMessage) {
    Converted c;
    convertSample(c);
    for (const auto& m : c.form.messages) ADD_FAILURE() << m.caption << ": " << m.text;
    for (const auto& w : c.form.warnings) ADD_FAILURE() << "warning: " << w;
    EXPECT_EQ(c.ws->model.PerspLineCount, SampleResultLines);
}

// The default view must show the whole house on the sheet, reaching up beyond the horizon,
// all lines solid in pen 2 on the first drawing's layer.
TEST(SampleHouse, PerspectiveLiesOnTheSheet) {
    Converted c;
    convertSample(c);
    ASSERT_GT(c.ws->model.PerspLineCount, 0);
    constexpr float SheetWidth = 420, SheetHeight = 420 * 0.710429f, GroundY = 150;
    float top = 0;
    for (int i = 0; i < c.ws->model.PerspLineCount; ++i) {
        const LineRecord& r = c.ws->model.PerspLineTable.at(i);
        for (auto [x, y] : {std::pair{r.x1, r.y1}, std::pair{r.x2, r.y2}}) {
            EXPECT_TRUE(x > 0 && x < SheetWidth && y > 0 && y < SheetHeight)
                << "line " << i << " leaves the sheet at " << x << "," << y;
            top = std::max(top, y);
        }
        EXPECT_EQ(r.lineType, 1);
        EXPECT_EQ(r.pen, 2);
        EXPECT_EQ(r.layer, 1);
    }
    EXPECT_GT(top, GroundY + 1600.0f / 100) << "nothing rises above the horizon";
}

// What a user runs: the command line conversion, silent, writing every result line.
TEST(SampleHouse, CommandLineConversionWritesEveryResultLine) {
    const std::string cli = BinaryDir + "/bin/kestrel-cli";
    ASSERT_TRUE(fs::exists(cli));
    const fs::path dir = fs::path(BinaryDir) / "test-tools-output";
    fs::create_directories(dir);
    const std::string out = (dir / "sample-perspective.jwc").string();
    const std::string err = (dir / "convert.err").string();
    fs::remove(out);
    const std::string command =
        "'" + cli + "' convert -o '" + out + "' '" + SamplePath + "' 2>'" + err + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(fs::file_size(err), 0u) << "kestrel-cli said something";

    auto tables = std::make_unique<DrawingTables>();
    std::int16_t variant = -1;
    int overflow = 0;
    READFIRST(out, *tables, variant, overflow);
    EXPECT_NE(variant, -1);
    EXPECT_EQ(overflow, 0);
    EXPECT_EQ(tables->LineLast + 1, SampleResultLines);
}

} // namespace
} // namespace kestrel
