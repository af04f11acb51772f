// Refereeing and playing the moves of a web game.
#include "variants/web_move.h"

#include "engine/control_jeu.h"

#include <algorithm>

namespace quenlor {

// A fixed text per verdict; "unknown" covers a value outside the enumeration.
std::string_view VerdictText(WebMoveVerdict verdict) {
    switch (verdict) {
    case WebMoveVerdict::Ok:
        return "ok";
    case WebMoveVerdict::GameNotLive:
        return "the game is not being played";
    case WebMoveVerdict::NotSendersSeat:
        return "the move names another seat than the sender's";
    case WebMoveVerdict::NotSeatsTurn:
        return "it is not that seat's turn";
    case WebMoveVerdict::WrongMoveNumber:
        return "the move number does not match the game";
    case WebMoveVerdict::IndexOutOfRange:
        return "a hand index, end index or side is out of range";
    case WebMoveVerdict::NotPlayable:
        return "the domino does not match that end";
    case WebMoveVerdict::WrongSide:
        return "the side does not say how the domino touches the end";
    case WebMoveVerdict::KnockWhilePlayable:
        return "a knock while a domino can be played";
    }
    return "unknown";
}

// The first failing check decides: a move that names another seat and also carries a wrong number
// is refused as NotSendersSeat.
WebMoveVerdict CheckWebMove(const Jeu& game, int senderSeat, const WebMove& move) {
    if (!game.roundStarted || game.roundOver || game.matchOver || game.currentSeat < 0 ||
        game.currentSeat >= game.playerCount) {
        return WebMoveVerdict::GameNotLive;
    }
    if (move.seat != senderSeat) {
        return WebMoveVerdict::NotSendersSeat;
    }
    if (move.seat != game.currentSeat) {
        return WebMoveVerdict::NotSeatsTurn;
    }
    // The move number must equal the game's move count, so a repeated or late move is refused.
    if (move.moveNumber != game.moveCount) {
        return WebMoveVerdict::WrongMoveNumber;
    }
    const Joueur& player = game.players[static_cast<std::size_t>(move.seat)];
    const ControlJeu& control = game.Controller();
    // A knock skips the index checks and is accepted only when no domino in the hand passes the
    // controller's CanPlay, which for Slosh includes a knocked previous seat's arm.
    if (move.knock) {
        const bool canPlay = std::any_of(player.hand.begin(), player.hand.end(), [&](const Domino& d) {
            return control.CanPlay(d, game.ends, game.knocked, move.seat);
        });
        return canPlay ? WebMoveVerdict::KnockWhilePlayable : WebMoveVerdict::Ok;
    }
    // Side must be 1 or 2; the hand and end indexes must lie within the current hand and ends.
    if (move.handIndex < 0 || move.handIndex >= static_cast<int>(player.hand.size()) || move.endIndex < 0 ||
        move.endIndex >= static_cast<int>(game.ends.size()) || (move.side != 1 && move.side != 2)) {
        return WebMoveVerdict::IndexOutOfRange;
    }
    const Domino& domino = player.hand[static_cast<std::size_t>(move.handIndex)];
    if (!control.CanPlayOnEnd(domino, move.endIndex, game.ends, game.knocked, move.seat)) {
        return WebMoveVerdict::NotPlayable;
    }
    // The side lays the domino the right way round; the player's own game computes it alike.
    const int expectedSide = game.ends[static_cast<std::size_t>(move.endIndex)].value == domino.first ? 1 : 2;
    if (move.side != expectedSide) {
        return WebMoveVerdict::WrongSide;
    }
    return WebMoveVerdict::Ok;
}

void ApplyWebMove(Jeu& game, const WebMove& move) {
    // lastSeat is taken before currentSeat changes; on a checked move the mover is already the
    // current seat, so the knock marks the mover.
    game.lastSeat = game.currentSeat;
    if (move.knock) {
        game.knocked[static_cast<std::size_t>(game.currentSeat)] = true;
        game.currentSeat = move.seat;
        game.PlayTurn(DominoJoue::Knock(move.seat));
        return;
    }
    game.currentSeat = move.seat;
    Joueur& player = game.players[static_cast<std::size_t>(move.seat)];
    DominoJoue played;
    // The domino is copied out before erase shifts the hand and invalidates that index.
    played.domino = player.hand[static_cast<std::size_t>(move.handIndex)];
    played.endIndex = move.endIndex;
    played.handIndex = move.handIndex;
    played.seat = move.seat;
    played.side = move.side;
    player.hand.erase(player.hand.begin() + move.handIndex);
    game.PlayTurn(played);
}

} // namespace quenlor
