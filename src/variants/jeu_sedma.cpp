// Sedma.
#include "variants/jeu_sedma.h"

#include "common/interface_texts.h"
#include "common/random.h"

#include <algorithm>

namespace quenlor {
namespace {

// Sedma's rules; the match target is the Block game's.
BlockRules sedmaRules() {
    // Four seats at seven each, from DealCount, use up all 28 dominoes.
    return BlockRules{"Sedma", 28, 6, 4};
}
constexpr int kPerSeat = 7;
constexpr int kIdleExtra = 5;
constexpr int kHumanSeat = 1;

// Both first ends at -1 means nothing is laid yet; after the second domino only one end is -1, the
// closed one.
bool lineIsEmpty(const std::vector<Extremite>& ends) {
    return ends.size() >= 2 && ends[0].value == -1 && ends[1].value == -1;
}

} // namespace

// Controller

bool ControlJeu_sedma::CanPlay(const Domino& domino, const std::vector<Extremite>& ends,
                               const std::vector<bool>& knocked, int seat) const {
    (void)knocked;
    (void)seat;
    if (lineIsEmpty(ends)) {
        return domino.IsDouble();
    }
    return std::any_of(ends.begin(), ends.end(),
                       [&](const Extremite& end) { return domino.Shows(end.value); });
}

bool ControlJeu_sedma::CanPlayOnEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends,
                                    const std::vector<bool>& knocked, int seat) const {
    (void)knocked;
    (void)seat;
    // An out-of-range end index takes nothing instead of reading past the ends.
    if (endIndex < 0 || endIndex >= static_cast<int>(ends.size())) {
        return false;
    }
    const int value = ends[static_cast<std::size_t>(endIndex)].value;
    if (value != -1) {
        return domino.Shows(value);
    }
    // A -1 end on a line that already holds dominoes is the closed side, so nothing goes there.
    return lineIsEmpty(ends) && domino.IsDouble();
}

void ControlJeu_sedma::PickIdleRemark(const std::vector<Joueur>& players) {
    PickIdle(players, kIdleExtra, kIdleExtra);
}

// Game

Jeu_sedma::Jeu_sedma(VueHolder& view, const ListeOptions& options)
    : Jeu_bg(view, options, sedmaRules(), std::make_unique<ControlJeu_sedma>()) {}

int Jeu_sedma::DealCount() const {
    return kPerSeat;
}

void Jeu_sedma::Deal() {
    // Cleared on every deal; PlayTurn sets it again once the second domino fixes the direction.
    doublesInLine = false;
    Jeu_bg::Deal();
}

void Jeu_sedma::StartRound(int starter) {
    (void)starter;
    BeginRound();
    if (!roundStarted) {
        // The first round, or any round with no nextStarter recorded, opens with a random seat,
        // which must lay a double.
        currentSeat = roundNumber == 1 || nextStarter < 0 ? Random(playerCount) : nextStarter;
        humanOpens = currentSeat == kHumanSeat;
        roundStarter = currentSeat;
        View().RefreshScores();
    }
    roundStarted = true;
}

int Jeu_sedma::RisingDoubles() const {
    int run = 0;
    // The bar starts at the opening double. Example: doubles 2-2, 4-4, 1-1, 3-3 in that order give
    // runs 1 and 2, then 1-1 resets to 1 and 3-3 makes 2, so the result is 2. playedDominoes must
    // not be empty; PlayTurn calls this only after LayMove.
    int bar = playedDominoes.front().domino->first;
    for (const DominoJoue& laid : playedDominoes) {
        const Domino& d = *laid.domino;
        if (!d.IsDouble()) {
            continue;
        }
        // A double lower than the last one starts a new run; 0-0 therefore always counts.
        if (d.first < bar) {
            run = 0;
        }
        ++run;
        bar = d.first;
    }
    return run;
}

void Jeu_sedma::ScoreRound() {
    // Seat 0 is the first candidate; higher roundPoints replace the list and equal ones join it.
    // Example: points 3, 5, 5, 1 make seats 1 and 2 the winners.
    roundWinners = {0};
    for (int seat = 1; seat < playerCount; ++seat) {
        const int points = players[static_cast<std::size_t>(seat)].roundPoints;
        const int best = players[static_cast<std::size_t>(roundWinners.front())].roundPoints;
        if (points > best) {
            roundWinners = {seat};
        } else if (points == best) {
            roundWinners.push_back(seat);
        }
    }
    roundLosers = OtherSeats(roundWinners);
    // The opener moves on one seat each round, whoever won.
    nextStarter = NextSeat(roundStarter);
}

void Jeu_sedma::PlayTurn(const std::optional<DominoJoue>& received) {
    (void)received;
    message.clear();
    lastSeat = currentSeat;
    knockedThisTurn = false;
    if (roundOver || matchOver) {
        return;
    }
    // Taking back a move restores the scores only; the round points must follow them.
    for (Joueur& p : players) {
        p.roundPoints = p.score;
    }
    const bool wasPending = pendingFlag;
    pendingFlag = false;
    const int seat = currentSeat;
    const DominoJoue move = GetMove(seat);
    Joueur& player = players[static_cast<std::size_t>(seat)];

    const bool laid = !move.knock && !move.waiting && move.domino.has_value();
    if (laid) {
        // The second domino of the round fixes the line's direction: the opening double's other
        // side stays closed until the round ends.
        if (ends[0].openedOnDouble) {
            // Example: a move on end 0 closes end 1, and a move on end 1 closes end 0.
            ends[static_cast<std::size_t>((move.endIndex + 1) % 2)].value = -1;
            doublesInLine = true;
        }
        LayMove(move);
        if (move.domino->IsDouble()) {
            // Each double scores the length of its run, added to roundPoints and to score alike,
            // so the two stay equal.
            const int run = RisingDoubles();
            player.roundPoints += run;
            player.score += run;
            // Records the scores with these points, so undoing a later move returns to them.
            RecordScoresOfLastMove();
        }
    } else if (move.knock) {
        knocked[static_cast<std::size_t>(seat)] = true;
        AnnounceKnock(seat);
    }

    if (player.hand.empty()) {
        roundOver = true;
    } else if (std::all_of(knocked.begin(), knocked.end(), [](bool k) { return k; })) {
        // A blocked line ends the round with every hand shown; ScoreRound reads no pips, so none
        // are charged.
        roundOver = true;
        std::fill(handVisible.begin(), handVisible.end(), true);
    } else if (laid || move.knock) {
        currentSeat = NextSeat(seat);
        if (move.knock) {
            RecordMove(move);
        }
    }

    if (roundOver) {
        // Runs before CloseMatchAtTarget, so the round's winners and nextStarter are set by then.
        ScoreRound();
    }
    CloseMatchAtTarget();
    restartMatch = false;
    EndOfTurnTalk();
    View().RefreshScores();
    pendingSeen = wasPending && !pendingFlag;
}

} // namespace quenlor
