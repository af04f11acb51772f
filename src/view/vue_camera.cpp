// The 3D view's camera: presets, keyboard and wheel steps with their limits, and mouse turns.
#include "view/vue_jeu_3d.h"

#include "options/liste_options.h"
#include "view/theme.h"

#include <algorithm>
#include <cmath>

namespace quenlor {
namespace {

// Where the keyboard and the wheel may take the camera.
constexpr double kMaxSideways = 0.5;
// The camera looks along negative z, so kNearest (-2.2) is the larger bound and kFarthest (-3.4)
// the smaller; MoveCamera clamps z into [kFarthest, kNearest] in that order.
constexpr double kNearest = -2.2;
constexpr double kFarthest = -3.4;
// Height limits; while the table is shown the floor rises from kLowest to kLowestOverTable within
// kTableReach of the centre.
constexpr double kLowest = 1.0;
constexpr double kHighest = 1.75;
constexpr double kLowestOverTable = 1.4;
constexpr double kTableReach = 3.7;
// Where a mouse drag may turn it.
constexpr double kMinPitch = 7;
// Pitch stays within 7 to 20 degrees and turn within 20 degrees either side; only RotateCamera
// applies these limits.
constexpr double kMaxPitch = 20;
constexpr double kMaxTurn = 20;

} // namespace

// observerIndex is clamped into the camera list, so an index past the end edits the last preset.
// Writes through the returned reference change the stored options.
Observateur& VueJeu_3D::preset() {
    const int index = std::clamp(options_.observerIndex, 0, static_cast<int>(options_.cameras.size()) - 1);
    return options_.cameras[static_cast<std::size_t>(index)];
}

// The preset's angles are set with a roll of 0.
void VueJeu_3D::ApplyCameraPreset() {
    const Observateur& p = preset();
    scene_->Camera().SetPosition(osg::Vec3d(p.x, p.y, p.z));
    scene_->Camera().SetAngles(p.angleX, p.angleY, 0);
    cameraChanged();
}

void VueJeu_3D::cameraChanged() {
    repaint();
    layoutDirty = true;
    RefreshLayout();
}

// Each step moves by twice cameraStep. Because x is clamped to ±0.5 and z to [-3.4, -2.2], the
// kTableReach test always holds, so whenever the table is shown the lowest height is 1.4. For
// example, y 1.5 with stepDown 1 and cameraStep 0.1 gives 1.3, which is raised to 1.4.
void VueJeu_3D::MoveCamera(double stepX, double stepZ, double stepDown) {
    scene::ViewCamera& camera = scene_->Camera();
    // Keeps pitch and turn but sets roll back to 0.
    camera.SetAngles(camera.PitchAngle(), camera.TurnAngle(), 0);
    const osg::Vec3d& at = camera.Position();
    const double x = std::clamp(at.x() + 2 * stepX * cameraStep, -kMaxSideways, kMaxSideways);
    const double z = std::clamp(at.z() + 2 * stepZ * cameraStep, kFarthest, kNearest);
    double y = at.y() - 2 * stepDown * cameraStep;
    if (y < kLowest) {
        y = kLowest;
    } else if (y > kHighest) {
        y = kHighest;
    } else if (theme_->displayTable && std::abs(z) <= kTableReach && std::abs(x) <= kTableReach &&
               y < kLowestOverTable) {
        y = kLowestOverTable;
    }
    camera.SetPosition(osg::Vec3d(x, y, z));
    // The clamped position is stored in the preset, so ApplyCameraPreset returns to it later.
    Observateur& p = preset();
    p.x = x;
    p.y = y;
    p.z = z;
    cameraChanged();
}

// Unlike MoveCamera, the position is not clamped.
void VueJeu_3D::SetCameraPosition(double x, double y, double z) {
    scene::ViewCamera& camera = scene_->Camera();
    camera.SetAngles(camera.PitchAngle(), camera.TurnAngle(), 0);
    Observateur& p = preset();
    p.x = x;
    p.y = y;
    p.z = z;
    camera.SetPosition(osg::Vec3d(x, y, z));
    cameraChanged();
}

// No angle limits apply here; only RotateCamera clamps.
void VueJeu_3D::SetCameraAngles(double angleX, double angleY) {
    Observateur& p = preset();
    p.angleX = angleX;
    p.angleY = angleY;
    scene_->Camera().SetAngles(angleX, angleY, 0);
    cameraChanged();
}

void VueJeu_3D::RotateCamera(double dPitch, double dTurn) {
    Observateur& p = preset();
    p.angleX = std::clamp(p.angleX + dPitch, kMinPitch, kMaxPitch);
    p.angleY = std::clamp(p.angleY + dTurn, -kMaxTurn, kMaxTurn);
    scene_->Camera().SetAngles(p.angleX, p.angleY, 0);
    cameraChanged();
}

} // namespace quenlor
