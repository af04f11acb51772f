// The floor for the match runner's speed: the least a program can do to play block-game rounds.
// Double-six set, four seats of seven dominoes, no boneyard; each seat lays its heaviest playable
// domino on the first end it fits, or passes; a round ends when a seat is out or all four pass in
// a row. No scores, no history, no table talk, no files. Prints rounds per second.
//
//   quenlor-floor-sim [ROUNDS] [SEED]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

struct Tile {
    std::uint8_t a;
    std::uint8_t b;
};

constexpr int kSeats = 4;
constexpr int kHand = 7;

// One round; returns the dominoes laid, so that the work cannot be optimised away.
int playRound(std::mt19937_64& random, std::array<Tile, 28>& set) {
    std::shuffle(set.begin(), set.end(), random);
    std::array<std::array<Tile, kHand>, kSeats> hands{};
    std::array<int, kSeats> sizes{};
    for (int s = 0; s < kSeats; ++s) {
        std::copy_n(set.begin() + s * kHand, kHand, hands[static_cast<std::size_t>(s)].begin());
        sizes[static_cast<std::size_t>(s)] = kHand;
    }
    int left = -1;
    int right = -1;
    int laid = 0;
    int passes = 0;
    for (int seat = 0;; seat = (seat + 1) % kSeats) {
        auto& hand = hands[static_cast<std::size_t>(seat)];
        int& size = sizes[static_cast<std::size_t>(seat)];
        int best = -1;
        for (int i = 0; i < size; ++i) {
            const Tile t = hand[static_cast<std::size_t>(i)];
            const bool fits = left < 0 || t.a == left || t.b == left || t.a == right || t.b == right;
            if (fits && (best < 0 || t.a + t.b > hand[static_cast<std::size_t>(best)].a +
                                                     hand[static_cast<std::size_t>(best)].b)) {
                best = i;
            }
        }
        if (best < 0) {
            if (++passes == kSeats) {
                return laid;
            }
            continue;
        }
        passes = 0;
        const Tile t = hand[static_cast<std::size_t>(best)];
        hand[static_cast<std::size_t>(best)] = hand[static_cast<std::size_t>(size - 1)];
        --size;
        ++laid;
        if (left < 0) {
            left = t.a;
            right = t.b;
        } else if (t.a == left) {
            left = t.b;
        } else if (t.b == left) {
            left = t.a;
        } else if (t.a == right) {
            right = t.b;
        } else {
            right = t.a;
        }
        if (size == 0) {
            return laid;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const long rounds = argc > 1 ? std::atol(argv[1]) : 2000000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    std::mt19937_64 random(seed);
    std::array<Tile, 28> set{};
    std::size_t n = 0;
    for (int a = 0; a <= 6; ++a) {
        for (int b = 0; b <= a; ++b) {
            set[n++] = Tile{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
        }
    }
    const auto start = std::chrono::steady_clock::now();
    long laid = 0;
    for (long r = 0; r < rounds; ++r) {
        laid += playRound(random, set);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("rounds: %ld\ndominoes laid: %ld\nseconds: %.3f\nrounds per second: %.0f\n", rounds, laid,
                seconds, static_cast<double>(rounds) / seconds);
    return 0;
}
