// The live view: mouse, wheel and keys over the preview turned into view values and frames.
#include "platform/qt/qt_live_view.h"

#include "messages/catalogue.h"
#include "perspective/kept_projection.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_preview_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <array>
#include <cmath>

namespace kestrel {

namespace {

using window_text::LiveViewHint;

// One key and what one press of it does: degrees turned, millimetres raised, distance factor.
struct KeyStep {
    int key;
    double turn, raise, distance;
};
constexpr std::array<KeyStep, 6> KeySteps = {{
    {Qt::Key_Left, -AngleStep, 0, 1},
    {Qt::Key_Right, AngleStep, 0, 1},
    {Qt::Key_Up, 0, EyeHeightStep, 1},
    {Qt::Key_Down, 0, -EyeHeightStep, 1},
    {Qt::Key_PageUp, 0, 0, 1 / DistanceFactor},
    {Qt::Key_PageDown, 0, 0, DistanceFactor},
}};

// At the preview's foot, wherever a larger window puts it.
void placeHint(QLabel* hint, const QWidget* preview) {
    hint->move(2, preview->height() - hint->height() - 2);
}

QLabel* makeHint(QWidget* preview) {
    auto* hint = new QLabel(QString::fromUtf8(LiveViewHint), preview);
    hint->setObjectName(QStringLiteral("LIVEHINT"));
    hint->setTextFormat(Qt::PlainText);
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint->setStyleSheet(QStringLiteral("color: #c0c0c0; background: rgba(0, 0, 0, 160);"));
    hint->adjustSize();
    placeHint(hint, preview);
    hint->hide();
    return hint;
}

} // namespace

QtLiveView::QtLiveView(QtMainWindow& window, Workspace& ws, QtForm& form, Runner run,
                       std::function<bool()> busy)
    : QObject(&window), window_(window), preview_(window.preview()), ws_(ws), form_(form),
      run_(std::move(run)), busy_(std::move(busy)), hint_(makeHint(preview_)) {
    // Keys reach the preview once it has been clicked, as they reach an edit box.
    preview_->setFocusPolicy(Qt::ClickFocus);
    preview_->installEventFilter(this);
    connectBoxes();
}

void QtLiveView::connectBoxes() {
    const auto reproject = [this] { requestFrame(); };
    for (int n = 1; n <= 5; ++n)
        QObject::connect(window_.edit(n), &QLineEdit::returnPressed, this, reproject);
    QObject::connect(window_.viewKind(), &QComboBox::currentIndexChanged, this, reproject);
    for (int n : {1, 3, 4})
        QObject::connect(window_.check(n), &QCheckBox::toggled, this, reproject);
}

void QtLiveView::commandDone() {
    hint_->setVisible(active());
}

bool QtLiveView::active() const {
    // A zoom box being drawn owns the mouse until it is finished.
    return !busy_() && canReproject(ws_) && ws_.view.ZoomState == ZoomStep::Idle;
}

bool QtLiveView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == preview_) return previewEvent(e);
    return false;
}

bool QtLiveView::startsDrag(const QMouseEvent& e) const {
    if (e.button() == Qt::MiddleButton) return true;
    return e.button() == Qt::LeftButton && (e.modifiers() & Qt::ShiftModifier);
}

bool QtLiveView::previewEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        const auto& m = static_cast<QMouseEvent&>(*e);
        if (!active() || !startsDrag(m)) return false;
        dragging_ = true;
        dragFrom_ = m.position();
        dragStart_ = liveValues(form_);
        // The middle button still reaches the zoom handlers, which ignore it when idle; a
        // Shift+left press must not start a zoom box.
        return m.button() == Qt::LeftButton;
    }
    case QEvent::MouseMove:
        if (!dragging_) return false;
        drag(static_cast<QMouseEvent&>(*e).position());
        return true;
    case QEvent::MouseButtonRelease:
        if (!dragging_) return false;
        dragging_ = false;
        return true;
    case QEvent::Wheel:
        if (!active()) return false;
        wheel(static_cast<QWheelEvent&>(*e));
        return true;
    case QEvent::Resize:
        placeHint(hint_, preview_);
        return false;
    case QEvent::KeyPress:
        return active() && key(static_cast<QKeyEvent&>(*e));
    default:
        return false;
    }
}

double QtLiveView::millimetresPerPixel() const {
    // PixelPair is two device pixels in drawing units; the first drawing's scale makes
    // real millimetres of them, so the horizon follows the pointer.
    const double scale = ws_.model.Kept.empty() ? 1 : ws_.model.Kept.front().scale;
    return ws_.view.PixelPair / 2 * scale;
}

void QtLiveView::drag(QPointF at) {
    const QPointF moved = at - dragFrom_;
    LiveValues v = dragStart_;
    v.angle += moved.x() * DragDegreesPerPixel;
    v.eyeHeight -= moved.y() * millimetresPerPixel(); // up the screen raises the eye
    show(stepped(v, 0, 0, 1));
}

void QtLiveView::wheel(const QWheelEvent& e) {
    const double notches = e.angleDelta().y() / 120.0;
    // Turning the wheel away from the user brings the eye nearer.
    show(stepped(liveValues(form_), 0, 0, std::pow(DistanceFactor, -notches)));
}

bool QtLiveView::key(const QKeyEvent& e) {
    for (const KeyStep& k : KeySteps) {
        if (e.key() != k.key) continue;
        show(stepped(liveValues(form_), k.turn, k.raise, k.distance));
        return true;
    }
    return false;
}

void QtLiveView::show(const LiveValues& v) {
    setLiveValues(form_, v);
    requestFrame();
}

void QtLiveView::requestFrame() {
    if (framePending_) return;
    framePending_ = true;
    QTimer::singleShot(0, this, [this] { drawFrame(); });
}

void QtLiveView::drawFrame() {
    framePending_ = false;
    if (!active()) return;
    run_([this] {
        if (reprojectResult(ws_, form_)) ++frames_;
    });
}

} // namespace kestrel
