// Placement of a scene object: position, scale and an orientation kept as a direction vector D
// (local z) and an up vector U (local y), turned, pitched and rolled about the object's own axes.
#pragma once

#include <osg/Matrixd>
#include <osg/Vec3d>

namespace quenlor::scene {

class Pose {
public:
    // Orientation

    // D = (0, 0, 1), U = (0, 1, 0).
    void ResetOrientation();
    // Rotates by -a degrees about U.
    void Turn(double a);
    // Rotates by +a degrees about R = D x U.
    void Pitch(double a);
    // Rotates by -a degrees about D.
    void Roll(double a);
    // Reset, then by -pitch about R, by -turn about the new U, by -roll about the new D.
    void SetAngles(double pitch, double turn, double roll);

    const osg::Vec3d& Direction() const { return direction_; }
    const osg::Vec3d& Up() const { return up_; }
    // D x U, normalised: the object's right when it looks along D.
    osg::Vec3d Right() const;

    // Placement

    osg::Vec3d position;
    osg::Vec3d scale{1, 1, 1};

    // Local to parent: local x = U x D, local y = U, local z = D, scaled, then moved.
    osg::Matrixd Matrix() const;
    // Maps a point given in the object's local axes (after scaling) into the parent's frame.
    osg::Vec3d Apply(const osg::Vec3d& local) const;
    // Maps a direction (no scale, no move).
    osg::Vec3d ApplyDirection(const osg::Vec3d& local) const;

private:
    void rotate(double degrees, const osg::Vec3d& axis);

    osg::Vec3d direction_{0, 0, 1};
    osg::Vec3d up_{0, 1, 0};
};

} // namespace quenlor::scene
