// The live view in the offscreen window: drags, the wheel, keys and Enter re-project the kept
// model at once, the boxes show the values in use, and the zoom box works as before.
#include "gui_fixture.h"

#include "drawing/jwc_reader.h"
#include "perspective/conversion.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_live_view.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_preview_widget.h"
#include "platform/qt/qt_raster_surface.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

#include <vector>

namespace kestrel::test {
namespace {

// Drives the offscreen window with synthetic mouse, wheel and key events and checks that the
// perspective on show follows them. Tests first execute, which fills the workspace's result lines,
// then send input and compare the edit boxes and the line table with what is expected. The
// recurring proof is to copy the live result, execute again from the boxes as they now read, and
// require the same lines. The rest covers input that must change nothing, the zoom box, the hint
// and saving.
class LiveViewTest : public GuiFixture {
  protected:
    // The base set-up comes first because it makes the start-up folder and the controller used
    // here. The drawing is loaded but not executed, so a test can still look at the state before
    // the first result.
    void SetUp() override {
        GuiFixture::SetUp();
        app->start({composedHouse()});
        app->window().show();
    }
    void execute() { app->window().button(10)->click(); }
    QtPreviewWidget* preview() { return app->window().preview(); }
    std::string box(int n) { return app->window().edit(n)->text().toStdString(); }

