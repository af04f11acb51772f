// Muggins.
#include "variants/jeu_muggins.h"

namespace quenlor {
namespace {

// With Spinners::None, OpensSpinner always returns false, so the line keeps two ends; DealCount
// picks seven per seat with two seats, five with three or four.
const FivesRules kMuggins{
    .block = {.ruleName = "Muggins", .setSize = 28, .runLimit = 6},
    .dealt = {7, 5, 5},
    .spinners = Spinners::None,
    .doublesAtDeal = DoublesAtDeal::Unchanged,
    .skipNotCounted = true,
    .targetTwoSeats = 250,
    .targetMoreSeats = 200,
};

} // namespace

Jeu_muggins::Jeu_muggins(VueHolder& view, const ListeOptions& options)
    : Jeu_fives(view, options, kMuggins, std::make_unique<ControlJeu_muggins>()) {}

} // namespace quenlor
