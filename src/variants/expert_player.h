// The move searcher as players use it: the seat whose tactic list says "&expert" moves by it, and
// a human seat asks it for a hint.
#pragma once

#include "engine/domino.h"
#include "engine/jeu.h"
#include "search/move_search.h"

#include <optional>
#include <string>

namespace quenlor {

// The rules' own games for the searcher to play positions out in.
const ShadowGames& VariantShadowGames();

// What a computer seat of the expert plays: searched with these settings.
SearchSettings ExpertSettings();

// The move of the game's current seat by the searcher, from that seat's view alone: a copy of
// the hand domino with its handIndex, endIndex and seat, or a knock. The searcher's starting
// number comes from the program's generator, so that a match played with --seed replays.
DominoJoue ChooseExpertMove(const Jeu& game);

// Why the searcher prefers a move, for the window to word in the player's language.
enum class HintReason {
    EndsRoundWon,   // the move ends the round in the seat's favour
    ScoresNow,      // `amount` points at once
    OnlyMove,       // nothing else can be played
    WinsRoundOften, // the round is won in `amount` % of the likely deals
    DoubleOut,      // a double leaves the hand while it still fits
    BetterBy,       // about `amount` points better than the next best move
};

// A hint for `seat`: the domino and end the searcher would play, and a short reason.
struct MoveHint {
    int handIndex = 0;
    int endIndex = 0;
    Domino domino;
    HintReason why = HintReason::OnlyMove;
    int amount = 0;
    std::string reason; // in English
};

// None when the round is not on or the seat has nothing to play. Leaves the program's generator
// as it was, so that asking for a hint changes nothing in the game.
std::optional<MoveHint> HintFor(const Jeu& game, int seat, std::uint64_t seed = 1);

} // namespace quenlor
