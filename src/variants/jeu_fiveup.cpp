// Five up.
#include "variants/jeu_fiveup.h"

namespace quenlor {
namespace {

// DoublesAtDeal::Unchanged leaves doublesInLine as Jeu_bg::Deal sets it, and with both targets at
// 61 the number of seats never changes the goal MatchTargetReached checks.
const FivesRules kFiveUp{
    .block = {.ruleName = "Five up", .setSize = 28, .runLimit = 6},
    .dealt = {5, 5, 5},
    .spinners = Spinners::EveryDouble,
    .doublesAtDeal = DoublesAtDeal::Unchanged,
    .skipNotCounted = true,
    .targetTwoSeats = 61,
    .targetMoreSeats = 61,
};

} // namespace

Jeu_fiveup::Jeu_fiveup(VueHolder& view, const ListeOptions& options)
    : Jeu_fives(view, options, kFiveUp, std::make_unique<ControlJeu_fiveup>()) {}

} // namespace quenlor
