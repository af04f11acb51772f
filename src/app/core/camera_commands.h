// The camera presets as the keyboard and the start menu use them: choose one of the four
// stored viewpoints, or put the one in use back to its default.
#pragma once

namespace quenlor {

class ListeOptions;
class VueJeu;

// Makes preset k (1 to 4) the one in use and moves the camera there.
void SelectCameraPreset(ListeOptions& options, VueJeu& view, int k);
// Resets the preset in use to its default viewpoint and moves the camera there.
void ResetCameraPreset(ListeOptions& options, VueJeu& view);

} // namespace quenlor
