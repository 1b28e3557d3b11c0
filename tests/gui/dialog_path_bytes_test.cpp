// Names chosen in the file dialogs reach the file they name even when they are no UTF-8: the
// dialogs show Qt's decoding of a name, and what they return is turned back into its bytes.
#include "gui_fixture.h"

#include "app/main_form_commands.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_path_bytes.h"

#include <QFile>
#include <QPushButton>
#include <set>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

const std::string Sjis = "\x83\x70\x81\x5B\x83\x58"; // パース in Shift-JIS: no valid UTF-8

QString shown(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

struct DialogCase {
    const char* name;
    std::string offered;
    QString chosen;
    std::string bytes;
};

class DialogAnswers : public testing::TestWithParam<DialogCase> {};

TEST_P(DialogAnswers, AreTheBytesOfTheNameChosen) {
    const DialogCase& c = GetParam();
    EXPECT_EQ(pathFromDialog(c.chosen, c.offered), c.bytes);
}

const std::string Folder = "/home/u/" + Sjis;

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogAnswers,
    testing::Values(
        DialogCase{"offerTaken", Folder + "/house.jwc", shown(Folder + "/house.jwc"),
                   Folder + "/house.jwc"},
        DialogCase{"otherNameInTheOfferedFolder", Folder + "/house.jwc",
                   shown(Folder) + QString::fromUtf8("/別名.jwc"), Folder + "/別名.jwc"},
        DialogCase{"fileInTheOfferedFolder", Folder + "/", shown(Folder) + "/a.jwc",
                   Folder + "/a.jwc"},
        DialogCase{"otherFolder", Folder + "/house.jwc", QString::fromUtf8("/tmp/図.jwc"),
                   "/tmp/図.jwc"},
        // A folder whose shown name merely begins like the offered one is another folder.
        DialogCase{"folderWithTheSameBeginning", Folder + "/house.jwc",
                   shown(Folder) + "x/house.jwc", shown(Folder).toStdString() + "x/house.jwc"},
        DialogCase{"root", "/", QString("/a.jwc"), "/a.jwc"},
        DialogCase{"nothingOffered", "", QString::fromUtf8("/tmp/図.jwc"), "/tmp/図.jwc"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProgramCase {
    std::string program, data;
};

class DataFolders : public testing::TestWithParam<ProgramCase> {};

TEST_P(DataFolders, LieBesideTheProgramsFolder) {
    EXPECT_EQ(dataFolderBeside(GetParam().program), GetParam().data);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFolders,
                         testing::Values(ProgramCase{"/usr/bin/kestrel", "/usr/share/kestrel"},
                                         ProgramCase{"/opt/" + Sjis + "/bin/kestrel",
                                                     "/opt/" + Sjis + "/share/kestrel"},
                                         ProgramCase{"/bin/kestrel", "/share/kestrel"}));

class DialogPathBytes : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        folderBytes = root + "/" + Sjis;
        ASSERT_TRUE(fs::create_directory(folderBytes));
        drawing = composedHouse(Sjis + "/house.jwc");
    }
    std::string folderBytes, drawing;
};

// The perspective goes beside a drawing in a Shift-JIS folder when the offered name is taken.
TEST_F(DialogPathBytes, SaveDialogsOfferTakenKeepsTheFolderBytes) {
    app->start({drawing});
    app->window().button(10)->click();
    const std::string proposed = proposedPerspectiveName(drawing);
    dialogs.dialogTexts.push_back(shown(proposed));
    app->window().button(2)->click();
    ASSERT_EQ(dialogs.offered.size(), 1u);
    EXPECT_EQ(dialogs.offered[0], shown(proposed));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
    EXPECT_TRUE(fs::is_regular_file(proposed));
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(root)) names.insert(e.path().filename().string());
    EXPECT_EQ(names.count(Sjis), 1u);
    EXPECT_EQ(names.size(), 1u + names.count("data")); // no file under a mangled folder name
}

// The window's export, offered the shown drawing's name, writes beside it when that is taken.
TEST_F(DialogPathBytes, ExportDialogsOfferTakenKeepsTheFolderBytes) {
    app->start({drawing});
    const std::string offered = folderBytes + "/house.pdf";
    dialogs.dialogTexts.push_back(shown(offered));
    app->window().exportAction()->trigger();
    ASSERT_EQ(dialogs.offered.size(), 1u);
    EXPECT_EQ(dialogs.offered[0], shown(offered));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
    EXPECT_GT(fs::file_size(offered), 0u);
}

// A drawing chosen in the current folder, which is no UTF-8, is read from that folder.
TEST_F(DialogPathBytes, OpenDialogStartsInTheCurrentFolderAndReadsFromIt) {
    fs::current_path(folderBytes);
    dialogs.dialogTexts.push_back(shown(folderBytes) + "/house.jwc");
    app->window().button(1)->click();
    ASSERT_EQ(dialogs.offered.size(), 1u);
    EXPECT_EQ(dialogs.offered[0], shown(folderBytes));
    EXPECT_EQ(app->workspace().FileList[0][0], drawing);
    EXPECT_EQ(app->form().text(Control::TEXT1), drawing); // the label gives back its bytes
    EXPECT_EQ(app->workspace().drawing.LineLast, 3);      // the four walls were read
}

// "元図起動" hands the launcher the drawing's own bytes, not Qt's decoding of them.
TEST_F(DialogPathBytes, SourceDrawingOpensByItsBytes) {
    app->start({drawing});
    app->window().button(3)->click();
    ASSERT_EQ(dialogs.documents.size(), 1u);
    EXPECT_EQ(dialogs.documents[0], drawing);
}

} // namespace
} // namespace kestrel::test
