// Double Bergen: Bergen's deal and opening, the opening double as a four-way spinner, points for
// every end a play matches, and a point lost per domino left at the end of a round.
#pragma once

#include "variants/jeu_bergen.h"

namespace quenlor {

class ControlJeu_doubbergen : public ControlJeu_bg {};

class Jeu_doubbergen : public Jeu_bergenFamily {
public:
    Jeu_doubbergen(VueHolder& view, const ListeOptions& options);

protected:
    // Every other end showing the laid end's new value.
    int PointsForLaid(int seat, int endIndex) const override;
    // Each seat loses one point per domino left in its hand.
    void ScoreRound() override;
};

} // namespace quenlor
