// Viewer settings and the off-screen viewer.
#include "view/scene/viewer_setup.h"

#include <osg/GraphicsContext>

#include <chrono>
#include <thread>

namespace quenlor::scene {
namespace {

// Reads the frame buffer once the frame is drawn.
class ReadBack : public osg::Camera::DrawCallback {
public:
    // Only a raw pointer is kept, so the image must outlive the callback; OffscreenViewer holds it
    // by ref_ptr.
    explicit ReadBack(osg::Image* image) : image_(image) {}
    void operator()(osg::RenderInfo& info) const override {
        // An unarmed callback reads nothing; the flag is mutable because the call operator is
        // const.
        if (!armed) {
            return;
        }
        const osg::Viewport* viewport = info.getCurrentCamera()->getViewport();
        // Reads the camera's whole viewport as 8-bit RGB into the image, in GL's bottom-row-first
        // order.
        image_->readPixels(static_cast<int>(viewport->x()), static_cast<int>(viewport->y()),
                           static_cast<int>(viewport->width()), static_cast<int>(viewport->height()), GL_RGB,
                           GL_UNSIGNED_BYTE);
    }
    mutable bool armed = false;

private:
    osg::Image* image_;
};

// Waits for the drawing to complete, so that frame times measure the renderer.
class Finish : public osg::Camera::DrawCallback {
public:
    // glFinish blocks until every queued GL command has completed.
    void operator()(osg::RenderInfo&) const override { glFinish(); }
};

} // namespace

void ConfigureViewer(osgViewer::Viewer& viewer, Scene& scene) {
    // Single-threaded, frame() returns only after drawing and its callbacks have run in the
    // caller's thread, so Capture can use the image right after Frame.
    viewer.setThreadingModel(osgViewer::Viewer::SingleThreaded);
    // No viewer headlight; the scene's own lamp lights it.
    viewer.setLightingMode(osg::View::NO_LIGHT);
    viewer.setSceneData(scene.TopNode());
    // Neither a key nor a quit event ends the viewer's loop.
    viewer.setKeyEventSetsDone(0);
    viewer.setQuitEventSetsDone(false);
    osg::Camera* camera = viewer.getCamera();
    // Without this, osg would recompute near and far from the scene bounds and replace the lens's
    // planes.
    camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
    camera->setClearColor(osg::Vec4(0, 0, 0, 1));
    // Small-feature culling is removed so that tiny or distant parts are still drawn.
    camera->setCullingMode(camera->getCullingMode() & ~osg::CullSettings::SMALL_FEATURE_CULLING);
}

void SyncViewerCamera(osgViewer::Viewer& viewer, const Scene& scene) {
    // Runs before every frame so the viewer follows camera moves and viewport changes.
    scene.ApplyCamera(*viewer.getCamera());
}

OffscreenViewer::OffscreenViewer(Scene& scene, int width, int height)
    : scene_(scene), viewer_(new osgViewer::Viewer), image_(new osg::Image) {
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->x = 0;
    traits->y = 0;
    traits->width = width;
    traits->height = height;
    traits->red = traits->green = traits->blue = 8;
    traits->alpha = 8;
    traits->depth = 24;
    traits->doubleBuffer = true;
    traits->windowDecoration = false;
    traits->sharedContext = nullptr;
    // The display comes from the environment; fields left undefined take the default screen's
    // values.
    traits->readDISPLAY();
    traits->setUndefinedScreenDetailsToDefaultScreen();
    // A window on the (virtual) display reads back reliably; a picture larger
    // than the display needs a pixel buffer.
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    if (osg::GraphicsContext::WindowingSystemInterface* windowing =
            osg::GraphicsContext::getWindowingSystemInterface()) {
        // Without a windowing interface, the screen size stays 0 and only a pixel buffer is tried.
        windowing->getScreenResolution(*traits, screenWidth, screenHeight);
    }
    osg::ref_ptr<osg::GraphicsContext> context;
    // A 3840x2160 request on a 1920x1080 screen skips the window and goes straight to a pixel
    // buffer.
    if (static_cast<unsigned>(width) <= screenWidth && static_cast<unsigned>(height) <= screenHeight) {
        // A freshly started virtual display now and then refuses a connection; a second try
        // keeps the window, which presents frames more cheaply than a pixel buffer does.
        for (int attempt = 0; attempt < 3 && !context; ++attempt) {
            if (attempt > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            context = osg::GraphicsContext::createGraphicsContext(traits.get());
        }
    }
    if (!context) {
        // The pixel buffer is single-buffered, which the buffer choice below depends on.
        traits->doubleBuffer = false;
        traits->pbuffer = true;
        context = osg::GraphicsContext::createGraphicsContext(traits.get());
    }
    // On failure the constructor returns early: the viewer is never realised and the scene's
    // viewport is left unchanged.
    if (!context) {
        error_ = "no OpenGL context of " + std::to_string(width) + "x" + std::to_string(height) +
                 " could be made (is a display, e.g. Xvfb, available?)";
        return;
    }
    // The scene's viewport is set to the context size so that the projection and picking match the
    // image.
    scene_.SetViewport(width, height);
    ConfigureViewer(*viewer_, scene_);
    osg::Camera* camera = viewer_->getCamera();
    camera->setGraphicsContext(context.get());
    // Drawing and reading use the same buffer (back when double-buffered, front for the pixel
    // buffer), so ReadBack reads what was just drawn.
    const GLenum buffer = traits->doubleBuffer ? GL_BACK : GL_FRONT;
    camera->setDrawBuffer(buffer);
    camera->setReadBuffer(buffer);
    camera->setFinalDrawCallback(new Finish);
    viewer_->realize();
    if (!viewer_->isRealized()) {
        error_ = "the OpenGL context could not be realised";
    }
}

OffscreenViewer::~OffscreenViewer() {
    osgViewer::Viewer::Contexts contexts;
    viewer_->getContexts(contexts);
    // Detaching the scene drops the viewer's reference to the scene's top node before the contexts
    // close.
    viewer_->setSceneData(nullptr);
    for (osg::GraphicsContext* context : contexts) {
        context->close();
    }
}

void OffscreenViewer::Frame() {
    SyncViewerCamera(*viewer_, scene_);
    // Runs update, cull and draw in this thread; the final callback waits for the GPU or reads
    // back the pixels.
    viewer_->frame();
}

osg::ref_ptr<osg::Image> OffscreenViewer::Capture() {
    // For this one frame, ReadBack takes the place of Finish; reading the pixels back already
    // waits for drawing to end.
    osg::ref_ptr<ReadBack> readBack = new ReadBack(image_.get());
    readBack->armed = true;
    viewer_->getCamera()->setFinalDrawCallback(readBack.get());
    Frame();
    // Restores Finish so that later frames read nothing back.
    viewer_->getCamera()->setFinalDrawCallback(new Finish);
    // A deep copy keeps the returned picture unchanged when a later Capture overwrites image_.
    osg::ref_ptr<osg::Image> copy = new osg::Image(*image_, osg::CopyOp::DEEP_COPY_ALL);
    return copy;
}

} // namespace quenlor::scene
