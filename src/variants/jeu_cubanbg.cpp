// The Cuban block game.
#include "variants/jeu_cubanbg.h"

#include <algorithm>

namespace quenlor {
namespace {

// With four seats, 40 of the 55 dominoes are dealt and 15 stay in the boneyard.
constexpr int kPerSeat = 10;
constexpr int kTarget = 200;

} // namespace

Jeu_Cubanbg::Jeu_Cubanbg(VueHolder& view, const ListeOptions& options)
    : Jeu_bg(view, options, BlockRules{"Cuban block game", 55, 6, 4},
             std::make_unique<ControlJeu_Cubanbg>()) {}

int Jeu_Cubanbg::DealCount() const {
    return kPerSeat;
}

void Jeu_Cubanbg::ScoreRound() {
    Jeu_bg::ScoreRound();
    if (roundWinners.size() == 1) {
        const int w = roundWinners.front();
        // The seat across the table, (w + 2) % 4, gets the winner's total copied, not added.
        // Example: w = 3 sets seat 1's score.
        players[static_cast<std::size_t>((w + 2) % playerCount)].score =
            players[static_cast<std::size_t>(w)].score;
    }
}

bool Jeu_Cubanbg::MatchTargetReached() const {
    return std::any_of(players.begin(), players.end(), [](const Joueur& p) { return p.score >= kTarget; });
}

} // namespace quenlor
