// Building MAINFORM from its control table.
#include "platform/qt/qt_main_window.h"

#include "messages/catalogue.h"
#include "platform/qt/qt_preview_widget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <utility>

namespace kestrel {

namespace {

enum class Kind { Picture, Label, Button, Edit, Check, List, Combo };

struct ControlLayout {
    Kind kind;
    const char* name;
    const char* caption;
    int left, top, width, height;
};

// In the order the controls are defined, which is also their tab order.
constexpr std::array<ControlLayout, 28> Controls = {{
    {Kind::Picture, "OP1", "", 8, 96, 630, 448},
    {Kind::Label, "TEXT1", "", 8, 32, 520, 32},
    {Kind::Button, "BUTTON1", "読　込", 8, 0, 80, 32},
    {Kind::Button, "BUTTON2", "保　存", 176, 0, 80, 32},
    {Kind::Button, "BUTTON3", "元図起動", 536, 32, 104, 32},
    {Kind::Edit, "EDIT1", "60", 664, 320, 104, 24},
    {Kind::Label, "TEXT2", "角度", 656, 296, 40, 16},
    {Kind::Edit, "EDIT2", "0", 664, 384, 104, 24},
    {Kind::Label, "TEXT3", "建物-画面の距離（ｍm）", 656, 360, 144, 16},
    {Kind::Edit, "EDIT3", "10000", 664, 448, 104, 24},
    {Kind::Label, "TEXT4", "画面-視点の距離（mｍ）", 656, 424, 144, 16},
    {Kind::Edit, "EDIT4", "1600", 664, 512, 104, 24},
    {Kind::Label, "TEXT5", "視点の高さ（mｍ）", 656, 488, 144, 16},
    {Kind::Button, "BUTTON10", "実行", 88, 0, 88, 32},
    {Kind::Button, "BUTTON11", "レイヤ用途", 256, 0, 80, 32},
    {Kind::Label, "TEXT6", "", 8, 64, 520, 32},
    {Kind::Button, "BUTTON4", "パース起動", 536, 64, 104, 32},
    {Kind::Button, "BUTTON5", "終了", 432, 0, 96, 32},
    {Kind::Check, "CHECK1", "地平線", 664, 264, 80, 16},
    {Kind::Button, "BUTTON8", "説明図", 336, 0, 88, 32},
    {Kind::List, "LIST1", "", 648, 32, 144, 162},
    {Kind::Button, "BUTTON9", "全ファイル排除　", 648, 0, 144, 32},
    {Kind::Check, "CHECK2", "複数モード", 664, 208, 80, 16},
    // Hidden lines removed, or with 破線 kept as dashed lines; between 地平線 and 角度, a
    // pixel clear of each, as high as the box it shows needs.
    {Kind::Check, "CHECK3", "陰線消去", 664, 281, 76, 14},
    {Kind::Check, "CHECK4", "破線", 744, 281, 48, 14},
    // The view kind and its pitch, beside the view values they go with.
    {Kind::Combo, "COMBO1", "", 664, 236, 80, 22},
    {Kind::Label, "TEXT7", "俯角", 748, 216, 44, 16},
    {Kind::Edit, "EDIT5", "30", 748, 236, 44, 22},
}};

// The kinds as the choice shows them, each with the name it stands for.
constexpr std::array<std::pair<const char*, const char*>, 3> ViewKindChoices = {{
    {window_text::TwoPointKind, "two-point"},
    {window_text::BirdKind, "bird"},
    {window_text::ParallelKind, "parallel"},
}};

QComboBox* makeViewKindChoice(QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const auto& [shown, name] : ViewKindChoices)
        box->addItem(QString::fromUtf8(shown), QString::fromLatin1(name));
    return box;
}

QWidget* makeControl(const ControlLayout& c, QWidget* parent) {
    const QString caption = QString::fromUtf8(c.caption);
    switch (c.kind) {
    case Kind::Picture:
        return new QtPreviewWidget(parent);
    case Kind::Label: {
        auto* l = new QLabel(caption, parent);
        // TEXT1 and TEXT6 show paths, and a file name may look like markup.
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    }
    case Kind::Button:
        return new QPushButton(caption, parent);
    case Kind::Edit:
        return new QLineEdit(caption, parent);
    case Kind::Check:
        return new QCheckBox(caption, parent);
    case Kind::List:
        return new QListWidget(parent);
    case Kind::Combo:
        return makeViewKindChoice(parent);
    }
    return nullptr;
}

QString controlName(const char* prefix, int number) {
    return QString::fromLatin1(prefix) + QString::number(number);
}

} // namespace

