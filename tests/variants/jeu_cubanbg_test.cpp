// The Cuban block game: four seats, a double-nine set, partnerships, and the variant table.
#include "variants/jeu_cubanbg.h"

#include "support/block_deck.h"
#include "support/variant_fixture.h"
#include "variants/variant_table.h"

#include <gtest/gtest.h>

namespace quenlor {
namespace {

using CubanTest = testing::VariantFixture<Jeu_Cubanbg>;

// Options 2, 3 and 4 all build four seats. The counts fit a double-nine set: 4 × 10 = 40 dealt, 39
// held once the opener lays one, and 55 − 40 = 15 left in the boneyard.
TEST_F(CubanTest, AlwaysFourSeatsOfTenDominoes) {
    for (const int option : {2, 3, 4}) {
        Start(option);
        ASSERT_EQ(game->playerCount, 4);
        std::size_t held = 0;
        for (const Joueur& p : game->players) {
            held += p.hand.size();
        }
        EXPECT_EQ(held, 39u); // the opener laid one
        EXPECT_EQ(game->boneyard.dominoes.size(), 15u);
        EXPECT_EQ(game->boneyard.size, 55);
        EXPECT_EQ(game->ends[0].runLimit, 6);
    }
}

TEST_F(CubanTest, OnlyDoublesUpToSixSixOpen) {
    // The first deal holds 7-7, 8-8 and 9-9 but no lower double: it is dealt again.
    std::vector<Domino> dealt;
    for (const Domino& d : Paquet(55).dominoes) {
        // Keeps every non-double plus 7-7, 8-8 and 9-9, so the first deal gives no seat a double
        // from 0-0 to 6-6.
        if (!d.IsDouble() || d.first >= 7) {
            dealt.push_back(d);
        }
    }
    std::vector<std::vector<Domino>> hands(4);
    for (std::size_t i = 0; i < 40; ++i) {
        hands[i % 4].push_back(dealt[dealt.size() - 1 - i]);
    }
    std::vector<std::vector<Domino>> second = hands;
    // The second deal differs only in seat 2. Its first domino moves to slot nine, then slot zero
    // becomes 4-4, so 4-4 is the only low double dealt and seat 2 opens with it.
    std::swap(second[2][0], second[2][9]);
    second[2][0] = Domino(4, 4);
    Start(4, {testing::DeckFor(hands, 55), testing::DeckFor(second, 55)});
    EXPECT_EQ(game->roundNumber, 1);
    EXPECT_EQ(game->roundStarter, 2);
    EXPECT_EQ(game->playedDominoes.front().domino->first, 4);
}

TEST_F(CubanTest, PartnersShareTheWinnersScore) {
    Start(4);
    game->currentSeat = 0;
    seat(0).kind = kComputer;
    // Seat 0 goes out with 6-1. Every other hand counts, the partner's too: 5+4 from seat 1, 3+3
    // from seat 2 and 2+0 from seat 3 make 17, and both partners get 17.
    SetTable({{Domino(6, 1)}, {Domino(5, 4)}, {Domino(3, 3)}, {Domino(2, 0)}}, 6);
    seat(2).score = 40; // overwritten: the partnership shares one score
    game->PlayTurn(std::nullopt);
    ASSERT_TRUE(game->roundOver);
    EXPECT_EQ(seat(0).score, 9 + 6 + 2);
    EXPECT_EQ(seat(2).score, 17);
    EXPECT_EQ(seat(1).score, 0);
    EXPECT_FALSE(game->matchOver);
}

TEST_F(CubanTest, MatchIsPlayedToTwoHundred) {
    Start(4);
    game->currentSeat = 3;
    // Seat 3 goes out with 6-0. The three 5-4s left behind give 27, which takes 173 to exactly
    // 200. Partner seat 1 gets the same total, and reaching 200 ends the match.
    SetTable({{Domino(5, 4)}, {Domino(5, 4)}, {Domino(5, 4)}, {Domino(6, 0)}}, 6);
    seat(3).score = 173;
    game->PlayTurn(std::nullopt);
    EXPECT_EQ(seat(3).score, 200);
    EXPECT_EQ(seat(1).score, 200);
    EXPECT_TRUE(game->matchOver);
    EXPECT_EQ(game->matchWinners, (std::vector<int>{1, 3}));
    EXPECT_EQ(game->matchLosers, (std::vector<int>{0, 2}));
}

// Lookup ignores case and returns the rule's own spelling. Each build sets the view's controller,
// while an unknown name or an empty one builds nothing.
TEST(VariantTableTest, BuildsByNameIgnoringCase) {
    VueJeu view;
    VueHolder holder(view);
    ListeOptions options;
    options.numberOfPlayers = 4;
    struct Case {
        const char* asked;
        const char* ruleName;
    };
    const Case cases[] = {
        {"Block game", "Block game"},
        {"BLOCK GAME", "Block game"},
        {"cuban block game", "Cuban block game"},
        {"Martinican Block Game", "Martinican block game"},
    };
    for (const Case& c : cases) {
        const auto game = CreateVariant(c.asked, holder, options);
        ASSERT_TRUE(game) << c.asked;
        EXPECT_EQ(game->ruleName, c.ruleName);
        EXPECT_TRUE(view.controller);
    }
    EXPECT_FALSE(CreateVariant("Checkers", holder, options));
    EXPECT_FALSE(CreateVariant("", holder, options));
}

} // namespace
} // namespace quenlor
