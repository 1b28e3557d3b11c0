// The window's modal dialogs and the document launcher, behind one interface so that tests
// can answer them without anything blocking.
#pragma once

#include "platform/form.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QWidget;

namespace kestrel {

class FormDialogs {
  public:
    virtual ~FormDialogs() = default;
    virtual Answer message(QWidget* parent, const QString& caption, const QString& text,
                           Buttons buttons) = 0;
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title,
                                            const QString& folder, const QString& filter) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& title,
                                            const QString& proposedPath, const QString& filter) = 0;
    // The path is bytes: a name that is no valid UTF-8 must still open its own file.
    virtual bool openDocument(const std::string& path) = 0;
    // A save dialog offering several kinds of file, one filter each. kind holds the
    // filter to start with and gets the one chosen; dialogs that cannot tell leave it as it is.
    virtual std::optional<QString> saveFileOfKind(QWidget* parent, const QString& title,
                                                  const QString& proposedPath,
                                                  const QStringList& filters, QString& /*kind*/) {
        return saveFile(parent, title, proposedPath, filters.join(QStringLiteral(";;")));
    }
    // One box listing a command's warnings with a check box to stop showing them; true when
    // it was checked. Dialogs that show nothing (tests) answer false.
    virtual bool warnings(QWidget* /*parent*/, const QString& /*caption*/,
                          const QStringList& /*lines*/) {
        return false;
    }
};

// QMessageBox without icon, QFileDialog and QDesktopServices.
class QtDialogs final : public FormDialogs {
  public:
    Answer message(QWidget* parent, const QString& caption, const QString& text,
                   Buttons buttons) override;
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& filter) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& title,
                                    const QString& proposedPath, const QString& filter) override;
    std::optional<QString> saveFileOfKind(QWidget* parent, const QString& title,
                                          const QString& proposedPath, const QStringList& filters,
                                          QString& kind) override;
    bool openDocument(const std::string& path) override;
    bool warnings(QWidget* parent, const QString& caption, const QStringList& lines) override;
};

// A filter such as "(*.JWC)" that matches its extensions in any case, since Linux names are
// case-sensitive: "*.JWC (*.[jJ][wW][cC])".
QString caseInsensitiveFilter(const QString& filter);

} // namespace kestrel
