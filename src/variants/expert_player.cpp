// The searcher's games, the expert's moves and the human's hints.
#include "variants/expert_player.h"

#include "common/random.h"
#include "search/seat_view.h"
#include "variants/jeu_bergen.h"
#include "variants/jeu_drawgame.h"
#include "variants/jeu_fives.h"
#include "variants/variant_table.h"

#include <cmath>
#include <limits>

namespace quenlor {
namespace {

// Gives the searcher the rules' own games: it builds them through CreateVariant and tells, from
// the game's dynamic type, which of them keep dominoes aside and which let a seat draw.
class Shadows : public ShadowGames {
public:
    std::unique_ptr<Jeu> Create(const std::string& rule, int players, VueHolder& view,
                                const ListeOptions& options) const override {
        (void)players; // the options carry it
        return CreateVariant(rule, view, options);
    }
    std::vector<Domino>* Aside(Jeu& game) const override {
        // Only the Bergen family keeps dominoes aside, so every other game returns null here.
        auto* bergen = dynamic_cast<Jeu_bergenFamily*>(&game);
        return bergen != nullptr ? &bergen->setAside : nullptr;
    }
    bool Draws(const Jeu& game) const override {
        // True for the draw game, for every Fives game (All fives derives from Jeu_fives and
        // counts too) and for the Bergen family; any other game is treated as one where nobody
        // draws.
        return dynamic_cast<const Jeu_drawgame*>(&game) != nullptr ||
               dynamic_cast<const Jeu_fives*>(&game) != nullptr ||
               dynamic_cast<const Jeu_bergenFamily*>(&game) != nullptr;
    }
};

struct Why {
    HintReason why;
    int amount = 0;
};

Why Reason(const SearchResult& result) {
    const MoveValue& best = result.moves.front();
    if (best.endsRound && best.roundWins >= 0.5) {
        return {HintReason::EndsRoundWon};
    }
    if (best.pointsNow > 0) {
        return {HintReason::ScoresNow, best.pointsNow};
    }
    if (result.moves.size() == 1) {
        return {HintReason::OnlyMove};
    }
    const MoveValue& next = result.moves[1];
    if (best.roundWins >= 0.5 && best.roundWins > next.roundWins + 0.1) {
        return {HintReason::WinsRoundOften, static_cast<int>(std::lround(100 * best.roundWins))};
    }
    if (best.domino.IsDouble()) {
        return {HintReason::DoubleOut};
    }
    // The gap is rounded, so 3.4 against 1.1 gives 2, and a gap under 0.5 gives 0, which English
    // words as slightly better.
    return {HintReason::BetterBy, static_cast<int>(std::lround(best.expected - next.expected))};
}

std::string English(const Why& w) {
    switch (w.why) {
    case HintReason::EndsRoundWon:
        return "Ends the round in your favour";
    case HintReason::ScoresNow:
        return "Scores " + std::to_string(w.amount) + (w.amount == 1 ? " point now" : " points now");
    case HintReason::OnlyMove:
        return "Your only move";
    case HintReason::WinsRoundOften:
        return "Wins the round in " + std::to_string(w.amount) + "% of the likely deals";
    case HintReason::DoubleOut:
        return "Gets a double out while it still fits";
    case HintReason::BetterBy:
        // BetterBy leaves the switch so that its wording, which depends on the amount, is built
        // below.
        break;
    }
    if (w.amount <= 0) {
        return "Slightly better than the other moves";
    }
    return "About " + std::to_string(w.amount) +
           (w.amount == 1 ? " point better than the next best move"
                          : " points better than the next best move");
}

} // namespace

const ShadowGames& VariantShadowGames() {
    // Built once on first use and shared by the expert's moves and the hints.
    static const Shadows shadows;
    return shadows;
}

SearchSettings ExpertSettings() {
    return SearchSettings{};
}

DominoJoue ChooseExpertMove(const Jeu& game) {
    const int seat = game.currentSeat;
    SearchSettings settings = ExpertSettings();
    // Each expert move takes one number from the program's generator, which keeps a seeded match
    // replayable; HintFor takes its seed from the caller instead.
    settings.seed = static_cast<std::uint64_t>(Random(std::numeric_limits<int>::max()));
    const SearchResult result = SearchMove(BuildSeatView(game, seat), settings, VariantShadowGames());
    if (result.knock) {
        return DominoJoue::Knock(seat);
    }
    // Without a knock, the front of moves is the searcher's choice; its domino, hand index and end
    // index are copied into the move.
    const MoveValue& best = result.moves.front();
    DominoJoue move;
    move.domino = best.domino;
    move.handIndex = best.handIndex;
    move.endIndex = best.endIndex;
    move.seat = seat;
    return move;
}

std::optional<MoveHint> HintFor(const Jeu& game, int seat, std::uint64_t seed) {
    // No hint outside a running round or for a seat out of range.
    if (!game.roundStarted || game.roundOver || game.matchOver || seat < 0 ||
        seat >= static_cast<int>(game.players.size())) {
        return std::nullopt;
    }
    SearchSettings settings = ExpertSettings();
    settings.seed = seed;
    const SearchResult result = SearchMove(BuildSeatView(game, seat), settings, VariantShadowGames());
    // A knock has no domino to point at, so there is no hint.
    if (result.knock) {
        return std::nullopt;
    }
    const MoveValue& best = result.moves.front();
    const Why why = Reason(result);
    return MoveHint{best.handIndex, best.endIndex, best.domino, why.why, why.amount, English(why)};
}

} // namespace quenlor
