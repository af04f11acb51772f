// Slosh: a match of six rounds, each opened by a fixed double laid as a four-way spinner; every
// seat builds on its own arm, and on the arm of the seat before it while that seat has knocked.
#pragma once

#include "variants/jeu_seb.h"

namespace quenlor {

// Seat s plays on end s, and on end p = (s + 1) mod seats (the seat that played just before)
// while knocked[p] is set. The number of seats is the length of `knocked`.
class ControlJeu_slosh : public ControlJeu_drawgame {
public:
    bool CanPlay(const Domino& domino, const std::vector<Extremite>& ends, const std::vector<bool>& knocked,
                 int seat) const override;
    bool CanPlayOnEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends,
                      const std::vector<bool>& knocked, int seat) const override;
};

class Jeu_slosh : public Jeu_fourway {
public:
    Jeu_slosh(VueHolder& view, const ListeOptions& options);

    // The double that opens round `round` (counted from 1).
    static int OpeningDouble(int round);

protected:
    int DealCount() const override;
    bool OpenRound() override;
    void ScoreRound() override;
    bool MatchTargetReached() const override;
};

} // namespace quenlor
