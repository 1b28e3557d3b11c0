// The window grown and maximised, the fit action, and the warning box after "実行".
#include "gui_fixture.h"

#include "app/settings_file.h"
#include "display/fit_view.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_preview_widget.h"
#include "platform/qt/qt_raster_surface.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace kestrel::test {
namespace {

using GrownWindow = GuiFixture;

// The sides, rows and columns of the image that hold anything but the background.
struct InkBox {
    // The sides are inclusive pixel positions, and -1 in them means that nothing was found.
    int left = -1, top = -1, right = -1, bottom = -1;
};

// Takes the top-left pixel as the background, so that corner must be free of ink.
InkBox inkBox(const QImage& image) {
    InkBox b;
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == background) continue;
            if (b.left < 0 || x < b.left) b.left = x;
            if (x > b.right) b.right = x;
            // Rows are visited from top to bottom, so the first row with ink is the top and the
            // latest one is the bottom, with no comparison needed. Columns start again in each row
            // and do need one.
            if (b.top < 0) b.top = y;
            b.bottom = y;
        }
    return b;
}

TEST_F(GrownWindow, StartsAtTheFormsSizeAndGrowsWithThePreview) {
    QtMainWindow& w = app->window();
    w.show();
    EXPECT_EQ(w.size(), QSize(QtMainWindow::ClientWidth, QtMainWindow::ClientHeight));
    EXPECT_EQ(app->surface().width(), 630);
    const int listLeft = w.list()->x();
    w.resize(1200, 845);
    // Lets the events caused by the resize be handled before the sizes are read.
    QApplication::processEvents();
    // The preview takes the whole growth: 630 + 400 columns and 448 + 300 rows. The workspace
    // keeps its own copy of the width, which has to follow the surface.
    EXPECT_EQ(w.preview()->size(), QSize(1030, 748));
    EXPECT_EQ(app->surface().width(), 1030);
    EXPECT_EQ(app->surface().height(), 748);
    EXPECT_EQ(app->workspace().view.SurfaceWidth, 1030);
    EXPECT_EQ(w.list()->x(), listLeft + 400) << "the column beside the preview moves along";
    EXPECT_EQ(w.button(1)->pos(), QPoint(8, 0)) << "the row above stays";
}

TEST_F(GrownWindow, AResizedPreviewShowsTheWholeSheetAcrossItsWidth) {
    app->start({composedHouse()});
    app->window().show();
    app->window().resize(1600, 945);
    QApplication::processEvents();
    const ViewState& v = app->workspace().view;
    EXPECT_FLOAT_EQ(v.ViewX1, 0);
    EXPECT_FLOAT_EQ(v.ViewX2, 420);
    const InkBox ink = inkBox(app->surface().image());
    // The house's plan sits at x 100-160 of the 420 mm sheet, now 1430 pixels wide.
    EXPECT_NEAR(ink.left, 100.0 / 420 * 1430, 3);
}

TEST_F(GrownWindow, FitFramesThePerspectiveAndTheRightButtonUndoesIt) {
    app->start({composedHouse()});
    QtMainWindow& w = app->window();
    w.show();
    w.button(10)->click();
    const InkBox whole = inkBox(app->surface().image());
    w.fitAction()->trigger(); // what the F key and the menu entry do
    const InkBox fitted = inkBox(app->surface().image());
    const int width = app->surface().width(), height = app->surface().height();
    // FitMargin is a share of the drawing added on each side, so the whole width is 1 + 2 *
    // FitMargin drawings. A FitMargin of 0.05 would give 0.05 / 1.1, about 0.045 of the preview.
    const double margin = FitMargin / (1 + 2 * FitMargin);
    EXPECT_GT(fitted.right - fitted.left, 2 * (whole.right - whole.left));
    // Bounds rather than exact places: the scale is set by the tighter direction, and the other
    // keeps more room than the margin. Two pixels are for rounding.
    EXPECT_GE(fitted.left, int(margin * width) - 2);
    EXPECT_GE(fitted.top, int(margin * height) - 2);
    EXPECT_LE(fitted.right, width - int(margin * width) + 2);
    EXPECT_LE(fitted.bottom, height - int(margin * height) + 2);
    // A press alone is enough for the undo, so no release is sent.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w.preview(), &right);
    const InkBox back = inkBox(app->surface().image());
    EXPECT_EQ(back.left, whole.left);
    EXPECT_EQ(back.right, whole.right);
}

