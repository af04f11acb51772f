// The Block game's controller: legal plays on two ends and its table talk.
#pragma once

#include "engine/control_jeu.h"

namespace quenlor {

class ControlJeu_bg : public ControlJeu {
public:
    // A domino may open an empty line, or show the value of some end.
    bool CanPlay(const Domino& domino, const std::vector<Extremite>& ends, const std::vector<bool>& knocked,
                 int seat) const override;
    bool CanPlayOnEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends,
                      const std::vector<bool>& knocked, int seat) const override;

    // A random seat greets the table with probability n / (n + 1).
    void PickOpeningRemark(const std::vector<Joueur>& players, int seat) override;
    // Rare chance remarks: + 400 and + 500 on the two idle lists.
    void PickIdleRemark(const std::vector<Joueur>& players) override;

    // A seat that plays or knocks speaks whenever its list has a sentence.
    void PickKnockRemark(const std::vector<Joueur>& players, int seat) override;
    void PickPlayRemark(const std::vector<Joueur>& players, int seat) override;

    // End of a round or match: 3/5 a random winner speaks, 2/5 a random loser.
    void PickRoundEndRemark(const std::vector<Joueur>& players, const std::vector<int>& roundWinners,
                            const std::vector<int>& roundLosers);
    void PickMatchEndRemark(const std::vector<Joueur>& players, const std::vector<int>& matchWinners,
                            const std::vector<int>& matchLosers);
    // A match lost by several seats: a random winner speaks with probability n / (n + 1).
    void PickSharedDefeatRemark(const std::vector<Joueur>& players, const std::vector<int>& matchWinners,
                                const std::vector<int>& matchLosers);
};

} // namespace quenlor
