// The box that lists a command's warnings after it ran, with a check box to stop showing them.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;

namespace kestrel {

class QtWarningBox final : public QDialog {
  public:
    QtWarningBox(QWidget* parent, const QString& caption, const QStringList& lines);

    // Whether "今後表示しない" is checked.
    bool stopShowing() const;

  private:
    QCheckBox* stop_;
};

} // namespace kestrel
