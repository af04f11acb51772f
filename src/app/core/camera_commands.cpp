// Camera presets.
#include "app/core/camera_commands.h"

#include "engine/vue_jeu.h"
#include "options/liste_options.h"

#include <algorithm>

namespace quenlor {
namespace {

void moveTo(const Observateur& preset, VueJeu& view) {
    // Copied first: the view writes the camera back into the preset it is given.
    const Observateur p = preset;
    view.SetCameraPosition(p.x, p.y, p.z);
    view.SetCameraAngles(p.angleX, p.angleY);
}

} // namespace

void SelectCameraPreset(ListeOptions& options, VueJeu& view, int k) {
    const int index = std::clamp(k, 1, static_cast<int>(options.cameras.size())) - 1;
    options.observerIndex = index;
    moveTo(options.cameras[static_cast<std::size_t>(index)], view);
}

void ResetCameraPreset(ListeOptions& options, VueJeu& view) {
    const int index = std::clamp(options.observerIndex, 0, static_cast<int>(options.cameras.size()) - 1);
    options.ResetCameraPreset(index);
    moveTo(options.cameras[static_cast<std::size_t>(index)], view);
}

} // namespace quenlor