TEST_F(GrownWindow, FitIsAnEntryOfThePreviewsMenuButton) {
    auto* menu = app->window().findChild<QToolButton*>(QStringLiteral("VIEWMENU"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->menu(), nullptr);
    ASSERT_TRUE(menu->menu()->actions().contains(app->window().fitAction()));
    EXPECT_EQ(app->window().fitAction()->shortcut(), QKeySequence(Qt::Key_F));
}

// The composed house with two mistakes: walls on a plan layer before any height, and a pushed
// elevation without its depth.
std::string houseWithTwoMistakes(const std::string& root) {
    JwcComposer c;
    c.groupScale(0, 100);
    // These three lines come before the height text "0+3000" and are the ones the first warning
    // counts; the fourth line, after the text, is not counted.
    c.line(100, 150, 160, 150).line(160, 150, 160, 190).line(160, 190, 100, 190);
    c.text(100, 200, 110, 203, "0+3000", 1, 1).line(100, 190, 100, 150, 1, 1, 1);
    // 0x88 puts the line on layer 8 of group 8, which the second warning names as 8-8.
    c.line(300, 60, 300, 80, 1, 1, 0x88);
    c.point(100, 150, 0).point(150, 50, 32).point(250, 50, 40);
    const std::string path = root + "/mistakes.jwc";
    // EXPECT because a function that returns a value cannot use ASSERT, which returns nothing.
    EXPECT_TRUE(c.writeFile(path));
    return path;
}

TEST_F(GrownWindow, WarningsComeInOneBoxAfterTheRun) {
    app->start({houseWithTwoMistakes(root)});
    app->window().button(10)->click();
    ASSERT_EQ(dialogs.warningBoxes.size(), 1u);
    const auto& box = dialogs.warningBoxes[0];
    // The heading comes first and then one text for each warning, so two mistakes give three
    // entries.
    ASSERT_EQ(box.size(), 3u);
    EXPECT_EQ(box[0], "注意");
    EXPECT_EQ(box[1].rfind("mistakes.jwc: 平面のレイヤ 0-0 に線が 3 本", 0), 0u) << box[1];
    EXPECT_EQ(box[2].rfind("mistakes.jwc: 押し出しのレイヤ 8-8", 0), 0u) << box[2];
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(GrownWindow, TheCheckBoxStopsTheBoxAndIsRemembered) {
    app->start({houseWithTwoMistakes(root)});
    // Acts as ticking the check box when the warnings appear. The first run still shows its box,
    // the second shows none, and the count stays at 1.
    dialogs.stopWarnings = true;
    app->window().button(10)->click();
    app->window().button(10)->click();
    EXPECT_EQ(dialogs.warningBoxes.size(), 1u);
    EXPECT_EQ(app->form().text(Control::WARNINGS), "off");
    ASSERT_TRUE(saveSettings(app->workspace(), app->form()));
    Settings s;
    // Reads the file back, so the choice is shown to outlast the window's own state. The setting
    // is stored by name and adds nothing to the four view texts.
    ASSERT_TRUE(readSettingsFile(app->workspace().StartFolder, s));
    EXPECT_EQ(settingValue(s, "warnings"), std::optional<std::string>("off"));
    EXPECT_EQ(s.viewTexts.size(), 4u);
}

TEST_F(GrownWindow, NoBoxForASoundDrawing) {
    app->start({composedHouse()});
    app->window().button(10)->click();
    // The counterpart of the two tests above: without mistakes the run must not open even an empty
    // box.
    EXPECT_TRUE(dialogs.warningBoxes.empty());
}

} // namespace
} // namespace kestrel::test
