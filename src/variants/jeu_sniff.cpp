// Sniff.
#include "variants/jeu_sniff.h"

namespace quenlor {
namespace {

// Sniff's rules, handed whole to Jeu_fives, which reads the deal sizes, spinner and doubles
// policy, end counting and the two targets (250 or 200 by number of seats).
const FivesRules kSniff{
    .block = {.ruleName = "Sniff", .setSize = 28, .runLimit = 7},
    .dealt = {7, 6, 5},
    .spinners = Spinners::FirstDouble,
    .doublesAtDeal = DoublesAtDeal::InLine,
    .skipNotCounted = false,
    .targetTwoSeats = 250,
    .targetMoreSeats = 200,
};

} // namespace

// ControlJeu_sniff adds nothing to ControlJeu_fives, so Sniff differs from its family only through
// kSniff.
Jeu_sniff::Jeu_sniff(VueHolder& view, const ListeOptions& options)
    : Jeu_fives(view, options, kSniff, std::make_unique<ControlJeu_sniff>()) {}

} // namespace quenlor
