// Helpers of the small value objects.
#include "engine/domino.h"

namespace quenlor {

DominoJoue DominoJoue::Knock(int seat) {
    DominoJoue move;
    move.domino.reset();
    move.knock = true;
    move.seat = seat;
    return move;
}

DominoJoue DominoJoue::Waiting(int seat) {
    DominoJoue move;
    move.domino.reset();
    move.waiting = true;
    move.seat = seat;
    return move;
}

} // namespace quenlor
