// What one seat knows of a round: its own hand and everything laid, passed and counted on the
// table, and nothing of the other hands or the boneyard's order. The move searcher is given only
// this, so that it cannot play on what the seat does not see.
#pragma once

#include "engine/domino.h"

#include <string>
#include <vector>

namespace quenlor {

class Jeu;

// A turn on which a seat laid nothing: the line it faced, and whether it drew instead.
struct SeenPass {
    int seat = 0;
    bool drew = false;
    std::vector<Extremite> ends;
    std::vector<bool> knocked;
};

struct SeatView {
    std::string ruleName;
    int seat = 0; // whose view this is
    int playerCount = 0;
    int setSize = 28;

    // Own hand, in hand order.
    std::vector<Domino> hand;
    // Every seat's number of dominoes, by seat.
    std::vector<int> handCounts;
    int boneyardCount = 0;
    // Dominoes of the set in no hand, not on the line and not in the boneyard (kept out of the
    // round by some rules).
    int asideCount = 0;

    // The line in order of play; each move names its seat.
    std::vector<DominoJoue> played;
    std::vector<Extremite> ends;
    std::vector<bool> knocked;
    std::vector<SeenPass> passes;

    // Scores and turn, as shown at the table.
    std::vector<int> scores;
    std::vector<int> roundPoints;
    int currentSeat = 0;
    int roundNumber = 0;
    int roundStarter = 0;
    int nextStarter = -1;
    int lastSeat = 0;
    int moveCount = 0;
    bool doublesInLine = false;
    bool pendingFlag = false;
    bool humanOpens = false;
};

// The view of `seat` in `game`, which must be in a round.
SeatView BuildSeatView(const Jeu& game, int seat);

} // namespace quenlor