QFont formFont() {
    QFont f;
    for (const char* family : {"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "IPA Pゴシック"}) {
        if (QFontDatabase::hasFamily(QString::fromUtf8(family))) {
            f.setFamily(QString::fromUtf8(family));
            break;
        }
    }
    // 9 points on the 96-dpi screen the form was laid out for.
    f.setPixelSize(12);
    return f;
}

QtMainWindow::QtMainWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MAINFORM"));
    setWindowTitle(QStringLiteral("KESTRELv1.5a"));
    // The form's size is where it starts and the least it takes; it may grow, even maximised.
    setMinimumSize(ClientWidth, ClientHeight);
    resize(ClientWidth, ClientHeight);
    setFont(formFont());
    for (const ControlLayout& c : Controls) {
        QWidget* w = makeControl(c, this);
        w->setObjectName(QString::fromLatin1(c.name));
        w->setGeometry(c.left, c.top, c.width, c.height);
    }
    list()->setSortingEnabled(false);
    addViewMenu();
}

// A menu button in the free corner above "元図起動": the preview's own commands.
void QtMainWindow::addViewMenu() {
    auto* menuButton = new QToolButton(this);
    menuButton->setObjectName(QStringLiteral("VIEWMENU"));
    menuButton->setText(QString::fromUtf8(window_text::ViewMenu));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setGeometry(536, 0, 104, 32);
    auto* menu = new QMenu(menuButton);
    fitAction_ = menu->addAction(QString::fromUtf8(window_text::FitToLines));
    fitAction_->setShortcut(QKeySequence(Qt::Key_F));
    // The key works wherever the window has the focus; an edit box keeps its own letters.
    fitAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(fitAction_);
    // The preview's picture or pages to a file; the mouse buttons stay the zoom's.
    exportAction_ = menu->addAction(QString::fromUtf8(window_text::ExportMenu));
    exportAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    exportAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(exportAction_);
    menuButton->setMenu(menu);
}

void QtMainWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int dw = std::max(0, width() - ClientWidth), dh = std::max(0, height() - ClientHeight);
    for (const ControlLayout& c : Controls) {
        QWidget* w = control(QString::fromLatin1(c.name));
        if (!w) continue;
        if (c.kind == Kind::Picture)
            w->setGeometry(c.left, c.top, c.width + dw, c.height + dh);
        else if (c.left >= Controls[0].left + Controls[0].width)
            w->move(c.left + dw, c.top); // the column right of the preview
    }
    if (onPreviewResized) onPreviewResized(Controls[0].width + dw, Controls[0].height + dh);
}

template <class T> T* QtMainWindow::named(const QString& name) const {
    return qobject_cast<T*>(control(name));
}

QWidget* QtMainWindow::control(const QString& name) const {
    for (QObject* child : children()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return qobject_cast<QWidget*>(child);
    }
    return nullptr;
}

QPushButton* QtMainWindow::button(int n) const {
    return named<QPushButton>(controlName("BUTTON", n));
}
QLabel* QtMainWindow::label(int n) const {
    return named<QLabel>(controlName("TEXT", n));
}
QLineEdit* QtMainWindow::edit(int n) const {
    return named<QLineEdit>(controlName("EDIT", n));
}
QCheckBox* QtMainWindow::check(int n) const {
    return named<QCheckBox>(controlName("CHECK", n));
}
QListWidget* QtMainWindow::list() const {
    return named<QListWidget>(QStringLiteral("LIST1"));
}
QComboBox* QtMainWindow::viewKind() const {
    return named<QComboBox>(QStringLiteral("COMBO1"));
}
QtPreviewWidget* QtMainWindow::preview() const {
    return named<QtPreviewWidget>(QStringLiteral("OP1"));
}

void QtMainWindow::closeEvent(QCloseEvent* e) {
    if (!onCloseRequest || onCloseRequest())
        e->accept();
    else
        e->ignore();
}

} // namespace kestrel
