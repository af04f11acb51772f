// The scene root, viewport, picking and ray-plane intersection.
#include "view/scene/scene.h"

#include <osg/CullFace>
#include <osg/LightModel>
#include <osgUtil/IntersectionVisitor>
#include <osgUtil/PolytopeIntersector>

#include <algorithm>
#include <cmath>

namespace quenlor::scene {

// top_ is declared before lamp_, so it already exists when lamp_ is given its state set.
Scene::Scene() : top_(new osg::Group), root_(new Group("Cube")), lamp_(top_->getOrCreateStateSet()) {
    osg::StateSet* state = top_->getOrCreateStateSet();
    state->setMode(GL_LIGHTING, osg::StateAttribute::ON);
    // Every scale in the scene is uniform, so rescaling the normals is enough.
    state->setMode(GL_RESCALE_NORMAL, osg::StateAttribute::ON);
    state->setAttributeAndModes(new osg::CullFace(osg::CullFace::BACK), osg::StateAttribute::ON);
    osg::ref_ptr<osg::LightModel> model = new osg::LightModel;
    // A zero global ambient leaves the lamp as the only light, and one-sided lighting lights front
    // faces only.
    model->setAmbientIntensity(osg::Vec4(0, 0, 0, 1));
    model->setTwoSided(false);
    state->setAttributeAndModes(model.get(), osg::StateAttribute::ON);
    top_->addChild(lamp_.Node());
    top_->addChild(root_.get());

    // The absolute frame makes the picking camera use the matrices from ApplyCamera as given; it
    // wraps top_ so picking walks the same graph that is drawn.
    pickCamera_ = new osg::Camera;
    pickCamera_->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    pickCamera_->addChild(top_.get());
    SetViewport(width_, height_);
}

void Scene::SetViewport(int width, int height) {
    // Sizes of zero or below become 1, so the window mapping and the frustum built from these
    // sizes never collapse.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // Only direct children of the root are updated, which is where AddText and AddSprite place
    // items.
    for (int i = 0; i < root_->ChildCount(); ++i) {
        if (ScreenItem* item = AsScreenItem(root_->ChildAt(i))) {
            item->SetViewportSize(width_, height_);
        }
    }
}

ScreenText& Scene::AddText(const std::string& name, const std::string& text, double x, double y, double scale,
                           bool bold) {
    osg::ref_ptr<ScreenText> item = new ScreenText(name, text, x, y, scale, bold);
    // The item's constructor assumes 800x600, so it is given the current size at once.
    item->SetViewportSize(width_, height_);
    root_->addChild(item.get());
    // The root now holds a reference, so the returned item outlives the local ref_ptr.
    return *item;
}

ScreenSprite& Scene::AddSprite(const std::string& name, double x, double y, double width, double height,
                               const Material& material) {
    osg::ref_ptr<ScreenSprite> item = new ScreenSprite(name, x, y, width, height, material);
    item->SetViewportSize(width_, height_);
    root_->addChild(item.get());
    return *item;
}

void Scene::ApplyCamera(osg::Camera& camera) const {
    camera.setViewport(0, 0, width_, height_);
    camera.setViewMatrix(camera_.ViewMatrix());
    camera.setProjectionMatrix(camera_.ProjectionMatrix(width_, height_));
}

std::vector<Hit> Scene::Pick(int x0, int y0, int x1, int y1) {
    // The picking camera takes the current view, projection and viewport before the traversal.
    ApplyCamera(*pickCamera_);
    // Window coordinates grow upwards from the bottom row.
    const double xMin = std::min(x0, x1);
    // Clicking pixel (10,20) with both corners equal and height 600 gives x from 10 to 11 and y
    // from 579 to 580, a box of one pixel.
    const double xMax = std::max(x0, x1) + 1;
    const double yMin = height_ - (std::max(y0, y1) + 1);
    const double yMax = height_ - std::min(y0, y1);
    osg::ref_ptr<osgUtil::PolytopeIntersector> picker =
        new osgUtil::PolytopeIntersector(osgUtil::Intersector::WINDOW, xMin, yMin, xMax, yMax);
    picker->setPrimitiveMask(osgUtil::PolytopeIntersector::TRIANGLE_PRIMITIVES);
    osgUtil::IntersectionVisitor visitor(picker.get());
    // Nodes whose mask shares no bit with kPickableMask are skipped; screen items carry
    // kScreenMask.
    visitor.setTraversalMask(kPickableMask);
    pickCamera_->accept(visitor);

    std::vector<Hit> hits;
    const osg::Vec3d eye = camera_.Position();
    for (const auto& found : picker->getIntersections()) {
        // Each hit records a parent, so drawables that have none are dropped.
        if (!found.drawable || found.drawable->getNumParents() == 0) {
            continue;
        }
        osg::Vec3d point = found.localIntersectionPoint;
        // The local intersection point is in the drawable's frame; the matrix takes it to world
        // space so that all distances are measured in one frame.
        if (found.matrix) {
            point = point * (*found.matrix);
        }
        // Only the first parent is recorded.
        hits.push_back(Hit{found.drawable.get(), found.drawable->getParent(0), (point - eye).length()});
    }
    // A stable sort keeps hits at equal distance in the order the intersector found them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<osg::Vec3d> Scene::RayPlane(double x, double y, const osg::Vec3d& point,
                                          const osg::Vec3d& normal) const {
    // Projection gives clip coordinates in -1..1; adding 1 and scaling by half the sizes gives
    // pixels and depth 0..1, so with width 800, x = -1 maps to 0 and +1 to 800.
    const osg::Matrixd toWindow = camera_.ViewMatrix() * camera_.ProjectionMatrix(width_, height_) *
                                  osg::Matrixd::translate(1, 1, 1) *
                                  osg::Matrixd::scale(width_ / 2.0, height_ / 2.0, 0.5);
    const osg::Matrixd fromWindow = osg::Matrixd::inverse(toWindow);
    // Pixel centres; window rows grow upwards.
    const double wx = x + 0.5;
    // Pixel row 0 with height 600 becomes window y 599.5.
    const double wy = height_ - (y + 0.5);
    const osg::Vec3d nearPoint = osg::Vec3d(wx, wy, 0) * fromWindow;
    const osg::Vec3d farPoint = osg::Vec3d(wx, wy, 1) * fromWindow;
    // The ray starts at the camera itself: a plane between the camera and the near plane counts.
    const osg::Vec3d eye = camera_.Position();
    // The ray's length does not matter because t scales it.
    const osg::Vec3d ray = farPoint - nearPoint;
    const double along = ray * normal;
    // A ray direction almost perpendicular to the normal is treated as parallel.
    if (std::abs(along) < 1e-12) {
        return std::nullopt;
    }
    // t solves (eye + ray·t − point)·normal = 0; a negative t puts the meeting point behind the
    // camera.
    const double t = ((point - eye) * normal) / along;
    if (t < 0) {
        return std::nullopt;
    }
    return eye + ray * t;
}

} // namespace quenlor::scene
