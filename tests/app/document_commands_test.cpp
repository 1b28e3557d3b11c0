// Opening the drawing shown, the perspective saved last and the program's two documents.
#include "app_fixture.h"

#include "app/main_form_commands.h"

#include <fstream>

namespace kestrel::test {
namespace {

using Paths = std::vector<std::string>;

// Runs the commands that open documents and checks which paths the scripted form collected and
// which messages it showed. Two commands take their path from a label; the other two search for a
// fixed file name in the start-up folder and in a data folder passed to them. That data folder
// starts empty, so a test decides by placing files which search succeeds.
class DocumentTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        data = root + "/share/kestrel";
        std::filesystem::create_directories(data);
    }
    std::string put(const std::string& folder, const std::string& name) {
        const std::string path = folder + "/" + name;
        // The temporary stream closes at the end of this statement, so the file is on disk before
        // its path is returned.
        std::ofstream(path) << "x";
        return path;
    }
    std::string data;
};

TEST_F(DocumentTest, TheTwoLabelsOpenWhatTheyShowAndNothingWhenEmpty) {
    BUTTON3_ON(*ws, form);
    BUTTON4_ON(*ws, form);
    EXPECT_TRUE(form.openedDocuments.empty());
    form.setText(Control::TEXT1, "/d/plan.jwc");
    form.setText(Control::TEXT6, "/d/plan・パース.jwc");
    BUTTON3_ON(*ws, form);
    BUTTON4_ON(*ws, form);
    EXPECT_EQ(form.openedDocuments, (Paths{"/d/plan.jwc", "/d/plan・パース.jwc"}));
    EXPECT_TRUE(form.messages.empty());
}

TEST_F(DocumentTest, AMissingDocumentIsReported) {
    // Neither folder holds a file yet, so both searches fail and give the same message.
    BUTTON11_ON(*ws, form, data);
    BUTTON8_ON(*ws, form, data);
    ASSERT_EQ(form.messages.size(), 2u);
    for (const auto& m : form.messages) {
        EXPECT_EQ(m.caption, "No_File");
        EXPECT_EQ(m.text, "ファイルがありません！");
        EXPECT_EQ(m.buttons, Buttons::Ok);
    }
    EXPECT_TRUE(form.openedDocuments.empty());
}

TEST_F(DocumentTest, TheStartFolderComesBeforeTheDataFolder) {
    const auto inStart = put(start, "ZORIXのレイヤ用途.pdf");
    put(data, "ZORIXのレイヤ用途.pdf");
    BUTTON11_ON(*ws, form, data);
    EXPECT_EQ(form.openedDocuments, Paths{inStart});
}

TEST_F(DocumentTest, TheDataFolderServesWhenTheStartFolderHasNone) {
    const auto inData = put(data, "ZORIXのレイヤ用途.pdf");
    BUTTON11_ON(*ws, form, data);
    EXPECT_EQ(form.openedDocuments, Paths{inData});
    EXPECT_TRUE(form.messages.empty());
}

TEST_F(DocumentTest, TheSampleDrawingIsTheJwwWhereverItIsElseTheJwc) {
    const auto jwc = put(start, "パース説明図.jwc");
    BUTTON8_ON(*ws, form, data);
    // The file type outranks the folder: the start-up folder still has the jwc, yet the jww in the
    // data folder is now chosen.
    const auto jww = put(data, "パース説明図.jww");
    BUTTON8_ON(*ws, form, data);
    EXPECT_EQ(form.openedDocuments, (Paths{jwc, jww}));
}

TEST_F(DocumentTest, TheCurrentFolderReturnsToTheLastDrawingsFolder) {
    put(start, "ZORIXのレイヤ用途.pdf");
    read(drawing(root + "/plans", "a.jwc", 2));
    ASSERT_EQ(currentFolder(), root + "/plans");
    // This command finds its file and the next finds none, so the folder must return after success
    // and after failure alike.
    BUTTON11_ON(*ws, form, data);
    BUTTON8_ON(*ws, form, data);
    EXPECT_EQ(currentFolder(), root + "/plans");
    // Without a drawing added the start-up folder stays current.
    ws->LastFolder.clear();
    BUTTON11_ON(*ws, form, data);
    EXPECT_EQ(currentFolder(), start);
}

} // namespace
} // namespace kestrel::test
