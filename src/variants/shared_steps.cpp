// Steps that several variants share: drawing instead of knocking, spinner arms, the fives
// total, rounding pips to five, winners by the biggest rise of score, the end of the match at its
// target and points that reach the move history after the domino was laid.
#include "variants/jeu_bg.h"

namespace quenlor {

// Clears the seat's knock first, then knocks and returns false when the boneyard is empty or holds
// fewer than minimumInBoneyard (minimum 2 with one domino left knocks); otherwise it draws one
// domino and returns true.
bool Jeu_bg::DrawOrKnock(int seat, std::size_t minimumInBoneyard) {
    const auto s = static_cast<std::size_t>(seat);
    knocked[s] = false;
    if (boneyard.dominoes.empty() || boneyard.dominoes.size() < minimumInBoneyard) {
        knocked[s] = true;
        return false;
    }
    pendingFlag = true;
    // Only the newest pass is marked as having drawn, and only when it belongs to this seat.
    if (!passes.empty() && passes.back().seat == seat) {
        passes.back().drew = true;
    }
    // Dereferencing is covered by the emptiness check above.
    const Domino drawn = *boneyard.Draw();
    Joueur& player = players[s];
    player.ReceiveDomino(drawn);
    View().AddToHand(seat, static_cast<int>(player.hand.size()) - 1, handVisible[s], drawn);
    return true;
}

void Jeu_bg::AddSpinnerArms(int endIndex) {
    // A copy, not a reference, because the push_backs below may reallocate ends.
    const Extremite e = ends[static_cast<std::size_t>(endIndex)];
    const double u = View().dominoUnit;
    const Step s = DirectionStep(e.direction);

    Extremite a;
    a.value = e.value;
    a.notCounted = true;
    // Arm a turns a quarter (direction 1 becomes 0); arm b turns the other quarter, or runs
    // straight on (+2) when the end is a lone domino not opened on a double. Offsets are in
    // dominoUnit.
    a.direction = (e.direction + 3) % 4;
    a.x = e.x - (0.9375 * s.dx - 1.3125 * s.dz) * u;
    a.z = e.z - (1.3125 * s.dx + 0.9375 * s.dz) * u;

    Extremite b;
    b.value = e.value;
    b.notCounted = true;
    if (!e.openedOnDouble && e.runLength == 1) {
        b.direction = (e.direction + 2) % 4;
        b.x = e.x + 1.0625 * s.dx * u;
        b.z = e.z - 1.0625 * s.dz * u;
    } else {
        b.direction = (e.direction + 1) % 4;
        b.x = e.x - (0.9375 * s.dx + 1.3125 * s.dz) * u;
        b.z = e.z - (0.9375 * s.dz - 1.3125 * s.dx) * u;
    }
    ends.push_back(a);
    ends.push_back(b);
    // Markers are resized to the new count of ends, all cleared.
    View().dropMarkers.assign(ends.size(), false);
}

int Jeu_bg::EndsTotal(bool skipNotCounted) const {
    int total = 0;
    for (const Extremite& end : ends) {
        if (end.value < 0 || (skipNotCounted && end.notCounted)) {
            continue;
        }
        // Ends at -1 are skipped; a double at an end counts twice: ends 3 and a double 5 total 3 +
        // 10 = 13.
        total += end.lastIsDouble ? 2 * end.value : end.value;
    }
    return total;
}

// Rounds to the nearest five: 12 has rest 2 and gives 10, 13 has rest 3 and gives 15.
int Jeu_bg::RoundedToFive(int pips) {
    const int rest = pips % 5;
    return rest <= 2 ? pips - rest : pips - rest + 5;
}

// rise needs playerCount entries; ties share the win: rise {3, 5, 5} gives winners {1, 2}.
void Jeu_bg::BiggestRiseWinners(const std::vector<int>& rise) {
    roundWinners = {0};
    for (int seat = 1; seat < playerCount; ++seat) {
        const int points = rise[static_cast<std::size_t>(seat)];
        const int best = rise[static_cast<std::size_t>(roundWinners.front())];
        if (points > best) {
            roundWinners = {seat};
        } else if (points == best) {
            roundWinners.push_back(seat);
        }
    }
    roundLosers = OtherSeats(roundWinners);
}

// Does nothing until the round is over and the variant's target is reached; then the highest score
// wins, ties shared, and the match is logged.
void Jeu_bg::CloseMatchAtTarget() {
    if (!roundOver || !MatchTargetReached()) {
        return;
    }
    matchWinners = {0};
    for (int seat = 1; seat < playerCount; ++seat) {
        const int score = players[static_cast<std::size_t>(seat)].score;
        const int best = players[static_cast<std::size_t>(matchWinners.front())].score;
        if (score > best) {
            matchWinners = {seat};
        } else if (score == best) {
            matchWinners.push_back(seat);
        }
    }
    matchLosers = OtherSeats(matchWinners);
    matchOver = true;
    matchLogStatus = LogMatch();
}

// Copies every seat's current score onto the newest move; with no move yet, nothing is recorded.
void Jeu_bg::RecordScoresOfLastMove() {
    if (moves.empty()) {
        return;
    }
    std::vector<int>& scores = moves.back().scores;
    scores.clear();
    for (const Joueur& p : players) {
        scores.push_back(p.score);
    }
}

} // namespace quenlor
