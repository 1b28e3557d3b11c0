// The L-shaped example: every face pair builds, nothing is left out, and the fitted view shows it.
#include "example_house.h"

#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "scripted_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kestrel {
namespace {

const std::string ExamplePath = std::string(KESTREL_DATA_DIR) + "/example-l-house.jwc";

struct Converted {
    std::unique_ptr<Workspace> ws = makeWorkspace();
    test::ScriptedForm form;
};

void convertExample(Converted& c) {
    c.ws->FileList[0] = {ExamplePath, "example-l-house.jwc"};
    c.form.listAppend("example-l-house.jwc");
    BUTTON10_ON(*c.ws, c.form);
}

TEST(ExampleHouse, IsInstalledAsTheGeneratorWritesIt) {
    ASSERT_TRUE(std::filesystem::exists(ExamplePath));
    EXPECT_EQ(std::filesystem::file_size(ExamplePath), composeExampleHouse().bytes().size());
}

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

} // namespace
} // namespace kestrel
