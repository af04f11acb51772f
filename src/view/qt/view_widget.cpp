// The view's Qt widget.
#include "view/qt/view_widget.h"

#include "view/scene/viewer_setup.h"

#include <QApplication>
#include <QMouseEvent>

namespace quenlor {
namespace {

// Qt buttons other than right and middle, including the extra side buttons, all map to
// MouseButton::Left.
MouseButton buttonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::Left;
    }
}

} // namespace

// Mouse tracking makes Qt send mouseMoveEvent with no button held, so the view can change the
// cursor on hover; strong focus lets a click or Tab give the widget keyboard focus.
ViewWidget::ViewWidget(VueJeu_3D& view, QWidget* parent) : QOpenGLWidget(parent), view_(view) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The hooks capture `this`. Repaint requests become update(), cursor shapes become Qt cursors
    // (anything but Move or PointingHand is the arrow), and beeps go to the application; the last
    // two hooks stay empty.
    view_.SetHooks(ViewHooks{
        [this] { update(); },
        [this](CursorShape shape) {
            setCursor(shape == CursorShape::Move           ? Qt::SizeAllCursor
                      : shape == CursorShape::PointingHand ? Qt::PointingHandCursor
                                                           : Qt::ArrowCursor);
        },
        [] { QApplication::beep(); },
        {},
        {},
    });
}

ViewWidget::~ViewWidget() {
    // The view outlives the widget, so clearing the hooks keeps it from calling lambdas that hold
    // a dangling `this`.
    view_.SetHooks({});
}

void ViewWidget::initializeGL() {
    // The embedded window draws into whatever context Qt has made current and starts at the
    // widget's logical size, until resizeGL passes the device-pixel size.
    viewer_ = new osgViewer::Viewer;
    window_ = viewer_->setUpViewerAsEmbeddedInWindow(0, 0, width(), height());
    scene::ConfigureViewer(*viewer_, view_.Scene());
    viewer_->realize();
}

QPoint ViewWidget::pixel(const QMouseEvent* event) const {
    // Scales by devicePixelRatio so that mouse positions match the frame-buffer pixels that
    // resizeGL gives the view: at ratio 2, a press at (10.5, 20) becomes (21, 40).
    return (event->position() * devicePixelRatio()).toPoint();
}

void ViewWidget::resizeGL(int width, int height) {
    // The view works in the frame buffer's pixels, which a high-density screen multiplies.
    const int w = static_cast<int>(width * devicePixelRatio());
    const int h = static_cast<int>(height * devicePixelRatio());
    // window_ is null before initializeGL; the view is told its size either way.
    if (window_) {
        window_->resized(0, 0, w, h);
        window_->getEventQueue()->windowResize(0, 0, w, h);
    }
    view_.Resize(w, h);
}

void ViewWidget::paintGL() {
    if (!viewer_) {
        return;
    }
    // The widget draws into its own frame buffer object, not the window's.
    window_->setDefaultFboId(defaultFramebufferObject());
    scene::SyncViewerCamera(*viewer_, view_.Scene());
    viewer_->frame();
    ++framesDrawn_;
    view_.RefreshLayout();
}

void ViewWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint p = pixel(event);
    view_.MouseDown(buttonOf(event->button()), p.x(), p.y());
    update();
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = pixel(event);
    // The flag is true while any mouse button or keyboard modifier is held.
    view_.MouseMove(event->buttons() != Qt::NoButton || event->modifiers() != Qt::NoModifier, p.x(), p.y());
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = pixel(event);
    view_.MouseUp(p.x(), p.y());
    update();
}

void ViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = pixel(event);
    view_.DoubleClick(p.x(), p.y());
    update();
}

} // namespace quenlor
