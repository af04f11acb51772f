// The scene: the root group "Cube" that holds every object of the view, the lamp, the camera,
// the material library, the viewport, picking and ray-plane intersection. Nothing here needs
// a window; a viewer draws TopNode() with the camera's matrices.
#pragma once

#include "view/scene/lamp.h"
#include "view/scene/material.h"
#include "view/scene/objects.h"
#include "view/scene/screen_items.h"
#include "view/scene/view_camera.h"

#include <osg/Camera>
#include <osg/Group>

#include <optional>
#include <vector>

namespace quenlor::scene {

// One part found under the mouse.
struct Hit {
    osg::Node* part = nullptr;   // the drawn part (a box or cylinder, or a mesh's drawable)
    osg::Node* parent = nullptr; // the group that holds it
    double distance = 0;         // from the camera
};

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // What a viewer draws: the lamp and the root, under the lit state.
    osg::Group* TopNode() const { return top_.get(); }
    Group& Root() const { return *root_; }
    MaterialLibrary& Materials() { return materials_; }
    const MaterialLibrary& Materials() const { return materials_; }
    Lamp& GetLamp() { return lamp_; }
    ViewCamera& Camera() { return camera_; }
    const ViewCamera& Camera() const { return camera_; }

    // Viewport in pixels; screen items follow it.
    void SetViewport(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Screen-fixed items, added at the end of the root's list.
    ScreenText& AddText(const std::string& name, const std::string& text, double x, double y, double scale,
                        bool bold);
    ScreenSprite& AddSprite(const std::string& name, double x, double y, double width, double height,
                            const Material& material);

    // The parts drawn inside the pixel rectangle (top-left origin, corners included), nearest
    // first. Screen-fixed items are not picked.
    std::vector<Hit> Pick(int x0, int y0, int x1, int y1);
    // Where the ray from the camera through the pixel (top-left origin) meets the plane through
    // `point` with `normal`; none when it runs parallel to the plane or meets it behind the camera.
    std::optional<osg::Vec3d> RayPlane(double x, double y, const osg::Vec3d& point,
                                       const osg::Vec3d& normal) const;

    // The camera's matrices and viewport onto an osg camera (the viewer's or the picking one).
    void ApplyCamera(osg::Camera& camera) const;

private:
    osg::ref_ptr<osg::Group> top_;
    osg::ref_ptr<Group> root_;
    MaterialLibrary materials_;
    Lamp lamp_;
    ViewCamera camera_;
    osg::ref_ptr<osg::Camera> pickCamera_;
    int width_ = 800;
    int height_ = 600;
};

} // namespace quenlor::scene
