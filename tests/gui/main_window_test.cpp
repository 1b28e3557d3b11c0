// The real window offscreen: its controls, its font, and how its events reach the commands.
#include "gui_fixture.h"

#include "platform/qt/qt_form.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_preview_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

namespace kestrel::test {
namespace {

// Each row drives one run of ControlTest, and its name also becomes the last part of that run's
// test name. A name must therefore be unique and hold only ASCII letters, digits and underscores.
// The captions are UTF-8; an empty one also stands for a control from which captionOf reads no
// text, such as the list.
struct ControlCase {
    const char* name;
    const char* caption;
    // Pixels relative to the control's parent, in the order QRect takes them. Left plus width is
    // the first column past the control: OP1 covers columns 8 to 637.
    int left, top, width, height;
};

// Worked out from the form's layout table, not from the window's code.
const ControlCase Controls[] = {
    {"OP1", "", 8, 96, 630, 448},
    {"TEXT1", "", 8, 32, 520, 32},
    {"BUTTON1", "読　込", 8, 0, 80, 32},
    {"BUTTON2", "保　存", 176, 0, 80, 32},
    {"BUTTON3", "元図起動", 536, 32, 104, 32},
    {"EDIT1", "60", 664, 320, 104, 24},
    {"TEXT2", "角度", 656, 296, 40, 16},
    {"EDIT2", "0", 664, 384, 104, 24},
    {"TEXT3", "建物-画面の距離（ｍm）", 656, 360, 144, 16},
    {"EDIT3", "10000", 664, 448, 104, 24},
    {"TEXT4", "画面-視点の距離（mｍ）", 656, 424, 144, 16},
    {"EDIT4", "1600", 664, 512, 104, 24},
    {"TEXT5", "視点の高さ（mｍ）", 656, 488, 144, 16},
    {"BUTTON10", "実行", 88, 0, 88, 32},
    {"BUTTON11", "レイヤ用途", 256, 0, 80, 32},
    {"TEXT6", "", 8, 64, 520, 32},
    {"BUTTON4", "パース起動", 536, 64, 104, 32},
    {"BUTTON5", "終了", 432, 0, 96, 32},
    {"CHECK1", "地平線", 664, 264, 80, 16},
    {"BUTTON8", "説明図", 336, 0, 88, 32},
    {"LIST1", "", 648, 32, 144, 162},
    {"BUTTON9", "全ファイル排除　", 648, 0, 144, 32},
    {"CHECK2", "複数モード", 664, 208, 80, 16},
    {"CHECK3", "陰線消去", 664, 281, 76, 14},
    {"CHECK4", "破線", 744, 281, 48, 14},
};

// Tries the widget kinds that carry a text, in turn. Push buttons and check boxes are both
// QAbstractButton, so one cast serves them. A widget of another kind gives a null QString, which
// compares equal to the empty caption in the table.
QString captionOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}

class ControlTest : public testing::TestWithParam<ControlCase> {};

// Builds a fresh window for each row, so no row sees what another left behind. The window is not
// shown or resized, so the places compared are those it is built with.
TEST_P(ControlTest, ExistsByNameAtItsPlaceWithItsCaption) {
    QtMainWindow window;
    const ControlCase& c = GetParam();
    QWidget* w = window.control(QString::fromLatin1(c.name));
    // ASSERT rather than EXPECT: the lines below dereference the pointer, and a name not found
    // must end this run there.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QString::fromLatin1(c.name));
    EXPECT_EQ(w->geometry(), QRect(c.left, c.top, c.width, c.height));
    EXPECT_EQ(captionOf(w), QString::fromUtf8(c.caption));
    // Names are matched without regard to case.
    EXPECT_EQ(window.control(QString::fromLatin1(c.name).toLower()), w);
}

// Names the runs after the controls, giving
// MainForm/ControlTest.ExistsByNameAtItsPlaceWithItsCaption/OP1 instead of a bare index, so a
// failure tells which control moved.
INSTANTIATE_TEST_SUITE_P(MainForm, ControlTest, testing::ValuesIn(Controls),
                         [](const auto& info) { return std::string(info.param.name); });

// The hidden-line choices sit in the row between 地平線 and 角度: neither touches another
// control, so their boxes and captions never run into the label below.
TEST(MainWindowTest, HiddenLineChoicesTouchNoOtherControl) {
    QtMainWindow window;
    for (const char* name : {"CHECK3", "CHECK4"}) {
        // Grown by one pixel up and down, so that a control directly against the box counts as
        // touching it. CHECK3 covers rows 281 to 294 and is tested as 280 to 295; CHECK1 ends on
        // row 279 and TEXT2 starts on row 296, so moving either one pixel nearer fails.
        const QRect clear =
            window.control(QString::fromLatin1(name))->geometry().adjusted(0, -1, 0, 1);
        for (const ControlCase& c : Controls) {
            // A box would intersect itself. The string_view makes this a comparison of the
            // characters; two char pointers would compare addresses.
            if (std::string_view(c.name) == name) continue;
            EXPECT_FALSE(clear.intersects(QRect(c.left, c.top, c.width, c.height)))
                << name << " touches " << c.name;
        }
    }
}

TEST(MainWindowTest, CaptionSizeKindsAndFont) {
    QtMainWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("KESTRELv1.5a"));
    EXPECT_EQ(window.objectName(), QStringLiteral("MAINFORM"));
    // Every control lies inside the client area.
    for (const ControlCase& c : Controls) {
        // The sum is the first column past the control, so a control may end exactly at the
        // window's edge. The table needs at least 792 columns (LIST1, 648 + 144) and 544 rows
        // (OP1, 96 + 448).
        EXPECT_LE(c.left + c.width, window.width()) << c.name;
        EXPECT_LE(c.top + c.height, window.height()) << c.name;
    }
    EXPECT_NE(window.preview(), nullptr);
    EXPECT_NE(window.list(), nullptr);
    EXPECT_NE(window.check(2), nullptr);
    EXPECT_FALSE(window.check(1)->isChecked());
    EXPECT_FALSE(window.check(2)->isChecked());
    // Without tracking Qt sends moves only while a button is held, and the zoom box is stretched
    // with no button down.
    EXPECT_TRUE(window.preview()->hasMouseTracking());
    const QFont f = window.button(10)->font();
    // QFontInfo gives the face the system really chose. QFont::family() would give back the name
    // asked for even when another face replaced it.
    const QString family = QFontInfo(f).family();
    EXPECT_TRUE(family == QStringLiteral("IPAPGothic") ||
                family == QString::fromUtf8("ＭＳ Ｐゴシック"))
        << family.toStdString();
    // 読, 込, 複 and ｍ are in the face the captions use: nothing is drawn as a box.
    const QFontMetricsF m(f);
    for (char32_t c : {U'読', U'込', U'複', U'ｍ', U'（'}) EXPECT_TRUE(m.inFontUcs4(c));
}

