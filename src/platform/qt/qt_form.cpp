// The handlers' view of the real window.
#include "platform/qt/qt_form.h"

#include "messages/catalogue.h"
#include "platform/file_names.h"
#include "platform/qt/qt_form_dialogs.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_path_bytes.h"
#include "platform/qt/qt_preview_widget.h"
#include "platform/qt/qt_raster_surface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <algorithm>

namespace kestrel {

namespace {

// Bytes are read as UTF-8, and Qt puts replacement characters where they are not valid, so u(q(s))
// need not give s back; the labels keep their own bytes for this reason.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string u(const QString& s) {
    return s.toStdString();
}

// Where a control's text lives. isChoice is tested before the rest, and number then plays no part;
// otherwise isLabel decides between the window's labels and its edit fields, which are numbered
// separately.
struct TextControl {
    bool isLabel;
    int number;
    bool isChoice = false;
};

TextControl textControl(Control c) {
    switch (c) {
    case Control::TEXT1:
        return {true, 1};
    case Control::TEXT6:
        return {true, 6};
    case Control::EDIT1:
        return {false, 1};
    case Control::EDIT2:
        return {false, 2};
    case Control::EDIT3:
        return {false, 3};
    case Control::EDIT4:
        return {false, 4};
    case Control::EDIT5:
        return {false, 5};
    case Control::COMBO1:
        return {false, 1, true};
    case Control::WARNINGS: // the form's own choice, handled before any control is looked up
        break;
    }
    // WARNINGS would end up here as label 1, so a caller that did not handle it first would read
    // or overwrite TEXT1.
    return {true, 1};
}

} // namespace

QtForm::QtForm(QtMainWindow& window, QtRasterSurface& surface, FormDialogs& dialogs)
    : window_(window), surface_(surface), dialogs_(dialogs) {
    // The preview gets the same surface that surface() hands out, so after drawing on it
    // surfaceChanged() has only to ask for a new painting.
    window_.preview()->setSurface(&surface_);
}

std::string QtForm::text(Control c) const {
    if (c == Control::WARNINGS) return warningsSetting_;
    const TextControl t = textControl(c);
    // The item's data, not its visible caption; setText looks an item up by the same data.
    if (t.isChoice) return u(window_.viewKind()->currentData().toString());
    if (!t.isLabel) return u(window_.edit(t.number)->text());
    const QString shown = window_.label(t.number)->text();
    const std::string& given = labelBytes_[static_cast<std::size_t>(t.number)];
    // While the label still shows what setText gave it, the original bytes are returned: a lone
    // byte 0x83 shows as a replacement character, q(given) yields the same one, and 0x83 comes
    // back. A label changed by other means no longer matches, and its shown text counts.
    return shown == q(given) ? given : u(shown);
}

void QtForm::setText(Control c, const std::string& text) {
    if (c == Control::WARNINGS) {
        // Any text but "off" switches the warnings on.
        warningsSetting_ = text == "off" ? "off" : "on";
        return;
    }
    const TextControl t = textControl(c);
    if (t.isChoice) {
        // A name that is no kind leaves the choice as it is.
        const int index = window_.viewKind()->findData(q(text));
        if (index >= 0) window_.viewKind()->setCurrentIndex(index);
    } else if (t.isLabel) {
        labelBytes_[static_cast<std::size_t>(t.number)] = text;
        window_.label(t.number)->setText(q(text));
    } else
        window_.edit(t.number)->setText(q(text));
}

bool QtForm::checked(CheckBox c) const {
    return window_.check(c == CheckBox::CHECK1 ? 1 : 2)->isChecked();
}

// 陰線消去 removes; 破線 beside it keeps the hidden pieces as dashed lines instead.
HiddenLines QtForm::hiddenLines() const {
    if (!window_.check(3)->isChecked()) return HiddenLines::show;
    // Box 4 counts only while box 3 is checked; alone it still means show.
    return window_.check(4)->isChecked() ? HiddenLines::dashed : HiddenLines::remove;
}

