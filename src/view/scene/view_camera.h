// The single perspective camera: a pose kept as pitch and turn angles, and the lens that
// decides how much of the room a window of a given size shows.
#pragma once

#include "view/scene/pose.h"

#include <osg/Matrixd>

namespace quenlor::scene {

class ViewCamera {
public:
    // Pose
    void SetPosition(const osg::Vec3d& position) { pose_.position = position; }
    const osg::Vec3d& Position() const { return pose_.position; }
    // The pose (pitch, turn, roll) of the scene's orientation convention.
    void SetAngles(double pitch, double turn, double roll);
    double PitchAngle() const { return pitch_; }
    double TurnAngle() const { return turn_; }
    double RollAngle() const { return roll_; }
    const Pose& GetPose() const { return pose_; }

    // Lens: a window side of n pixels spans an angle whose half has tangent
    // 635 n / (focal^2 dpi); the near plane is close to the camera and the far plane lies
    // `depthOfView` beyond it.
    void SetLens(double focalLength, double depthOfView, double dpi);
    double Dpi() const { return dpi_; }

    osg::Matrixd ViewMatrix() const;
    osg::Matrixd ProjectionMatrix(int width, int height) const;
    // Half-angle tangents across a window side of n pixels.
    double HalfAngleTangent(int pixels) const;
    double NearPlane(int width, int height) const;

private:
    Pose pose_;
    double pitch_ = 0;
    double turn_ = 0;
    double roll_ = 0;
    double focal_ = 90;
    double depth_ = 1000;
    double dpi_ = 96;
};

} // namespace quenlor::scene
