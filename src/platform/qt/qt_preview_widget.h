// OP1: the picture control that shows the preview image and reports the mouse over it.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace kestrel {

class QtRasterSurface;

class QtPreviewWidget final : public QWidget {
    Q_OBJECT
  public:
    explicit QtPreviewWidget(QWidget* parent = nullptr);

    // The surface whose image is shown; not owned.
    void setSurface(QtRasterSurface* surface);

    // Button 1 left, 2 right, 3 any other; device pixels.
    std::function<void(int button, float x, float y)> onMouseDown;
    std::function<void(float x, float y)> onMouseMove;

    // 1 left, 2 right, 3 any other button.
    static int buttonCode(Qt::MouseButton b);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    QtRasterSurface* surface_ = nullptr;
};

} // namespace kestrel
