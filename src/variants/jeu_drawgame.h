// The Draw game: a seat that cannot play draws from the boneyard, and rounds are opened by a
// free play of a random seat, then of the seat that follows the last round's winner.
#pragma once

#include "variants/jeu_bg.h"

namespace quenlor {

// The Block game's legality; chance remarks come far more often (Random(n + 5) on both idle
// lists). Sebastopol's and Slosh's controllers talk the same way.
class ControlJeu_drawgame : public ControlJeu_bg {
public:
    void PickIdleRemark(const std::vector<Joueur>& players) override;
};

class Jeu_drawgame : public Jeu_bg {
public:
    Jeu_drawgame(VueHolder& view, const ListeOptions& options);

    void Deal() override;
    void StartRound(int starter) override;
    void PlayTurn(const std::optional<DominoJoue>& received) override;

protected:
    int DealCount() const override;
    void ScoreRound() override;

private:
    bool CanPlayAny(int seat) const;
    // A seat with nothing to play takes one domino and keeps the turn.
    void DrawingTurn();
};

// The round's only winner, or the round's starter after a tie, becomes the starter the next
// round is counted from.
void FollowSingleWinner(Jeu& game);

} // namespace quenlor
