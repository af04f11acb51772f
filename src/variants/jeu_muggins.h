// Muggins: a double-six set, no spinners; a play that leaves the two ends adding up to a
// multiple of five scores it; 250 points win with two seats, 200 with three or four.
#pragma once

#include "variants/jeu_fives.h"

namespace quenlor {

class ControlJeu_muggins : public ControlJeu_fives {};

class Jeu_muggins : public Jeu_fives {
public:
    Jeu_muggins(VueHolder& view, const ListeOptions& options);
};

} // namespace quenlor
