// The program-wide generator: range, seeded replay and reseeding.
#include "common/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace quenlor {
namespace {

std::vector<int> draws(int count, int n) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(Random(n));
    }
    return values;
}

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override { ClearRandomSeed(); }
};

TEST_F(RandomTest, ZeroAndNegativeRangesGiveZero) {
    SetRandomSeed(1);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-3), 0);
    EXPECT_EQ(Random(1), 0);
}

TEST_F(RandomTest, StaysInRangeAndReachesEveryValue) {
    SetRandomSeed(7);
    std::vector<int> seen(6, 0);
    for (const int v : draws(6000, 6)) {
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++seen[static_cast<std::size_t>(v)];
    }
    for (const int count : seen) {
        EXPECT_GT(count, 850); // about 1000 each
        EXPECT_LT(count, 1150);
    }
}

TEST_F(RandomTest, SeededRunsReplayIncludingReseeds) {
    const auto run = [] {
        SetRandomSeed(42);
        std::vector<int> values = draws(50, 1000);
        Randomize(); // a new round reseeds; a seeded run must stay reproducible
        const std::vector<int> after = draws(50, 1000);
        values.insert(values.end(), after.begin(), after.end());
        return values;
    };
    const std::vector<int> first = run();
    EXPECT_EQ(first, run());

    SetRandomSeed(43);
    EXPECT_NE(first, draws(100, 1000));
}

TEST_F(RandomTest, KnownSequenceForSeedOne) {
    // Seeds given to the match runner must keep meaning the same matches across builds.
    SetRandomSeed(1);
    EXPECT_EQ(draws(8, 100), (std::vector<int>{28, 62, 30, 46, 84, 9, 28, 65}));
}

// Random(n) as it would draw from the standard engine.
int referenceDraw(std::mt19937_64& engine, int n) {
    const auto range = static_cast<std::uint64_t>(n);
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = max - (max % range);
    std::uint64_t x = engine();
    while (x >= limit) {
        x = engine();
    }
    return static_cast<int>(x % range);
}

TEST_F(RandomTest, DrawsTheStandardEnginesSequenceAcrossReseedsAndLongRuns) {
    // Reseeds before, at and after the points where the engine's state words wrap around.
    const std::vector<int> runs = {0, 1, 155, 156, 157, 311, 312, 313, 623, 624, 625, 2000};
    for (const std::uint64_t seed :
         {std::uint64_t{1}, std::uint64_t{42}, std::uint64_t{0xFFFFFFFFFFFFFFFFull}}) {
        SetRandomSeed(seed);
        std::mt19937_64 reference(seed);
        for (const int count : runs) {
            for (int i = 0; i < count; ++i) {
                const int n = 1 + (i * 7919) % 3000; // small ranges and large ones
                ASSERT_EQ(Random(n), referenceDraw(reference, n)) << "seed " << seed << ", draw " << i;
            }
            Randomize();
            reference.seed(reference());
        }
    }
}

} // namespace
} // namespace quenlor
