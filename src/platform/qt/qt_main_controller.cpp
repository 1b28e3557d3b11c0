// Wiring the window's controls to the commands, one at a time.
#include "platform/qt/qt_main_controller.h"

#include "app/main_form_commands.h"
#include "app/start_up.h"
#include "display/display_pipeline.h"
#include "display/fit_view.h"
#include "display/zoom.h"
#include "perspective/conversion.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_form_dialogs.h"
#include "platform/qt/qt_live_view.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_preview_export.h"
#include "platform/qt/qt_preview_widget.h"
#include "platform/qt/qt_raster_surface.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <array>

namespace kestrel {

namespace {

using Command = void (*)(Workspace&, Form&, const std::string& dataFolder);

// Pairs a window button's number with the command it starts. The command is a plain function
// pointer, so the table entries can be lambdas only as long as they capture nothing.
struct ButtonCommand {
    int button;
    Command command;
};

// The shared signature lets one loop connect all the entries; only 8 and 11 use the data folder.
// Numbers 6 and 7 have no entry, so connectControls() gives those buttons no command.
constexpr std::array<ButtonCommand, 9> ButtonCommands = {{
    {1, [](Workspace& ws, Form& f, const std::string&) { BUTTON1_ON(ws, f); }},
    {2, [](Workspace& ws, Form& f, const std::string&) { BUTTON2_ON(ws, f); }},
    {3, [](Workspace& ws, Form& f, const std::string&) { BUTTON3_ON(ws, f); }},
    {4, [](Workspace& ws, Form& f, const std::string&) { BUTTON4_ON(ws, f); }},
    {5, [](Workspace& ws, Form& f, const std::string&) { BUTTON5_ON(ws, f); }},
    {8, [](Workspace& ws, Form& f, const std::string& d) { BUTTON8_ON(ws, f, d); }},
    {9, [](Workspace& ws, Form& f, const std::string&) { BUTTON9_ON(ws, f); }},
    {10, [](Workspace& ws, Form& f, const std::string&) { BUTTON10_ON(ws, f); }},
    {11, [](Workspace& ws, Form& f, const std::string& d) { BUTTON11_ON(ws, f, d); }},
}};

} // namespace

QtMainController::QtMainController(FormDialogs* dialogs, std::string dataFolder)
    : ws_(makeWorkspace()), surface_(std::make_unique<QtRasterSurface>(630, 448)),
      window_(std::make_unique<QtMainWindow>()), dataFolder_(std::move(dataFolder)) {
    // Only dialogs made here are owned; a caller's object must outlive the controller, because the
    // form and the export keep using it.
    if (!dialogs) {
        ownDialogs_ = std::make_unique<QtDialogs>();
        dialogs = ownDialogs_.get();
    }
    dialogs_ = dialogs;
    form_ = std::make_unique<QtForm>(*window_, *surface_, *dialogs);
    // ending_ has to be set before close(): closeRequested() then agrees at once. Without it, a
    // quit() from inside a running command would be turned down, since run() refuses nested work.
    form_->onQuit = [this] {
        ending_ = true;
        window_->close();
    };
    connectControls();
    // The live view gets run() and busy_ as callbacks, so its frames obey the same one-at-a-time
    // rule as the buttons.
    live_ = new QtLiveView(
        *window_, *ws_, *form_, [this](const std::function<void()>& work) { run(work); },
        [this] { return busy_; });
}

// Defined here, where the types held by unique_ptr are complete; the header only declares them.
QtMainController::~QtMainController() = default;

template <class F> void QtMainController::run(F&& command) {
    // The message boxes and dialogs run nested event loops; nothing may start a second
    // command while the first waits in one.
    if (busy_) return;
    busy_ = true;
    command();
    // Cleared before commandDone(), which asks the live view whether it is active; with busy_
    // still true the hint would stay hidden after every command.
    busy_ = false;
    form_->surfaceChanged();
    if (live_) live_->commandDone();
}

void QtMainController::connectControls() {
    for (const ButtonCommand& b : ButtonCommands) {
        // The command is copied into the lambda because b is gone once the loop ends, long before
        // a click arrives.
        QObject::connect(
            window_->button(b.button), &QPushButton::clicked, window_.get(),
            [this, command = b.command] { run([&] { command(*ws_, *form_, dataFolder_); }); });
    }
    QObject::connect(window_->list(), &QListWidget::itemClicked, window_.get(),
                     [this] { run([&] { LIST1_CLICK(*ws_, *form_); }); });
    QtPreviewWidget* op1 = window_->preview();
    op1->onMouseDown = [this](int button, float x, float y) {
        run([&] { OP1_MOUSEDOWN(*ws_, *surface_, button, x, y); });
    };
    op1->onMouseMove = [this](float x, float y) {
        run([&] { OP1_MOUSEMOVE(*ws_, *surface_, x, y); });
    };
    window_->onCloseRequest = [this] { return closeRequested(); };
    QObject::connect(window_->fitAction(), &QAction::triggered, window_.get(),
                     [this] { run([&] { FITVIEW(*ws_, *surface_); }); });
    QObject::connect(window_->exportAction(), &QAction::triggered, window_.get(),
                     [this] { run([&] { exportShown(); }); });
    window_->onPreviewResized = [this](int width, int height) { previewResized(width, height); };
}

// A new size shows the whole sheet again, as the right button does; a command that is
// running (a message box open) redraws when it ends, at the new size.
void QtMainController::previewResized(int width, int height) {
    if (width == surface_->width() && height == surface_->height()) return;
    surface_->resize(width, height);
    // The view keeps its size in 16 bits, so a width of 40000 is stored as 32767 rather than
    // wrapping to -25536. The surface itself keeps the full size.
    ws_->view.SurfaceWidth = static_cast<std::int16_t>(std::min(width, 32767));
    ws_->view.SurfaceHeight = static_cast<std::int16_t>(std::min(height, 32767));
    if (busy_) return;
    run([&] {
        // Drops a half-drawn zoom box; the live view also stays inactive until the state is Idle.
        ws_->view.ZoomState = ZoomStep::Idle;
        // True only while no result is shown and the last read overflowed.
        const bool refused = ws_->view.ResultShown == 0 && ws_->drawing.LastReadOverflow;
        DISPGRAPH(*ws_, *surface_, ws_->drawing.FileVariant, refused);
    });
}

void QtMainController::exportShown() {
    exportPreview(*ws_, surface_->width(), surface_->height(), form_->text(Control::TEXT1),
                  *dialogs_, window_.get(), exportKind_);
}

bool QtMainController::closeRequested() {
    if (ending_) return true;
    // The title bar's close is the exit command: the same question, the settings written.
    bool ended = false;
    // If a command is already running, run() does nothing and ended stays false, so the window
    // stays open.
    run([&] { ended = BUTTON5_ON(*ws_, *form_); });
    return ended;
}

std::vector<std::string> QtMainController::start(const std::vector<std::string>& drawings) {
    std::vector<std::string> missing;
    // Start-up counts as one command, so no control can start another between MAIN and the
    // reading. Check box 2 is set before the drawings are read, and only for two or more names; a
    // single name leaves it alone.
    run([&] {
        MAIN(*ws_, *form_);
        if (drawings.size() > 1) window_->check(2)->setChecked(true);
        missing = readCommandLineDrawings(*ws_, *form_, drawings);
    });
    return missing;
}

} // namespace kestrel
