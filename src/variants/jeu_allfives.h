// All fives: Sniff's single spinner with two double-six sets in play and doubles always
// crosswise; 250 points win with two seats, 200 with three or four.
#pragma once

#include "variants/jeu_fives.h"

namespace quenlor {

class ControlJeu_allfives : public ControlJeu_fives {};

class Jeu_allfives : public Jeu_fives {
public:
    Jeu_allfives(VueHolder& view, const ListeOptions& options);
};

} // namespace quenlor
