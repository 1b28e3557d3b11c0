// The preview's export from the window: the menu entry and Ctrl+E, the four kinds of file as
// kestrel-cli render makes them, and the messages of a file that cannot be made or written.
#include "gui_fixture.h"

#include "app/messages.h"
#include "cli_runner.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_preview_export.h"
#include "platform/qt/qt_raster_surface.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <regex>

namespace kestrel::test {
namespace {

using PreviewExport = GuiFixture;

// The search goes on one character after each hit, so hits may overlap. This matters for
// "\nLINE\n": in "\nLINE\nLINE\n" the middle line break belongs to both, and the result is 2.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The page of a Cairo PDF in points, "W H".
std::string mediaBox(const std::string& pdf) {
    std::smatch m;
    static const std::regex box(R"(/MediaBox \[\s*0 0 ([0-9.]+) ([0-9.]+)\s*\])");
    // Takes the first page box found: "/MediaBox [ 0 0 595 842 ]" gives "595 842". Without a match
    // the result is empty, so two files lacking a page would compare equal; the caller has to rule
    // that out.
    return std::regex_search(pdf, m, box) ? m[1].str() + " " + m[2].str() : std::string();
}

TEST_F(PreviewExport, TheViewMenuOffersItBesideFitWithCtrlE) {
    QtMainWindow& w = app->window();
    auto* button = qobject_cast<QToolButton*>(w.control(QStringLiteral("VIEWMENU")));
    ASSERT_NE(button, nullptr);
    // The button fills the gap in the top row between BUTTON5, which ends at column 528, and
    // BUTTON9, which starts at 648.
    EXPECT_EQ(button->geometry(), QRect(536, 0, 104, 32)) << "no control moves for it";
    const QList<QAction*> entries = button->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], w.fitAction());
    EXPECT_EQ(entries[1], w.exportAction());
    EXPECT_EQ(w.exportAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    // An action's shortcut works through the widgets the action was added to, so it has to belong
    // to the window as well as to the menu.
    EXPECT_TRUE(w.actions().contains(w.exportAction())) << "the key works without the menu open";
}

TEST_F(PreviewExport, CtrlEAsksForAFileNamedAfterTheDrawing) {
    const std::string house = composedHouse();
    app->start({house});
    QtMainWindow& w = app->window();
    w.show();
    // Qt delivers shortcuts to the active window only, and offscreen there is no window manager to
    // activate it.
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(dialogs.dialogs[0].title, "書き出し");
    // The suggestion is the drawing's path with its extension replaced by that of the kind on
    // offer, PDF at first. No path was queued, so the dialog ends as cancelled and no file may
    // appear.
    EXPECT_EQ(dialogs.dialogs[0].start, root + "/house.pdf");
    EXPECT_EQ(dialogs.dialogs[0].filter, "PDF (*.pdf);;SVG (*.svg);;PNG (*.png);;DXF (*.dxf)");
    EXPECT_TRUE(dialogs.messages.empty()) << "a cancelled dialog says nothing";
    EXPECT_FALSE(std::filesystem::exists(root + "/house.pdf"));
}

// Each kind written from the window holds what kestrel-cli render writes for the same drawing.
struct KindCase {
    // The name serves both as the end of the test name and as the choice of comparison in the
    // test; the kind written follows from the extension of the file.
    const char* name;
    const char* file;
};

// GuiFixture is already a gtest fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second testing::Test base.
class PreviewExportKinds : public GuiFixture, public testing::WithParamInterface<KindCase> {};

TEST_P(PreviewExportKinds, TheFileIsWhatTheCommandLineRenders) {
    const std::string house = composedHouse();
    app->start({house});
    const std::string out = root + "/" + GetParam().file;
    dialogs.paths.push_back(out);
    app->window().exportAction()->trigger();
    // The text after the assertion is evaluated only when it fails, that is when messages[0]
    // exists.
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
    const std::string written = fileContents(out);
    // The prefix keeps the second file from overwriting the window's, which lies in the same
    // folder.
    const CliRun cli = runCli(root, {"render", "-o", "cli-" + std::string(GetParam().file), house});
    ASSERT_EQ(cli.status, 0) << cli.err;
    const std::string expected = fileContents(root + "/cli-" + GetParam().file);
    // Otherwise two empty results could pass as equal in the plain comparison.
    ASSERT_FALSE(expected.empty());
    const std::string kind = GetParam().name;
    if (kind == "Pdf") {
        // The two differ in their creation dates only; the page and its content stay.
        EXPECT_EQ(written.substr(0, 5), "%PDF-");
        EXPECT_EQ(mediaBox(written), mediaBox(expected));
        EXPECT_NE(mediaBox(written), "");
        // Creation dates are written with the same length, so equal sizes still tell that nothing
        // was added or lost.
        EXPECT_EQ(written.size(), expected.size());
    } else if (kind == "Png") {
        const QImage picture = QImage::fromData(QByteArray::fromStdString(written), "PNG");
        // QImage's comparison takes the format into account, so the picture is brought to RGB32
        // before it is held against the preview's surface. The two PNG files are compared as
        // decoded pictures, not as bytes.
        EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), app->surface().image());
        EXPECT_EQ(picture, QImage::fromData(QByteArray::fromStdString(expected), "PNG"));
    } else if (kind == "Svg") {
        // Cairo numbers its surfaces through the process; the window has made others before.
        static const std::regex surfaceId(R"(id="surface[0-9]+")");
        // Both sides lose their numbers, id="surface12" becoming id="surface", so the rest of the
        // text has to agree exactly.
        EXPECT_EQ(std::regex_replace(written, surfaceId, "id=\"surface\""),
                  std::regex_replace(expected, surfaceId, "id=\"surface\""));
    } else {
        EXPECT_EQ(written, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PreviewExportKinds,
                         testing::Values(KindCase{"Pdf", "house.pdf"}, KindCase{"Svg", "house.svg"},
                                         KindCase{"Png", "house.png"},
                                         KindCase{"Dxf", "house.dxf"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewExport, TheShownPerspectiveIsExportedWithThePerspectivesName) {
    app->start({composedHouse()});
    app->window().button(10)->click();
    // Confirms that the run has put the perspective on the preview; otherwise the export below
    // would be of the plan.
    ASSERT_EQ(app->workspace().view.ResultShown, 1);
    const std::string out = root + "/perspective.dxf";
    dialogs.paths.push_back(out);
    dialogs.kinds.push_back("DXF (*.dxf)");
    app->window().exportAction()->trigger();
    ASSERT_EQ(dialogs.dialogs.size(), 1u);
    // The suggestion still ends in .pdf because it is made before DXF is chosen in the dialog.
    EXPECT_EQ(dialogs.dialogs[0].start, root + "/house・パース.pdf");
    const std::string dxf = fileContents(out);
    // Each line of the perspective is one LINE entity; the plan's four lines are not there.
    EXPECT_EQ(count(dxf, "\nLINE\n"), std::size_t(app->workspace().model.PerspLineCount));
    EXPECT_GT(app->workspace().model.PerspLineCount, 4);
}

TEST_F(PreviewExport, ANameWithoutExtensionTakesTheKindChosenAndTheKindIsKept) {
    app->start({composedHouse()});
    dialogs.paths.push_back(root + "/plain");
    dialogs.kinds.push_back("SVG (*.svg)");
    app->window().exportAction()->trigger();
    // With no extension to go by, the kind comes from the filter chosen, and its extension is
    // added to the name.
    EXPECT_NE(fileContents(root + "/plain.svg").find("<svg"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(root + "/plain"));
    app->window().exportAction()->trigger(); // cancelled
    // The kind selected as each dialog opened: PDF at first, then the SVG chosen last. The
    // suggested name follows it.
    EXPECT_EQ(dialogs.offeredKinds, (std::vector<std::string>{"PDF (*.pdf)", "SVG (*.svg)"}));
    EXPECT_EQ(dialogs.dialogs[1].start, root + "/house.svg");
}

TEST_F(PreviewExport, APathIsWrittenAsTheBytesOfItsName) {
    app->start({composedHouse()});
    const std::string out = root + "/図面 (写し).png";
    dialogs.paths.push_back(out);
    app->window().exportAction()->trigger();
    // u8path reads the string as UTF-8, so the file is found only if its name was written with
    // those same bytes.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::u8path(out)));
}

TEST_F(PreviewExport, AFolderInTheWayIsRefusedWithTheSaveCommandsMessage) {
    app->start({composedHouse()});
    const std::string out = root + "/taken.pdf";
    std::filesystem::create_directory(out);
    dialogs.paths.push_back(out);
    app->window().exportAction()->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "エラー");
    // rfind with position 0 tests whether the text starts this way. What follows the bracket is
    // left open here; the path is looked for separately, and the folder must survive the failed
    // write.
    EXPECT_EQ(dialogs.messages[0].text.rfind("ファイルを保存できません（", 0), 0u);
    EXPECT_NE(dialogs.messages[0].text.find(out), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(out));
}

TEST_F(PreviewExport, ARefusedDrawingGivesItsPictureButNoPages) {
    const std::string bad = root + "/bad.jwc";
    std::filesystem::copy_file(composedHouse(), bad);
    // Three bytes are too few for a drawing. The copy has a name of its own, so the composed house
    // stays whole.
    std::filesystem::resize_file(bad, 3);
    app->start({bad});
    // Drops whatever opening the file has reported, so that the count below covers the two exports
    // alone.
    dialogs.messages.clear();
    // Answered in order, PDF first. The PDF needs the drawing's contents and is refused with the
    // one message; the PNG is made from the preview's picture and is still written.
    dialogs.paths = {root + "/bad.pdf", root + "/bad.png"};
    app->window().exportAction()->trigger();
    app->window().exportAction()->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, NotJwcText);
    EXPECT_FALSE(std::filesystem::exists(root + "/bad.pdf"));
    EXPECT_TRUE(std::filesystem::exists(root + "/bad.png"));
}

TEST_F(PreviewExport, NothingShownSaysSoWithoutADialog) {
    app->start({});
    app->window().exportAction()->trigger();
    // The check comes before the file dialog, so no name is asked for when there is nothing to
    // write.
    EXPECT_TRUE(dialogs.dialogs.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "書き出す図面がありません");
}

TEST(PreviewExportKind, TheExtensionNamesTheKindInAnyCase) {
    EXPECT_EQ(previewExportKindOf(QStringLiteral("/a/b.PDF")), PreviewExportKind::Pdf);
    EXPECT_EQ(previewExportKindOf(QStringLiteral("b.Svg")), PreviewExportKind::Svg);
    EXPECT_EQ(previewExportKindOf(QStringLiteral("b.png")), PreviewExportKind::Png);
    EXPECT_EQ(previewExportKindOf(QStringLiteral("b.dxf")), PreviewExportKind::Dxf);
    EXPECT_EQ(previewExportKindOf(QStringLiteral("b.jwc")), std::nullopt);
    // A dot in a folder's name does not count as an extension. As with an unknown one, the result
    // is nullopt, which leaves the kind to be settled otherwise.
    EXPECT_EQ(previewExportKindOf(QStringLiteral("/a.pdf/b")), std::nullopt);
}

} // namespace
} // namespace kestrel::test
