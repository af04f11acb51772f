// Sets, the house shuffle, drawing, and hands.
#include "engine/joueur.h"
#include "engine/paquet.h"

#include "common/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quenlor {
namespace {

// Renders dominoes as "first-second " from index from. It stops after count dominoes or at the end
// of the vector, whichever comes first, so a count of 110 lists any set used here in full.
std::string listOf(const std::vector<Domino>& dominoes, std::size_t from, std::size_t count) {
    std::string text;
    for (std::size_t i = from; i < from + count && i < dominoes.size(); ++i) {
        text += std::to_string(dominoes[i].first) + "-" + std::to_string(dominoes[i].second) + " ";
    }
    return text;
}

// A 28-domino set is filled double-six style: for each first pip from 0 up, the second pip goes
// from 0 to the first. 56 repeats that set, so index 28 starts again at 0-0. 55 is the double-nine
// set (10·11/2), ending 9-9 at index 54, and 110 repeats it from index 55. A size of 3 gives three
// 0-0 dominoes.
TEST(PaquetTest, FillingOrderBySize) {
    struct Case {
        int size;
        std::size_t from;
        std::string expected;
    };
    const Case cases[] = {
        {28, 0, "0-0 1-0 1-1 2-0 "}, {28, 24, "6-3 6-4 6-5 6-6 "}, {56, 26, "6-5 6-6 0-0 1-0 "},
        {56, 53, "6-4 6-5 6-6 "},    {55, 52, "9-7 9-8 9-9 "},     {110, 53, "9-8 9-9 0-0 1-0 "},
        {110, 107, "9-7 9-8 9-9 "},  {3, 0, "0-0 0-0 0-0 "},
    };
    for (const Case& c : cases) {
        const Paquet set(c.size);
        // size keeps the number asked for at construction, and the vector holds that many
        // dominoes.
        EXPECT_EQ(set.size, c.size);
        EXPECT_EQ(set.dominoes.size(), static_cast<std::size_t>(c.size));
        EXPECT_EQ(listOf(set.dominoes, c.from, 4), c.expected) << "size " << c.size;
    }
}

TEST(PaquetTest, ShuffleIsAPermutationAndReplaysFromASeed) {
    // Each size is seeded with its own number, so every size gets a fixed sequence that can be
    // replayed.
    for (const int size : {28, 55, 56, 110}) {
        SetRandomSeed(static_cast<std::uint64_t>(size));
        Paquet set(size);
        set.Shuffle();
        // Pips never exceed 9, so first·10+second gives every distinct domino its own number, e.g.
        // 6-4 becomes 64.
        const auto key = [](const Domino& d) { return d.first * 10 + d.second; };
        std::vector<int> shuffled;
        std::vector<int> fresh;
        for (const Domino& d : set.dominoes) {
            shuffled.push_back(key(d));
        }
        for (const Domino& d : Paquet(size).dominoes) {
            fresh.push_back(key(d));
        }
        // With these seeds the shuffle must move something, and the sorted comparison then shows
        // that no domino was lost or duplicated.
        EXPECT_NE(shuffled, fresh);
        std::sort(shuffled.begin(), shuffled.end());
        std::sort(fresh.begin(), fresh.end());
        EXPECT_EQ(shuffled, fresh) << "size " << size;

        // The same seed before a new set and shuffle must give the same order, domino for domino.
        SetRandomSeed(static_cast<std::uint64_t>(size));
        Paquet again(size);
        again.Shuffle();
        EXPECT_EQ(listOf(again.dominoes, 0, 110), listOf(set.dominoes, 0, 110));
    }
    ClearRandomSeed();
}

TEST(PaquetTest, ShuffleNeverDrawsTheLastPositionAsPartner) {
    // With two dominoes the partner is always position 0, so the pair always ends reversed.
    for (int seed = 0; seed < 20; ++seed) {
        SetRandomSeed(static_cast<std::uint64_t>(seed));
        // Paquet(0) starts empty, so the test can place exactly the dominoes it wants.
        Paquet pair(0);
        pair.dominoes = {Domino(1, 0), Domino(2, 0)};
        pair.Shuffle();
        EXPECT_EQ(pair.dominoes[0].first, 2);
        EXPECT_EQ(pair.dominoes[1].first, 1);
    }
    // One domino stays where it is, and an empty set shuffles without change.
    Paquet one(0);
    one.dominoes = {Domino(5, 4)};
    one.Shuffle();
    EXPECT_EQ(one.dominoes[0].first, 5);
    Paquet none(0);
    none.Shuffle();
    EXPECT_TRUE(none.dominoes.empty());
    ClearRandomSeed();
}

// Draw hands out dominoes in fill order, so the second draw is 1-0. After 28 draws it returns
// nothing and the vector is empty, while size still reports 28.
TEST(PaquetTest, DrawTakesFromTheFrontUntilEmpty) {
    Paquet set(28);
    for (int i = 0; i < 28; ++i) {
        const auto d = set.Draw();
        ASSERT_TRUE(d);
        if (i == 1) {
            EXPECT_EQ(d->first, 1);
            EXPECT_EQ(d->second, 0);
        }
    }
    EXPECT_FALSE(set.Draw());
    EXPECT_TRUE(set.dominoes.empty());
    EXPECT_EQ(set.size, 28);
}

// TakeFromHand returns the side 1 when the domino's first pip equals the end value and 2
// otherwise. For example, 3-1 on an end showing 1 gives side 2, and 5-5 on 5 gives side 1. The
// move records the end index and hand index passed in and seat 0. The domino leaves the hand, and
// the other dominoes keep their order.
TEST(JoueurTest, TakeFromHandCopiesAndCloses) {
    struct Case {
        int handIndex;
        int endValue;
        int side;
        std::string left;
    };
    const Case cases[] = {
        {0, 6, 1, "3-1 5-5 "},  // first matches the end
        {0, 4, 2, "3-1 5-5 "},  // second matches
        {0, -1, 2, "3-1 5-5 "}, // an empty line always gives side 2
        {2, 5, 1, "6-4 3-1 "},  // the last domino
        {1, 1, 2, "6-4 5-5 "},
    };
    for (const Case& c : cases) {
        Joueur player;
        for (const Domino& d : {Domino(6, 4), Domino(3, 1), Domino(5, 5)}) {
            player.ReceiveDomino(d);
        }
        const Domino taken = player.hand[static_cast<std::size_t>(c.handIndex)];
        const DominoJoue move = player.TakeFromHand(c.handIndex, 1, c.endValue);
        ASSERT_TRUE(move.domino);
        EXPECT_EQ(move.domino->first, taken.first);
        EXPECT_EQ(move.domino->second, taken.second);
        EXPECT_EQ(move.side, c.side);
        EXPECT_EQ(move.endIndex, 1);
        EXPECT_EQ(move.handIndex, c.handIndex);
        EXPECT_EQ(move.seat, 0);
        EXPECT_EQ(listOf(player.hand, 0, 3), c.left);
    }
    // Taking the only domino leaves the hand empty.
    Joueur single;
    single.ReceiveDomino(Domino(2, 2));
    single.TakeFromHand(0, 0, 2);
    EXPECT_TRUE(single.hand.empty());
}

// A fresh end has value -1, the value the empty-line case above passes in. Its run limit is 6, its
// run length 0, and every flag is false.
TEST(ExtremiteTest, FreshEndAndFreshMove) {
    const Extremite end;
    EXPECT_EQ(end.value, -1);
    EXPECT_EQ(end.runLimit, 6);
    EXPECT_EQ(end.runLength, 0);
    EXPECT_FALSE(end.openedOnDouble || end.lastIsDouble || end.notCounted || end.spareFlag);

    // A default move carries a domino whose first pip is 0. Knock(n) carries no domino and sets
    // knock, and Waiting(n) sets waiting.
    const DominoJoue move;
    ASSERT_TRUE(move.domino);
    EXPECT_EQ(move.domino->first, 0);
    EXPECT_FALSE(move.knock || move.waiting);
    EXPECT_FALSE(DominoJoue::Knock(2).domino);
    EXPECT_TRUE(DominoJoue::Knock(2).knock);
    EXPECT_TRUE(DominoJoue::Waiting(1).waiting);
}

} // namespace
} // namespace quenlor
