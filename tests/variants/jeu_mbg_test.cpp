// The Martinican block game: order of play, one point a round, three rounds, restart, and the
// reports of a web game.
#include "variants/jeu_mbg.h"

#include "support/block_deck.h"
#include "support/variant_fixture.h"

#include <gtest/gtest.h>

namespace quenlor {
namespace {

using MartinicanTest = testing::VariantFixture<Jeu_mbg>;

// Records every outgoing report in order. Chat text is prefixed with "chat " and a result report
// is stored as "result", so a test can check exactly what a turn sent.
class RecordingSender : public WebSender {
public:
    void SendWebMessage(const std::string& text, bool chat) override {
        sent.push_back((chat ? "chat " : "") + text);
    }
    void EnvoieRes() override { sent.push_back("result"); }
    std::vector<std::string> sent;
};

// Seat 0 holds 6-6 and opens. Play then passes to the next seat number, wrapping from 2 back to 0.
// Seat 1 is made a computer so that PlayTurn(nullopt) plays each of the four turns.
TEST_F(MartinicanTest, OpenerIsFollowedBySeatPlusOne) {
    std::vector<std::vector<Domino>> hands = {
        {Domino(6, 6), Domino(6, 5), Domino(6, 4), Domino(0, 0), Domino(1, 0), Domino(2, 0), Domino(3, 0)},
        {Domino(6, 3), Domino(6, 2), Domino(6, 1), Domino(1, 1), Domino(2, 1), Domino(3, 1), Domino(4, 0)},
        {Domino(6, 0), Domino(5, 5), Domino(5, 4), Domino(2, 2), Domino(3, 2), Domino(4, 1), Domino(5, 0)}};
    Start(3, {testing::DeckFor(hands)});
    EXPECT_EQ(game->lastSeat, 0);
    EXPECT_EQ(game->currentSeat, 1);
    EXPECT_EQ(game->roundStarter, 1); // the seat after the opener counts as the round's starter
    seat(1).kind = kComputer;
    std::vector<int> order;
    for (int turn = 0; turn < 4; ++turn) {
        order.push_back(game->currentSeat);
        game->PlayTurn(std::nullopt);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(MartinicanTest, RoundPointsAndBlockedGames) {
    struct Case {
        const char* name;
        std::vector<std::vector<Domino>> hands; // seat 1 (human) moves and plays its first domino if it can
        std::vector<int> winners;
        std::vector<int> scores;
        int nextStarter;
    };
    // Each case has a 6 at both ends. In the first, 6-1 goes out for one point. In the second,
    // seat 1 is blocked with hands of 9, 4 and 4, so the two lowest at 4 each take a point and
    // seat 1 starts next. In the third, hands of 9, 7 and 7 score nothing and seat 2 keeps the
    // start.
    const Case cases[] = {
        {"goes out", {{Domino(5, 4)}, {Domino(6, 1)}, {Domino(0, 0)}}, {1}, {0, 1, 0}, 1},
        {"blocked under six", {{Domino(5, 4)}, {Domino(3, 1)}, {Domino(2, 2)}}, {1, 2}, {0, 1, 1}, 1},
        {"blocked at seven", {{Domino(5, 4)}, {Domino(4, 3)}, {Domino(5, 2)}}, {}, {0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        Start(3);
        game->currentSeat = 1;
        game->roundStarter = 2;
        SetTable(c.hands, 6);
        // Seats 0 and 2 have already knocked, so when seat 1 cannot play, the game is blocked on
        // this turn.
        game->knocked = {true, false, true};
        HumanPlays(0, 0);
        game->PlayTurn(std::nullopt);
        ASSERT_TRUE(game->roundOver) << c.name;
        EXPECT_EQ(game->roundWinners, c.winners) << c.name;
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(seat(s).score, c.scores[static_cast<std::size_t>(s)]) << c.name;
        }
        EXPECT_EQ(game->nextStarter, c.nextStarter) << c.name;
        // The next starter is applied to roundStarter as soon as the round ends, not only recorded
        // in nextStarter.
        EXPECT_EQ(game->roundStarter, c.nextStarter) << c.name;
    }
}

TEST_F(MartinicanTest, ThreeRoundsWinAndEveryoneScoringRestarts) {
    struct Case {
        std::vector<int> before;
        int winner; // goes out this turn
        bool matchOver;
        bool restart;
    };
    // Scores after the winner's point: 3, 1, 0 reaches three rounds and ends the match. 2, 1, 1
    // leaves every seat with a point, so a new match is called for instead. 0, 2, 1 leaves seat 0
    // at zero, so neither happens.
    const Case cases[] = {
        {{2, 1, 0}, 0, true, false},
        {{2, 1, 0}, 2, false, true}, // 2, 1, 1: the next round begins a new match
        {{0, 1, 1}, 1, false, false},
    };
    for (const Case& c : cases) {
        Start(3);
        game->currentSeat = c.winner;
        for (int s = 0; s < 3; ++s) {
            seat(s).score = c.before[static_cast<std::size_t>(s)];
            seat(s).kind = kComputer;
            seat(s).hand = {Domino(5, 4)};
        }
        // Each loser's 5-4 matches neither 6 at the ends, while the winner's 6-1 can be laid and
        // empties its hand.
        seat(c.winner).hand = {Domino(6, 1)};
        game->ends[0].value = game->ends[1].value = 6;
        game->PlayTurn(std::nullopt);
        EXPECT_EQ(game->matchOver, c.matchOver);
        EXPECT_EQ(game->restartMatch, c.restart);
        if (c.matchOver) {
            EXPECT_EQ(game->matchWinners, (std::vector<int>{c.winner}));
            EXPECT_EQ(game->matchLosers, (std::vector<int>{1, 2}));
        }
    }
}

TEST_F(MartinicanTest, WebGameReportsTheLocalMoves) {
    RecordingSender sender;
    options.leftPlayerFile = "standard player.omb";
    // Stray characters in the server's names are stripped, as Ana and Bob show. Seats get server
    // indices 1, 2 and 0 in seat order, and seat 1 gets kind kWebPlayer.
    auto web = Jeu_mbg::CreateWebGame(holder, options, 2, {"Ana*", "Me;", "B]o&b"});
    ASSERT_TRUE(web);
    web->sender = &sender;
    EXPECT_EQ(web->webGame, 1);
    EXPECT_EQ(web->players[1].kind, kWebPlayer);
    EXPECT_EQ(web->players[0].name, "Ana");
    EXPECT_EQ(web->players[2].name, "Bob");
    EXPECT_EQ(web->players[0].serverIndex, 1);
    EXPECT_EQ(web->players[1].serverIndex, 2);
    EXPECT_EQ(web->players[2].serverIndex, 0);

    web->NewMatch();
    // Dealing a web game puts nothing in the hands, and the 28 dominoes of a double-six set stay
    // in the boneyard.
    web->Deal();
    EXPECT_TRUE(web->players[0].hand.empty()); // the server deals
    EXPECT_EQ(web->boneyard.dominoes.size(), 28u);

    web->players[1].hand = {Domino(1, 0), Domino(2, 0), Domino(3, 0), Domino(5, 4), Domino(6, 6)};
    web->ends[0].value = 3;
    web->ends[1].value = 4;
    web->currentSeat = 1;
    web->moveCount = 12;
    web->roundStarted = true;
    HumanPlays(3, 1);
    // Seat 1 lays 5-4 onto the end showing 4. The move produces exactly one PUT report, carrying
    // the move count 12.
    web->PlayTurn(std::nullopt);
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0], "PUT:12&2&3&1&2&");

    // An opponent's move received from the server: played as it is, lastSeat left alone.
    web->lastSeat = 1;
    web->players[2].hand = {Domino(5, 5)};
    web->players[2].hand.push_back(Domino(1, 1));
    DominoJoue received = DominoJoue::Knock(2);
    // A move received from the server is applied but not sent back, so the sender still holds only
    // one report.
    web->PlayTurn(received);
    EXPECT_TRUE(web->knocked[2]);
    EXPECT_EQ(web->lastSeat, 1);
    EXPECT_EQ(sender.sent.size(), 1u);

    // The local player knocks: reported as a sulk.
    web->currentSeat = 1;
    web->players[1].hand = {Domino(0, 0)};
    // The 0-0 matches no open end, so the turn knocks and goes out as a SULK report.
    web->PlayTurn(std::nullopt);
    EXPECT_EQ(sender.sent.back(), "SULK:13&2&");
}

TEST_F(MartinicanTest, WebGameWithoutNamesIsNotBuilt) {
    // Given a single name and local index 0, the factory builds nothing.
    EXPECT_FALSE(Jeu_mbg::CreateWebGame(holder, options, 0, {"Solo"}));
}

} // namespace
} // namespace quenlor
