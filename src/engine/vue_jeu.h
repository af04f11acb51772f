// The abstract view: the only way the game makes anything visible, and the only way a human
// move reaches the game. Every operation is empty here, so a bare VueJeu is a complete, silent
// view that a whole match runs against.
#pragma once

#include "engine/control_jeu.h"
#include "engine/domino.h"
#include "engine/joueur.h"

#include <memory>
#include <vector>

namespace quenlor {

// Live references to the game's fields, stored by the game's constructor so that the view
// always sees current values. Null until a game is attached.
struct PublishedGame {
    const bool* roundStarted = nullptr;
    const bool* matchOver = nullptr;
    const int* webGame = nullptr;
    const std::vector<Joueur>* players = nullptr;
    const int* currentSeat = nullptr;
    const std::vector<Extremite>* ends = nullptr;
    const std::vector<bool>* knocked = nullptr;
};

class VueJeu {
public:
    VueJeu() = default;
    VueJeu(const VueJeu&) = delete;
    VueJeu& operator=(const VueJeu&) = delete;
    virtual ~VueJeu() = default;

    // Operations in slot order (slots 8, 13 and 14 are never called and have no operation).
    virtual void RebuildScene(bool keepDominoes) { (void)keepDominoes; }
    virtual void BuildRoom() {}
    virtual void ApplyTheme() {}
    virtual void SetPlayerPhoto(int seat, const std::string& photo) {
        (void)seat;
        (void)photo;
    }
    virtual void RefreshScores() {}
    virtual void ShowRoundEnd(const std::vector<int>& roundWinners, const std::vector<int>& roundLosers,
                              const std::vector<int>& matchWinners, const std::vector<int>& matchLosers) {
        (void)roundWinners;
        (void)roundLosers;
        (void)matchWinners;
        (void)matchLosers;
    }
    virtual void HighlightPlayable() {}
    virtual void ClearHighlight() {}
    virtual void ShowDropTarget(int endIndex, bool visible) {
        (void)endIndex;
        (void)visible;
    }
    // Marks the human's domino and the end a hint suggests, until the player's next click.
    virtual void ShowHint(int handIndex, int endIndex) {
        (void)handIndex;
        (void)endIndex;
    }
    virtual void PutOnTable(const Domino& domino, int number) {
        (void)domino;
        (void)number;
    }
    virtual void AddToHand(int seat, int index, bool faceUp, const Domino& domino) {
        (void)seat;
        (void)index;
        (void)faceUp;
        (void)domino;
    }
    virtual void RemoveFromHand(int seat, int index) {
        (void)seat;
        (void)index;
    }
    virtual bool IsOverDropTarget(int endIndex) {
        (void)endIndex;
        return false;
    }
    virtual void MoveCamera(double stepX, double stepZ, double stepDown) {
        (void)stepX;
        (void)stepZ;
        (void)stepDown;
    }
    virtual void SetCameraPosition(double x, double y, double z) {
        (void)x;
        (void)y;
        (void)z;
    }
    virtual void RotateCamera(double dPitch, double dTurn) {
        (void)dPitch;
        (void)dTurn;
    }
    virtual void SetCameraAngles(double angleX, double angleY) {
        (void)angleX;
        (void)angleY;
    }
    virtual void RemoveFromTable(int number) { (void)number; }

    // State the game publishes (live references).
    PublishedGame game;

    // Fields the engine and the main loop use.
    std::unique_ptr<ControlJeu> controller; // replaced by each new game
    bool gameOn = false;
    double dominoUnit = 0.24;
    std::vector<bool> dropMarkers;
    int pickedIndex = -1; // -1 nothing, k seat 1's domino k, -2 a double-click just made a move
    bool moveReady = false;
    int moveHandIndex = 0;
    int moveEndIndex = 0;
    bool highlighted = false;
};

// The one holder through which the game always looks its view up. It lives as long as the
// program; the view it points to is owned by whoever created it (the main window).
class VueHolder {
public:
    explicit VueHolder(VueJeu& view) : view_(&view) {}

    VueJeu& view() const { return *view_; }
    void SetView(VueJeu& view) { view_ = &view; }

private:
    VueJeu* view_;
};

} // namespace quenlor
