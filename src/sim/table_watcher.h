// A silent view that notes what the match runner must log but the engine only shows: each deal as
// it stood once dealt, and each domino laid with the ends right after it.
#pragma once

#include "engine/jeu.h"
#include "sim/match_log.h"

#include <variant>
#include <vector>

namespace quenlor {

struct SeenDeal {
    int round = 0;      // the number of the round dealt
    bool again = false; // the same round dealt once more: the previous deal was cancelled
    std::vector<std::vector<Domino>> hands;
    std::vector<Domino> boneyard;
    std::vector<Domino> aside; // dominoes of the set in no hand, not in the boneyard, not on the line
};

using SeenEvent = std::variant<SeenDeal, LaidDomino>;

class TableWatcher : public VueJeu {
public:
    // The game whose state the notes are taken from; set before the game's first deal.
    void Watch(const Jeu& game) { game_ = &game; }
    // Whether notes are taken at all; a run without a log needs none, and copying every deal
    // and the ends after every domino only to throw them away cost a tenth of the run.
    void Record(bool on) { recording_ = on; }
    // After a new match the first round is dealt again as round 1, which is no re-deal.
    void ForgetDeals() { lastDealRound_ = 0; }
    // What was seen since the last call, in the order it happened.
    std::vector<SeenEvent> Take();

    void RebuildScene(bool keepDominoes) override;
    void RefreshScores() override { settleDeal(); }
    void PutOnTable(const Domino& domino, int number) override;

private:
    // A deal shows its dominoes one by one through AddToHand and ends with nothing else to show,
    // so it is noted at the next other call (every StartRound refreshes the scores before it
    // opens or deals again) or when the engine returns to the runner.
    void settleDeal();

    const Jeu* game_ = nullptr;
    bool recording_ = true;
    bool dealing_ = false;
    int dealRound_ = 0;
    int lastDealRound_ = 0;
    std::vector<SeenEvent> events_;
};

} // namespace quenlor
