// Copies out of a game what one seat knows.
#include "search/seat_view.h"

#include "engine/jeu.h"

namespace quenlor {

// Fills a SeatView for one seat from the game: the seat's own hand, every seat's hand size, score
// and round points, the laid line and its ends, the table flags, and the passes that still apply
// to the line as laid. Of the other hands and the boneyard it copies only their counts.
SeatView BuildSeatView(const Jeu& game, int seat) {
    SeatView v;
    v.ruleName = game.ruleName;
    v.seat = seat;
    v.playerCount = game.playerCount;
    v.setSize = game.boneyard.size;
    v.hand = game.players[static_cast<std::size_t>(seat)].hand;
    int held = 0;
    for (const Joueur& p : game.players) {
        v.handCounts.push_back(static_cast<int>(p.hand.size()));
        v.scores.push_back(p.score);
        v.roundPoints.push_back(p.roundPoints);
        held += static_cast<int>(p.hand.size());
    }
    v.boneyardCount = static_cast<int>(game.boneyard.dominoes.size());
    // Whatever the set holds beyond the hands, the boneyard and the line counts as aside. For
    // example, a set of 28 with 14 held, 6 in the boneyard and 8 laid leaves 0 aside.
    v.asideCount = v.setSize - held - v.boneyardCount - static_cast<int>(game.playedDominoes.size());
    v.played = game.playedDominoes;
    v.ends = game.ends;
    v.knocked = game.knocked;
    for (const PassRecord& pass : game.passes) {
        if (pass.laid > game.playedDominoes.size()) {
            continue; // the line it faced was taken back
        }
        v.passes.push_back(SeenPass{pass.seat, pass.drew, pass.ends, pass.knocked});
    }
    v.currentSeat = game.currentSeat;
    v.roundNumber = game.roundNumber;
    v.roundStarter = game.roundStarter;
    v.nextStarter = game.nextStarter;
    v.lastSeat = game.lastSeat;
    v.moveCount = game.moveCount;
    v.doublesInLine = game.doublesInLine;
    v.pendingFlag = game.pendingFlag;
    v.humanOpens = game.humanOpens;
    return v;
}

} // namespace quenlor
