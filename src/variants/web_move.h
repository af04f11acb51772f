// The check and the playing of one move of a web game, shared by the game server (which referees
// every relayed move) and the desktop client (which plays the moves it receives).
#pragma once

#include "engine/jeu.h"

#include <string_view>

namespace quenlor {

// A move as it travels: "PUT:" number & seat & hand & end & side & or "SULK:" number & seat &.
// `seat` is a seat of `game` (the caller converts server numbers).
struct WebMove {
    bool knock = false;
    int moveNumber = 0;
    int seat = 0;
    int handIndex = 0;
    int endIndex = 0;
    int side = 0;
};

// Why a move is refused, in the order the checks are made; Ok when it can be played.
enum class WebMoveVerdict {
    Ok,
    GameNotLive,
    NotSendersSeat,
    NotSeatsTurn,
    WrongMoveNumber,
    IndexOutOfRange,
    NotPlayable,
    WrongSide,
    KnockWhilePlayable,
};

std::string_view VerdictText(WebMoveVerdict verdict);

// Checks `move` sent by the player at `senderSeat` against the game as it stands.
WebMoveVerdict CheckWebMove(const Jeu& game, int senderSeat, const WebMove& move);

// Plays a checked move the way a received move is played: the mover becomes the current seat,
// its domino leaves the hand, and the game's turn runs with it.
void ApplyWebMove(Jeu& game, const WebMove& move);

} // namespace quenlor
