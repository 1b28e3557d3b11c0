// The Form seam over the real window: its controls, its dialogs and the preview surface.
#pragma once

#include "platform/form.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kestrel {

class FormDialogs;
class QtMainWindow;
class QtRasterSurface;

class QtForm final : public Form {
  public:
    // Nothing is owned; all three outlive the form.
    QtForm(QtMainWindow& window, QtRasterSurface& surface, FormDialogs& dialogs);

    std::string text(Control c) const override;
    void setText(Control c, const std::string& text) override;
    bool checked(CheckBox c) const override;
    HiddenLines hiddenLines() const override;
    void setHiddenLines(HiddenLines h) override;

    int listCount() const override;
    int listSelected() const override;
    void listAppend(const std::string& entry) override;
    void listRemove(int index) override;
    void listClear() override;

    Answer message(const std::string& caption, const std::string& text, Buttons b) override;
    // Warnings are gathered while a command runs and listed in one box when it is over,
    // unless the user chose not to see them ("warnings=off").
    void warning(const std::string& text) override;
    void warningsDone() override;
    void drawingStarted(const std::string& path) override;
    std::optional<std::string> openDialog(const std::string& title, const std::string& initialName,
                                          const std::string& filter) override;
    std::optional<std::string> saveDialog(const std::string& title, const std::string& proposedPath,
                                          const std::string& filter) override;
    bool openDocument(const std::string& path) override;

    Surface& surface() override;
    void surfaceChanged() override;
    void quit() override;

    // What quit() does; the window's owner decides how the program ends.
    std::function<void()> onQuit;

  private:
    QtMainWindow& window_;
    QtRasterSurface& surface_;
    FormDialogs& dialogs_;
    std::string warningsSetting_ = "on";
    std::string currentDrawing_; // the file name warnings are given under
    // What each label was last given, as bytes: a path in one that is no UTF-8 is shown
    // changed, and is read back as it was given while the label still shows it.
    std::array<std::string, 7> labelBytes_;
    std::vector<std::string> warnings_;
};

} // namespace kestrel
