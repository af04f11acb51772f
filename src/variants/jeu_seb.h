// Sebastopol: every round opens with the highest double laid as a four-way spinner whose four
// arms must all be covered before any of them grows further; play goes to seat + 1. Also the
// opening that Sebastopol and Slosh share.
#pragma once

#include "variants/jeu_drawgame.h"

namespace quenlor {

// Sebastopol and Slosh: a round opens with a double laid at once, which then gets two cross
// arms, so that the line has four ends.
class Jeu_fourway : public Jeu_bg {
public:
    void Deal() override;
    void StartRound(int starter) override;

protected:
    Jeu_fourway(VueHolder& view, const ListeOptions& options, BlockRules rules,
                std::unique_ptr<ControlJeu> controller);

    // Lays the round's opening double and sets who plays next; false when no seat holds it.
    virtual bool OpenRound() = 0;
    // Turns the double just laid on end 0 into a four-way spinner; later doubles lie in line.
    void AddFourWayArms();
};

// A domino may only go on an arm of the opening spinner (a marked end: openedOnDouble) until
// every arm has been covered.
class ControlJeu_seb : public ControlJeu_drawgame {
public:
    bool CanPlay(const Domino& domino, const std::vector<Extremite>& ends, const std::vector<bool>& knocked,
                 int seat) const override;
    bool CanPlayOnEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends,
                      const std::vector<bool>& knocked, int seat) const override;
};

class Jeu_seb : public Jeu_fourway {
public:
    Jeu_seb(VueHolder& view, const ListeOptions& options);

    int NextSeat(int seat) const override;

protected:
    int DealCount() const override;
    bool OpenRound() override;
    // The first round winner scores every other hand, also on a tie.
    void ScoreRound() override;
    bool MatchTargetReached() const override;
};

} // namespace quenlor
