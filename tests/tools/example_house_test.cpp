// The L-shaped example: committed and installed as generated, every face pair builds, nothing
// is left out, and each pair drawn alone (the guide's pictures) gives just its own faces.
#include "example_house.h"

#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "scripted_form.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kestrel {
namespace {

const std::string ExamplePath = std::string(KESTREL_DATA_DIR) + "/example-l-house.jwc";

struct Converted {
    std::unique_ptr<Workspace> ws = makeWorkspace();
    test::ScriptedForm form;
};

void convertDrawing(Converted& c, const std::string& path) {
    c.ws->FileList[0] = {path, std::filesystem::path(path).filename().string()};
    c.form.listAppend(c.ws->FileList[0][1]);
    BUTTON10_ON(*c.ws, c.form);
}

void convertExample(Converted& c) {
    convertDrawing(c, ExamplePath);
}

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The committed copy shows in review what a change to the generator or the writer does to the
// shipped drawing; the installed one is what users open.
class ExampleCopy : public testing::TestWithParam<std::string> {};

TEST_P(ExampleCopy, EqualsTheGeneratorOutputByteForByte) {
    const std::vector<std::uint8_t> actual = fileBytes(GetParam());
    ASSERT_FALSE(actual.empty()) << GetParam() << " is missing";
    EXPECT_TRUE(actual == composeExampleHouse().bytes())
        << GetParam() << " differs from make_example's output; run make_example again and "
        << "commit the result";
}

INSTANTIATE_TEST_SUITE_P(
    Copies, ExampleCopy,
    testing::Values(std::string(KESTREL_SOURCE_DIR) + "/samples/example-l-house.jwc", ExamplePath));

// Every line of the five pairs (2-0/2-8 to 2-4/2-C) is one segment, every plan line on 0-0 one
// more under its plain height: a pair or a layer that dropped out would be missed here.
TEST(ExampleHouse, ConvertsEveryLineWithoutAMessageOrAWarning) {
    Converted c;
    convertExample(c);
    for (const auto& m : c.form.messages) ADD_FAILURE() << m.text << " " << m.place;
    for (const auto& w : c.form.warnings) ADD_FAILURE() << "warning: " << w;
    const DrawingTables& t = c.ws->drawing;
    int expected = 0;
    for (int i = 0; i <= t.LineLast; ++i) {
        const int layer = t.LineTable[i].layer, group = layer / 16, number = layer % 16;
        const bool pair = group == 2 && number % 8 <= 4, plan = layer == 0;
        expected += pair || plan;
    }
    EXPECT_GT(expected, 60);
    EXPECT_EQ(c.ws->model.PerspLineCount, expected);
}

// The five pairs, each with both boundary lines: the rear gable and the far slope too.
TEST(ExampleHouse, EveryPairHasBothBoundaryLines) {
    Converted c;
    convertExample(c);
    for (int pair = 0; pair < 5; ++pair) {
        EXPECT_GT(c.ws->model.ReferenceTable[pair][0][0], -1) << "pair " << pair;
        EXPECT_GT(c.ws->model.ReferenceTable[pair][1][0], -1) << "pair " << pair;
    }
}

// Each pair drawn alone: exactly the full drawing's lines on the pair's two layers, in order,
// the three origin points, and a conversion that builds every one of those lines and no other.
class ExamplePair : public testing::TestWithParam<int> {};

TEST_P(ExamplePair, DrawnAloneKeepsOnlyItsLinesAndConvertsThemAll) {
    const int pair = GetParam();
    const JwcComposer whole = composeExampleHouse();
    const JwcComposer alone = composeExampleHouse(house::onlyPair(pair));
    test::TempFolder dir("example-pair");
    const std::string path = (dir / "pair.jwc").string();
    ASSERT_TRUE(alone.writeFile(path));

    Converted full, part;
    convertExample(full);
    convertDrawing(part, path);
    for (const auto& m : part.form.messages) ADD_FAILURE() << m.text << " " << m.place;
    for (const auto& w : part.form.warnings) ADD_FAILURE() << "warning: " << w;

    const DrawingTables &all = full.ws->drawing, &mine = part.ws->drawing;
    const int left = 32 + pair, right = left + 8;
    std::vector<LineRecord> expected;
    for (int i = 0; i <= all.LineLast; ++i)
        if (all.LineTable[i].layer == left || all.LineTable[i].layer == right)
            expected.push_back(all.LineTable[i]);
    ASSERT_GT(expected.size(), 0u);
    ASSERT_EQ(mine.LineLast + 1, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const LineRecord &a = expected[i], &b = mine.LineTable[i];
        EXPECT_TRUE(a == b) << "line " << i;
    }
    EXPECT_EQ(mine.PointLast, all.PointLast);
    EXPECT_EQ(part.ws->model.PerspLineCount, static_cast<int>(expected.size()));
    EXPECT_LT(alone.bytes().size(), whole.bytes().size());
}

INSTANTIATE_TEST_SUITE_P(FivePairs, ExamplePair, testing::Range(0, 5));

} // namespace
} // namespace kestrel
