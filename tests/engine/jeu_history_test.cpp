// The move history: records, cutting and padding, and taking moves back.
#include "common/random.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quenlor {
namespace {

using HistoryTest = testing::GameFixture;

TEST_F(HistoryTest, RecordHoldsTheStateRightAfterTheMove) {
    game->players[2].score = 12;
    Lay(0, Domino(5, 3), 0);
    ASSERT_EQ(game->moves.size(), 1u);
    const CoupRecord& r = game->moves[0];
    EXPECT_EQ(r.moveNumber, 1);
    EXPECT_EQ(r.seat, 0);
    ASSERT_TRUE(r.move && r.move->domino);
    EXPECT_EQ(r.move->domino->first, 3); // the oriented copy that lies on the table
    EXPECT_EQ(r.ends[0].value, 5);
    EXPECT_EQ(r.scores, (std::vector<int>{0, 0, 12, 0}));

    // Later play never alters a record.
    Lay(1, Domino(5, 1), 0);
    EXPECT_EQ(game->moves[0].ends[0].value, 5);
    EXPECT_EQ(game->moveCount, 2);
}

TEST_F(HistoryTest, KnockRecordsAreDroppedByTheNextLaidDomino) {
    Lay(0, Domino(5, 3), 0);
    game->currentSeat = 3;
    game->RecordMove(DominoJoue::Knock(3));
    EXPECT_EQ(game->moves.size(), 2u);
    EXPECT_EQ(game->moveCount, 1);
    Lay(2, Domino(5, 2), 0);
    ASSERT_EQ(game->moves.size(), 2u);
    EXPECT_FALSE(game->moves[1].move->knock);
    EXPECT_EQ(game->moves[1].seat, 2);
}

TEST_F(HistoryTest, ANewRoundPadsTheHistoryUpToMoveCount) {
    Lay(0, Domino(5, 3), 0);
    Lay(3, Domino(5, 1), 0);
    game->ClearHistory();
    EXPECT_EQ(game->moveCount, 2);
    game->playedDominoes.clear();
    game->ends.assign(2, Extremite());
    Lay(1, Domino(4, 4), 0);
    ASSERT_EQ(game->moves.size(), 3u);
    EXPECT_FALSE(game->moves[0].move);
    EXPECT_FALSE(game->moves[1].move);
    EXPECT_EQ(game->moves[2].moveNumber, 3);
    EXPECT_EQ(game->moveCount, 3);
}

TEST_F(HistoryTest, UndoGuards) {
    // A single domino on the table (moveCount 1): nothing happens.
    Lay(0, Domino(5, 3), 0);
    EXPECT_FALSE(game->UndoMove());
    EXPECT_EQ(game->playedDominoes.size(), 1u);
    EXPECT_EQ(game->moveCount, 1);

    // A history shorter than moveCount: nothing happens.
    Lay(3, Domino(5, 1), 0);
    game->moves.pop_back();
    game->UndoMove();
    EXPECT_EQ(game->playedDominoes.size(), 2u);
    EXPECT_EQ(game->moveCount, 2);

    // A new round with one domino laid, moveCount well above 1: still nothing.
    game->ClearHistory();
    game->playedDominoes.clear();
    game->ends.assign(2, Extremite());
    Lay(2, Domino(6, 6), 0);
    view.calls.clear();
    game->UndoMove();
    EXPECT_EQ(game->moveCount, 3);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(HistoryTest, UndoReturnsTheDominoAndRestoresTheRecordBefore) {
    Lay(0, Domino(5, 3), 0);
    game->players[0].score = 7;
    Lay(3, Domino(6, 6), 1); // an illegal play does not matter to the history
    const std::vector<Extremite> endsBefore = game->ends;
    game->players[2].ReceiveDomino(Domino(1, 0));
    game->players[2].ReceiveDomino(Domino(2, 0));
    game->currentSeat = 2;
    DominoJoue move = game->players[2].TakeFromHand(0, 0, game->ends[0].value);
    move.seat = 2;
    game->players[0].score = 30;
    game->PlayDomino(move); // 1-0 on the end that shows 5, kept from hand position 0
    view.calls.clear();

    game->UndoMove();
    EXPECT_EQ(game->moveCount, 2);
    EXPECT_EQ(game->playedDominoes.size(), 2u);
    ASSERT_EQ(game->players[2].hand.size(), 2u);
    // Back at its old position, in the orientation it was laid.
    EXPECT_EQ(game->players[2].hand[0].first, 0);
    EXPECT_EQ(game->players[2].hand[0].second, 1);
    EXPECT_EQ(game->players[0].score, 7);
    EXPECT_EQ(game->ends[0].value, endsBefore[0].value);
    EXPECT_DOUBLE_EQ(game->ends[0].x, endsBefore[0].x);
    EXPECT_EQ(game->currentSeat, 2); // the seat whose domino came back plays again
    const std::vector<std::string> expected = {"Remove(2,0)",       "Remove(2,0)", "Add(2,0,down,0-1)",
                                               "Add(2,1,down,2-0)", "Scores",      "ClearHighlight"};
    EXPECT_EQ(view.calls, expected);
}

TEST_F(HistoryTest, TwoUndosTakeBackTwoMovesAndAKnockIsSkipped) {
    Lay(0, Domino(5, 3), 0);
    Lay(3, Domino(5, 1), 0);
    Lay(1, Domino(3, 2), 1);
    game->currentSeat = 0;
    game->RecordMove(DominoJoue::Knock(0));
    Lay(3, Domino(1, 1), 0);

    view.calls.clear();
    EXPECT_TRUE(game->UndoMove()); // takes back 1-1, not the knock
    EXPECT_EQ(game->players[3].hand.size(), 1u);
    EXPECT_EQ(game->currentSeat, 3);
    EXPECT_EQ(view.calls.back(), "ClearHighlight");
    EXPECT_TRUE(game->UndoMove()); // takes back 3-2
    EXPECT_EQ(game->players[1].hand.size(), 1u);
    EXPECT_EQ(game->currentSeat, 1);
    EXPECT_EQ(view.calls.back(), "Highlight");
    EXPECT_EQ(game->playedDominoes.size(), 2u);
    EXPECT_EQ(game->moveCount, 2);

    // Laying again drops the records beyond moveCount.
    Lay(1, Domino(3, 4), 1);
    EXPECT_EQ(game->moves.size(), 3u);
    EXPECT_EQ(game->moves[2].move->domino->second, 4);
}

TEST_F(HistoryTest, UndoCountToSeatReachesTheSeatsLatestDomino) {
    Lay(0, Domino(5, 3), 0);
    Lay(3, Domino(5, 1), 0);
    Lay(1, Domino(3, 2), 1);
    game->currentSeat = 0;
    game->RecordMove(DominoJoue::Knock(0));
    Lay(3, Domino(1, 1), 0);
    Lay(2, Domino(2, 4), 1);

    struct Case {
        int seat;
        int count;
    };
    // Seat 0 laid only the opening domino, which is never taken back.
    for (const Case c : {Case{2, 1}, Case{3, 2}, Case{1, 3}, Case{0, 0}}) {
        EXPECT_EQ(game->UndoCountToSeat(c.seat), c.count) << "seat " << c.seat;
    }
    for (int k = game->UndoCountToSeat(1); k > 0; --k) {
        ASSERT_TRUE(game->UndoMove());
    }
    EXPECT_EQ(game->currentSeat, 1);
    EXPECT_EQ(game->playedDominoes.size(), 2u);
    EXPECT_EQ(game->players[1].hand.size(), 1u);
}

// Lays random legal dominoes with score changes in between, then takes everything back and
// checks that ends, scores, hands and the line return exactly to each earlier state.
TEST_F(HistoryTest, RandomPlayAndFullUndoReturnExactly) {
    struct Snapshot {
        std::vector<Extremite> ends;
        std::vector<int> scores;
        std::size_t played;
        int seat;
    };
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        SetRandomSeed(seed);
        Seat(2 + Random(3));
        Paquet set(28);
        set.Shuffle();
        std::vector<Snapshot> snapshots;
        int seat = 0;
        for (const Domino& d : set.dominoes) {
            int end = -1;
            for (int e = 0; e < 2; ++e) {
                const int v = game->ends[static_cast<std::size_t>(e)].value;
                if (v == -1 || d.Shows(v)) {
                    end = e;
                    break;
                }
            }
            if (end < 0) {
                continue;
            }
            game->players[static_cast<std::size_t>(seat)].score += Random(10);
            Lay(seat, d, end);
            std::vector<int> scores;
            for (const Joueur& p : game->players) {
                scores.push_back(p.score);
            }
            snapshots.push_back({game->ends, scores, game->playedDominoes.size(), seat});
            seat = (seat + 1) % game->playerCount;
        }
        ASSERT_GE(snapshots.size(), 2u);

        for (std::size_t k = snapshots.size() - 1; k >= 1; --k) {
            game->UndoMove();
            const Snapshot& s = snapshots[k - 1];
            ASSERT_EQ(game->playedDominoes.size(), s.played) << "seed " << seed;
            ASSERT_EQ(game->currentSeat, snapshots[k].seat); // the owner of the domino taken back
            for (std::size_t p = 0; p < game->players.size(); ++p) {
                ASSERT_EQ(game->players[p].score, s.scores[p]);
            }
            for (std::size_t e = 0; e < 2; ++e) {
                ASSERT_EQ(game->ends[e].value, s.ends[e].value);
                ASSERT_DOUBLE_EQ(game->ends[e].x, s.ends[e].x);
                ASSERT_DOUBLE_EQ(game->ends[e].z, s.ends[e].z);
                ASSERT_EQ(game->ends[e].direction, s.ends[e].direction);
                ASSERT_EQ(game->ends[e].runLength, s.ends[e].runLength);
                ASSERT_EQ(game->ends[e].runLimit, s.ends[e].runLimit);
            }
        }
        // Every domino but the opening one went back to a hand.
        std::size_t inHands = 0;
        for (const Joueur& p : game->players) {
            inHands += p.hand.size();
        }
        EXPECT_EQ(inHands, snapshots.size() - 1);
        game->UndoMove();
        EXPECT_EQ(game->playedDominoes.size(), 1u);
    }
    ClearRandomSeed();
}

} // namespace
} // namespace quenlor
