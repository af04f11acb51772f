// Seven-Toed Pete: Double Bergen's line with a free opening by a double or a domino of 5 or 10
// pips; such a domino earns another turn, and the match goes to the first seat with five rounds.
#pragma once

#include "variants/jeu_bergen.h"

namespace quenlor {

class ControlJeu_stpete : public ControlJeu_bg {
public:
    // An empty line takes only a double or a domino of 5 or 10 pips.
    bool CanPlay(const Domino& domino, const std::vector<Extremite>& ends, const std::vector<bool>& knocked,
                 int seat) const override;
    bool CanPlayOnEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends,
                      const std::vector<bool>& knocked, int seat) const override;
    void PickIdleRemark(const std::vector<Joueur>& players) override;
};

class Jeu_stpete : public Jeu_bergenFamily {
public:
    Jeu_stpete(VueHolder& view, const ListeOptions& options);

protected:
    // Laid dominoes win nothing.
    int PointsForLaid(int seat, int endIndex) const override;
    // A domino of 5 or 10 pips.
    bool PlaysAgain(const Domino& laid) const override;
    // Every round winner wins one point.
    void ScoreRound() override;
};

} // namespace quenlor
