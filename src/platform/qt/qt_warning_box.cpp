// The warning box: a heading, the warnings one per row, the check box and OK.
#include "platform/qt/qt_warning_box.h"

#include "messages/catalogue.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace kestrel {

QtWarningBox::QtWarningBox(QWidget* parent, const QString& caption, const QStringList& lines)
    : QDialog(parent) {
    setObjectName(QStringLiteral("WARNINGBOX"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QString::fromUtf8(window_text::WarningsHeading), this);
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("WARNINGLIST"));
    // Warnings quote the drawing's texts and file names; they are shown as written.
    list->addItems(lines);
    list->setWordWrap(true);
    list->setMinimumWidth(560);
    layout->addWidget(list);
    stop_ = new QCheckBox(QString::fromUtf8(window_text::StopWarnings), this);
    stop_->setObjectName(QStringLiteral("WARNINGSOFF"));
    layout->addWidget(stop_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

bool QtWarningBox::stopShowing() const {
    return stop_->isChecked();
}

} // namespace kestrel
