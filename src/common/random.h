// The program-wide pseudo-random generator behind Random(n).
//
// Normally reseeded from the clock. In a seeded run (tests, the match runner's --seed) every
// reseed draws its new seed from the seeded sequence, so that a whole match replays exactly.
#pragma once

#include <cstdint>
#include <memory>

namespace quenlor {

// A uniform whole number r with 0 <= r < n; Random(0) (or any n <= 0) is 0.
int Random(int n);

// Reseeds from the clock, or from the seeded sequence in a seeded run.
void Randomize();

// Enters seeded mode: the generator restarts from this seed and Randomize() stays reproducible.
void SetRandomSeed(std::uint64_t seed);

// Leaves seeded mode; the next Randomize() uses the clock again.
void ClearRandomSeed();

bool IsRandomSeeded();

// Puts the generator back as it was when the scope began: a move search plays positions out
// through the engine, which draws for its table talk, and a seeded match must not notice.
class RandomStateScope {
public:
    RandomStateScope();
    RandomStateScope(const RandomStateScope&) = delete;
    RandomStateScope& operator=(const RandomStateScope&) = delete;
    ~RandomStateScope();

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

} // namespace quenlor
