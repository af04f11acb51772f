// Pose and lens of the scene camera.
#include "view/scene/view_camera.h"

#include <algorithm>

namespace quenlor::scene {
namespace {

constexpr double kLensConstant = 635.0;
constexpr double kNearPlane = 0.05;

} // namespace

void ViewCamera::SetAngles(double pitch, double turn, double roll) {
    pitch_ = pitch;
    turn_ = turn;
    roll_ = roll;
    pose_.SetAngles(pitch, turn, roll);
}

void ViewCamera::SetLens(double focalLength, double depthOfView, double dpi) {
    focal_ = focalLength;
    depth_ = depthOfView;
    dpi_ = dpi;
}

osg::Matrixd ViewCamera::ViewMatrix() const {
    const osg::Vec3d& eye = pose_.position;
    return osg::Matrixd::lookAt(eye, eye + pose_.Direction(), pose_.Up());
}

double ViewCamera::HalfAngleTangent(int pixels) const {
    return kLensConstant * pixels / (focal_ * focal_ * dpi_);
}

double ViewCamera::NearPlane(int width, int height) const {
    (void)width;
    (void)height;
    // Not the lens model's own bias (2 focal dpi / (25.4 N), 0.85 across 800 pixels), which
    // would cut off the human's hand floating 0.3 below and under a metre before the camera.
    return kNearPlane;
}

osg::Matrixd ViewCamera::ProjectionMatrix(int width, int height) const {
    const double zNear = NearPlane(width, height);
    const double x = zNear * HalfAngleTangent(std::max(1, width));
    const double y = zNear * HalfAngleTangent(std::max(1, height));
    return osg::Matrixd::frustum(-x, x, -y, y, zNear, zNear + depth_);
}

} // namespace quenlor::scene
