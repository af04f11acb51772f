// Orientation arithmetic of scene objects.
#include "view/scene/pose.h"

#include <osg/Math>
#include <osg/Quat>

namespace quenlor::scene {

void Pose::ResetOrientation() {
    direction_ = osg::Vec3d(0, 0, 1);
    up_ = osg::Vec3d(0, 1, 0);
}

// Rotates both vectors by the same quaternion, then restores an orthonormal frame: D is
// normalised, the part of U along D is removed, and U is normalised again.
void Pose::rotate(double degrees, const osg::Vec3d& axis) {
    const osg::Quat q(osg::DegreesToRadians(degrees), axis);
    direction_ = q * direction_;
    up_ = q * up_;
    // Keep the frame orthonormal however many small rotations pile up.
    direction_.normalize();
    // Subtracting U's projection on D makes U perpendicular to D; if drift left U·D at 0.01, this
    // removes 0.01·D from U.
    up_ = up_ - direction_ * (up_ * direction_);
    up_.normalize();
}

void Pose::Turn(double a) {
    rotate(-a, up_);
}

void Pose::Pitch(double a) {
    // Just after a reset, D = (0,0,1) and U = (0,1,0), so the pitch axis D x U is (-1,0,0).
    rotate(a, direction_ ^ up_);
}

void Pose::Roll(double a) {
    rotate(-a, direction_);
}

void Pose::SetAngles(double pitch, double turn, double roll) {
    // Resetting first makes the angles absolute rather than added to the current pose; each later
    // step turns about axes already moved by the steps before it.
    ResetOrientation();
    Pitch(-pitch);
    Turn(turn);
    Roll(roll);
}

osg::Vec3d Pose::Right() const {
    osg::Vec3d r = direction_ ^ up_;
    r.normalize();
    return r;
}

osg::Matrixd Pose::Matrix() const {
    // Local x is U x D; from the reset frame that is (0,1,0) x (0,0,1) = (1,0,0), while Right()
    // gives D x U = (-1,0,0).
    const osg::Vec3d x = (up_ ^ direction_) * scale.x();
    const osg::Vec3d y = up_ * scale.y();
    const osg::Vec3d z = direction_ * scale.z();
    // In osg's row-vector layout each axis fills a row and the last row holds the translation.
    return osg::Matrixd(x.x(), x.y(), x.z(), 0, y.x(), y.y(), y.z(), 0, z.x(), z.y(), z.z(), 0, position.x(),
                        position.y(), position.z(), 1);
}

osg::Vec3d Pose::Apply(const osg::Vec3d& local) const {
    // Scale each local coordinate first, then map it onto the axes, then move by position.
    return position +
           ApplyDirection(osg::Vec3d(local.x() * scale.x(), local.y() * scale.y(), local.z() * scale.z()));
}

osg::Vec3d Pose::ApplyDirection(const osg::Vec3d& local) const {
    return (up_ ^ direction_) * local.x() + up_ * local.y() + direction_ * local.z();
}

} // namespace quenlor::scene
