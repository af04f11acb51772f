// Sebastopol, its controller, and the four-way opening it shares with Slosh.
#include "variants/jeu_seb.h"

#include <algorithm>
#include <cstdint>

namespace quenlor {
namespace {

// Sebastopol's rules.
struct SebastopolRules {
    const char* name;
    int setSize;
    int runLimit;
    int dealt; // per seat, whatever the number of seats
    int target;
};
constexpr SebastopolRules kRules{"Sebastopol", 28, 4, 7, 60};

constexpr int kHumanSeat = 1;

bool anyMarked(const std::vector<Extremite>& ends) {
    return std::any_of(ends.begin(), ends.end(), [](const Extremite& e) { return e.openedOnDouble; });
}

} // namespace

// The four-way opening

Jeu_fourway::Jeu_fourway(VueHolder& view, const ListeOptions& options, BlockRules rules,
                         std::unique_ptr<ControlJeu> controller)
    : Jeu_bg(view, options, std::move(rules), std::move(controller)) {}

void Jeu_fourway::Deal() {
    // Cleared here rather than when the round opens, so that a round resumed from a saved game,
    // whose arms are already in place, keeps its doubles in line.
    doublesInLine = false;
    Jeu_bg::Deal();
}

void Jeu_fourway::StartRound(int starter) {
    (void)starter;
    // The opening double may lie in the boneyard: that deal is dealt again without counting a
    // round. A loop rather than recursion keeps the stack flat.
    for (;;) {
        BeginRound();
        if (roundStarted || OpenRound()) {
            break;
        }
        CancelRound();
        Deal();
    }
    roundStarted = true;
}

void Jeu_fourway::AddFourWayArms() {
    AddSpinnerArms(0);
    // The arms are marked like the double's own two ends, so each is covered before any grows.
    ends[ends.size() - 1].openedOnDouble = true;
    ends[ends.size() - 2].openedOnDouble = true;
    doublesInLine = true;
}

// Controller

bool ControlJeu_seb::CanPlay(const Domino& domino, const std::vector<Extremite>& ends,
                             const std::vector<bool>& knocked, int seat) const {
    (void)knocked;
    (void)seat;
    if (!ends.empty() && ends.front().value == -1) {
        return true;
    }
    const bool marked = anyMarked(ends);
    return std::any_of(ends.begin(), ends.end(), [&](const Extremite& e) {
        return domino.Shows(e.value) && (e.openedOnDouble || !marked);
    });
}

bool ControlJeu_seb::CanPlayOnEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends,
                                  const std::vector<bool>& knocked, int seat) const {
    (void)knocked;
    (void)seat;
    if (!MatchesEnd(domino, endIndex, ends)) {
        return false;
    }
    return ends[static_cast<std::size_t>(endIndex)].openedOnDouble || !anyMarked(ends);
}

// Sebastopol

Jeu_seb::Jeu_seb(VueHolder& view, const ListeOptions& options)
    : Jeu_fourway(view, options, BlockRules{kRules.name, kRules.setSize, kRules.runLimit},
                  std::make_unique<ControlJeu_seb>()) {}

int Jeu_seb::DealCount() const {
    return kRules.dealt;
}

int Jeu_seb::NextSeat(int seat) const {
    return (seat + 1) % playerCount;
}

bool Jeu_seb::OpenRound() {
    if (!OpenWithHighestDouble(SIZE_MAX)) {
        return false;
    }
    const int opener = currentSeat;
    View().RefreshScores();
    roundStarter = opener;
    currentSeat = NextSeat(opener);
    humanOpens = currentSeat == kHumanSeat;
    View().RefreshScores();
    AddFourWayArms();
    return true;
}

void Jeu_seb::ScoreRound() {
    const int w = roundWinners.front();
    int others = 0;
    for (int seat = 0; seat < playerCount; ++seat) {
        if (seat != w) {
            others += players[static_cast<std::size_t>(seat)].HandPips();
        }
    }
    Joueur& winner = players[static_cast<std::size_t>(w)];
    winner.score += others - winner.HandPips();
    nextStarter = w;
    roundStarter = nextStarter;
}

bool Jeu_seb::MatchTargetReached() const {
    return std::any_of(players.begin(), players.end(),
                       [](const Joueur& p) { return p.score >= kRules.target; });
}

} // namespace quenlor
