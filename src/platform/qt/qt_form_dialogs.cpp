// Message boxes, file dialogs and the document launcher of the real window.
#include "platform/qt/qt_form_dialogs.h"

#include "messages/catalogue.h"
#include "platform/document_launcher.h"
#include "platform/qt/qt_warning_box.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <array>

namespace kestrel {

namespace {

struct ButtonChoice {
    QMessageBox::StandardButton button;
    const char* caption; // as the message boxes of a Japanese desktop word them
    Answer answer;
};

constexpr std::array<ButtonChoice, 4> Choices = {{
    {QMessageBox::Ok, "OK", Answer::Ok},
    {QMessageBox::Cancel, window_text::Cancel, Answer::Cancel},
    {QMessageBox::Yes, window_text::Yes, Answer::Yes},
    {QMessageBox::No, window_text::No, Answer::No},
}};

QMessageBox::StandardButtons standardButtons(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// Closing the box by its title bar or Escape counts as the refusing answer.
Answer refusal(Buttons b) {
    if (b == Buttons::OkCancel) return Answer::Cancel;
    if (b == Buttons::YesNo) return Answer::No;
    return Answer::Ok;
}

QString bracketed(const QString& pattern) {
    QString out;
    for (QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

} // namespace

QString caseInsensitiveFilter(const QString& filter) {
    static const QRegularExpression patterns(QStringLiteral("\\(([^)]*)\\)"));
    const auto match = patterns.match(filter);
    if (!match.hasMatch()) return filter;
    QStringList out;
    for (const QString& p : match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << bracketed(p);
    QString label = filter.left(match.capturedStart()).trimmed();
    if (label.isEmpty()) label = match.captured(1);
    return label + QStringLiteral(" (") + out.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool QtDialogs::warnings(QWidget* parent, const QString& caption, const QStringList& lines) {
    QtWarningBox box(parent, caption, lines);
    box.exec();
    return box.stopShowing();
}

Answer QtDialogs::message(QWidget* parent, const QString& caption, const QString& text,
                          Buttons buttons) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, standardButtons(buttons), parent);
    // Some messages name a file, and a file name may look like markup.
    box.setTextFormat(Qt::PlainText);
    for (const ButtonChoice& c : Choices) {
        if (QAbstractButton* b = box.button(c.button)) {
            b->setText(QString::fromUtf8(c.caption));
            b->setIcon(QIcon()); // some styles decorate standard buttons; the boxes have none
        }
    }
    box.exec();
    for (const ButtonChoice& c : Choices)
        if (box.clickedButton() && box.clickedButton() == box.button(c.button)) return c.answer;
    return refusal(buttons);
}

std::optional<QString> QtDialogs::openFile(QWidget* parent, const QString& title,
                                           const QString& folder, const QString& filter) {
    const QString path =
        QFileDialog::getOpenFileName(parent, title, folder, caseInsensitiveFilter(filter));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::saveFile(QWidget* parent, const QString& title,
                                           const QString& proposedPath, const QString& filter) {
    // Replacing an existing file is confirmed by the dialog itself; no suffix is added.
    const QString path =
        QFileDialog::getSaveFileName(parent, title, proposedPath, caseInsensitiveFilter(filter));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

namespace {

// The "pdf" of "PDF (*.pdf)": what a name typed without an extension gets.
QString suffixOf(const QString& filter) {
    static const QRegularExpression suffix(QStringLiteral("\\(\\*\\.([^ )]*)"));
    const auto match = suffix.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

std::optional<QString> QtDialogs::saveFileOfKind(QWidget* parent, const QString& title,
                                                 const QString& proposedPath,
                                                 const QStringList& filters, QString& kind) {
    // The lower-case pattern first: the dialog puts the first pattern's extension on the name
    // when the kind changes, and a bracketed pattern would end up in the name itself.
    QStringList shown;
    for (const QString& f : filters) {
        const QString suffix = suffixOf(f);
        shown << f.left(f.indexOf(QLatin1Char('('))) + QStringLiteral("(*.") + suffix +
                     QStringLiteral(" *.") + suffix.toUpper() + QLatin1Char(')');
    }
    QFileDialog dialog(parent, title, proposedPath, shown.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix is added before the dialog asks about replacing a file, so that the question
    // is about the file that will be written.
    auto follow = [&](const QString& chosen) {
        const qsizetype i = shown.indexOf(chosen);
        if (i >= 0) dialog.setDefaultSuffix(suffixOf(filters[i]));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    const qsizetype start = filters.indexOf(kind);
    if (start >= 0) dialog.selectNameFilter(shown[start]);
    follow(dialog.selectedNameFilter());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const qsizetype chosen = shown.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0) kind = filters[chosen];
    return dialog.selectedFiles().front();
}

bool QtDialogs::openDocument(const std::string& path) {
    // Qt's decoding of file names replaces bytes that are no UTF-8, and the URL would name
    // another file; such a name goes to the desktop's launcher as it is.
    const QByteArray bytes = QByteArray::fromStdString(path);
    const QString decoded = QFile::decodeName(bytes);
    if (QFile::encodeName(decoded) != bytes) return launchDocument(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(decoded));
}

} // namespace kestrel
