// The running program's window side: the workspace, the window, the form, and the wiring of
// every control event to its command.
#pragma once

#include "drawing/workspace.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {

class FormDialogs;
class QtForm;
class QtLiveView;
class QtMainWindow;
class QtRasterSurface;

class QtMainController {
  public:
    // dialogs: null for the real message boxes and file dialogs (tests pass their own).
    // dataFolder: where the installed documents are, empty when none.
    explicit QtMainController(FormDialogs* dialogs = nullptr, std::string dataFolder = {});
    ~QtMainController();

    // Start-up: the preview, the folders, "kido.dat", then the drawings named (in multiple
    // mode when there are several). Returns the names that are no file.
    std::vector<std::string> start(const std::vector<std::string>& drawings);

    QtMainWindow& window() { return *window_; }
    QtForm& form() { return *form_; }
    Workspace& workspace() { return *ws_; }
    QtRasterSurface& surface() { return *surface_; }
    QtLiveView& liveView() { return *live_; }

  private:
    void connectControls();
    // Runs one command unless another is still running, then shows what it drew.
    template <class F> void run(F&& command);
    bool closeRequested();
    void previewResized(int width, int height);
    // The preview's menu entry: what it shows, to a file.
    void exportShown();

    std::unique_ptr<Workspace> ws_;
    std::unique_ptr<QtRasterSurface> surface_;
    std::unique_ptr<FormDialogs> ownDialogs_;
    FormDialogs* dialogs_ = nullptr;
    QString exportKind_; // the file kind chosen last, offered first the next time
    std::unique_ptr<QtMainWindow> window_;
    std::unique_ptr<QtForm> form_;
    QtLiveView* live_ = nullptr; // owned by the window
    std::string dataFolder_;
    bool busy_ = false;
    bool ending_ = false;
};

} // namespace kestrel
