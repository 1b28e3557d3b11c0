// The entries after the five lines of "kido.dat": the view kind and pitch remembered, unknown
// keys kept, and a file of five lines for whoever never chose a kind.
#include "app_fixture.h"

#include "app/main_form_commands.h"
#include "app/settings_file.h"
#include "app/start_up.h"

#include <fstream>

namespace kestrel::test {
namespace {

// Round trips through "kido.dat": MAIN fills the form from the file, BUTTON5_ON writes it back,
// and the tests compare the exact bytes and what a second start shows. Entries stand as key=value
// after the five fixed lines, and a default is written only where its key is in the file already.
// Two tests leave the form out and call the reader and writer directly. A prepared file must be
// written before MAIN runs.
class SettingsExtrasTest : public AppFixture {
  protected:
    void restart() {
        std::filesystem::current_path(start);
        // A new workspace and form, so a value seen after MAIN can only have come from the file,
        // not from the first run's memory.
        ws = makeWorkspace();
        form = ScriptedForm();
        MAIN(*ws, form);
    }
};

TEST_F(SettingsExtrasTest, AChosenKindAndPitchComeBackAfterTheFiveLines) {
    MAIN(*ws, form);
    form.setText(Control::COMBO1, "bird");
    form.setText(Control::EDIT5, "42.5");
    ASSERT_TRUE(BUTTON5_ON(*ws, form));
    EXPECT_EQ(settingsBytes(), start + "\n60\n0\n10000\n1600\nview=bird\npitch=42.5\n");
    restart();
    EXPECT_EQ(form.text(Control::COMBO1), "bird");
    EXPECT_EQ(form.text(Control::EDIT5), "42.5");
    EXPECT_EQ(form.text(Control::EDIT1), "60");
}

TEST_F(SettingsExtrasTest, TheDefaultKindLeavesTheFileOfFiveLines) {
    MAIN(*ws, form);
    ASSERT_TRUE(BUTTON5_ON(*ws, form));
    EXPECT_EQ(settingsBytes(), start + "\n60\n0\n10000\n1600\n");
}

TEST_F(SettingsExtrasTest, UnknownKeysAreKeptAndKnownOnesUpdatedInPlace) {
    // "x=1=2" holds a second equals sign and must still come back byte for byte, in its old place.
    writeSettings(start + "\n45\n0\n9000\n1500\nhidden-lines=remove\nview=parallel\nx=1=2\n");
    MAIN(*ws, form);
    EXPECT_EQ(form.text(Control::COMBO1), "parallel");
    form.setText(Control::COMBO1, "two-point"); // back to the default, yet written: it was there
    ASSERT_TRUE(BUTTON5_ON(*ws, form));
    // The pitch was never chosen and stays out.
    EXPECT_EQ(settingsBytes(),
              start + "\n45\n0\n9000\n1500\nhidden-lines=remove\nview=two-point\nx=1=2\n");
}

TEST_F(SettingsExtrasTest, LinesWithoutAKeyAreNoEntries) {
    Settings s;
    // Of the three lines after the fifth, one has no equals sign and one has an empty key, so only
    // "view" counts. Its carriage return is dropped, or the value would be "bird\r".
    writeSettings("/f\n1\n2\n3\n4\nno equals sign\n=value\nview=bird\r\n");
    ASSERT_TRUE(readSettingsFile(start, s));
    ASSERT_EQ(s.extras.size(), 1u);
    EXPECT_EQ(settingValue(s, "view"), "bird");
    EXPECT_FALSE(settingValue(s, "pitch"));
}

TEST_F(SettingsExtrasTest, EntriesAfterFewerTextsStillFollowTheFifthLine) {
    Settings s;
    s.folder = "/f";
    // One text of four: the writer puts empty lines for the other three. Without them "view=bird"
    // would be the third line and be read back as a view text.
    s.viewTexts = {"10"};
    setSetting(s, "view", "bird");
    ASSERT_TRUE(writeSettingsFile(start, s));
    EXPECT_EQ(settingsBytes(), "/f\n10\n\n\n\nview=bird\n");
    Settings back;
    ASSERT_TRUE(readSettingsFile(start, back));
    EXPECT_EQ(settingValue(back, "view"), "bird");
}

TEST_F(SettingsExtrasTest, TheHiddenLineModeComesBackAfterTheFiveLines) {
    MAIN(*ws, form);
    form.setHiddenLines(HiddenLines::dashed);
    ASSERT_TRUE(BUTTON5_ON(*ws, form));
    EXPECT_EQ(settingsBytes(), start + "\n60\n0\n10000\n1600\nhidden-lines=dashed\n");
    restart();
    EXPECT_EQ(form.hiddenLines(), HiddenLines::dashed);
    form.setHiddenLines(HiddenLines::show); // back to the default, yet written: it was there
    ASSERT_TRUE(BUTTON5_ON(*ws, form));
    EXPECT_EQ(settingsBytes(), start + "\n60\n0\n10000\n1600\nhidden-lines=show\n");
}

TEST_F(SettingsExtrasTest, AnUnknownHiddenLineModeIsKeptAndShowsAll) {
    writeSettings(start + "\n60\n0\n10000\n1600\nhidden-lines=sketchy\n");
    MAIN(*ws, form);
    EXPECT_EQ(form.hiddenLines(), HiddenLines::show);
    // The form holds show at this point, yet the exit must not write that over a mode it does not
    // know.
    ASSERT_TRUE(BUTTON5_ON(*ws, form));
    EXPECT_EQ(settingsBytes(), start + "\n60\n0\n10000\n1600\nhidden-lines=sketchy\n");
}

} // namespace
} // namespace kestrel::test
