// The small value objects of the game: a domino, one move, an open end of the line.
#pragma once

#include <optional>

namespace quenlor {

struct Domino {
    int first = 0;  // larger value in a fresh set; on the line, the value touching its end
    int second = 0; // on the line, the outward value that becomes the end's new value
    double x = 0;   // centre on the table (the table is the x-z plane)
    double z = 0;
    int direction = 0; // same code as Extremite::direction

    Domino() = default;
    Domino(int a, int b) : first(a), second(b) {}

    bool IsDouble() const { return first == second; }
    int Pips() const { return first + second; }
    bool Shows(int value) const { return first == value || second == value; }
};

// One move of one seat. A fresh move carries a blank domino; a knock or an awaited move has none.
struct DominoJoue {
    std::optional<Domino> domino = Domino();
    int endIndex = 0;
    int side = 0; // 1 when domino.first matches the end, else 2 (also on an empty end)
    bool knock = false;
    bool waiting = false; // a human seat that can play has not chosen yet
    int handIndex = 0;    // where the domino sat in the hand, to put it back on undo
    int seat = 0;

    static DominoJoue Knock(int seat);
    static DominoJoue Waiting(int seat);
};

// One open end of the line of play.
struct Extremite {
    double x = 0; // where the centre of the next domino laid here goes
    double z = 0;
    int direction = 0; // 0 +x, 1 +z, 2 -x, 3 -z; turning adds 1 modulo 4
    int value = -1;    // pips a domino must show here; -1 before the round's first domino
    int lastIndex = 0; // index in the played dominoes of the last one laid here
    int runLength = 0; // dominoes on the current straight stretch
    int runLimit = 6;  // dominoes a stretch holds before the line turns
    bool openedOnDouble = false;
    bool lastIsDouble = false;
    bool notCounted = false; // left out when a variant adds up the ends
    bool spareFlag = false;  // never set by the engine; copied and saved with the end
};

// Direction vector of an end's direction code.
struct Step {
    double dx;
    double dz;
};
// Inline: the line's layout asks for it at every place it tries.
inline Step DirectionStep(int direction) {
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
