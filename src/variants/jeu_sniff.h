// Sniff: the first double played against is the round's only spinner, and doubles lie in line
// until then; every end counts; 250 points win with two seats, 200 with three or four.
#pragma once

#include "variants/jeu_fives.h"

namespace quenlor {

class ControlJeu_sniff : public ControlJeu_fives {};

class Jeu_sniff : public Jeu_fives {
public:
    Jeu_sniff(VueHolder& view, const ListeOptions& options);
};

} // namespace quenlor
