// The Cuban block game: four seats in two partnerships with a double-nine set; partners share
// the winner's score; the match is played to 200.
#pragma once

#include "variants/jeu_bg.h"

namespace quenlor {

class ControlJeu_Cubanbg : public ControlJeu_bg {};

class Jeu_Cubanbg : public Jeu_bg {
public:
    Jeu_Cubanbg(VueHolder& view, const ListeOptions& options);

protected:
    int DealCount() const override;
    void ScoreRound() override;
    bool MatchTargetReached() const override;
};

} // namespace quenlor
