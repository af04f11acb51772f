// The move searcher: from one seat's view, deals the hidden dominoes many times in ways that
// agree with what the seat saw, plays every move it may make out in each deal through the
// variant's own engine, and ranks the moves by their average outcome for that seat.
#pragma once

#include "engine/domino.h"
#include "engine/jeu.h"
#include "options/liste_options.h"
#include "search/seat_view.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quenlor {

// Games of a rule that the searcher plays positions out in. The variants provide them, so that
// legality and scoring are the rule's own.
class ShadowGames {
public:
    virtual ~ShadowGames() = default;
    // A game of `rule` for `players` seats on `view`; `options` outlives it.
    virtual std::unique_ptr<Jeu> Create(const std::string& rule, int players, VueHolder& view,
                                        const ListeOptions& options) const = 0;
    // The round's dominoes the rule keeps out of play, or null when it keeps none.
    virtual std::vector<Domino>* Aside(Jeu& game) const = 0;
    // Whether a seat that cannot play draws from the boneyard in this rule.
    virtual bool Draws(const Jeu& game) const = 0;
};

struct SearchSettings {
    int samples = 64;
    // Sampling stops early once this much time has gone; until then the same `seed` always
    // gives the same choice.
    double budgetMs = 80;
    // Once the hands together hold at most this many dominoes and nothing more can be drawn,
    // each deal is searched to the end of the round instead of played out.
    int exactHandTotal = 6;
    std::uint64_t seed = 1;
};

// One move the seat may make, with what the search expects of it.
struct MoveValue {
    int handIndex = 0;
    int endIndex = 0;
    Domino domino;
    double expected = 0;    // the mean outcome over the deals (points won less points conceded,
                            // plus a premium for winning the round and the match)
    double points = 0;      // the seat's mean rise of score over the rest of the round
    double roundWins = 0;   // the share of deals in which the seat wins the round
    int pointsNow = 0;      // points the move itself scores on the line
    bool endsRound = false; // the move ends the round (the seat goes out or blocks the game)
};

struct SearchResult {
    bool knock = false;           // nothing playable
    std::vector<MoveValue> moves; // every move the seat may make, best first
    int samples = 64;             // deals searched
};

SearchResult SearchMove(const SeatView& view, const SearchSettings& settings, const ShadowGames& games);

} // namespace quenlor
