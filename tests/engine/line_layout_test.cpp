// The line of play on the table: footprints, the free table area, and where a domino goes when
// the turning rule would lay it on another one or off the free area.
#include "engine/line_layout.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quenlor {
namespace {

constexpr double kU = 0.24;

TEST(LineLayout, FootprintIsALengthAlongTheHeadingCentredAnEighthBehind) {
    struct Case {
        int direction;
        TableRect expected; // for a domino at (1, 2)
    };
    const Case cases[] = {
        {0, {1 - 0.03 - 0.12, 1 - 0.03 + 0.12, 2 - 0.06, 2 + 0.06}},
        {1, {1 - 0.06, 1 + 0.06, 2 - 0.03 - 0.12, 2 - 0.03 + 0.12}},
        {2, {1 + 0.03 - 0.12, 1 + 0.03 + 0.12, 2 - 0.06, 2 + 0.06}},
        {3, {1 - 0.06, 1 + 0.06, 2 + 0.03 - 0.12, 2 + 0.03 + 0.12}},
    };
    for (const Case& c : cases) {
        const TableRect r = Footprint(1, 2, c.direction, kU);
        EXPECT_NEAR(r.minX, c.expected.minX, 1e-12) << c.direction;
        EXPECT_NEAR(r.maxX, c.expected.maxX, 1e-12) << c.direction;
        EXPECT_NEAR(r.minZ, c.expected.minZ, 1e-12) << c.direction;
        EXPECT_NEAR(r.maxZ, c.expected.maxZ, 1e-12) << c.direction;
    }
    // Neighbours of a straight run keep a gap of u/16: touching is no overlap, u/100 more is.
    EXPECT_FALSE(Overlap(Footprint(0, 0, 0, kU), Footprint(17 * kU / 16, 0, 0, kU)));
    EXPECT_FALSE(Overlap(Footprint(0, 0, 0, kU), Footprint(kU, 0, 0, kU)));
    EXPECT_TRUE(Overlap(Footprint(0, 0, 0, kU), Footprint(0.99 * kU, 0, 0, kU)));
    EXPECT_TRUE(Overlap(Footprint(0, 0, 0, kU), Footprint(0, 0, 1, kU))); // across each other
}

TEST(LineLayout, FreeAreaLeavesTheHandsOfTheSeatsPresentAndTheNearSide) {
    struct Case {
        int seats;
        TableRect expected;
    };
    const Case cases[] = {
        {2, {-2.15, 1.5, -0.7, 2.15}}, // seat 0's hand stands on +x
        {3, {-1.5, 1.5, -0.7, 2.15}},  // seat 2's on -x
        {4, {-1.5, 1.5, -0.7, 1.5}},   // seat 3's on +z
    };
    for (const Case& c : cases) {
        const TableRect r = FreeTableArea(c.seats);
        EXPECT_DOUBLE_EQ(r.minX, c.expected.minX) << c.seats;
        EXPECT_DOUBLE_EQ(r.maxX, c.expected.maxX) << c.seats;
        EXPECT_DOUBLE_EQ(r.minZ, c.expected.minZ) << c.seats;
        EXPECT_DOUBLE_EQ(r.maxZ, c.expected.maxZ) << c.seats;
    }
}

// Blocks the place where the given aim would lay a lengthwise domino.
DominoJoue blockerAt(double x, double z, int direction) {
    DominoJoue laid;
    Domino d(1, 2);
    d.x = x;
    d.z = z;
    d.direction = direction;
    laid.domino = d;
    return laid;
}

TEST(LineLayout, ABlockedEndTakesTheAlternativeThatFitsWithTheMostRoomAhead) {
    const TableRect table{-2.15, 2.15, -2.15, 2.15};
    // The end has just turned from +x to +z at (0, 0): the straight aim it came from is
    // (0.375u, -0.5u) heading +x; the other turn heads -z from (0, -u).
    Extremite turnedEnd;
    turnedEnd.value = 3;
    turnedEnd.direction = 1;
    turnedEnd.runLength = 0;
    // A straight end heading +x at (0, 0): left turn to +z at (-0.375u, 0.5u), right to -z at
    // (-0.375u, -0.5u).
    Extremite straightEnd;
    straightEnd.value = 3;
    straightEnd.direction = 0;
    straightEnd.runLength = 2;
    struct Case {
        const char* what;
        const Extremite* end;
        std::vector<DominoJoue> line;
        EndAim expected;
    };
    const Case cases[] = {
        {"a free end keeps its aim", &turnedEnd, {}, {0, 0, 1}},
        {"a turn onto a domino goes straight on",
         &turnedEnd,
         {blockerAt(0, 0.1, 1)},
         {0.375 * kU, -0.5 * kU, 0}},
        {"straight on blocked too: the other turn",
         &turnedEnd,
         {blockerAt(0, 0.1, 1), blockerAt(0.375 * kU + 0.2, -0.5 * kU, 0)},
         {0, -kU, 3}},
        {"a blocked straight end turns left",
         &straightEnd,
         {blockerAt(0.2, 0, 0)},
         {-0.375 * kU, 0.5 * kU, 1}},
        {"left blocked: right",
         &straightEnd,
         {blockerAt(0.2, 0, 0), blockerAt(-0.375 * kU, 0.5 * kU + 0.1, 1)},
         {-0.375 * kU, -0.5 * kU, 3}},
        {"both free: the side with more room ahead",
         &straightEnd,
         {blockerAt(0.2, 0, 0), blockerAt(-0.375 * kU, 0.5 * kU + 4 * kU, 1)},
         {-0.375 * kU, -0.5 * kU, 3}},
    };
    for (const Case& c : cases) {
        const EndAim aim = AimNextDomino(*c.end, false, c.line, table, kU);
        EXPECT_NEAR(aim.x, c.expected.x, 1e-9) << c.what;
        EXPECT_NEAR(aim.z, c.expected.z, 1e-9) << c.what;
        EXPECT_EQ(aim.direction, c.expected.direction) << c.what;
    }
    // Boxed in on all three sides: the nearest free place, never on another domino.
    const std::vector<DominoJoue> box = {blockerAt(0.2, 0, 0), blockerAt(-0.375 * kU, 0.5 * kU + 0.1, 1),
                                         blockerAt(-0.375 * kU, -0.5 * kU - 0.1, 3)};
    const EndAim aim = AimNextDomino(straightEnd, false, box, table, kU);
    const TableRect spot = Footprint(aim.x, aim.z, aim.direction, kU);
    for (const DominoJoue& b : box) {
        EXPECT_FALSE(Overlap(spot, Footprint(b.domino->x, b.domino->z, b.domino->direction, kU)));
    }
    EXPECT_LT(std::hypot(aim.x, aim.z), 0.5);
}

using LineOnTheTable = testing::GameFixture;

// One end grows by 27 dominoes: the turning rule's spiral is kept while it is free, and the end
// that would wind back over its own start goes elsewhere, staying on the free table.
TEST_F(LineOnTheTable, ALongEndKeepsTheTurningRuleUntilItWouldCrossItself) {
    Lay(0, Domino(5, 3), 0);
    // The turning rule worked out by hand for end 1: runs of 4 from the limit of 4 down to 3.
    double x = 1.3125 * u;
    double z = 0;
    int direction = 0;
    int run = 1;
    int limit = 4;
    bool diverged = false;
    int kept = 0;
    const TableRect area = FreeTableArea(4);
    std::vector<TableRect> laid = {Footprint(0, 0, 2, u)};
    int value = 3;
    for (int k = 0; k < 27; ++k) {
        const int next = (value + 1 + k % 2) % 7 == value ? (value + 2) % 7 : (value + 1 + k % 2) % 7;
        const Domino d = *Lay(0, Domino(value, next), 1).domino;
        value = next;
        const TableRect spot = Footprint(d.x, d.z, d.direction, u);
        EXPECT_TRUE(Inside(spot, area)) << "domino " << k << " at " << d.x << ", " << d.z;
        EXPECT_TRUE(
            std::none_of(laid.begin(), laid.end(), [&](const TableRect& r) { return Overlap(r, spot); }))
            << "domino " << k << " at " << d.x << ", " << d.z;
        laid.push_back(spot);
        if (diverged) {
            continue;
        }
        if (d.x == x && d.z == z && d.direction == direction) {
            ++kept;
        } else {
            diverged = true;
            continue;
        }
        const Step s = DirectionStep(direction);
        x += s.dx * 17 * u / 16;
        z += s.dz * 17 * u / 16;
        if (++run > limit) {
            run = 0;
            limit = std::max(3, limit - 1);
            direction = (direction + 1) % 4;
            x -= (0.375 * s.dx + 0.5 * s.dz) * u;
            z -= (0.375 * s.dz - 0.5 * s.dx) * u;
        }
    }
    // The first stretches of the spiral (5 + 4 + 4 dominoes) lie as the rule says; the fourth
    // stretch would come back across the start, and leaves the rule.
    EXPECT_GE(kept, 13);
    EXPECT_TRUE(diverged);
}

} // namespace
} // namespace quenlor
