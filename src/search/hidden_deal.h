// Deals of the dominoes a seat cannot see, drawn so that they agree with everything it saw: the
// number each seat holds, and the dominoes a seat could not have held when it passed.
#pragma once

#include "engine/control_jeu.h"
#include "engine/domino.h"
#include "search/seat_view.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace quenlor {

// The searcher's own generator (splitmix64): never the program's, and the same draws on every
// standard library.
class SearchRandom {
public:
    explicit SearchRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= r < n; the bias of a 64-bit remainder is far below anything a search notices.
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
        }
    }

private:
    std::uint64_t state_;
};

struct HiddenDeal {
    std::vector<std::vector<Domino>> hands; // by seat; the viewer's own hand as it is
    std::vector<Domino> boneyard;           // in drawing order
    std::vector<Domino> aside;
};

// The dominoes of the set that are neither in the viewer's hand nor on the line.
std::vector<Domino> UnseenDominoes(const SeatView& view);

// One deal of the unseen dominoes. A seat that passed held nothing the rule's controller would
// have let it lay then, apart from what it drew later. When the passes cannot all be honoured
// (a view no real game gives), they are dropped rather than fail.
HiddenDeal SampleHiddenDeal(const SeatView& view, const ControlJeu& control, SearchRandom& rng);

} // namespace quenlor