// The codes are a mapping of their own, not Qt's enum values cast to int: Qt::MiddleButton is 4
// but must give 3. Left and right happen to agree with Qt.
TEST(MainWindowTest, MouseButtonCodes) {
    EXPECT_EQ(QtPreviewWidget::buttonCode(Qt::LeftButton), 1);
    EXPECT_EQ(QtPreviewWidget::buttonCode(Qt::RightButton), 2);
    EXPECT_EQ(QtPreviewWidget::buttonCode(Qt::MiddleButton), 3);
}

TEST(FileFilterTest, MatchesTheExtensionInAnyCase) {
    const QString f = caseInsensitiveFilter(QStringLiteral("(*.JWC)"));
    // The pattern is what lies between the first opening and the last closing bracket. With
    // neither bracket present both indices are -1, and the assertion below stops the test before
    // mid() uses them.
    const auto open = f.indexOf('('), close = f.lastIndexOf(')');
    ASSERT_GT(close, open);
    const QString pattern = f.mid(open + 1, close - open - 1);
    // The expression is built without a case option, so the match in any case has to come from the
    // pattern itself. The conversion also anchors it to the whole name, which is why plan.jwc.bak
    // must not match.
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
    for (const char* name : {"plan.jwc", "PLAN.JWC", "Plan.JwC", "家.jwc"})
        EXPECT_TRUE(re.match(QString::fromUtf8(name)).hasMatch()) << name;
    for (const char* name : {"plan.jww", "plan.jwc.bak", "planjwc"})
        EXPECT_FALSE(re.match(QString::fromUtf8(name)).hasMatch()) << name;
    // Fixes the exact form: each letter becomes a pair such as [jJ], the dot and star stay, the
    // words before the bracket are left as they are, and a space is put before the bracket.
    EXPECT_EQ(caseInsensitiveFilter(QStringLiteral("jwc(*.jwc)")),
              QStringLiteral("jwc (*.[jJ][wW][cC])"));
}

