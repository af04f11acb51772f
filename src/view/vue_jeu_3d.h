// The 3D table view: the room, the table, the dominoes in the hands and on the line, the
// opponents' photos, the names and scores, the camera, and the human's mouse play. It fills in
// every operation of VueJeu and draws through the scene layer only, so it works without a window.
#pragma once

#include "engine/vue_jeu.h"
#include "options/liste_options.h"
#include "view/scene/scene.h"

#include <osg/observer_ptr>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quenlor {

class Theme;

enum class MouseButton { Left, Right, Middle };
enum class CursorShape { Default, Move, PointingHand };

// What the view asks of the window that shows it. Each may be left empty.
struct ViewHooks {
    std::function<void()> repaint;
    std::function<void(CursorShape)> setCursor;
    std::function<void()> beep;
    std::function<void(bool)> showMenuPanel;
    // A short notice for the player, in the window's message panel.
    std::function<void(const std::string&)> notify;
};

class VueJeu_3D : public VueJeu {
public:
    // The options store and the theme outlive the view; the view writes the camera presets
    // back into the store.
    VueJeu_3D(ListeOptions& options, const Theme& theme);
    ~VueJeu_3D() override;

    scene::Scene& Scene() { return *scene_; }
    const scene::Scene& Scene() const { return *scene_; }
    scene::Group& Root() const { return scene_->Root(); }
    void SetHooks(ViewHooks hooks) { hooks_ = std::move(hooks); }
    ViewHooks& Hooks() { return hooks_; }
    // While paused the table takes no move; the camera still turns.
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    // A new current theme; ApplyTheme and RebuildScene(true) show it.
    void SetTheme(const Theme& theme) { theme_ = &theme; }

    // Game view interface
    void RebuildScene(bool keepDominoes) override;
    void BuildRoom() override;
    void ApplyTheme() override;
    void SetPlayerPhoto(int seat, const std::string& photo) override;
    void RefreshScores() override;
    void ShowRoundEnd(const std::vector<int>& roundWinners, const std::vector<int>& roundLosers,
                      const std::vector<int>& matchWinners, const std::vector<int>& matchLosers) override;
    void HighlightPlayable() override;
    void ClearHighlight() override;
    void ShowDropTarget(int endIndex, bool visible) override;
    void ShowHint(int handIndex, int endIndex) override;
    void PutOnTable(const Domino& domino, int number) override;
    void AddToHand(int seat, int index, bool faceUp, const Domino& domino) override;
    void RemoveFromHand(int seat, int index) override;
    bool IsOverDropTarget(int endIndex) override;
    void MoveCamera(double stepX, double stepZ, double stepDown) override;
    void SetCameraPosition(double x, double y, double z) override;
    void RotateCamera(double dPitch, double dTurn) override;
    void SetCameraAngles(double angleX, double angleY) override;
    void RemoveFromTable(int number) override;

    // Building blocks
    // A box or cylinder under `parent`, centred at (x, y, z - modelUnit/8), then turned, pitched
    // and rolled; the material by name from the library.
    scene::Shape& AddBox(scene::Group& parent, const std::string& name, double x, double y, double z,
                         double width, double height, double depth, double turn, double pitch, double roll,
                         const std::string& material);
    scene::Shape& AddCylinder(scene::Group& parent, const std::string& name, double x, double y, double z,
                              double radius, double height, double turn, double pitch, double roll,
                              const std::string& material);
    scene::Group& BuildDomino(const std::string& name, const Domino& domino, double x, double z,
                              int direction, bool faceUp, bool standUp, double y, bool noStand,
                              bool scaleDown);
    // Places the screen texts and seat 1's hand when layoutDirty is set; run after every frame.
    void RefreshLayout();
    // The window changed size.
    void Resize(int width, int height);
    // Poses the camera from the preset in use.
    void ApplyCameraPreset();

    // Mouse input, in viewer pixels from the top-left corner
    void MouseDown(MouseButton button, int x, int y);
    void MouseMove(bool buttonHeld, int x, int y);
    void MouseUp(int x, int y);
    void DoubleClick(int x, int y);

    // Sizes (scene units)
    double modelUnit = 0.24;
    double handSize = 0.1;
    double cameraStep = 1.0;

    // Input state
    int dragLastX = 0;
    int dragLastY = 0;
    bool cameraDragging = false;
    bool layoutDirty = false;
    osg::Vec3d dragPoint;
    osg::observer_ptr<scene::Group> draggedObject;

private:
    // Game links
    bool hasPlayers() const { return game.players != nullptr; }
    int playerCount() const;
    const std::vector<Domino>* hand(int seat) const;
    int currentSeat() const { return game.currentSeat != nullptr ? *game.currentSeat : -1; }
    bool inputOpen() const;
    bool canPlay(const Domino& domino, int seat) const;
    bool canPlayOnEnd(const Domino& domino, int end, int seat) const;

    // Room and theme
    void themeMaterial(const std::string& name, int color, const std::string& texture, bool texturesAllowed,
                       bool setMode);

    // Camera
    Observateur& preset();
    void cameraChanged();

    // Hands
    scene::Group* handDomino(int seat, int index) const;
    // Whether any part changed its material.
    bool paintUpperSlab(scene::Group& domino, const std::string& material);
    std::optional<int> handIndexOf(const osg::Node* group) const;
    void startCameraDrag(int x, int y);
    void placeHumanHand();
    // The hinted domino goes back to the playable colour.
    void clearHint();

    // Players
    void createPlayerObjects();
    void placePlayerTexts();
    std::string scoreText(int seat) const;
    void setCursor(CursorShape shape);
    void repaint();

    std::unique_ptr<scene::Scene> scene_;
    ListeOptions& options_;
    const Theme* theme_;
    ViewHooks hooks_;
    bool paused_ = false;
    // Markers shown by a double-click that did not say which end; the release that follows
    // the double-click leaves them.
    bool keepMarkers_ = false;
    // The human's domino a hint marks, or -1.
    int hintIndex_ = -1;
};

} // namespace quenlor
