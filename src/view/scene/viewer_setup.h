// Drawing a scene with an osgViewer: the settings every viewer of the view needs, and an
// off-screen viewer (a pixel buffer, or a hidden window where the display has none) for tools.
#pragma once

#include "view/scene/scene.h"

#include <osg/Image>
#include <osgViewer/Viewer>

#include <functional>
#include <string>

namespace quenlor::scene {

// Single-threaded, no headlight, no camera manipulator, near and far planes from the lens.
void ConfigureViewer(osgViewer::Viewer& viewer, Scene& scene);
// Before each frame: the scene camera's matrices and viewport onto the viewer's camera.
void SyncViewerCamera(osgViewer::Viewer& viewer, const Scene& scene);

class OffscreenViewer {
public:
    OffscreenViewer(Scene& scene, int width, int height);
    // Closes the window or buffer, so that one process can draw with many viewers in turn.
    ~OffscreenViewer();
    OffscreenViewer(const OffscreenViewer&) = delete;
    OffscreenViewer& operator=(const OffscreenViewer&) = delete;

    // Empty when the graphics context could be made; otherwise why not.
    const std::string& Error() const { return error_; }
    // Draws one frame and waits until it is finished.
    void Frame();
    // Draws one frame and reads back its pixels (RGB, bottom row first).
    osg::ref_ptr<osg::Image> Capture();

private:
    Scene& scene_;
    osg::ref_ptr<osgViewer::Viewer> viewer_;
    osg::ref_ptr<osg::Image> image_;
    std::string error_;
};

} // namespace quenlor::scene