    void mouse(QEvent::Type type, Qt::MouseButton button, QPointF at,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // A release reports no button held, as Qt does, since the button that caused it is already
        // up.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent e(type, at, preview()->mapToGlobal(at), button, held, mods);
        QCoreApplication::sendEvent(preview(), &e);
    }
    // Press at `from`, move in `steps` even steps to `to`, release; then let the frame come.
    void dragWith(Qt::MouseButton button, QPointF from, QPointF to, int steps = 4,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, button, from, mods);
        // The last step, i == steps, lands exactly on the end point, so the total travel doesn't
        // depend on the number of steps.
        for (int i = 1; i <= steps; ++i)
            mouse(QEvent::MouseMove, button, from + (to - from) * i / steps, mods);
        mouse(QEvent::MouseButtonRelease, button, to, mods);
        // sendEvent delivers at once, but a frame may wait in the event loop; without this the
        // result could still be the old one.
        QCoreApplication::processEvents();
    }
    void click(Qt::MouseButton button, QPointF at) {
        mouse(QEvent::MouseButtonPress, button, at);
        mouse(QEvent::MouseButtonRelease, button, at);
    }
    void hover(QPointF at) { mouse(QEvent::MouseMove, Qt::NoButton, at); }
    void key(int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(preview(), &e);
        QCoreApplication::processEvents();
    }
    void wheelNotches(int notches) {
        const QPointF at(300, 200);
        // Qt counts 120 units of angle delta to a wheel notch, positive when turned away from the
        // user.
        QWheelEvent e(at, preview()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(preview(), &e);
        QCoreApplication::processEvents();
    }
    std::vector<LineRecord> result() {
        const auto& m = app->workspace().model;
        // Only the first PerspLineCount entries belong to the result. They are copied, so a later
        // run can't alter what a test has kept.
        return {m.PerspLineTable.begin(), m.PerspLineTable.begin() + m.PerspLineCount};
    }
    // A deep copy, because later frames are drawn into the surface's own image.
    QImage picture() { return app->surface().image().copy(); }
    // The lines "実行" gives for the boxes as they now read.
    std::vector<LineRecord> freshRun() {
        execute();
        return result();
    }
};

TEST_F(LiveViewTest, AMiddleDragTurnsTheBuildingByAQuarterDegreePerPixel) {
    execute();
    const QImage before = picture();
    const int framesBefore = app->liveView().framesDrawn();
    dragWith(Qt::MiddleButton, {300, 200}, {340, 200});
    // 40 pixels to the right at a quarter degree each add 10 to the starting 60.
    EXPECT_EQ(box(1), "70");
    EXPECT_EQ(box(4), "1600"); // a level drag leaves the eye where it was
    // Only a lower bound: the four moves may share a frame.
    EXPECT_GE(app->liveView().framesDrawn(), framesBefore + 1);
    EXPECT_NE(picture(), before);
    const std::vector<LineRecord> dragged = result();
    EXPECT_EQ(freshRun(), dragged); // the frame is the perspective at 70 degrees
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LiveViewTest, ShiftLeftDragRaisesTheEyeWithThePointerAndStartsNoZoomBox) {
    execute();
    // Half of PixelPair is one pixel on the sheet, and 100 scales it to the building. The pointer
    // rises 20 pixels, so 20 times this is added to the eye's 1600.
    const float mmPerPixel = app->workspace().view.PixelPair / 2 * 100; // 1:100 drawing
    dragWith(Qt::LeftButton, {300, 300}, {300, 280}, 4, Qt::ShiftModifier);
    EXPECT_EQ(app->workspace().view.ZoomState, ZoomStep::Idle);
    EXPECT_EQ(box(1), "60");
    EXPECT_NEAR(std::stod(box(4)), 1600 + 20 * mmPerPixel, 0.5);
    EXPECT_EQ(freshRun(), result());
}

TEST_F(LiveViewTest, TheAngleStopsAtItsLimitsDuringADrag) {
    execute();
    // 500 pixels would add 125 degrees to 60, so the angle stops at 90. The way back, 600 pixels
    // or 150 degrees, would end at -60 and stops at 0.
    dragWith(Qt::MiddleButton, {100, 200}, {600, 200});
    EXPECT_EQ(box(1), "90");
    dragWith(Qt::MiddleButton, {600, 200}, {0, 200});
    EXPECT_EQ(box(1), "0");
}

struct StepCase {
    const char* name;
    int key; // 0: one wheel notch away from the user
    int box;
    const char* after;
};

// LiveViewTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LiveStepTest : public LiveViewTest, public testing::WithParamInterface<StepCase> {};

TEST_P(LiveStepTest, OneStepChangesItsBoxAndTheFrame) {
    execute();
    const std::vector<LineRecord> before = result();
    if (GetParam().key)
        key(GetParam().key);
    else
        wheelNotches(1);
    EXPECT_EQ(box(GetParam().box), GetParam().after);
    const std::vector<LineRecord> stepped = result();
    EXPECT_NE(stepped, before);
    EXPECT_EQ(freshRun(), stepped);
}

INSTANTIATE_TEST_SUITE_P(Steps, LiveStepTest,
                         testing::Values(StepCase{"left", Qt::Key_Left, 1, "55"},
                                         StepCase{"right", Qt::Key_Right, 1, "65"},
                                         StepCase{"up", Qt::Key_Up, 4, "1700"},
                                         StepCase{"down", Qt::Key_Down, 4, "1500"},
                                         StepCase{"pageUp", Qt::Key_PageUp, 3, "9091"},
                                         StepCase{"pageDown", Qt::Key_PageDown, 3, "11000"},
                                         StepCase{"wheel", 0, 3, "9091"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiveViewTest, EnterInABoxAndAnotherKindReprojectAtOnce) {
    execute();
    app->window().edit(1)->setText(QStringLiteral("30"));
    // The key goes to the box itself, not to the preview as key() would send it.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(app->window().edit(1), &enter);
    QCoreApplication::processEvents();
    const std::vector<LineRecord> entered = result();
    EXPECT_EQ(freshRun(), entered);
    app->window().viewKind()->setCurrentIndex(2); // parallel
    QCoreApplication::processEvents();
    // No execute stands between the new choice and this check, and only the kind has changed since
    // entered was taken, so the difference comes from the choice alone.
    EXPECT_NE(result(), entered);
    EXPECT_EQ(app->form().text(Control::COMBO1), "parallel");
}

TEST_F(LiveViewTest, TheViewKindChoiceIsReadAndSetByTheKindsNames) {
    QComboBox* choice = app->window().viewKind();
    ASSERT_EQ(choice->count(), 3);
    EXPECT_EQ(app->form().text(Control::COMBO1), "two-point");
    // The form speaks in fixed names while the list shows its own labels: "bird" selects entry 1,
    // displayed as 鳥瞰.
    app->form().setText(Control::COMBO1, "bird");
    EXPECT_EQ(choice->currentIndex(), 1);
    EXPECT_EQ(choice->currentText(), QStringLiteral("鳥瞰"));
    app->form().setText(Control::COMBO1, "isometric"); // from a foreign kido.dat: ignored
    EXPECT_EQ(app->form().text(Control::COMBO1), "bird");
    app->form().setText(Control::EDIT5, "35.264");
    EXPECT_EQ(box(5), "35.264");
    // 実行 projects in the kind chosen: a bird's-eye view differs from the two-point one.
    execute();
    const std::vector<LineRecord> bird = result();
    app->form().setText(Control::COMBO1, "two-point");
    EXPECT_NE(freshRun(), bird);
}

TEST_F(LiveViewTest, NothingTurnsWhileACommandWaitsInAMessageBox) {
    execute();
    const std::vector<LineRecord> before = result();
    // The exit command's question, answered Cancel after a drag and a key inside it.
    dialogs.answers.push_back(Answer::Cancel);
    // The queued dialog runs this before it returns its answer, so the exit command is still in
    // progress. Otherwise the 80 pixels would turn the view by 20 degrees and the key by 5 more.
    dialogs.duringMessage = [&] {
        dragWith(Qt::MiddleButton, {300, 200}, {380, 200});
        key(Qt::Key_Right);
    };
    app->window().button(5)->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(box(1), "60");
    EXPECT_EQ(result(), before);
}

TEST_F(LiveViewTest, NothingFollowsTheMouseBeforeExecute) {
    // The drag goes both across and up, so that neither the angle nor the eye height may react.
    dragWith(Qt::MiddleButton, {300, 200}, {380, 150});
    key(Qt::Key_Right);
    EXPECT_EQ(box(1), "60");
    EXPECT_EQ(box(4), "1600");
    EXPECT_EQ(app->liveView().framesDrawn(), 0);
    EXPECT_FALSE(app->liveView().hint()->isVisible());
    execute();
    EXPECT_TRUE(app->liveView().hint()->isVisible());
}

TEST_F(LiveViewTest, TheHintStaysAtThePreviewsFootWhenTheWindowGrows) {
    execute();
    QLabel* hint = app->liveView().hint();
    ASSERT_TRUE(hint->isVisible());
    // QRect's bottom() is the last row inside the rectangle, so height - 3 leaves two rows of the
    // preview free below the hint.
    EXPECT_EQ(hint->geometry().bottom(), preview()->height() - 3);
    preview()->resize(preview()->width() + 200, preview()->height() + 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(hint->geometry().bottom(), preview()->height() - 3);
}

TEST_F(LiveViewTest, TheZoomBoxStillWorksAndAZoomedViewStaysZoomedWhileTurning) {
    execute();
    QtRasterSurface& s = app->surface();
    const float fullWidth = s.deviceToWorldX(630) - s.deviceToWorldX(0);
    // Two separate clicks set opposite corners, with plain moves between them. The box is 120 of
    // the preview's 630 pixels wide, about 0.19 of the full width, hence the bound of a quarter
    // below.
    click(Qt::LeftButton, {200, 100});
    hover({300, 150});
    hover({320, 160});
    click(Qt::LeftButton, {320, 160});
    const float zoomedLeft = s.deviceToWorldX(0);
    const float zoomedWidth = s.deviceToWorldX(630) - zoomedLeft;
    ASSERT_LT(zoomedWidth, fullWidth / 4);
    key(Qt::Key_Right);
    EXPECT_EQ(box(1), "65");
    // Compared exactly: turning must leave the view's origin and scale untouched, not merely
    // close.
    EXPECT_EQ(s.deviceToWorldX(0), zoomedLeft);
    EXPECT_EQ(s.deviceToWorldX(630) - s.deviceToWorldX(0), zoomedWidth);
    // The right button shows the whole sheet again, and turning keeps that too.
    click(Qt::RightButton, {10, 10});
    EXPECT_FLOAT_EQ(s.deviceToWorldX(630) - s.deviceToWorldX(0), fullWidth);
    key(Qt::Key_Left);
    EXPECT_FLOAT_EQ(s.deviceToWorldX(630) - s.deviceToWorldX(0), fullWidth);
}

TEST_F(LiveViewTest, SaveWritesTheTurnedPerspective) {
    execute();
    const int n = app->workspace().model.PerspLineCount;
    key(Qt::Key_Right);
    const std::vector<LineRecord> shown = result();
    // The count taken before the turn must still hold, and it is also the number of lines expected
    // in the file.
    ASSERT_EQ(int(shown.size()), n);
    const std::string out = root + "/turned.jwc";
    dialogs.paths.push_back(out);
    app->window().button(2)->click();
    ASSERT_TRUE(std::filesystem::exists(out));
    // Reading into a fresh workspace ensures the lines compared come from the file and not from
    // the running program.
    auto back = makeWorkspace();
    int overflow = 0;
    READFIRST(out, back->drawing, back->drawing.FileVariant, overflow);
    // LineLast is the index of the last line, so the count is one more.
    ASSERT_EQ(back->drawing.LineLast + 1, n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(back->drawing.LineTable[i].x1, shown[i].x1) << i;
        EXPECT_EQ(back->drawing.LineTable[i].y2, shown[i].y2) << i;
    }
}

} // namespace
} // namespace kestrel::test
