// All fives.
#include "variants/jeu_allfives.h"

namespace quenlor {
namespace {

// The whole configuration of the rule: Jeu_fives plays from it, so All fives adds no code of its
// own, and its controller only derives from the Fives one.
const FivesRules kAllFives{
    .block = {.ruleName = "All fives", .setSize = 56, .runLimit = 7},
    .dealt = {7, 6, 5},
    .spinners = Spinners::FirstDouble,
    .doublesAtDeal = DoublesAtDeal::Crosswise,
    .skipNotCounted = false,
    .targetTwoSeats = 250,
    .targetMoreSeats = 200,
};

} // namespace

Jeu_allfives::Jeu_allfives(VueHolder& view, const ListeOptions& options)
    : Jeu_fives(view, options, kAllFives, std::make_unique<ControlJeu_allfives>()) {}

} // namespace quenlor
