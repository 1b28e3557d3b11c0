// MAINFORM: the one window, with every control at its place, caption and font.
#pragma once

#include <QWidget>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrel {

class QtPreviewWidget;

class QtMainWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit QtMainWindow(QWidget* parent = nullptr);

    // A control by its name, compared without regard to case ("text1" is TEXT1); null if none.
    QWidget* control(const QString& name) const;
    QPushButton* button(int number) const;
    QLabel* label(int number) const;
    QLineEdit* edit(int number) const;
    QCheckBox* check(int number) const;
    QListWidget* list() const;
    // COMBO1, the view kind; each entry's data is the kind's name.
    QComboBox* viewKind() const;
    QtPreviewWidget* preview() const;

    // Asked when the window system wants the window closed: true lets it close.
    std::function<bool()> onCloseRequest;
    // Told the preview's new size in pixels after the window was resized.
    std::function<void(int width, int height)> onPreviewResized;
    // The preview's menu button and its fit entry (also the F key).
    QAction* fitAction() const { return fitAction_; }
    // Its export entry (also Ctrl+E): the preview to PDF, SVG, PNG or DXF.
    QAction* exportAction() const { return exportAction_; }

    // The client area the controls fill.
    static constexpr int ClientWidth = 800;
    static constexpr int ClientHeight = 545;

  protected:
    void closeEvent(QCloseEvent* e) override;
    // The preview takes every pixel the window gains; the controls beside it move along.
    void resizeEvent(QResizeEvent* e) override;

  private:
    template <class T> T* named(const QString& name) const;
    void addViewMenu();

    QAction* fitAction_ = nullptr;
    QAction* exportAction_ = nullptr;
};

// The controls' font: "ＭＳ Ｐゴシック", or a Japanese proportional Gothic where it is missing.
QFont formFont();

} // namespace kestrel
