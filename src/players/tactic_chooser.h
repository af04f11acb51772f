// The tactic move chooser: which domino a computer seat plays, from its behaviour profile.
#pragma once

#include "engine/domino.h"
#include "engine/jeu.h"

namespace quenlor {

// Runs the seat's tactic list for the game's current seat over the dominoes the variant's
// controller lets it play. The result carries a copy of the chosen hand domino with its
// handIndex and the seat, or is a knock when nothing is playable; endIndex and side are left
// for the move step. It may carry neither: a list that only narrows the candidates, or one
// that narrows them to nothing, ends without a pick. A seat without a profile, or whose
// profile lists no tactic event, plays at random. The game must have a controller.
DominoJoue ChooseTacticMove(const Jeu& game);

// The chooser as every variant's ChooseMove uses it: a run that ends without a pick is
// completed with a uniformly random playable domino, so a computer seat never stalls.
DominoJoue ChooseComputerMove(const Jeu& game);

// Whether the current seat's tactic list for its hand size holds "&expert", which hands its
// choice (domino and end) to the move searcher. Never with the "Apply tactic" option off.
bool AsksForExpert(const Jeu& game);

} // namespace quenlor
