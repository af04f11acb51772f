// Five up: five dominoes each, every double becomes a spinner once it is played against, its
// cross ends count only once something lies on them; 61 points win.
#pragma once

#include "variants/jeu_fives.h"

namespace quenlor {

class ControlJeu_fiveup : public ControlJeu_fives {};

class Jeu_fiveup : public Jeu_fives {
public:
    Jeu_fiveup(VueHolder& view, const ListeOptions& options);
};

} // namespace quenlor
