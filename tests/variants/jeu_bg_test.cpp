// The Block game's deal, opening, turns, round end, scoring and match end.
#include "variants/jeu_bg.h"

#include "common/random.h"
#include "support/block_deck.h"
#include "support/variant_fixture.h"

#include <gtest/gtest.h>

namespace quenlor {
namespace {

using testing::DeckFor;

using BlockGameTest = testing::VariantFixture<Jeu_bg>;

// Start() here deals at random. The opener's double is already on the table, so one domino is
// missing from the hands and sits in playedDominoes.
TEST_F(BlockGameTest, DealSizesBySeatCount) {
    struct Case {
        int seats;
        std::size_t hand;
        std::size_t left;
    };
    // The boneyard holds what remains of the 28 dominoes. With 2 seats, 7 each makes 14 dealt and
    // 14 left. With 3 seats, 5 each makes 15 dealt and 13 left. With 4 seats, 20 are dealt and 8
    // are left.
    for (const Case c : {Case{2, 7, 14}, Case{3, 5, 13}, Case{4, 5, 8}}) {
        Start(c.seats);
        std::size_t held = 0;
        for (const Joueur& p : game->players) {
            held += p.hand.size();
        }
        // The opener's hand is one shorter.
        EXPECT_EQ(held, c.hand * static_cast<std::size_t>(c.seats) - 1);
        EXPECT_EQ(game->boneyard.dominoes.size(), c.left);
        EXPECT_EQ(game->playedDominoes.size(), 1u);
        EXPECT_EQ(seat(1).name, "Me");
        EXPECT_EQ(seat(1).kind, kLocalHuman);
        EXPECT_EQ(seat(0).kind, kComputer);
    }
}

TEST_F(BlockGameTest, HighestDoubleOpensAndPlayGoesDownward) {
    struct Case {
        int seats;
        int holder;
        Domino opening;
        int next;
    };
    // Play passes to the seat numbered one lower, wrapping around. A holder at seat 0 with 3 seats
    // hands over to seat 2, and a holder at seat 3 with 4 seats hands over to seat 2.
    const Case cases[] = {
        {2, 0, Domino(6, 6), 1}, {3, 0, Domino(6, 6), 2}, {4, 0, Domino(6, 6), 3},
        {4, 2, Domino(5, 5), 1}, {4, 3, Domino(6, 6), 2},
    };
    for (const Case& c : cases) {
        // Every hand gets a double; the holder gets the highest one.
        std::vector<std::vector<Domino>> hands(static_cast<std::size_t>(c.seats));
        const Domino lowDoubles[] = {Domino(1, 1), Domino(2, 2), Domino(3, 3), Domino(4, 4)};
        const Domino fillers[] = {Domino(1, 0), Domino(2, 0), Domino(2, 1), Domino(3, 0), Domino(3, 1),
                                  Domino(3, 2), Domino(4, 0), Domino(4, 1), Domino(4, 2), Domino(4, 3),
                                  Domino(5, 0), Domino(5, 1), Domino(5, 2), Domino(5, 3), Domino(5, 4),
                                  Domino(6, 0), Domino(6, 1), Domino(6, 2), Domino(6, 3), Domino(6, 4)};
        // The hand sizes match the random deal in DealSizesBySeatCount. At most 16 fillers are
        // used (4 seats × 4), so the 20 listed suffice.
        const std::size_t perSeat = c.seats == 2 ? 7 : 5;
        std::size_t f = 0;
        for (int s = 0; s < c.seats; ++s) {
            auto& hand = hands[static_cast<std::size_t>(s)];
            // The other seats get 1-1 to 4-4 by seat index. In the 4-seat case with a 5-5 holder,
            // seat 3's 4-4 is lower, so 5-5 still opens.
            hand.push_back(s == c.holder ? c.opening : lowDoubles[s]);
            while (hand.size() < perSeat) {
                hand.push_back(fillers[f++]);
            }
        }
        Start(c.seats, {DeckFor(hands)});
        EXPECT_EQ(game->roundStarter, c.holder);
        EXPECT_EQ(game->currentSeat, c.next);
        // The opening is a double, so checking one side identifies it.
        EXPECT_EQ(game->playedDominoes.front().domino->first, c.opening.first);
        EXPECT_EQ(game->message, seat(c.holder).name + " puts [" + std::to_string(c.opening.first) + "-" +
                                     std::to_string(c.opening.first) + "]");
        // The flag is expected only when the human seat (1) is the first to move after the
        // opening.
        EXPECT_EQ(game->humanOpens, c.next == 1);
    }
}

TEST_F(BlockGameTest, DealWithoutADoubleIsDealtAgainWithoutCountingARound) {
    const std::vector<std::vector<Domino>> noDoubles = {
        {Domino(1, 0), Domino(2, 0), Domino(2, 1), Domino(3, 0), Domino(3, 1), Domino(3, 2), Domino(4, 0)},
        {Domino(4, 1), Domino(4, 2), Domino(4, 3), Domino(5, 0), Domino(5, 1), Domino(5, 2), Domino(5, 3)}};
    const std::vector<std::vector<Domino>> withDouble = {
        {Domino(1, 0), Domino(2, 0), Domino(2, 1), Domino(3, 0), Domino(3, 1), Domino(3, 2), Domino(4, 0)},
        {Domino(4, 1), Domino(4, 2), Domino(4, 3), Domino(5, 0), Domino(5, 1), Domino(5, 2), Domino(2, 2)}};
    // The first deck has no double, so the game deals again from the second deck. Seat 1 then
    // opens with 2-2 and keeps 6 dominoes.
    Start(2, {DeckFor(noDoubles), DeckFor(withDouble)});
    // The redeal must not advance the round counter.
    EXPECT_EQ(game->roundNumber, 1);
    EXPECT_EQ(game->roundStarter, 1);
    EXPECT_EQ(game->playedDominoes.front().domino->first, 2);
    EXPECT_EQ(seat(1).hand.size(), 6u);
}

TEST_F(BlockGameTest, HumanKnocksByItselfAndWaitsForItsChoice) {
    // Seat 0's only six besides the opening double is 6-0; seat 1 holds no six.
    Start(2, {DeckFor({{Domino(6, 6), Domino(6, 0), Domino(5, 5), Domino(5, 4), Domino(4, 4), Domino(3, 3),
                        Domino(2, 2)},
                       {Domino(1, 0), Domino(2, 0), Domino(2, 1), Domino(3, 0), Domino(3, 1), Domino(3, 2),
                        Domino(4, 0)}})});
    ASSERT_EQ(game->currentSeat, 1);
    // Seat 1 has no selection, yet it knocks without waiting because nothing in its hand can be
    // played.
    game->PlayTurn(std::nullopt); // nothing to play on 6 and 6: a knock
    EXPECT_TRUE(game->knocked[1]);
    EXPECT_TRUE(game->knockedThisTurn);
    EXPECT_EQ(game->message, "Me knocks");
    EXPECT_EQ(game->currentSeat, 0);

    game->PlayTurn(std::nullopt); // seat 0 plays 6-0, its only playable domino
    ASSERT_EQ(game->currentSeat, 1);
    // The computer may put 6-0 on either end, so the test looks up which end now shows 0.
    const int zeroEnd = game->ends[0].value == 0 ? 0 : 1;
    ASSERT_EQ(game->ends[static_cast<std::size_t>(zeroEnd)].value, 0);

    // The human now holds 1-0, 2-0, 3-0 and 4-0, all playable on the 0 end. Without a selection
    // the turn waits instead of knocking, and the message is cleared.
    game->PlayTurn(std::nullopt); // no selection yet: a waiting move changes nothing
    EXPECT_EQ(game->currentSeat, 1);
    EXPECT_EQ(game->message, "");
    EXPECT_EQ(seat(1).hand.size(), 7u);

    // Hand index 0 is 1-0, placed on the 0 end. The message shows the matching pip first, as
    // [0-1].
    HumanPlays(0, zeroEnd); // 1-0
    game->PlayTurn(std::nullopt);
    EXPECT_FALSE(view.moveReady);
    EXPECT_EQ(seat(1).hand.size(), 6u);
    EXPECT_EQ(game->message, "Me puts [0-1]");
    // Playing a domino clears the seat's earlier knock.
    EXPECT_FALSE(game->knocked[1]);
    EXPECT_EQ(game->currentSeat, 0);

    // A selection is used once: the next turn of seat 1 waits again.
    game->currentSeat = 1;
    game->PlayTurn(std::nullopt);
    EXPECT_EQ(seat(1).hand.size(), 6u);
}

TEST_F(BlockGameTest, RoundEndScoringAndNextStarter) {
    struct Case {
        const char* name;
        std::vector<std::vector<Domino>> hands; // after the opening; seat 1 moves next
        std::vector<int> winners;
        std::vector<int> scores;
    };
    // Three seats: seat 1 is the human; a 6-6 opening lies on the table (ends 6 and 6).
    const Case cases[] = {
        {"goes out", {{Domino(5, 4)}, {Domino(6, 1)}, {Domino(3, 2), Domino(1, 0)}}, {1}, {0, 9 + 6, 0}},
        {"blocked, one lowest", {{Domino(5, 4)}, {Domino(1, 0)}, {Domino(3, 2)}}, {1}, {0, 9 + 5 - 1, 0}},
        {"blocked, a tie", {{Domino(5, 4)}, {Domino(2, 0)}, {Domino(1, 1)}}, {1, 2}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Start(3);
        game->currentSeat = 1;
        game->roundStarter = 0;
        for (int s = 0; s < 3; ++s) {
            seat(s).hand = c.hands[static_cast<std::size_t>(s)];
        }
        game->ends[0].value = game->ends[1].value = 6;
        game->knocked = {true, false, true}; // the others could not play either
        HumanPlays(0, 0);
        game->PlayTurn(std::nullopt);
        ASSERT_TRUE(game->roundOver) << c.name;
        EXPECT_EQ(game->roundWinners, c.winners) << c.name;
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(seat(s).score, c.scores[static_cast<std::size_t>(s)]) << c.name;
        }
        // The round starter was 0, and the seat below 0 in three seats wraps to 2.
        EXPECT_EQ(game->nextStarter, 2) << c.name; // the seat before the one that started
        // At round end the computer seats' hands are shown.
        EXPECT_TRUE(game->handVisible[0] && game->handVisible[2]);
        game->PlayTurn(std::nullopt); // a finished round does nothing more
        // lastSeat equals currentSeat because the no-op turn did not move play on.
        EXPECT_EQ(game->lastSeat, game->currentSeat);
    }
}

TEST_F(BlockGameTest, MatchEndsAtTheTarget) {
    struct Case {
        int seats;
        int before;
        bool over;
    };
    // Seat 1 goes out with 6-1 and wins 9 pips from seat 0.
    for (const Case c : {Case{2, 90, false}, Case{2, 91, true}, Case{3, 43, true}, Case{3, 42, false}}) {
        Start(c.seats);
        game->currentSeat = 1;
        for (Joueur& p : game->players) {
            p.hand = {Domino(5, 4)};
        }
        seat(1).hand = {Domino(6, 1)};
        seat(1).score = c.before;
        game->ends[0].value = 6;
        HumanPlays(0, 0);
        game->PlayTurn(std::nullopt);
        const int pips = 9 * (c.seats - 1);
        EXPECT_EQ(seat(1).score, c.before + pips);
        EXPECT_EQ(game->matchOver, c.over) << c.seats << " seats from " << c.before;
        if (c.over) {
            EXPECT_EQ(game->matchWinners, (std::vector<int>{1}));
            // The match-end log status is expected to be set only once the match is over.
            EXPECT_TRUE(game->matchLogStatus);
        }
    }
}

TEST_F(BlockGameTest, EqualTopScoresShareTheMatch) {
    Start(3);
    game->currentSeat = 1;
    seat(0).hand = {Domino(5, 4)};
    seat(1).hand = {Domino(6, 1)};
    seat(2).hand = {Domino(0, 0)};
    seat(0).score = 70;
    seat(1).score = 61;
    game->ends[0].value = 6;
    HumanPlays(0, 0);
    game->PlayTurn(std::nullopt);
    // Seat 1 gains 9 from seat 0 and 0 from seat 2's 0-0. That brings it to 70, equal to seat 0,
    // and 70 is above the 3-seat target of 61.
    EXPECT_EQ(seat(1).score, 70);
    // A tie at the top makes both seats winners, and every other seat is a loser.
    EXPECT_EQ(game->matchWinners, (std::vector<int>{0, 1}));
    EXPECT_EQ(game->matchLosers, (std::vector<int>{2}));
}

TEST_F(BlockGameTest, NextRoundOpensByFreePlayOfTheSeatBeforeTheStarter) {
    Start(4);
    game->roundStarter = 3;
    game->currentSeat = 1;
    for (Joueur& p : game->players) {
        p.hand = {Domino(5, 4)};
    }
    seat(1).hand = {Domino(6, 1)};
    game->ends[0].value = 6;
    HumanPlays(0, 0);
    game->PlayTurn(std::nullopt);
    ASSERT_TRUE(game->roundOver);
    // The round starter was 3, so the next round starts one seat lower, at 2.
    EXPECT_EQ(game->nextStarter, 2);

    game->ClearTable();
    game->Deal();
    // With -1, no opening double is placed. Seat 2 starts with an empty table, shown by end value
    // -1, and may play any domino.
    game->StartRound(-1);
    EXPECT_EQ(game->roundNumber, 2);
    EXPECT_EQ(game->currentSeat, 2);
    EXPECT_TRUE(game->playedDominoes.empty());
    EXPECT_EQ(game->ends[0].value, -1);
    game->PlayTurn(std::nullopt); // any domino opens
    EXPECT_EQ(game->playedDominoes.size(), 1u);
    // After seat 2's free play, the turn passes down to seat 1.
    EXPECT_EQ(game->currentSeat, 1);
}

// Whole matches between computer seats: every domino stays accounted for and the match ends.
TEST_F(BlockGameTest, SeededComputerMatchesKeepEveryDominoAndEnd) {
    for (int seats = 2; seats <= 4; ++seats) {
        // Seeding by seat count makes each match reproducible.
        SetRandomSeed(static_cast<std::uint64_t>(seats));
        Start(seats);
        // Seat 1 is turned into a computer because a human seat without a selection would wait
        // forever, as HumanKnocksByItselfAndWaitsForItsChoice shows.
        seat(1).kind = kComputer;
        int turns = 0;
        // The turn cap stops the loop if a match never ends. Hitting the cap fails the matchOver
        // check below.
        while (!game->matchOver && turns < 20000) {
            // A finished round needs the same clear, deal and start sequence used in
            // NextRoundOpensByFreePlayOfTheSeatBeforeTheStarter before PlayTurn can continue.
            if (game->roundOver) {
                game->ClearTable();
                game->Deal();
                game->StartRound(-1);
            }
            game->PlayTurn(std::nullopt);
            std::size_t count = game->boneyard.dominoes.size() + game->playedDominoes.size();
            for (const Joueur& p : game->players) {
                count += p.hand.size();
            }
            // After every turn, the boneyard, the table and all hands together must still hold all
            // 28 dominoes.
            ASSERT_EQ(count, 28u);
            ++turns;
        }
        EXPECT_TRUE(game->matchOver) << seats;
        // These are the targets checked in MatchEndsAtTheTarget: 100 for two seats and 61
        // otherwise.
        const int target = seats == 2 ? 100 : 61;
        EXPECT_GE(seat(game->matchWinners.front()).score, target);
    }
}

} // namespace
} // namespace quenlor
