// Program-wide generator: a 64-bit Mersenne Twister (its output sequence is fixed by the
// C++ standard; a test holds ours to std::mt19937_64) with our own unbiased range reduction, so
// seeded runs replay identically on every standard library.
#include "common/random.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <limits>

namespace quenlor {
namespace {

// The 64-bit Mersenne Twister of the C++ standard (std::mt19937_64), word for word the same
// output, but each state word is initialised and twisted only when its output is drawn. A seeded
// run reseeds at every round and draws about a hundred numbers before the next reseed: the
// standard engine's whole-state initialisation and twist of 312 words cost more than the draws.
// Twisting in output order reads exactly the words the standard's block twist reads.
class LazyMt64 {
public:
    static constexpr std::uint64_t kDefaultSeed = 5489u;

    explicit LazyMt64(std::uint64_t seed = kDefaultSeed) { Seed(seed); }

    void Seed(std::uint64_t value) {
        state_[0] = value;
        initialised_ = 1;
        next_ = 0;
        firstBlock_ = true;
    }

    std::uint64_t operator()() {
        const std::size_t i = next_;
        if (firstBlock_) {
            // The words this twist reads must hold their initial values.
            initialiseUpTo(std::min(i + kShift, kWords - 1));
        }
        const std::size_t following = i + 1 < kWords ? i + 1 : 0;
        const std::size_t shifted = i < kWords - kShift ? i + kShift : i + kShift - kWords;
        const std::uint64_t y = (state_[i] & kUpperMask) | (state_[following] & kLowerMask);
        std::uint64_t x = state_[shifted] ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrix : 0u);
        state_[i] = x;
        if (++next_ == kWords) {
            next_ = 0;
            firstBlock_ = false;
        }
        x ^= (x >> 29) & 0x5555555555555555ull;
        x ^= (x << 17) & 0x71D67FFFEDA60000ull;
        x ^= (x << 37) & 0xFFF7EEE000000000ull;
        x ^= x >> 43;
        return x;
    }

private:
    static constexpr std::size_t kWords = 312;
    static constexpr std::size_t kShift = 156;
    static constexpr std::uint64_t kMatrix = 0xB5026F5AA96619E9ull;
    static constexpr std::uint64_t kUpperMask = ~std::uint64_t{0} << 31;
    static constexpr std::uint64_t kLowerMask = (std::uint64_t{1} << 31) - 1;

    void initialiseUpTo(std::size_t last) {
        for (; initialised_ <= last; ++initialised_) {
            const std::uint64_t previous = state_[initialised_ - 1];
            state_[initialised_] = 6364136223846793005ull * (previous ^ (previous >> 62)) + initialised_;
        }
    }

    std::array<std::uint64_t, kWords> state_;
    std::size_t initialised_ = 0; // words holding their initial value or a twisted one
    std::size_t next_ = 0;        // word whose output is drawn next
    bool firstBlock_ = true;      // the first pass after seeding, over words not all initialised
};

struct Generator {
    LazyMt64 engine;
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
    g.engine.Seed(g.seeded ? g.engine() : clockSeed());
}

void SetRandomSeed(std::uint64_t seed) {
    Generator& g = generator();
    g.engine.Seed(seed);
    g.seeded = true;
}

void ClearRandomSeed() {
    generator().seeded = false;
}

bool IsRandomSeeded() {
    return generator().seeded;
}

struct RandomStateScope::Saved {
    Generator generator;
};

RandomStateScope::RandomStateScope() : saved_(std::make_unique<Saved>(Saved{generator()})) {}

RandomStateScope::~RandomStateScope() {
    generator() = saved_->generator;
}

} // namespace quenlor