// The open dialog's filter: both drawing formats, each pattern in any case.
TEST(FileFilterTest, TheOpenFilterTakesBothFormatsInAnyCase) {
    const QString f = caseInsensitiveFilter(QStringLiteral("(*.JWC *.JWW)"));
    const auto open = f.indexOf('('), close = f.lastIndexOf(')');
    ASSERT_GT(close, open);
    // split() keeps empty parts, so a doubled space between the patterns would give a third entry
    // and fail the count below.
    const QStringList patterns = f.mid(open + 1, close - open - 1).split(' ');
    ASSERT_EQ(patterns.size(), 2);
    // A name is accepted when at least one of the patterns matches it, as a file dialog treats
    // several patterns in one filter.
    const auto matches = [&](const char* name) {
        for (const QString& p : patterns)
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p))
                    .match(QString::fromUtf8(name))
                    .hasMatch())
                return true;
        return false;
    };
    for (const char* name : {"plan.jwc", "PLAN.JWW", "Plan.jWw", "家.jww"})
        EXPECT_TRUE(matches(name)) << name;
    for (const char* name : {"plan.jws", "plan.jww.bak", "planjww"})
        EXPECT_FALSE(matches(name)) << name;
}

// A path may hold anything a file name may, tags included; it is shown as it is written.
const char* const TaggedPath = "/home/u/<b>plans</b>/&lt;A&gt;.jwc";

// The width of text in the widget's font with every character of it shown.
int plainWidth(const QWidget* w, const QString& text) {
    // QFontMetrics knows nothing of markup, so tags and entities count as ordinary characters. A
    // label that read the text as rich text would drop <b> and turn &lt; into one character, and
    // would come out narrower than this.
    return QFontMetrics(w->font()).horizontalAdvance(text);
}

// The rightmost column holding a pixel unlike the top-left one, or -1.
int inkRight(const QImage& img) {
    // Columns are walked from the right, so the first hit is the answer. The top-left pixel stands
    // for the background and must hold no ink; an image of one colour, or of no width, falls
    // through to -1.
    for (int x = img.width() - 1; x >= 0; --x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(x, y) != img.pixel(0, 0)) return x;
    return -1;
}

TEST(MessageBoxTest, ShowsItsTextAsWrittenWithoutIconAndReturnsTheButtonPressed) {
    QtDialogs dialogs;
    const QString text =
        QString::fromUtf8("ファイルを保存できません：") + QString::fromUtf8(TaggedPath);
    int seen = 0;
    // The message box blocks its caller, so the answer has to be queued before it opens. The timer
    // fires inside the box's own event loop, where the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return; // nothing to answer; the count below fails
        ++seen;
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8("保存"));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        // This is the object name Qt itself gives to the text label of a QMessageBox.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // Not an ASSERT: that would return from the lambda before the click below, and the box
        // would wait for an answer without end.
        EXPECT_NE(label, nullptr);
        if (label) {
            // The box wraps its text, so the ink of one wide line tells what was laid out.
            const int wide = plainWidth(label, text) + 40;
            // heightForWidth() gives -1 for a label that does not wrap, so 40 rows are the least
            // it gets.
            label->resize(wide, std::max(40, label->heightForWidth(wide)));
            // The 20 pixels allow for the blank space around the line. Text read as markup would
            // lose the seven characters of its two tags and shorten both entities, ending well to
            // the left of this.
            EXPECT_GE(inkRight(label->grab().toImage()), plainWidth(label, text) - 20);
        }
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogs.message(nullptr, QString::fromUtf8("保存"), text, Buttons::YesNo),
              Answer::No);
    // Shows that the box really appeared and was answered by the lambda, so its checks did run.
    EXPECT_EQ(seen, 1);
}

