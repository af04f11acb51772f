// The Qt widget that shows the 3D view: it hosts a single-threaded viewer drawn from paintGL and
// hands the mouse to the view.
#pragma once

#include "view/vue_jeu_3d.h"

#include <QMouseEvent>
#include <QOpenGLWidget>
#include <osgViewer/GraphicsWindow>
#include <osgViewer/Viewer>

namespace quenlor {

class ViewWidget : public QOpenGLWidget {
    Q_OBJECT

public:
    // The view outlives the widget.
    explicit ViewWidget(VueJeu_3D& view, QWidget* parent = nullptr);
    ~ViewWidget() override;

    // Frames drawn so far: the table is drawn only when it changed.
    int FramesDrawn() const { return framesDrawn_; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPoint pixel(const QMouseEvent* event) const;

    VueJeu_3D& view_;
    osg::ref_ptr<osgViewer::Viewer> viewer_;
    osg::ref_ptr<osgViewer::GraphicsWindowEmbedded> window_;
    int framesDrawn_ = 0;
};

} // namespace quenlor
