// Filling, shuffling and drawing a set.
#include "engine/paquet.h"

#include "common/random.h"

#include <utility>

namespace quenlor {
namespace {

// Builds a set by writing every pair (i, j) with j ≤ i up to the highest value, once or twice in a
// row. Shuffle then reorders the set in place, and Draw removes from the front. Drawing leaves
// `size` unchanged.
void fillOneSet(std::vector<Domino>& dominoes, std::size_t from, int highest) {
    std::size_t k = from;
    // Writes (highest+1)(highest+2)/2 entries starting at `from`: 28 for a highest of 6 and 55 for
    // a highest of 9. That is why the second copy starts at 28 or 55.
    for (int i = 0; i <= highest; ++i) {
        for (int j = 0; j <= i; ++j) {
            dominoes[k].first = i;
            dominoes[k].second = j;
            ++k;
        }
    }
}

} // namespace

// A negative size gives an empty vector, while `size` keeps the value passed.
Paquet::Paquet(int size) : dominoes(static_cast<std::size_t>(size > 0 ? size : 0)), size(size) {
    switch (size) {
    case 28:
        fillOneSet(dominoes, 0, 6);
        break;
    case 56:
        fillOneSet(dominoes, 0, 6);
        fillOneSet(dominoes, 28, 6);
        break;
    case 55:
        fillOneSet(dominoes, 0, 9);
        break;
    case 110:
        fillOneSet(dominoes, 0, 9);
        fillOneSet(dominoes, 55, 9);
        break;
    default:
        break;
    }
}

void Paquet::Shuffle() {
    const int count = static_cast<int>(dominoes.size());
    for (int i = 0; i < count; ++i) {
        const int k = Random(count - 1);
        std::swap(dominoes[static_cast<std::size_t>(i)], dominoes[static_cast<std::size_t>(k)]);
    }
}

std::optional<Domino> Paquet::Draw() {
    if (dominoes.empty()) {
        return std::nullopt;
    }
    // The domino is copied before the erase, because a reference to the front would dangle after
    // it.
    const Domino front = dominoes.front();
    dominoes.erase(dominoes.begin());
    return front;
}

} // namespace quenlor
