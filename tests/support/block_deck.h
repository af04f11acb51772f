// Builds a boneyard order that deals chosen hands, for scripted rounds.
#pragma once

#include "engine/paquet.h"

#include <algorithm>
#include <vector>

namespace quenlor::testing {

// Dominoes are dealt one per seat in rounds, seat 0 first; what the hands leave of a fresh set
// of `setSize` follows in set order. Hands must be of equal length.
inline std::vector<Domino> DeckFor(const std::vector<std::vector<Domino>>& hands, int setSize = 28) {
    std::vector<Domino> deck;
    const std::size_t perSeat = hands.empty() ? 0 : hands.front().size();
    for (std::size_t k = 0; k < perSeat; ++k) {
        for (const auto& hand : hands) {
            deck.push_back(hand[k]);
        }
    }
    std::vector<Domino> rest = Paquet(setSize).dominoes;
    for (const Domino& used : deck) {
        const auto it = std::find_if(rest.begin(), rest.end(), [&](const Domino& d) {
            return d.first == used.first && d.second == used.second;
        });
        if (it != rest.end()) {
            rest.erase(it);
        }
    }
    deck.insert(deck.end(), rest.begin(), rest.end());
    return deck;
}

} // namespace quenlor::testing
