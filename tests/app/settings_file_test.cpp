// Start-up with and without "kido.dat", and the exit command that writes it.
#include "app_fixture.h"

#include "app/main_form_commands.h"
#include "app/settings_file.h"
#include "app/start_up.h"

#include <fstream>

namespace kestrel::test {
namespace {

// Start-up and exit run against a real folder, checked by the form's texts, the current folder and
// the bytes of "kido.dat". MAIN enters the folder named on the first line and puts the next four
// lines into the edits; what is absent or unusable leaves the default. BUTTON5_ON asks first, then
// writes the folder of the drawing read, or the start-up folder where these tests read none, and
// the four texts. Later tests call the writer directly for its failures and its size limit.
// Settings have to be in place before MAIN, while obstacles to writing are set up after it.
class SettingsTest : public AppFixture {
  protected:
    // The four view texts in the order of lines two to five of the file, so one comparison also
    // catches texts that changed places.
    std::vector<std::string> edits(const ScriptedForm& f) const {
        return {f.text(Control::EDIT1), f.text(Control::EDIT2), f.text(Control::EDIT3),
                f.text(Control::EDIT4)};
    }
    // A second run of the program, started in the start-up folder.
    void restart() {
        // MAIN is given no folder, and the first run may have left the current one elsewhere, so
        // the second run has to be put back where the first began.
        std::filesystem::current_path(start);
        ws = makeWorkspace();
        form = ScriptedForm();
        MAIN(*ws, form);
    }
    using Texts = std::vector<std::string>;
};

TEST_F(SettingsTest, WithoutSettingsTheDefaultsStay) {
    MAIN(*ws, form);
    EXPECT_EQ(edits(form), (Texts{"60", "0", "10000", "1600"}));
    EXPECT_EQ(ws->StartFolder, start);
    EXPECT_EQ(currentFolder(), start);
    EXPECT_EQ(ws->view.SurfaceWidth, 630);
    EXPECT_EQ(ws->view.SurfaceHeight, 448);
    EXPECT_EQ(form.recording.log(), Texts{"clear c0"});
}

TEST_F(SettingsTest, ExitWithoutADrawingWritesTheStartFolderAndTheTexts) {
    MAIN(*ws, form);
    form.setText(Control::EDIT1, "45");
    // No answer is queued, and the scripted form then confirms the question.
    EXPECT_TRUE(BUTTON5_ON(*ws, form));
    ASSERT_EQ(form.messages.size(), 1u);
    EXPECT_EQ(form.messages[0].caption, "終了");
    EXPECT_EQ(form.messages[0].text, "終了しますか？");
    EXPECT_EQ(form.messages[0].buttons, Buttons::OkCancel);
    EXPECT_TRUE(form.quitCalled);
    EXPECT_EQ(settingsBytes(), start + "\n45\n0\n10000\n1600\n");
}

TEST_F(SettingsTest, CancelledExitWritesNothingAndGoesOn) {
    MAIN(*ws, form);
    form.answers.push_back(Answer::Cancel);
    EXPECT_FALSE(BUTTON5_ON(*ws, form));
    EXPECT_FALSE(form.quitCalled);
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
}

TEST_F(SettingsTest, ARestartReturnsToTheLastDrawingsFolderWithTheTexts) {
    MAIN(*ws, form);
    read(drawing(root + "/plans", "a.jwc", 2));
    form.setText(Control::EDIT1, "30");
    form.setText(Control::EDIT2, "2500");
    form.setText(Control::EDIT3, "12000");
    form.setText(Control::EDIT4, " 1500mm");
    ASSERT_TRUE(BUTTON5_ON(*ws, form));
    // The folder is saved with a closing slash and the text with its leading blank and unit: texts
    // are stored as typed, not as numbers.
    EXPECT_EQ(settingsBytes(), root + "/plans/\n30\n2500\n12000\n 1500mm\n");
    restart();
    EXPECT_EQ(currentFolder(), root + "/plans");
    EXPECT_EQ(edits(form), (Texts{"30", "2500", "12000", " 1500mm"}));
    EXPECT_EQ(ws->StartFolder, start);
    // Returning to the saved folder does not count as having read a drawing there.
    EXPECT_EQ(ws->LastFolder, "");
}

TEST_F(SettingsTest, AFolderThatWasDeletedIsIgnored) {
    MAIN(*ws, form);
    read(drawing(root + "/gone", "a.jwc", 2));
    ASSERT_TRUE(BUTTON5_ON(*ws, form));
    // Steps back to the start-up folder first, so that the removal cannot take away the folder the
    // test stands in.
    std::filesystem::current_path(start);
    std::filesystem::remove_all(root + "/gone");
    restart();
    EXPECT_EQ(currentFolder(), start);
    EXPECT_EQ(edits(form), (Texts{"60", "0", "10000", "1600"}));
    // The next exit writes the start-up folder again.
    ASSERT_TRUE(BUTTON5_ON(*ws, form));
    EXPECT_EQ(settingsBytes(), start + "\n60\n0\n10000\n1600\n");
}

TEST_F(SettingsTest, OnlyAFirstLineSetsTheFolderAndKeepsTheDefaults) {
    std::filesystem::create_directories(root + "/plans");
    // No closing slash here, unlike what the exit writes after a drawing was read; both forms are
    // accepted.
    writeSettings(root + "/plans\n");
    MAIN(*ws, form);
    EXPECT_EQ(currentFolder(), root + "/plans");
    EXPECT_EQ(edits(form), (Texts{"60", "0", "10000", "1600"}));
}

TEST_F(SettingsTest, PartialAndForeignFilesKeepTheValuesPresent) {
    std::filesystem::create_directories(root + "/plans");
    // A NUL ends the folder text; line breaks from Windows are taken as line breaks.
    writeSettings(root + "/plans" + std::string(1, '\0') + "junk\r\n15\r\n300");
    MAIN(*ws, form);
    EXPECT_EQ(currentFolder(), root + "/plans");
    // The file ends after "300" without a line break and that line still counts; the two lines
    // that are absent leave 10000 and 1600.
    EXPECT_EQ(edits(form), (Texts{"15", "300", "10000", "1600"}));
}

TEST_F(SettingsTest, AnEmptyFileChangesNothing) {
    writeSettings("");
    MAIN(*ws, form);
    EXPECT_EQ(currentFolder(), start);
    EXPECT_EQ(edits(form), (Texts{"60", "0", "10000", "1600"}));
}

TEST_F(SettingsTest, WritingReplacesTheOldFileWholeAndLeavesNothingBeside) {
    // The long first line names no folder, so the start-up folder takes its place. 1 to 4 become
    // the view texts, while 5 and 6 have no equals sign and are dropped. The new file is far
    // shorter than the old, so any old bytes left at the end would show.
    writeSettings(std::string(5000, 'x') + "\n1\n2\n3\n4\n5\n6\n");
    MAIN(*ws, form);
    ASSERT_TRUE(BUTTON5_ON(*ws, form));
    EXPECT_EQ(settingsBytes(), start + "\n1\n2\n3\n4\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(start)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(SettingsTest, ATextHoldingALineBreakCannotShiftTheLines) {
    MAIN(*ws, form);
    // The break is written as a blank. Written as it is, "2" would become the fourth line and push
    // 10000 and 1600 down by one.
    form.setText(Control::EDIT2, "1\n2");
    ASSERT_TRUE(BUTTON5_ON(*ws, form));
    EXPECT_EQ(settingsBytes(), start + "\n60\n1 2\n10000\n1600\n");
}

TEST_F(SettingsTest, AFailedWriteLeavesNoTemporaryFileBehind) {
    const Settings s{"/new", {"1", "2", "3", "4"}, {}};
    EXPECT_FALSE(writeSettingsFile(root + "/missing", s));
    // A folder in the file's place cannot be replaced by a file.
    std::filesystem::create_directories(settingsPath() + "/inside");
    EXPECT_FALSE(writeSettingsFile(start, s));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(start)) ++entries;
    // The one entry is the folder made above; a temporary file left by the failed write would make
    // it two.
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(std::filesystem::is_directory(settingsPath() + "/inside"));
}

TEST_F(SettingsTest, DrawingsNamedAtStartUpAreFoundInTheStartUpFolder) {
    std::filesystem::create_directories(root + "/plans");
    writeSettings(root + "/plans\n");
    drawing(start, "a.jwc", 2);
    MAIN(*ws, form);
    ASSERT_EQ(currentFolder(), root + "/plans");
    // The current folder is "plans" by now, so "a.jwc" is found only if names are resolved against
    // the start-up folder. A name not found comes back as typed, with its "./".
    const auto missing = readCommandLineDrawings(*ws, form, {"a.jwc", "./none.jwc"});
    EXPECT_EQ(missing, std::vector<std::string>{"./none.jwc"});
    EXPECT_EQ(ws->FileList[0][0], start + "/a.jwc");
    EXPECT_EQ(form.list, std::vector<std::string>{"a.jwc"});
}

// The settings are lost, but the user asked to leave: the exit says why and still ends.
TEST_F(SettingsTest, FailedWriteAtExitIsShownAndTheProgramStillEnds) {
    MAIN(*ws, form);
    // Made after MAIN, so that only the write at exit meets the folder.
    std::filesystem::create_directories(settingsPath() + "/inside");
    EXPECT_TRUE(BUTTON5_ON(*ws, form));
    // The question comes first, then the error; the command returns true in spite of the failed
    // write.
    ASSERT_EQ(form.messages.size(), 2u);
    EXPECT_EQ(form.messages[1].caption, "エラー");
    EXPECT_EQ(form.messages[1].text,
              "ファイルを保存できません（通常のファイルではありません）：" + settingsPath());
    EXPECT_EQ(form.messages[1].buttons, Buttons::Ok);
    EXPECT_TRUE(form.quitCalled);
}

// "/x\n" + the first text + "\n0\n10000\n1600\n": the first text's length plus 17 bytes.
class SettingsLimit : public SettingsTest, public testing::WithParamInterface<std::size_t> {};

TEST_P(SettingsLimit, WriterWritesOnlyWhatTheReaderReadsBack) {
    const std::size_t size = GetParam();
    // An earlier file that the reader accepts: if the write is refused, this is what must still be
    // there.
    writeSettings("former\n");
    Settings s;
    s.folder = "/x";
    s.viewTexts = {std::string(size - 17, 'a'), "0", "10000", "1600"};
    const SaveResult r = writeSettingsFile(start, s);
    Settings back;
    ASSERT_TRUE(readSettingsFile(start, back));
    // The limit itself is allowed. One byte more gives TooLarge, and the earlier file stays
    // untouched, so the read above succeeds either way.
    if (size <= MaxSettingsBytes) {
        ASSERT_TRUE(r);
        EXPECT_EQ(settingsBytes().size(), size);
        EXPECT_EQ(back.folder, s.folder);
        EXPECT_EQ(back.viewTexts, s.viewTexts);
    } else {
        EXPECT_EQ(r.failure, SaveFailure::TooLarge);
        EXPECT_EQ(settingsBytes(), "former\n");
    }
}

// One byte below, exactly at and one byte above the limit show on which side equality falls; the
// last size is far beyond it.
INSTANTIATE_TEST_SUITE_P(AroundTheLimit, SettingsLimit,
                         testing::Values(MaxSettingsBytes - 1, MaxSettingsBytes,
                                         MaxSettingsBytes + 1, 3 * MaxSettingsBytes));

} // namespace
} // namespace kestrel::test
