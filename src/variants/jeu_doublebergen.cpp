// Double Bergen.
#include "variants/jeu_doublebergen.h"

namespace quenlor {
namespace {

// Double Bergen's rules.
BergenRules doubleBergenRules() {
    return BergenRules{
        .block = BlockRules{"Double Bergen", 28, 6},
        .perSeat = {6, 6, 5},
        .setAside = 2,
        .openingPoints = 2,
        .drawWhileAtLeast = 3,
        .opening = BergenRules::Opening::LowestDouble,
        .spinner = true,
        .showHandsWhenOut = true,
        .targetTwoSeats = 100,
        .targetMoreSeats = 100,
    };
}
constexpr int kFirstMatch = 2;      // the first other end showing the new value
constexpr int kFurtherMatch = 1;    // every further one
constexpr int kDoubleBonus = 1;     // a double laid, or lying at a matched end
constexpr int kUnmatchedDouble = 2; // a double that matches no other end

} // namespace

Jeu_doubbergen::Jeu_doubbergen(VueHolder& view, const ListeOptions& options)
    : Jeu_bergenFamily(view, options, doubleBergenRules(), std::make_unique<ControlJeu_doubbergen>()) {}

int Jeu_doubbergen::PointsForLaid(int seat, int endIndex) const {
    (void)seat;
    const Extremite& laidEnd = ends[static_cast<std::size_t>(endIndex)];
    int points = 0;
    int matched = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (static_cast<int>(i) == endIndex || ends[i].value != laidEnd.value) {
            continue;
        }
        points += matched == 0 ? kFirstMatch + (laidEnd.lastIsDouble ? kDoubleBonus : 0) : kFurtherMatch;
        points += ends[i].lastIsDouble ? kDoubleBonus : 0;
        ++matched;
    }
    if (matched == 0 && laidEnd.lastIsDouble) {
        return kUnmatchedDouble;
    }
    return points;
}

void Jeu_doubbergen::ScoreRound() {
    if (roundWinners.empty()) {
        return;
    }
    for (Joueur& p : players) {
        p.score -= static_cast<int>(p.hand.size());
    }
}

} // namespace quenlor
