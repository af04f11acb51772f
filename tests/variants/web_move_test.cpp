// The referee of web moves: every refusal in its order, and received moves played like the
// desktop client plays them.
#include "variants/jeu_mbg.h"
#include "variants/web_move.h"

#include "support/block_deck.h"
#include "support/variant_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace quenlor {
namespace {

using WebMoveTest = testing::VariantFixture<Jeu_mbg>;

// Seat 0 opens with 6-6; seat 1 is then to play with both ends at 6 and the move count at 1.
const std::vector<std::vector<Domino>> kHands = {
    {Domino(6, 6), Domino(5, 5), Domino(5, 4), Domino(0, 0), Domino(1, 0), Domino(2, 0), Domino(3, 0)},
    {Domino(6, 3), Domino(6, 2), Domino(6, 1), Domino(1, 1), Domino(2, 1), Domino(3, 1), Domino(4, 0)},
    {Domino(6, 0), Domino(6, 5), Domino(6, 4), Domino(2, 2), Domino(3, 2), Domino(4, 1), Domino(5, 0)}};

// Fields in order: the knock flag (false here), move number, seat, hand index, end index and side.
// The cases accept sides 1 and 2 and refuse 0 and 3.
WebMove Put(int number, int seat, int hand, int end, int side) {
    return WebMove{false, number, seat, hand, end, side};
}
// A knock carries only a move number and a seat; the other fields are zero.
WebMove Sulk(int number, int seat) {
    return WebMove{true, number, seat, 0, 0, 0};
}

// Each case breaks exactly one rule, and its verdict shows which rule is checked first. For
// example, seat 0 sending number 7 gets NotSeatsTurn rather than WrongMoveNumber, so the turn is
// checked before the move number.
TEST_F(WebMoveTest, ChecksInOrder) {
    struct Case {
        const char* name;
        std::function<void(Jeu_mbg&)> setup;
        int sender;
        WebMove move;
        WebMoveVerdict verdict;
    };
    const auto none = [](Jeu_mbg&) {};
    const Case cases[] = {
        {"a matching domino", none, 1, Put(1, 1, 0, 0, 1), WebMoveVerdict::Ok},
        {"on the other end", none, 1, Put(1, 1, 2, 1, 1), WebMoveVerdict::Ok},
        {"round over", [](Jeu_mbg& g) { g.roundOver = true; }, 1, Put(1, 1, 0, 0, 1),
         WebMoveVerdict::GameNotLive},
        {"match over", [](Jeu_mbg& g) { g.matchOver = true; }, 1, Put(1, 1, 0, 0, 1),
         WebMoveVerdict::GameNotLive},
        {"another seat's move", none, 2, Put(1, 1, 0, 0, 1), WebMoveVerdict::NotSendersSeat},
        {"out of turn", none, 2, Put(1, 2, 0, 0, 1), WebMoveVerdict::NotSeatsTurn},
        {"out of turn before the number", none, 0, Put(7, 0, 0, 0, 1), WebMoveVerdict::NotSeatsTurn},
        {"an old move number", none, 1, Put(0, 1, 0, 0, 1), WebMoveVerdict::WrongMoveNumber},
        {"a future move number", none, 1, Put(2, 1, 0, 0, 1), WebMoveVerdict::WrongMoveNumber},
        {"hand index past the hand", none, 1, Put(1, 1, 7, 0, 1), WebMoveVerdict::IndexOutOfRange},
        {"negative hand index", none, 1, Put(1, 1, -1, 0, 1), WebMoveVerdict::IndexOutOfRange},
        {"end index past the ends", none, 1, Put(1, 1, 0, 2, 1), WebMoveVerdict::IndexOutOfRange},
        {"side 0", none, 1, Put(1, 1, 0, 0, 0), WebMoveVerdict::IndexOutOfRange},
        {"side 3", none, 1, Put(1, 1, 0, 0, 3), WebMoveVerdict::IndexOutOfRange},
        {"a domino without a six", none, 1, Put(1, 1, 3, 0, 2), WebMoveVerdict::NotPlayable},
        {"laid the wrong way round", none, 1, Put(1, 1, 0, 0, 2), WebMoveVerdict::WrongSide},
        {"a knock with sixes in hand", none, 1, Sulk(1, 1), WebMoveVerdict::KnockWhilePlayable},
        {"a knock with nothing to play",
         [](Jeu_mbg& g) {
             // Neither 1-1 nor 2-0 shows a six, so seat 1 has nothing to play and may knock.
             g.players[1].hand = {Domino(1, 1), Domino(2, 0)};
         },
         1, Sulk(1, 1), WebMoveVerdict::Ok},
        {"a knock with a wrong number", [](Jeu_mbg& g) { g.players[1].hand = {Domino(1, 1)}; }, 1, Sulk(3, 1),
         WebMoveVerdict::WrongMoveNumber},
    };
    for (const Case& c : cases) {
        // The fixed deal lets seat 0 open with 6-6, which leaves seat 1 to play against two sixes
        // at move 1.
        Start(3, {testing::DeckFor(kHands)});
        ASSERT_EQ(game->currentSeat, 1);
        ASSERT_EQ(game->moveCount, 1);
        c.setup(*game);
        EXPECT_EQ(CheckWebMove(*game, c.sender, c.move), c.verdict) << c.name;
    }
}

// Seat 1 lays 6-2 on end 0, which then shows 2. Seat 2 could play its 2-2 there, so its knock is
// refused until its hand is swapped for 1-1 and 3-3. The accepted knock passes the turn to seat 0
// but leaves the move number at 2.
TEST_F(WebMoveTest, AppliedMovesFollowTheTurnOrder) {
    Start(3, {testing::DeckFor(kHands)});
    game->players[2].hand = {Domino(1, 1), Domino(2, 2)};

    const WebMove put = Put(1, 1, 1, 0, 1); // 6-2 on end 0
    ASSERT_EQ(CheckWebMove(*game, 1, put), WebMoveVerdict::Ok);
    ApplyWebMove(*game, put);
    EXPECT_EQ(game->moveCount, 2);
    EXPECT_EQ(game->ends[0].value, 2);
    EXPECT_EQ(game->players[1].hand.size(), 6u);
    EXPECT_EQ(game->currentSeat, 2);

    // A knock keeps the move number: the next seat's move carries the same one.
    ASSERT_EQ(CheckWebMove(*game, 2, Sulk(2, 2)), WebMoveVerdict::KnockWhilePlayable);
    game->players[2].hand = {Domino(1, 1), Domino(3, 3)};
    ASSERT_EQ(CheckWebMove(*game, 2, Sulk(2, 2)), WebMoveVerdict::Ok);
    ApplyWebMove(*game, Sulk(2, 2));
    EXPECT_TRUE(game->knocked[2]);
    EXPECT_EQ(game->currentSeat, 0);
    EXPECT_EQ(game->moveCount, 2);
    // After opening with 6-6, seat 0 holds 5-5, 5-4, 0-0, 1-0, 2-0 and 3-0, so index 1 is 5-4 and
    // index 4 is 2-0.
    EXPECT_EQ(CheckWebMove(*game, 0, Put(2, 0, 1, 1, 1)), WebMoveVerdict::NotPlayable); // 5-4 on a 6
    EXPECT_EQ(CheckWebMove(*game, 0, Put(2, 0, 4, 0, 1)), WebMoveVerdict::Ok);          // 2-0 on the 2
}

} // namespace
} // namespace quenlor
