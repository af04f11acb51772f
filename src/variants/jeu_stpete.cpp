// Seven-Toed Pete.
#include "variants/jeu_stpete.h"

#include <algorithm>

namespace quenlor {
namespace {

// Seven-Toed Pete's rules.
BergenRules stPeteRules() {
    // Built anew on each call; since ScoreRound gives one point per round won and laid dominoes
    // score nothing, a target of 5 means five rounds won.
    return BergenRules{
        .block = BlockRules{"Seven-Toed Pete", 28, 6},
        .perSeat = {7, 7, 7},
        .setAside = 0,
        .openingPoints = 0,
        .drawWhileAtLeast = 1,
        .opening = BergenRules::Opening::Free,
        .spinner = true,
        .showHandsWhenOut = false,
        .targetTwoSeats = 5,
        .targetMoreSeats = 5,
    };
}
constexpr int kRoundWon = 1;
constexpr int kIdleExtra = 5;

// Compares the domino's total pips, so [2-3] and [4-6] qualify while [3-3] does not.
bool fiveOrTen(const Domino& d) {
    return d.Pips() == 5 || d.Pips() == 10;
}

bool opensTheLine(const Domino& d) {
    return d.IsDouble() || fiveOrTen(d);
}

// The line is empty only while its first two ends both show -1; a vector of fewer than two ends
// never counts as empty.
bool lineIsEmpty(const std::vector<Extremite>& ends) {
    return ends.size() >= 2 && ends[0].value == -1 && ends[1].value == -1;
}

} // namespace

// Controller

bool ControlJeu_stpete::CanPlay(const Domino& domino, const std::vector<Extremite>& ends,
                                const std::vector<bool>& knocked, int seat) const {
    (void)knocked;
    (void)seat;
    const bool matches =
        std::any_of(ends.begin(), ends.end(), [&](const Extremite& end) { return domino.Shows(end.value); });
    return matches || (lineIsEmpty(ends) && opensTheLine(domino));
}

bool ControlJeu_stpete::CanPlayOnEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends,
                                     const std::vector<bool>& knocked, int seat) const {
    (void)knocked;
    (void)seat;
    if (endIndex < 0 || endIndex >= static_cast<int>(ends.size())) {
        return false;
    }
    const int value = ends[static_cast<std::size_t>(endIndex)].value;
    // An end at -1 takes any double or any domino of 5 or 10 pips, whatever its numbers; any other
    // end needs a matching number.
    return value == -1 ? opensTheLine(domino) : domino.Shows(value);
}

void ControlJeu_stpete::PickIdleRemark(const std::vector<Joueur>& players) {
    PickIdle(players, kIdleExtra, kIdleExtra);
}

// Game

Jeu_stpete::Jeu_stpete(VueHolder& view, const ListeOptions& options)
    : Jeu_bergenFamily(view, options, stPeteRules(), std::make_unique<ControlJeu_stpete>()) {}

// Always zero, whatever the seat or end, so scores move only in ScoreRound.
int Jeu_stpete::PointsForLaid(int seat, int endIndex) const {
    (void)seat;
    (void)endIndex;
    return 0;
}

bool Jeu_stpete::PlaysAgain(const Domino& laid) const {
    return fiveOrTen(laid);
}

// Does not call the base scoring: each seat in roundWinners, tied seats included, gains exactly
// kRoundWon.
void Jeu_stpete::ScoreRound() {
    for (const int w : roundWinners) {
        players[static_cast<std::size_t>(w)].score += kRoundWon;
    }
}

} // namespace quenlor
