// The read command and the two removals: single and multiple mode, the limit, the questions.
#include "app_fixture.h"

#include "app/main_form_commands.h"

#include <algorithm>

namespace kestrel::test {
namespace {

using Names = std::vector<std::string>;

// Drives the read command and the two removals through the scripted form, then checks that the
// list shown, the FileList table, the labels and the drawing tables agree. With check2 off a read
// replaces the single entry; with it on a read adds one. Paths and answers are queued before a
// command runs: an open dialog without a queued path counts as cancelled, and the removal tests
// that queue no answer expect a yes. A made-up perspective result shows whether a command discards
// the old one.
class DrawingListTest : public AppFixture {
  protected:
    // Drawings d1.jwc .. dN.jwc in root/plans; drawing k has k + 1 lines, so LineLast == k
    // tells which one the tables hold.
    std::vector<std::string> drawings(int n) {
        std::vector<std::string> paths;
        for (int k = 1; k <= n; ++k)
            paths.push_back(drawing(root + "/plans", "d" + std::to_string(k) + ".jwc", k + 1));
        return paths;
    }
    // Counts open dialogs alone, so a dialog of another kind would not disturb the limit test.
    int dialogCount() const {
        return int(std::count_if(form.dialogs.begin(), form.dialogs.end(),
                                 [](const auto& d) { return d.kind == "open"; }));
    }
    // A result as an execute run leaves it.
    void pretendResult() {
        // Entry 3 lies within the count of 7, so the later check covers the table contents as well
        // as the count.
        ws->model.PerspLineCount = 7;
        ws->model.PerspLineTable[3].pen = 2;
        ws->model.Line3DTable[3].x1 = 5;
    }
    void expectResultDiscarded() {
        EXPECT_EQ(ws->model.PerspLineCount, 0);
        EXPECT_EQ(ws->model.PerspLineTable[3].pen, 0);
        EXPECT_EQ(ws->model.Line3DTable[3].x1, 0);
    }
};

TEST_F(DrawingListTest, SingleModeKeepsTheLastOfThreeReads) {
    const auto p = drawings(3);
    for (const auto& path : p) read(path);
    EXPECT_EQ(form.list, Names{"d3.jwc"});
    EXPECT_EQ(ws->FileList[0][0], p[2]);
    EXPECT_EQ(ws->FileList[0][1], "d3.jwc");
    // An empty second place shows that the earlier reads were replaced and not pushed down.
    EXPECT_EQ(ws->FileList[1][0], "");
    EXPECT_EQ(form.text(Control::TEXT1), p[2]);
    EXPECT_EQ(ws->drawing.LineLast, 3);
    // LastFolder ends in a slash, while the current folder is reported without one.
    EXPECT_EQ(ws->LastFolder, root + "/plans/");
    EXPECT_EQ(currentFolder(), root + "/plans");
}

TEST_F(DrawingListTest, TheOpenDialogAsksForJwcDrawings) {
    read(drawings(1)[0]);
    ASSERT_EQ(form.dialogs.size(), 1u);
    EXPECT_EQ(form.dialogs[0].title, "図形");
    EXPECT_EQ(form.dialogs[0].initial, "*.JWC");
    EXPECT_EQ(form.dialogs[0].filter, "(*.JWC *.JWW)");
}

TEST_F(DrawingListTest, MultipleModeReadsTwiceButRegistersOnce) {
    form.check2 = true;
    const auto p = drawings(2);
    read(p[0]);
    read(p[1]);
    read(p[0]);
    EXPECT_EQ(form.list, (Names{"d1.jwc", "d2.jwc"}));
    EXPECT_EQ(ws->FileList[0][0], p[0]);
    EXPECT_EQ(ws->FileList[1][0], p[1]);
    EXPECT_EQ(ws->FileList[2][0], "");
    // The third read still read and showed the first drawing.
    EXPECT_EQ(ws->drawing.LineLast, 1);
    EXPECT_EQ(form.text(Control::TEXT1), p[0]);
}

TEST_F(DrawingListTest, TheEleventhReadIsRefusedBeforeAnyDialogInBothModes) {
    form.check2 = true;
    for (const auto& path : drawings(10)) read(path);
    ASSERT_EQ(form.listCount(), 10);
    ASSERT_EQ(dialogCount(), 10);
    const auto extra = drawing(root, "extra.jwc", 2);
    // Single mode would only replace an entry, yet ten registered files block the read there too.
    for (bool multiple : {true, false}) {
        form.check2 = multiple;
        form.messages.clear();
        read(extra);
        ASSERT_EQ(form.messages.size(), 1u);
        EXPECT_EQ(form.messages[0].caption, "ファイル追加");
        EXPECT_EQ(form.messages[0].text, "ファイルの登録は10個までです");
        EXPECT_EQ(form.messages[0].buttons, Buttons::Ok);
        EXPECT_EQ(dialogCount(), 10);
        EXPECT_EQ(form.listCount(), 10);
        // The refused read never took its queued path; left there, it would still be waiting in
        // the next round.
        form.paths.clear();
    }
}

TEST_F(DrawingListTest, RemovingTheThirdOfFiveKeepsTheOrderAndReadsTheFirst) {
    form.check2 = true;
    const auto p = drawings(5);
    for (const auto& path : p) read(path);
    pretendResult();
    // The selection counts from 0, so 2 is d3.jwc.
    form.selected = 2;
    LIST1_CLICK(*ws, form);
    ASSERT_EQ(form.messages.size(), 1u);
    EXPECT_EQ(form.messages[0].caption, "ファイル排除");
    EXPECT_EQ(form.messages[0].text, "指定ファイルを登録からはずしますか？");
    EXPECT_EQ(form.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(form.list, (Names{"d1.jwc", "d2.jwc", "d4.jwc", "d5.jwc"}));
    // The entries behind the gap move up one place: d4 from 3 to 2, d5 from 4 to 3, and place 4
    // becomes empty.
    const std::vector<std::string> expected = {p[0], p[1], p[3], p[4], "", "", "", "", "", ""};
    for (int i = 0; i < MaxRegisteredFiles; ++i) EXPECT_EQ(ws->FileList[i][0], expected[i]) << i;
    EXPECT_EQ(form.text(Control::TEXT1), p[0]);
    // The tables held d5, with LineLast 5, until the removal read the first drawing again.
    EXPECT_EQ(ws->drawing.LineLast, 1);
    expectResultDiscarded();
}

TEST_F(DrawingListTest, RemovingTheLastOfTenEmptiesItsPlace) {
    form.check2 = true;
    const auto p = drawings(10);
    for (const auto& path : p) read(path);
    // Place 9 is the end of the table, with no later entry to move into it, so it has to be
    // blanked on its own.
    form.selected = 9;
    LIST1_CLICK(*ws, form);
    EXPECT_EQ(form.listCount(), 9);
    EXPECT_EQ(ws->FileList[8][0], p[8]);
    EXPECT_EQ(ws->FileList[9][0], "");
    EXPECT_EQ(ws->FileList[9][1], "");
}

TEST_F(DrawingListTest, RemovingTheOnlyEntryShownClearsThePreviewAndReadsNothing) {
    form.check2 = true;
    const auto p = drawings(1);
    read(p[0]);
    // The read has already drawn a preview; forgetting those calls leaves only what the removal
    // draws.
    form.recording.resetLog();
    form.selected = 0;
    LIST1_CLICK(*ws, form);
    EXPECT_TRUE(form.list.empty());
    EXPECT_EQ(form.text(Control::TEXT1), "");
    // A single clear and no line after it: the preview is wiped and no other drawing is shown.
    EXPECT_EQ(form.recording.log(), Names{"clear c0"});
    EXPECT_EQ(ws->FileList[0][0], "");
}

TEST_F(DrawingListTest, AnsweringNoRemovesNothing) {
    form.check2 = true;
    const auto p = drawings(2);
    for (const auto& path : p) read(path);
    pretendResult();
    form.selected = 0;
    form.answers.push_back(Answer::No);
    LIST1_CLICK(*ws, form);
    EXPECT_EQ(form.list, (Names{"d1.jwc", "d2.jwc"}));
    // The result survives because the question comes before anything is discarded.
    EXPECT_EQ(ws->model.PerspLineCount, 7);
}

TEST_F(DrawingListTest, ClickingInSingleModeOrWithoutSelectionDoesNothing) {
    const auto p = drawings(1);
    read(p[0]);
    pretendResult();
    // Each click lacks one condition: the first has a selection but single mode, the second
    // multiple mode but no selection. Neither may even ask the question.
    form.selected = 0;
    LIST1_CLICK(*ws, form);
    form.check2 = true;
    form.selected = -1;
    LIST1_CLICK(*ws, form);
    EXPECT_TRUE(form.messages.empty());
    EXPECT_EQ(form.list, Names{"d1.jwc"});
    EXPECT_EQ(ws->model.PerspLineCount, 7);
}

TEST_F(DrawingListTest, RemoveAllOnAnEmptyListClearsLabelsPreviewAndResult) {
    // The labels are set by hand because nothing was read; the command must ask and clean up even
    // with no entry to remove.
    form.setText(Control::TEXT1, "/somewhere/a.jwc");
    form.setText(Control::TEXT6, "/somewhere/a・パース.jwc");
    pretendResult();
    BUTTON9_ON(*ws, form);
    ASSERT_EQ(form.messages.size(), 1u);
    EXPECT_EQ(form.messages[0].caption, "全ファイル排除");
    EXPECT_EQ(form.messages[0].text, "全ファイルを登録からはずしますか？");
    EXPECT_EQ(form.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(form.text(Control::TEXT1), "");
    EXPECT_EQ(form.text(Control::TEXT6), "");
    EXPECT_EQ(form.recording.log(), Names{"clear c0"});
    expectResultDiscarded();
}

TEST_F(DrawingListTest, RemoveAllEmptiesTheListButKeepsTheDrawingTables) {
    form.check2 = true;
    for (const auto& path : drawings(3)) read(path);
    BUTTON9_ON(*ws, form);
    EXPECT_TRUE(form.list.empty());
    // The joined string is empty only when both the path and the name are.
    for (const auto& entry : ws->FileList) EXPECT_EQ(entry[0] + entry[1], "");
    // The third drawing has four lines, so its last index, 3, shows that its tables were left
    // alone.
    EXPECT_EQ(ws->drawing.LineLast, 3);
    // A later read starts the list afresh.
    read(root + "/plans/d2.jwc");
    EXPECT_EQ(form.list, Names{"d2.jwc"});
}

TEST_F(DrawingListTest, RemoveAllAnsweredNoChangesNothing) {
    form.setText(Control::TEXT1, "/somewhere/a.jwc");
    form.answers.push_back(Answer::No);
    pretendResult();
    BUTTON9_ON(*ws, form);
    EXPECT_EQ(form.text(Control::TEXT1), "/somewhere/a.jwc");
    EXPECT_EQ(ws->model.PerspLineCount, 7);
}

TEST_F(DrawingListTest, TheReadCommandDoesNothingDuringAZoom) {
    // A zoom waiting for its second corner blocks the read before the dialog opens, and the
    // waiting step itself must not change.
    ws->view.ZoomState = ZoomStep::FirstCornerFixed;
    read(drawings(1)[0]);
    EXPECT_TRUE(form.dialogs.empty());
    EXPECT_TRUE(form.messages.empty());
    EXPECT_TRUE(form.list.empty());
    EXPECT_EQ(form.text(Control::TEXT1), "");
    EXPECT_EQ(ws->view.ZoomState, ZoomStep::FirstCornerFixed);
}

TEST_F(DrawingListTest, ACancelledDialogChangesNothing) {
    const auto p = drawings(1);
    read(p[0]);
    BUTTON1_ON(*ws, form); // no path queued: cancelled
    EXPECT_EQ(form.list, Names{"d1.jwc"});
    EXPECT_EQ(form.text(Control::TEXT1), p[0]);
}

TEST_F(DrawingListTest, ANonDrawingIsStillRegistered) {
    const std::string path = root + "/notes.jwc";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a drawing", f);
    // Closing writes the buffered bytes out, so the read command finds the whole text in the file.
    std::fclose(f);
    read(path);
    EXPECT_EQ(form.list, Names{"notes.jwc"});
    // The variant of -1 goes with content that is no drawing; the list entry is made regardless of
    // it.
    EXPECT_EQ(ws->drawing.FileVariant, -1);
}

TEST_F(DrawingListTest, SingleModeAfterMultipleModeLeavesNoStaleEntries) {
    form.check2 = true;
    const auto p = drawings(3);
    for (const auto& path : p) read(path);
    form.check2 = false;
    read(p[1]);
    // Starts at 1 because place 0 rightly holds d2, the drawing just read. Places 1 and 2 were
    // filled in multiple mode and must now be blank.
    for (int i = 1; i < MaxRegisteredFiles; ++i) EXPECT_EQ(ws->FileList[i][0], "") << i;
    // Removing the one entry in multiple mode must not bring an unlisted drawing back.
    form.check2 = true;
    form.selected = 0;
    LIST1_CLICK(*ws, form);
    // Removal moves later entries up, so a d2 path left in place 1 would land here and return as a
    // drawing the list does not show.
    EXPECT_EQ(ws->FileList[0][0], "");
}

} // namespace
} // namespace kestrel::test
