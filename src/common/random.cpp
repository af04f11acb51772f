// Program-wide generator: a 64-bit Mersenne Twister (its output sequence is fixed by the
// C++ standard) with our own unbiased range reduction, so seeded runs replay identically
// on every standard library.
#include "common/random.h"

#include <chrono>
#include <limits>
#include <random>

namespace quenlor {
namespace {

struct Generator {
    std::mt19937_64 engine{std::mt19937_64::default_seed};
    bool seeded = false;
};

Generator& generator() {
    static Generator g;
    return g;
}

std::uint64_t clockSeed() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Mix so that close clock readings still give unrelated seeds.
    std::uint64_t z = static_cast<std::uint64_t>(now) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

int Random(int n) {
    if (n <= 0) {
        return 0;
    }
    auto& engine = generator().engine;
    const std::uint64_t range = static_cast<std::uint64_t>(n);
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = max - (max % range);
    std::uint64_t x = engine();
    while (x >= limit) {
        x = engine();
    }
    return static_cast<int>(x % range);
}

void Randomize() {
    Generator& g = generator();
    g.engine.seed(g.seeded ? g.engine() : clockSeed());
}

void SetRandomSeed(std::uint64_t seed) {
    Generator& g = generator();
    g.engine.seed(seed);
    g.seeded = true;
}

void ClearRandomSeed() {
    generator().seeded = false;
}

bool IsRandomSeeded() {
    return generator().seeded;
}

} // namespace quenlor
