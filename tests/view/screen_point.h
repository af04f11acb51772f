// Where the view's camera shows a point of the scene.
#pragma once

#include "view/scene/scene.h"

#include <utility>

namespace quenlor::testing {

// Window pixel (x, y), top-left origin, of a scene point.
inline std::pair<int, int> ScreenPoint(const scene::Scene& s, const osg::Vec3d& point) {
    const osg::Matrixd toWindow =
        s.Camera().ViewMatrix() * s.Camera().ProjectionMatrix(s.Width(), s.Height()) *
        osg::Matrixd::translate(1, 1, 1) * osg::Matrixd::scale(s.Width() / 2.0, s.Height() / 2.0, 0.5);
    const osg::Vec3d w = point * toWindow;
    return {static_cast<int>(w.x()), s.Height() - 1 - static_cast<int>(w.y())};
}

} // namespace quenlor::testing