// Adds mouse events to the shared fixture. They go through sendEvent, which returns after the
// widget has handled them, so a test can look at the result on the next line without running the
// event loop.
class WindowTest : public GuiFixture {
  protected:
    // What the window system delivers for a press and release of one button.
    static void press(QWidget* w, Qt::MouseButton b, QPoint at) {
        const QPointF global = w->mapToGlobal(QPointF(at));
        // The first button is the one that changed and the second the set held afterwards: b for
        // the press, none for the release below. The event can live on the stack because sendEvent
        // does not take ownership.
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), global, b, b, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), global, b, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(w, &up);
    }
    // A move with no button held, which only mouse tracking delivers.
    static void move(QWidget* w, QPoint at) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
};

TEST_F(WindowTest, TheListAndChecksReachTheForm) {
    QtForm& form = app->form();
    // -1 means no selection. Appending must not select a row by itself, which is why it is asked
    // again after two drawings are added.
    EXPECT_EQ(form.listSelected(), -1);
    form.listAppend("a.jwc");
    form.listAppend("b.jwc");
    EXPECT_EQ(form.listSelected(), -1);
    app->window().list()->setCurrentRow(1);
    EXPECT_EQ(form.listSelected(), 1);
    form.listRemove(0);
    // With row 0 removed the remaining drawing moves up from row 1 to row 0.
    EXPECT_EQ(app->window().list()->item(0)->text(), QStringLiteral("b.jwc"));
    app->window().check(2)->setChecked(true);
    EXPECT_TRUE(form.checked(CheckBox::CHECK2));
    EXPECT_FALSE(form.checked(CheckBox::CHECK1));
    // Full-width digits must pass to the edit field and back unchanged, not be turned into "12".
    form.setText(Control::EDIT3, "１２");
    EXPECT_EQ(app->window().edit(3)->text(), QString::fromUtf8("１２"));
    EXPECT_EQ(form.text(Control::EDIT3), "１２");
}

TEST_F(WindowTest, TheLabelsShowPathsAsWritten) {
    const QString path = QString::fromUtf8(TaggedPath);
    for (Control c : {Control::TEXT1, Control::TEXT6}) {
        app->form().setText(c, TaggedPath);
        const QLabel* label = app->window().label(c == Control::TEXT1 ? 1 : 6);
        EXPECT_EQ(label->text(), path);
        // text() gives back the source string even when a label draws it as markup, so the check
        // above is not enough. The size hint comes from what is laid out and shrinks when tags are
        // swallowed; two pixels are left for rounding.
        EXPECT_GE(label->sizeHint().width(), plainWidth(label, path) - 2);
    }
}

TEST_F(WindowTest, TheReadButtonRegistersTheChosenDrawing) {
    app->start({});
    const std::string path = composedHouse();
    // Queues the answer of the next file dialog. With nothing queued the dialog counts as
    // cancelled.
    dialogs.paths.push_back(path);
    app->window().button(1)->click();
    ASSERT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(dialogs.dialogs[0].title, "図形");
    EXPECT_EQ(dialogs.dialogs[0].start, root);
    // The label takes the full path while the list takes the file name alone.
    EXPECT_EQ(app->window().label(1)->text().toStdString(), path);
    ASSERT_EQ(app->window().list()->count(), 1);
    EXPECT_EQ(app->window().list()->item(0)->text(), QStringLiteral("house.jwc"));
}

TEST_F(WindowTest, SeveralDrawingsOnTheCommandLineAreRegisteredInMultipleMode) {
    const auto a = composedHouse("a.jwc"), b = composedHouse("b.jwc");
    // start() returns the names it could not register. The one in the middle leaves no gap: a and
    // b land in rows 0 and 1, and the label shows the last one registered.
    const auto missing = app->start({a, "missing.jwc", b});
    EXPECT_EQ(missing, std::vector<std::string>{"missing.jwc"});
    EXPECT_TRUE(app->window().check(2)->isChecked());
    ASSERT_EQ(app->window().list()->count(), 2);
    EXPECT_EQ(app->workspace().FileList[0][0], a);
    EXPECT_EQ(app->workspace().FileList[1][0], b);
    EXPECT_EQ(app->window().label(1)->text().toStdString(), b);
}

