// The sample house drawn on a recording surface, call for call, against golden logs: the
// preview of the drawing, and everything the execute command draws with the default view.
#include "app/drawing_load.h"
#include "drawing/workspace.h"
#include "golden_file.h"
#include "perspective/conversion.h"
#include "scripted_form.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrel {
namespace {

const std::string SourceDir = KESTREL_SOURCE_DIR;
const std::string SamplePath = SourceDir + "/samples/sample-house.jwc";
const std::string GoldenDir = SourceDir + "/tests/tools/golden/";

class SampleGolden : public testing::Test {
  protected:
    void SetUp() override {
        ws->FileList[0] = {SamplePath, "sample-house.jwc"};
        form.listAppend("sample-house.jwc");
    }
    std::unique_ptr<Workspace> ws = makeWorkspace();
    test::ScriptedForm form;
};

TEST_F(SampleGolden, PreviewOfTheDrawing) {
    ZUMENBYOUGA(*ws, form, SamplePath);
    ASSERT_GT(form.recording.log().size(), 100u);
    EXPECT_TRUE(test::matchesGoldenFile(form.recording.log(), GoldenDir + "sample-preview.log"));
}

TEST_F(SampleGolden, PreviewOfThePerspective) {
    BUTTON10_ON(*ws, form);
    EXPECT_TRUE(form.messages.empty());
    ASSERT_GT(form.recording.log().size(), 100u);
    EXPECT_TRUE(
        test::matchesGoldenFile(form.recording.log(), GoldenDir + "sample-perspective.log"));
}

} // namespace
} // namespace kestrel