void QtForm::setHiddenLines(HiddenLines h) {
    window_.check(3)->setChecked(h != HiddenLines::show);
    window_.check(4)->setChecked(h == HiddenLines::dashed);
}

int QtForm::listCount() const {
    return window_.list()->count();
}

// Qt can have a current row that is not selected, so both are asked; -1 stands for no selection.
int QtForm::listSelected() const {
    const QListWidget* l = window_.list();
    const int row = l->currentRow();
    return row >= 0 && l->item(row)->isSelected() ? row : -1;
}

void QtForm::listAppend(const std::string& entry) {
    window_.list()->addItem(q(entry));
}

void QtForm::listRemove(int index) {
    // The -1 of listSelected() may be passed straight in and removes nothing.
    if (index < 0 || index >= listCount()) return;
    // takeItem hands the item's ownership to the caller, so without the delete it would leak.
    delete window_.list()->takeItem(index);
}

void QtForm::listClear() {
    window_.list()->clear();
}

void QtForm::drawingStarted(const std::string& path) {
    currentDrawing_ = fileNameOf(path);
}

void QtForm::warning(const std::string& text) {
    // The drawing's name is part of what is compared, so the same text from two drawings is kept
    // twice, once under each name.
    const std::string entry = currentDrawing_.empty() ? text : currentDrawing_ + ": " + text;
    // A view value read for each drawing of a run is told once.
    if (std::find(warnings_.begin(), warnings_.end(), entry) == warnings_.end())
        warnings_.push_back(entry);
}

void QtForm::warningsDone() {
    std::vector<std::string> shown;
    // The list is emptied before the setting is looked at, so warnings held back by "off" do not
    // turn up after a later run.
    shown.swap(warnings_);
    if (shown.empty() || warningsSetting_ == "off") return;
    // The box is modal: the perspective it speaks of is shown behind it first.
    window_.preview()->repaint();
    QStringList lines;
    for (const std::string& w : shown) lines << q(w);
    // A true answer turns later warnings off, until setText on WARNINGS turns them on again.
    if (dialogs_.warnings(&window_, QString::fromUtf8(WarningCaption), lines))
        warningsSetting_ = "off";
}

Answer QtForm::message(const std::string& caption, const std::string& text, Buttons b) {
    return dialogs_.message(&window_, q(caption), q(text), b);
}

std::optional<std::string> QtForm::openDialog(const std::string& title, const std::string&,
                                              const std::string& filter) {
    // The initial name is a pattern ("*.JWC"): the filter already does its work, and the
    // dialog starts in the current folder, the one of the drawing read last.
    const std::string folder = currentFolderBytes();
    const QString start = folder.empty() ? QDir::currentPath() : pathForDialog(folder);
    const auto path = dialogs_.openFile(&window_, q(title), start, q(filter));
    if (!path) return std::nullopt;
    // The slash marks the folder as a folder; an empty one stays empty, since "/" alone would mean
    // the root.
    return pathFromDialog(*path, folder.empty() ? folder : folder + "/");
}

std::optional<std::string> QtForm::saveDialog(const std::string& title,
                                              const std::string& proposedPath,
                                              const std::string& filter) {
    // The proposal is used twice: converted for the dialog to show, and as its own bytes when the
    // chosen path is turned back.
    const auto path = dialogs_.saveFile(&window_, q(title), pathForDialog(proposedPath), q(filter));
    if (!path) return std::nullopt;
    return pathFromDialog(*path, proposedPath);
}

bool QtForm::openDocument(const std::string& path) {
    return dialogs_.openDocument(path);
}

Surface& QtForm::surface() {
    return surface_;
}

void QtForm::surfaceChanged() {
    // update() only queues a painting, and Qt merges several into one, whereas warningsDone()
    // needs repaint(), which paints at once.
    window_.preview()->update();
}

void QtForm::quit() {
    // Without a handler in onQuit the request does nothing.
    if (onQuit) onQuit();
}

} // namespace kestrel
