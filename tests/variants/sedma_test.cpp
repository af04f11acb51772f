// Sedma: four seats and the whole set, the opening double, the line growing one way, points for
// rising doubles, round winners by points, the next starter, and whole seeded matches.
#include "variants/jeu_sedma.h"

#include "common/random.h"
#include "support/variant_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quenlor {
namespace {

using SedmaTest = testing::VariantFixture<Jeu_sedma>;

using Key = std::pair<int, int>;

// Orders the pips high first, so Domino(2, 5) and Domino(5, 2) both give {5, 2} and compare equal
// whichever way a domino lies.
Key keyOf(const Domino& d) {
    return {std::max(d.first, d.second), std::min(d.first, d.second)};
}

// Every domino of the set lies in exactly one place: a hand, the line or the boneyard.
::testing::AssertionResult EveryDominoOnce(const Jeu& g) {
    // Gathers the key of each domino in every hand, the line and the boneyard, then compares the
    // sorted list with the sorted keys of a fresh 28-piece Paquet; a duplicate or a lost domino
    // makes the two lists differ in size or content. The failure message gives only the count
    // found.
    std::vector<Key> found;
    for (const Joueur& p : g.players) {
        for (const Domino& d : p.hand) {
            found.push_back(keyOf(d));
        }
    }
    for (const DominoJoue& laid : g.playedDominoes) {
        found.push_back(keyOf(*laid.domino));
    }
    for (const Domino& d : g.boneyard.dominoes) {
        found.push_back(keyOf(d));
    }
    std::vector<Key> set;
    for (const Domino& d : Paquet(28).dominoes) {
        set.push_back(keyOf(d));
    }
    // Sorting both lists makes the check independent of deal order and of which way each domino
    // lies.
    std::sort(found.begin(), found.end());
    std::sort(set.begin(), set.end());
    if (found == set) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << found.size() << " dominoes found instead of the set's 28 once each";
}

// Scores in seat order, so they can be compared whole with a case table.
std::vector<int> scoresOf(const Jeu& g) {
    std::vector<int> scores;
    for (const Joueur& p : g.players) {
        scores.push_back(p.score);
    }
    return scores;
}

TEST_F(SedmaTest, AlwaysFourSeatsSharingTheWholeSet) {
    // The rule file offers four players only; any other count still seats four, so that the
    // whole set is dealt and rounds can be won.
    for (const int option : {2, 3, 4}) {
        Start(option);
        ASSERT_EQ(game->playerCount, 4) << option;
        ASSERT_EQ(game->players.size(), 4u);
        for (const Joueur& p : game->players) {
            EXPECT_EQ(p.hand.size(), 7u);
        }
        // Four hands of seven take all 28 dominoes, which leaves nothing to draw.
        EXPECT_TRUE(game->boneyard.dominoes.empty());
        EXPECT_TRUE(game->playedDominoes.empty()); // nobody opens by itself
        EXPECT_GE(game->currentSeat, 0);
        EXPECT_LT(game->currentSeat, 4);
        EXPECT_EQ(game->roundStarter, game->currentSeat);
        EXPECT_EQ(game->ends[0].runLimit, 6);
        EXPECT_FALSE(game->doublesInLine);
        EXPECT_EQ(game->ruleName, "Sedma");
        EXPECT_TRUE(EveryDominoOnce(*game));
    }
}

// An end value of -1 stands for a closed end, and both ends at -1 for the empty line. The line
// must open with a double; once an end is closed, only a domino matching the other end fits, and a
// double needs a match like any other. End index 2 lies past the two ends and is always refused.
TEST_F(SedmaTest, LegalPlays) {
    struct Case {
        const char* name;
        int end0;
        int end1;
        Domino domino;
        bool anywhere;
        bool onEnd0;
        bool onEnd1;
    };
    const Case cases[] = {
        {"empty line, a double", -1, -1, Domino(3, 3), true, true, true},
        {"empty line, 0-0", -1, -1, Domino(0, 0), true, true, true},
        {"empty line, no double", -1, -1, Domino(5, 2), false, false, false},
        {"both sides of the opening double", 5, 5, Domino(5, 2), true, true, true},
        {"end 0 closed", -1, 5, Domino(5, 2), true, false, true},
        {"end 0 closed, a matching double", -1, 5, Domino(5, 5), true, false, true},
        {"end 0 closed, another double", -1, 5, Domino(6, 6), false, false, false},
        {"end 1 closed", 5, -1, Domino(5, 1), true, true, false},
        {"end 1 closed, no match", 5, -1, Domino(3, 3), false, false, false},
    };
    const ControlJeu_sedma control;
    // No seat has knocked, and the asking seat is 1 in every case.
    const std::vector<bool> knocked(4, false);
    for (const Case& c : cases) {
        std::vector<Extremite> ends(2);
        ends[0].value = c.end0;
        ends[1].value = c.end1;
        EXPECT_EQ(control.CanPlay(c.domino, ends, knocked, 1), c.anywhere) << c.name;
        EXPECT_EQ(control.CanPlayOnEnd(c.domino, 0, ends, knocked, 1), c.onEnd0) << c.name;
        EXPECT_EQ(control.CanPlayOnEnd(c.domino, 1, ends, knocked, 1), c.onEnd1) << c.name;
        EXPECT_FALSE(control.CanPlayOnEnd(c.domino, 2, ends, knocked, 1)) << c.name;
    }
}

TEST_F(SedmaTest, ChanceRemarksAreFrequent) {
    // One sentence in each idle list against + 5: a remark on one tick in six.
    Regle profile;
    // Five slots, so that both idle moments index into the list.
    profile.oralEvents.resize(5);
    profile.oralEvents[static_cast<std::size_t>(Moment::IdleFirst)].reactions.push_back({"first.wav"});
    profile.oralEvents[static_cast<std::size_t>(Moment::IdleSecond)].reactions.push_back({"second.wav"});
    std::vector<Joueur> players(4);
    for (Joueur& p : players) {
        p.SetRegle(profile);
    }
    ControlJeu_sedma control;
    // With p = 1/6 and 30000 ticks the standard deviation of the rate is about 0.0022, so the 0.01
    // margin is roughly four and a half deviations wide.
    constexpr int kTicks = 30000;
    int spoke = 0;
    for (int i = 0; i < kTicks; ++i) {
        // Cleared before each pick, so a tick counts only a remark made on that tick.
        control.ClearRemark();
        control.PickIdleRemark(players);
        spoke += control.remark.empty() ? 0 : 1;
    }
    EXPECT_NEAR(static_cast<double>(spoke) / kTicks, 1.0 / 6, 0.01);
}

// Seat 1 holds no double and must knock; the turn then moves down to seat 0, whose 2-2 opens the
// line for one point, and then on to seat 3, so turns count down and wrap.
TEST_F(SedmaTest, ASeatWithoutADoubleKnocksAndTheNextMayOpen) {
    Start(4);
    seat(0).hand = {Domino(2, 2), Domino(5, 1)};
    seat(1).hand = {Domino(5, 2), Domino(6, 1)};
    game->currentSeat = 1;
    game->PlayTurn(std::nullopt);
    EXPECT_TRUE(game->knocked[1]);
    EXPECT_EQ(game->message, "Me knocks");
    EXPECT_EQ(game->currentSeat, 0);
    EXPECT_TRUE(game->playedDominoes.empty());
    game->PlayTurn(std::nullopt);
    ASSERT_EQ(game->playedDominoes.size(), 1u);
    EXPECT_EQ(keyOf(*game->playedDominoes[0].domino), keyOf(Domino(2, 2)));
    EXPECT_EQ(seat(0).score, 1);
    EXPECT_EQ(game->currentSeat, 3);
}

TEST_F(SedmaTest, TheSecondDominoFixesTheDirection) {
    for (const int side : {0, 1}) {
        Start(4);
        game->currentSeat = 1;
        seat(1).hand = {Domino(5, 5), Domino(5, 2), Domino(2, 2), Domino(5, 4)};
        // Hand index 0 on end 1 - side, so the opening double goes to the end that the next domino
        // will not use.
        HumanPlays(0, 1 - side); // the opening 5-5, on either end
        game->PlayTurn(std::nullopt);
        ASSERT_EQ(game->ends[0].value, 5);
        ASSERT_EQ(game->ends[1].value, 5);
        EXPECT_FALSE(game->doublesInLine);

        game->currentSeat = 1;
        HumanPlays(0, side); // 5-2
        game->PlayTurn(std::nullopt);
        const auto open = static_cast<std::size_t>(side);
        const auto closed = static_cast<std::size_t>(1 - side);
        // The second domino closes the end it was not laid on, so the line grows only from the
        // open end.
        EXPECT_EQ(game->ends[closed].value, -1) << side;
        EXPECT_EQ(game->ends[open].value, 2) << side;
        EXPECT_TRUE(game->doublesInLine);
        // 5-4 fitted the opening double's other side; now it fits nowhere.
        EXPECT_FALSE(game->Controller().CanPlay(Domino(5, 4), game->ends, game->knocked, 1));

        // A later double lies in line and the closed end stays closed.
        game->currentSeat = 1;
        // Recorded before the 2-2 goes down, to show that a later double keeps the line's
        // direction.
        const int direction = game->ends[open].direction;
        HumanPlays(0, side); // 2-2
        game->PlayTurn(std::nullopt);
        EXPECT_EQ(game->playedDominoes.back().domino->direction, direction);
        EXPECT_EQ(game->ends[closed].value, -1);
        EXPECT_EQ(game->ends[open].value, 2);
    }
}

// Each double scores the length of the run of rising doubles it ends: 1-1 scores 1, 3-3 above it
// scores 2, 6-6 scores 3, then 2-2 is lower and starts a new run worth 1, and 0-0 is lower again
// and also scores 1. Non-doubles score nothing.
TEST_F(SedmaTest, RisingDoublesScoreTheLengthOfTheirRun) {
    struct Case {
        Domino domino; // laid by seat 1 on end 0
        int points;
    };
    const Case cases[] = {
        {Domino(1, 1), 1}, {Domino(1, 3), 0}, {Domino(3, 3), 2}, {Domino(3, 6), 0}, {Domino(6, 6), 3},
        {Domino(6, 2), 0}, {Domino(2, 2), 1}, {Domino(2, 0), 0}, {Domino(0, 0), 1},
    };
    Start(4);
    // Zeroed so that the round points can be checked against the score after each play.
    for (Joueur& p : game->players) {
        p.score = p.roundPoints = 0;
    }
    for (const Case& c : cases) {
        game->currentSeat = 1;
        // The 5-4 never meets a 5 or a 4 at the open end, so seat 1 keeps a domino and the round
        // never ends during the test.
        seat(1).hand = {c.domino, Domino(5, 4)};
        const int before = seat(1).score;
        HumanPlays(0, 0);
        game->PlayTurn(std::nullopt);
        // The laid domino's first pip is the one facing the end, so this shows it went down in the
        // listed orientation.
        ASSERT_EQ(game->playedDominoes.back().domino->first, c.domino.first);
        EXPECT_EQ(seat(1).score - before, c.points) << c.domino.first << "-" << c.domino.second;
        EXPECT_EQ(seat(1).roundPoints, seat(1).score);
    }
}

// Four plays, 1-1, 1-3, 3-3 and 3-5, bring seat 1 to 1 + 0 + 2 + 0 = 3 points. Undoing the 3-5
// leaves 3, and undoing the 3-3 takes its 2 away again.
TEST_F(SedmaTest, TakingBackMovesKeepsPointsAndRoundPointsTogether) {
    Start(4);
    for (Joueur& p : game->players) {
        p.score = p.roundPoints = 0;
    }
    game->currentSeat = 1;
    seat(1).hand = {Domino(1, 1), Domino(1, 3), Domino(3, 3), Domino(3, 5), Domino(6, 6)};
    for (int laid = 0; laid < 4; ++laid) { // 1-1 scores 1, 3-3 scores 2
        game->currentSeat = 1;
        HumanPlays(0, 0);
        game->PlayTurn(std::nullopt);
    }
    ASSERT_EQ(seat(1).score, 3);
    game->UndoMove(); // 3-5 back: the points of 3-3 stay
    EXPECT_EQ(seat(1).score, 3);
    game->UndoMove(); // 3-3 back
    EXPECT_EQ(seat(1).score, 1);
    game->currentSeat = 0;
    seat(0).hand = {Domino(6, 6)};
    // Seat 0 holds only 6-6, which cannot be played on the 3, so it knocks. Seat 1's round points
    // still read 1 after that turn, so undoing restored them along with the score.
    game->PlayTurn(std::nullopt); // seat 0 knocks
    EXPECT_EQ(seat(1).roundPoints, 1);
}

// In "goes out", seat 1 empties its hand with 6-1, yet seats 2 and 3 win because they are tied on
// 7 points; the round began at seat 0, so seat 3 starts next. In "blocked", seat 1's 5-1 cannot go
// on the 6, so everyone is stuck. Seat 0 wins with 4 points, the hands are shown, and seat 2 as
// starter passes the start to seat 1.
TEST_F(SedmaTest, TheMostPointsWinTheRoundAndTheNextSeatStartsTheNext) {
    struct Case {
        const char* name;
        std::vector<int> points;         // score and roundPoints of each seat so far
        std::vector<Domino> lastOfSeat1; // seat 1 lays the first on end 1 (showing 6) if it can
        std::vector<int> winners;
        std::vector<int> losers;
        int roundStarter;
        int nextStarter;
        bool handsShown;
    };
    const Case cases[] = {
        {"goes out", {5, 2, 7, 7}, {Domino(6, 1)}, {2, 3}, {0, 1}, 0, 3, false},
        {"blocked", {4, 1, 3, 0}, {Domino(5, 1)}, {0}, {1, 2, 3}, 2, 1, true},
    };
    for (const Case& c : cases) {
        Start(4);
        for (int s = 0; s < 4; ++s) {
            seat(s).score = seat(s).roundPoints = c.points[static_cast<std::size_t>(s)];
            seat(s).hand = {Domino(4, 4)};
        }
        seat(1).hand = c.lastOfSeat1;
        game->ends[0].value = -1;
        game->ends[1].value = 6;
        game->currentSeat = 1;
        game->roundStarter = c.roundStarter;
        // Three seats have already knocked, so seat 1's turn ends the round whether it plays or
        // knocks.
        game->knocked = {true, false, true, true};
        HumanPlays(0, 1);
        game->PlayTurn(std::nullopt);
        ASSERT_TRUE(game->roundOver) << c.name;
        EXPECT_EQ(game->roundWinners, c.winners) << c.name;
        EXPECT_EQ(game->roundLosers, c.losers) << c.name;
        EXPECT_EQ(scoresOf(*game), c.points) << c.name << ": no points for pips";
        EXPECT_EQ(game->nextStarter, c.nextStarter) << c.name;
        EXPECT_EQ(game->handVisible[0], c.handsShown) << c.name;
        EXPECT_FALSE(game->matchOver) << c.name;

        // A new round is set up by clearing the table, dealing and then starting the round, the
        // same order that PlayMatch uses.
        game->ClearTable();
        game->Deal();
        game->StartRound(-1);
        EXPECT_EQ(game->roundNumber, 2) << c.name;
        EXPECT_EQ(game->currentSeat, c.nextStarter) << c.name;
        EXPECT_EQ(game->roundStarter, c.nextStarter) << c.name;
        EXPECT_TRUE(game->playedDominoes.empty()) << c.name;
        EXPECT_FALSE(game->doublesInLine) << c.name;
        EXPECT_EQ(seat(2).roundPoints, c.points[2]) << c.name << ": points are kept across rounds";
    }
}

// With 60 points, the opening 4-4 makes 61, but the match ends only when the round ends, after
// seat 1 goes out with 4-2. With 59 points, the final 60 falls short of 61.
TEST_F(SedmaTest, MatchEndsAtSixtyOneWhenTheRoundEnds) {
    for (const auto& [before, over] : {std::pair{60, true}, std::pair{59, false}}) {
        Start(4);
        for (Joueur& p : game->players) {
            p.score = p.roundPoints = 0;
            // Every other seat holds only 6-6, so seat 1 alone can go out.
            p.hand = {Domino(6, 6)};
        }
        seat(1).score = seat(1).roundPoints = before;
        seat(1).hand = {Domino(4, 4), Domino(4, 2)};
        game->currentSeat = 1;
        HumanPlays(0, 0); // the opening 4-4: one point, but the round goes on
        game->PlayTurn(std::nullopt);
        EXPECT_EQ(seat(1).score, before + 1);
        EXPECT_FALSE(game->matchOver);
        game->currentSeat = 1;
        HumanPlays(0, 0); // out with 4-2
        game->PlayTurn(std::nullopt);
        ASSERT_TRUE(game->roundOver);
        EXPECT_EQ(game->matchOver, over) << before;
        if (over) {
            EXPECT_EQ(game->matchWinners, (std::vector<int>{1}));
            EXPECT_EQ(game->matchLosers, (std::vector<int>{0, 2, 3}));
        }
    }
}

// Plays a started match between computer seats to its end. After every turn each domino is in
// one place, a laid domino met an end that took it, a seat knocked only with nothing to play,
// the line runs one way from its second domino on, the round points follow the score, and the match ends
// exactly when a round ends with a score of 61 or more. Returns the messages, to compare replays.
std::vector<std::string> PlayMatch(Jeu_sedma& g) {
    // A ceiling on turns makes a match that never ends fail instead of hanging the test.
    constexpr int kMaxTurns = 100000;
    constexpr int kTarget = 61;
    std::vector<std::string> transcript;
    for (Joueur& p : g.players) {
        p.kind = kComputer;
    }
    int turns = 0;
    while (!g.matchOver && turns < kMaxTurns) {
        if (g.roundOver) {
            g.ClearTable();
            g.Deal();
            g.StartRound(-1);
        }
        // State is copied before the turn, so the move is judged against what the seat faced.
        const std::vector<Extremite> endsBefore = g.ends;
        const std::vector<bool> knockedBefore = g.knocked;
        const std::size_t laidBefore = g.playedDominoes.size();
        const int seat = g.currentSeat;
        const std::vector<Domino> handBefore = g.players[static_cast<std::size_t>(seat)].hand;
        g.PlayTurn(std::nullopt);
        transcript.push_back(g.message);
        EXPECT_TRUE(EveryDominoOnce(g)) << "turn " << turns;
        if (g.knockedThisTurn) {
            // A knock is valid only if no domino of the hand held before the turn could be played
            // anywhere.
            for (const Domino& d : handBefore) {
                EXPECT_FALSE(g.Controller().CanPlay(d, endsBefore, knockedBefore, seat)) << "turn " << turns;
            }
        }
        if (g.playedDominoes.size() > laidBefore) {
            const DominoJoue& laid = g.playedDominoes.back();
            // at() throws if the laid domino names an end that did not exist before the turn.
            const Extremite& end = endsBefore.at(static_cast<std::size_t>(laid.endIndex));
            EXPECT_TRUE(
                g.Controller().CanPlayOnEnd(*laid.domino, laid.endIndex, endsBefore, knockedBefore, seat));
            // A closed end or an empty line shows -1, so a pip match is only required on an open
            // end.
            if (end.value >= 0) {
                EXPECT_EQ(laid.domino->first, end.value);
            }
        }
        // The line always opens with a double.
        EXPECT_TRUE(g.playedDominoes.empty() || g.playedDominoes.front().domino->IsDouble());
        // From the second domino on, one end is closed.
        if (g.playedDominoes.size() >= 2) {
            EXPECT_TRUE(g.ends[0].value == -1 || g.ends[1].value == -1);
        }
        for (const Joueur& p : g.players) {
            EXPECT_EQ(p.roundPoints, p.score);
        }
        // The match must be over exactly when the round has ended and the best score is at least
        // 61.
        const auto top = std::max_element(g.players.begin(), g.players.end(),
                                          [](const Joueur& a, const Joueur& b) { return a.score < b.score; });
        EXPECT_EQ(g.matchOver, g.roundOver && top->score >= kTarget) << "turn " << turns;
        // Stops at the first failure, so one broken turn does not flood the log.
        if (::testing::Test::HasFailure()) {
            break;
        }
        ++turns;
    }
    EXPECT_TRUE(g.matchOver) << "no end after " << turns << " turns";
    return transcript;
}

TEST_F(SedmaTest, SeededMatchesKeepEveryDominoAndEndAtTheTarget) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        // The same seed must give the same transcript, so every message of the replay is compared
        // turn by turn.
        SetRandomSeed(seed);
        Start(4);
        const auto first = PlayMatch(*game);
        SetRandomSeed(seed);
        Start(4);
        EXPECT_EQ(PlayMatch(*game), first) << "a seeded match replays";
    }
}

} // namespace
} // namespace quenlor
