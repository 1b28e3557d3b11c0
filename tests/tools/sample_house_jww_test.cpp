// The sample house saved as a JWW drawing: it converts to exactly the lines of the JWC sample,
// and the saved perspective carries the JWW drawing's paper and scales in a new JWC header.
#include "sample_house.h"

#include "app/main_form_commands.h"
#include "drawing/drawing_reader.h"
#include "drawing/jwc_reader.h"
#include "drawing/jww_composer.h"
#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "scripted_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

class SampleAsJww : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir);
        ASSERT_TRUE(composeSampleHouse().writeFile(jwcPath));
        auto tables = std::make_unique<DrawingTables>();
        std::int16_t variant = 0;
        int overflow = 0;
        READFIRST(jwcPath, *tables, variant, overflow);
        ASSERT_EQ(variant, 0);
        ASSERT_TRUE(JwwComposer::fromTables(*tables).groupScale(3, 50).writeFile(jwwPath));
    }
    void TearDown() override { fs::remove_all(dir); }

    // Converts the drawings in list order and returns the workspace with the result.
    std::unique_ptr<Workspace> convert(std::initializer_list<std::string> paths) {
        auto ws = makeWorkspace();
        form = test::ScriptedForm();
        int i = 0;
        for (const std::string& p : paths) {
            ws->FileList[i++] = {p, fs::path(p).filename().string()};
            form.listAppend(fs::path(p).filename().string());
        }
        BUTTON10_ON(*ws, form);
        return ws;
    }

    const fs::path dir =
        fs::temp_directory_path() / ("kestrel_sample_jww_" + std::to_string(getpid()));
    const std::string jwcPath = (dir / "house.jwc").string();
    const std::string jwwPath = (dir / "house.jww").string();
    test::ScriptedForm form;
};

TEST_F(SampleAsJww, ConvertsToExactlyTheLinesOfTheJwcSample) {
    const auto fromJwc = convert({jwcPath});
    EXPECT_TRUE(form.messages.empty());
    const auto fromJww = convert({jwwPath});
    EXPECT_TRUE(form.messages.empty());
    ASSERT_GT(fromJwc->model.PerspLineCount, 100);
    ASSERT_EQ(fromJww->model.PerspLineCount, fromJwc->model.PerspLineCount);
    for (int i = 0; i < fromJwc->model.PerspLineCount; ++i)
        ASSERT_EQ(fromJww->model.PerspLineTable[i], fromJwc->model.PerspLineTable[i]) << i;
}

TEST_F(SampleAsJww, MultipleModeMixesBothFormats) {
    const auto mixed = convert({jwwPath, jwcPath});
    EXPECT_TRUE(form.messages.empty());
    const int half = mixed->model.PerspLineCount / 2;
    ASSERT_GT(half, 100);
    for (int i = 0; i < half; ++i) {
        LineRecord second = mixed->model.PerspLineTable[half + i];
        EXPECT_EQ(mixed->model.PerspLineTable[i].layer, 1);
        EXPECT_EQ(second.layer, 2);
        second.layer = 1;
        ASSERT_EQ(second, mixed->model.PerspLineTable[i]) << i;
    }
}

// The result of a JWW first drawing: a long-variant JWC drawing with the JWW drawing's paper,
// sheet width and scales, which this reader (and so Jw_cad's layout) accepts whole.
TEST_F(SampleAsJww, SavingTakesANewHeaderWithTheJwwPaperAndScales) {
    auto ws = convert({jwwPath});
    const std::string out = (dir / "persp.jwc").string();
    form.paths.push_back(out);
    BUTTON2_ON(*ws, form);
    EXPECT_TRUE(form.messages.empty());
    auto back = std::make_unique<DrawingTables>();
    std::int16_t variant = -1;
    int overflow = 0;
    READFIRST(out, *back, variant, overflow);
    ASSERT_EQ(variant, 1);
    EXPECT_EQ(back->HeaderLines[13], "3");
    EXPECT_EQ(back->HeaderLines[32], "420");
    EXPECT_FLOAT_EQ(back->GroupScale[0], 100);
    EXPECT_FLOAT_EQ(back->GroupScale[3], 50);
    ASSERT_EQ(back->LineLast + 1, ws->model.PerspLineCount);
    EXPECT_EQ(back->LineTable[0], ws->model.PerspLineTable[0]);
    // The fresh text styles are the JWW drawing's: style 3 of the composer is 4 mm high.
    EXPECT_EQ(back->TextStyleTable[3].attr3, 40);
}

} // namespace
} // namespace kestrel
