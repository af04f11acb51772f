// A set of dominoes: filled by size, shuffled, and drawn from as the boneyard.
#pragma once

#include "engine/domino.h"

#include <optional>
#include <vector>

namespace quenlor {

class Paquet {
public:
    // Sizes in use: 28 and 56 (one or two double-six sets), 55 and 110 (one or two double-nine
    // sets); any other size gives blank dominoes.
    explicit Paquet(int size = 28);

    // The house shuffle: position i swaps with Random(size - 1). It is not a uniform shuffle,
    // and seeded games depend on it staying exactly this.
    void Shuffle();

    // Removes and returns the front domino; nullopt when the set is empty.
    std::optional<Domino> Draw();

    std::vector<Domino> dominoes; // front (index 0) is drawn first
    int size = 0;                 // the size the set was created with; drawing does not change it
};

} // namespace quenlor
