// What Muggins, Five up, Sniff and All fives share: every laid domino that leaves the open ends
// adding up to a multiple of five scores that total at once, a seat that cannot play draws, and
// the pips left at the end of a round cost every seat, rounded to five.
#pragma once

#include "variants/jeu_bg.h"

#include <array>

namespace quenlor {

// Chance remarks are frequent in these games: Random(n + 5) on both idle lists.
class ControlJeu_fives : public ControlJeu_bg {
public:
    void PickIdleRemark(const std::vector<Joueur>& players) override;
};

// Which doubles open two cross ends when the next domino is laid against them.
enum class Spinners {
    None,
    EveryDouble,
    FirstDouble, // only the round's first double that is played on
};

// What `Deal` does to `doublesInLine`.
enum class DoublesAtDeal { Unchanged, InLine, Crosswise };

// What the four variants differ in, one table per variant.
struct FivesRules {
    BlockRules block;           // name, set size and runLimit of the two ends made by Deal
    std::array<int, 3> dealt{}; // dominoes per seat with 2, 3 and 4 seats
    Spinners spinners = Spinners::None;
    DoublesAtDeal doublesAtDeal = DoublesAtDeal::Unchanged;
    bool skipNotCounted = false; // cross ends nothing has been laid on stay out of the total
    int targetTwoSeats = 250;
    int targetMoreSeats = 200;
};

class Jeu_fives : public Jeu_bg {
public:
    void Deal() override;
    void StartRound(int starter) override;
    void PlayTurn(const std::optional<DominoJoue>& received) override;
    // Saved games do not hold spinnerSet; a spinner is made exactly when cross ends exist.
    void RestoreAfterLoad() override { spinnerSet = ends.size() > 2; }

    // A spinner has been made in this round; only the one-spinner variants (Sniff, All fives)
    // read it.
    bool spinnerSet = false;

protected:
    Jeu_fives(VueHolder& view, const ListeOptions& options, const FivesRules& rules,
              std::unique_ptr<ControlJeu> controller);

    int DealCount() const override;
    bool MatchTargetReached() const override;

private:
    // Turn steps, in the order PlayTurn takes them.
    bool OpensSpinner(int endIndex) const;
    void ScoreFives(int seat);
    // Every hand's pips, rounded to five, off its score; the biggest rise over the round wins.
    void EndRound();

    FivesRules fives_;
};

} // namespace quenlor