TEST_F(WindowTest, ARelativeNameOnTheCommandLineIsRegisteredWhole) {
    composedHouse("a.jwc");
    app->start({"a.jwc"});
    // One drawing leaves multiple mode off; in the test above, two turned it on.
    EXPECT_FALSE(app->window().check(2)->isChecked());
    EXPECT_EQ(app->workspace().FileList[0][0], root + "/a.jwc");
}

TEST_F(WindowTest, TheTitleBarCloseAsksAndWritesTheSettingsOnOk) {
    app->start({});
    app->window().show();
    app->window().edit(1)->setText(QStringLiteral("45"));
    // Answers the first question. The second close finds no answer queued, and the fixture's
    // dialogs then let it go ahead.
    dialogs.answers.push_back(Answer::Cancel);
    // close() returns false when the window ignores the close event. The settings file must not
    // exist yet, since it is written after the question has been accepted.
    EXPECT_FALSE(app->window().close());
    EXPECT_TRUE(app->window().isVisible());
    EXPECT_FALSE(std::filesystem::exists(root + "/kido.dat"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "終了");
    EXPECT_EQ(dialogs.messages[0].buttons, Buttons::OkCancel);
    EXPECT_TRUE(app->window().close());
    EXPECT_FALSE(app->window().isVisible());
    EXPECT_TRUE(std::filesystem::exists(root + "/kido.dat"));
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(WindowTest, TheExitButtonClosesTheWindowWithoutAskingTwice) {
    app->start({});
    app->window().show();
    app->window().button(5)->click();
    EXPECT_FALSE(app->window().isVisible());
    // The button's command and the window's close event could both put the question. One message
    // shows that the close which follows the button does not ask again.
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(root + "/kido.dat"));
}

TEST_F(WindowTest, NoCommandStartsWhileAnotherWaitsInAMessageBox) {
    app->start({});
    composedHouse();
    // Queued so that a nested read command, if it did start, would find a path and leave its
    // dialog in the record checked below.
    dialogs.paths.push_back(root + "/house.jwc");
    int nested = 0;
    // Runs while the message is open, as a user's clicks would. Were the nested click on button 9
    // accepted, its question would call this again and nested would pass 1.
    dialogs.duringMessage = [&] {
        ++nested;
        app->window().button(1)->click();
        app->window().button(9)->click();
    };
    app->window().button(9)->click(); // the remove-all question
    EXPECT_EQ(nested, 1);
    EXPECT_TRUE(dialogs.dialogs.empty());
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(WindowTest, ClicksOnThePreviewReachTheZoomBox) {
    app->start({composedHouse()});
    app->window().show();
    QtPreviewWidget* op1 = app->window().preview();
    press(op1, Qt::LeftButton, QPoint(100, 100));
    // The left click starts the box and the right click drops it. Both go through the widget's own
    // event handling, not through a direct call to the command.
    EXPECT_NE(app->workspace().view.ZoomState, ZoomStep::Idle);
    press(op1, Qt::RightButton, QPoint(100, 100));
    EXPECT_EQ(app->workspace().view.ZoomState, ZoomStep::Idle);
}

TEST_F(WindowTest, MovesWithoutAButtonStretchTheBoxOnThePreview) {
    app->start({});
    app->window().show();
    QtPreviewWidget* op1 = app->window().preview();
    // press() also releases the button, so the moves that follow come with nothing held and the
    // box still has to stretch.
    press(op1, Qt::LeftButton, QPoint(100, 100));
    move(op1, QPoint(150, 150));
    EXPECT_EQ(app->workspace().view.ZoomState, ZoomStep::Stretching);
    move(op1, QPoint(200, 200));
    // The box's left edge, XOR colour 8 over the black preview, somewhere near x = 100.
    const QImage img = op1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int lit = 0;
    // The corner may shift by a pixel on its way through drawing units, so three columns are
    // tried. Exactly one may be lit, as the edge is one pixel wide. Over black, XOR leaves the
    // pen's own colour. Row 150 lies between the click at 100 and the pointer at 200.
    for (int x = 99; x <= 101; ++x) lit += img.pixel(x, 150) == qRgb(0, 128, 0);
    EXPECT_EQ(lit, 1);
}

} // namespace
} // namespace kestrel::test
