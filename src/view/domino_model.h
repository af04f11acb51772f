// The pip layout of a domino half: where the pips of a value lie, in steps from the half's centre.
#pragma once

#include <span>

namespace quenlor {

struct PipOffset {
    int dx; // steps along the domino's width (local x)
    int dz; // steps along its length (local z)
};

// The pips of a value of the double-six and double-nine sets in the order they are made;
// none for any other value.
std::span<const PipOffset> PipLayout(int value);

} // namespace quenlor
