// Start-up to the first drawn frame, as a whole process: `quenlor-startup program` runs the real
// program's start (options, rules, scenery, window, 3D view) and ends when the view has shown its
// first frame; `quenlor-startup empty` does the same for a bare Qt window holding an empty
// OpenSceneGraph view, the floor any such program stands on. scripts/bench-startup times both.
#include "app/qt/main_window.h"
#include "app/qt/program.h"
#include "program_beside_data.h"
#include "view/qt/view_widget.h"

#include <QApplication>
#include <QMainWindow>
#include <QOpenGLWidget>
#include <QTimer>
#include <osg/Group>
#include <osgViewer/Viewer>

#include <cstring>
#include <iostream>

namespace {

// The floor: a window with nothing in it but an empty scene drawn by a single-threaded viewer.
class EmptyView : public QOpenGLWidget {
protected:
    void initializeGL() override {
        viewer_ = new osgViewer::Viewer;
        window_ = viewer_->setUpViewerAsEmbeddedInWindow(0, 0, width(), height());
        viewer_->setSceneData(new osg::Group);
        viewer_->setThreadingModel(osgViewer::Viewer::SingleThreaded);
        viewer_->realize();
    }
    void resizeGL(int w, int h) override {
        if (window_) {
            window_->resized(0, 0, w, h);
        }
    }
    void paintGL() override {
        window_->setDefaultFboId(defaultFramebufferObject());
        viewer_->frame();
    }

private:
    osg::ref_ptr<osgViewer::Viewer> viewer_;
    osg::ref_ptr<osgViewer::GraphicsWindowEmbedded> window_;
};

int runEmpty(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* view = new EmptyView;
    window.setCentralWidget(view);
    window.resize(1024, 720);
    QObject::connect(view, &QOpenGLWidget::frameSwapped, &app,
                     [] { QTimer::singleShot(0, qApp, &QApplication::quit); });
    window.show();
    return QApplication::exec();
}

int runProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    quenlor::ProgramSetup setup;
    setup.started = [](quenlor::MainWindow& window) {
        QObject::connect(&window.ViewArea(), &QOpenGLWidget::frameSwapped, qApp,
                         [] { QTimer::singleShot(0, qApp, &QApplication::quit); });
    };
    return quenlor::bench::RunProgramBesideData(argv[0], setup);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "program") == 0) {
        return runProgram(1, argv);
    }
    if (argc == 2 && std::strcmp(argv[1], "empty") == 0) {
        return runEmpty(1, argv);
    }
    std::cerr << "usage: quenlor-startup program|empty\n";
    return 2;
}
