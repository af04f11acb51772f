// Laying dominoes: where they land, how the ends move and turn, and what the view is told.
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace quenlor {
namespace {

using PlayTest = testing::GameFixture;

TEST_F(PlayTest, OpeningWithANonDouble) {
    const DominoJoue laid = Lay(0, Domino(5, 3), 0);
    const Domino& d = *laid.domino;
    // An empty end gives side 2: the domino lies turned, 3 towards end 1 and 5 outward on end 0.
    EXPECT_EQ(d.first, 3);
    EXPECT_EQ(d.second, 5);
    EXPECT_DOUBLE_EQ(d.x, 0);
    EXPECT_DOUBLE_EQ(d.z, 0);
    EXPECT_EQ(d.direction, 2);

    const Extremite& e0 = game->ends[0];
    const Extremite& e1 = game->ends[1];
    EXPECT_DOUBLE_EQ(e0.x, -17 * u / 16);
    EXPECT_DOUBLE_EQ(e1.x, 1.3125 * u);
    EXPECT_EQ(e0.value, 5);
    EXPECT_EQ(e1.value, 3);
    EXPECT_EQ(e0.runLength, 1);
    EXPECT_EQ(e1.runLength, 1);
    EXPECT_FALSE(e0.openedOnDouble || e1.openedOnDouble);
    EXPECT_EQ(e1.lastIndex, 0);
}

TEST_F(PlayTest, OpeningWithADoubleLiesCrosswise) {
    const Domino d = *Lay(2, Domino(6, 6), 0).domino;
    EXPECT_EQ(d.direction, 3);
    EXPECT_DOUBLE_EQ(d.x, 0);

    const Extremite& e0 = game->ends[0];
    const Extremite& e1 = game->ends[1];
    EXPECT_DOUBLE_EQ(e0.x, -17 * u / 16 + 0.125 * u);
    EXPECT_DOUBLE_EQ(e1.x, 0.9375 * u);
    for (const Extremite* e : {&e0, &e1}) {
        EXPECT_EQ(e->value, 6);
        EXPECT_TRUE(e->openedOnDouble);
        EXPECT_TRUE(e->lastIsDouble);
        EXPECT_EQ(e->runLength, 1);
    }
}

TEST_F(PlayTest, DoublesInLineLieLengthwise) {
    game->doublesInLine = true;
    const Domino d = *Lay(0, Domino(4, 4), 0).domino;
    EXPECT_EQ(d.direction, 2);
    EXPECT_DOUBLE_EQ(game->ends[0].x, -17 * u / 16);
    EXPECT_DOUBLE_EQ(game->ends[1].x, 1.3125 * u);
    EXPECT_TRUE(game->ends[1].openedOnDouble);
}

TEST_F(PlayTest, LaterDoubleIsPulledBackAndCrosswise) {
    Lay(0, Domino(5, 3), 0);
    const double before = game->ends[0].x;
    const Domino d = *Lay(3, Domino(5, 5), 0).domino;
    EXPECT_DOUBLE_EQ(d.x, before + 0.375 * u); // pulled back against the -x direction
    EXPECT_EQ(d.direction, 3);
    EXPECT_DOUBLE_EQ(game->ends[0].x, before - (17 * u / 16 - 0.5 * u));
    EXPECT_TRUE(game->ends[0].lastIsDouble);
    EXPECT_FALSE(game->ends[0].openedOnDouble);
}

TEST_F(PlayTest, LineTurnsAfterTheStretchLimitAndTheLimitStopsAtThree) {
    Lay(0, Domino(5, 3), 0); // end 1 shows 3, runLength 1
    const int chain[][2] = {{3, 2}, {2, 1}, {1, 0}};
    for (const auto& c : chain) {
        Lay(0, Domino(c[0], c[1]), 1);
        EXPECT_EQ(game->ends[1].direction, 0);
    }
    EXPECT_EQ(game->ends[1].runLength, 4);

    // The domino that brings the stretch to 5 lies in the old direction, then the end turns.
    const Domino fifth = *Lay(0, Domino(4, 0), 1).domino;
    EXPECT_EQ(fifth.direction, 0);
    EXPECT_DOUBLE_EQ(fifth.x, 1.3125 * u + 3 * 17 * u / 16);
    const Extremite& e1 = game->ends[1];
    EXPECT_EQ(e1.direction, 1);
    EXPECT_EQ(e1.runLength, 0);
    EXPECT_EQ(e1.runLimit, 3);
    EXPECT_DOUBLE_EQ(e1.x, 1.3125 * u + 4 * 17 * u / 16 - 0.375 * u);
    EXPECT_DOUBLE_EQ(e1.z, 0.5 * u);

    // From now on a stretch turns when it reaches 4; a double at the limit does not turn it.
    Lay(0, Domino(4, 6), 1);
    Lay(0, Domino(6, 2), 1);
    Lay(0, Domino(2, 3), 1);
    EXPECT_EQ(game->ends[1].runLength, 3);
    Lay(0, Domino(3, 3), 1);
    EXPECT_EQ(game->ends[1].runLength, 4);
    EXPECT_EQ(game->ends[1].direction, 1);
    Lay(0, Domino(3, 1), 1);
    EXPECT_EQ(game->ends[1].direction, 2);
    EXPECT_EQ(game->ends[1].runLimit, 3);
}

TEST_F(PlayTest, TellsTheViewInOrder) {
    game->players[1].ReceiveDomino(Domino(1, 1));
    Lay(1, Domino(6, 2), 0);
    // The hand is cleared (length + 1 removals), redrawn face up for seat 1, then the domino appears.
    const std::vector<std::string> expected = {"Remove(1,0)", "Remove(1,0)", "Add(1,0,up,1-1)", "Put(2-6,1)"};
    EXPECT_EQ(view.calls, expected);

    view.calls.clear();
    Lay(0, Domino(6, 0), 0);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"Remove(0,0)", "Put(6-0,2)"}));
}

TEST_F(PlayTest, PublishesLiveStateToTheView) {
    ASSERT_EQ(view.game.players, &game->players);
    EXPECT_TRUE(view.gameOn);
    game->currentSeat = 3;
    EXPECT_EQ(*view.game.currentSeat, 3);
    game.reset();
    EXPECT_EQ(view.game.players, nullptr);
}

} // namespace
} // namespace quenlor
