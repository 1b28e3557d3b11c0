// The live view over the preview: after "実行" the perspective follows a drag with the middle
// button (or the left with Shift), the wheel, the arrow keys and Page Up/Down, and re-projects
// when a view box is confirmed with Enter or the view kind is chosen.
#pragma once

#include "drawing/workspace.h"
#include "perspective/live_steps.h"

#include <QObject>
#include <QPointF>
#include <functional>

class QKeyEvent;
class QLabel;
class QMouseEvent;
class QWheelEvent;

namespace kestrel {

class QtForm;
class QtMainWindow;

class QtLiveView final : public QObject {
    Q_OBJECT
  public:
    // Runs a piece of work the way the window runs its commands, never inside another one.
    using Runner = std::function<void(const std::function<void()>&)>;

    // busy: true while a command runs, whose message boxes pump events; the view values
    // must not change under it.
    QtLiveView(QtMainWindow& window, Workspace& ws, QtForm& form, Runner run,
               std::function<bool()> busy);

    // After every command: the hint with the steps shows while there is a result to turn.
    void commandDone();

    // The hint on the preview naming each control and its step.
    QLabel* hint() const { return hint_; }
    // Frames drawn so far (dropped in-between frames are not counted).
    int framesDrawn() const { return frames_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    bool previewEvent(QEvent* e);
    bool startsDrag(const QMouseEvent& e) const;
    void drag(QPointF at);
    void wheel(const QWheelEvent& e);
    bool key(const QKeyEvent& e);
    // The boxes take the new values at once; the frame follows when the window is idle, so
    // a burst of moves costs one projection.
    void show(const LiveValues& v);
    void requestFrame();
    void drawFrame();
    bool active() const;
    double millimetresPerPixel() const;
    void connectBoxes();

    QtMainWindow& window_;
    QWidget* preview_; // looked up once: the window's children may be going already
    Workspace& ws_;
    QtForm& form_;
    Runner run_;
    std::function<bool()> busy_;
    QLabel* hint_;
    bool dragging_ = false;
    QPointF dragFrom_;
    LiveValues dragStart_;
    bool framePending_ = false;
    int frames_ = 0;
};

} // namespace kestrel
