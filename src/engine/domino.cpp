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

Step DirectionStep(int direction) {
    switch (((direction % 4) + 4) % 4) {
    case 0:
        return {1, 0};
    case 1:
        return {0, 1};
    case 2:
        return {-1, 0};
    default:
        return {0, -1};
    }
}

} // namespace quenlor
