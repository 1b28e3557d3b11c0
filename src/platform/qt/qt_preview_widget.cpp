// The preview widget: paints the surface's image and hands mouse events on.
#include "platform/qt/qt_preview_widget.h"

#include "platform/qt/qt_raster_surface.h"

#include <QMouseEvent>
#include <QPainter>

namespace kestrel {

QtPreviewWidget::QtPreviewWidget(QWidget* parent) : QWidget(parent) {
    // Moves without a button held stretch the zoom box too.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

void QtPreviewWidget::setSurface(QtRasterSurface* surface) {
    surface_ = surface;
    update();
}

int QtPreviewWidget::buttonCode(Qt::MouseButton b) {
    if (b == Qt::LeftButton) return 1;
    if (b == Qt::RightButton) return 2;
    return 3;
}

void QtPreviewWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!surface_) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.drawImage(0, 0, surface_->image());
}

void QtPreviewWidget::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown) {
        const QPointF at = e->position();
        onMouseDown(buttonCode(e->button()), float(at.x()), float(at.y()));
    }
}

void QtPreviewWidget::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove) {
        const QPointF at = e->position();
        onMouseMove(float(at.x()), float(at.y()));
    }
}

} // namespace kestrel
