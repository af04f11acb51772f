// Bergen, Double Bergen and Seven-Toed Pete: the dominoes set aside, the openings, drawing, the
// points for laid dominoes and at the end of a round, the targets, and whole seeded matches.
#include "variants/jeu_bergen.h"
#include "variants/jeu_doublebergen.h"
#include "variants/jeu_stpete.h"

#include "common/random.h"
#include "support/block_deck.h"
#include "support/variant_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quenlor {
namespace {

using testing::DeckFor;

using BergenTest = testing::VariantFixture<Jeu_bergen>;
using DoubleBergenTest = testing::VariantFixture<Jeu_doubbergen>;
using PeteTest = testing::VariantFixture<Jeu_stpete>;

using Key = std::pair<int, int>;

// Puts the higher half first, so 6-4 and 4-6 both give (6,4); the tests compare dominoes through
// this key so that the orientation a domino was laid in does not matter.
Key keyOf(const Domino& d) {
    return {std::max(d.first, d.second), std::min(d.first, d.second)};
}

// Every domino of the set lies in exactly one place: a hand, the line, the boneyard or aside.
::testing::AssertionResult EveryDominoOnce(const Jeu_bergenFamily& g) {
    // Keys are gathered from all four places; a domino lying in two places appears twice and makes
    // the sorted list differ from the set's.
    std::vector<Key> found;
    for (const Joueur& p : g.players) {
        for (const Domino& d : p.hand) {
            found.push_back(keyOf(d));
        }
    }
    for (const DominoJoue& laid : g.playedDominoes) {
        // Each played entry reaches its domino through a pointer.
        found.push_back(keyOf(*laid.domino));
    }
    // The boneyard and the set-aside list are walked alike through a list of pointers to the two
    // vectors.
    for (const std::vector<Domino>* place : {&g.boneyard.dominoes, &g.setAside}) {
        for (const Domino& d : *place) {
            found.push_back(keyOf(d));
        }
    }
    std::vector<Key> set;
    for (const Domino& d : Paquet(28).dominoes) {
        set.push_back(keyOf(d));
    }
    // Both lists are sorted first, so the order of discovery is irrelevant; equality means every
    // key of the set appears exactly once.
    std::sort(found.begin(), found.end());
    std::sort(set.begin(), set.end());
    if (found == set) {
        return ::testing::AssertionSuccess();
    }
    // The count tells a lost domino (below 28) from a duplicated one (above 28); a swapped domino
    // can still report 28.
    return ::testing::AssertionFailure()
           << found.size() << " dominoes found instead of the set's 28 once each";
}

// Hands of `perSeat` dominoes: the given dominoes go to their seats first, then each hand is
// filled with dominoes that are not doubles, in set order.
std::vector<std::vector<Domino>> HandsWith(int seats, std::size_t perSeat,
                                           const std::vector<std::pair<int, Domino>>& given) {
    // One hand per seat; given dominoes are pushed in the order listed, so a seat's first listed
    // domino sits at index 0 of its hand.
    std::vector<std::vector<Domino>> hands(static_cast<std::size_t>(seats));
    for (const auto& [s, d] : given) {
        hands[static_cast<std::size_t>(s)].push_back(d);
    }
    std::vector<Domino> fillers;
    for (const Domino& d : Paquet(28).dominoes) {
        // A domino already given, in either orientation, is never reused as a filler, so no domino
        // is dealt twice.
        const bool taken = std::any_of(given.begin(), given.end(),
                                       [&](const auto& g) { return keyOf(g.second) == keyOf(d); });
        // Doubles are never fillers, so the only doubles in the hands are the given ones, which
        // makes each case's opening double predictable.
        if (!d.IsDouble() && !taken) {
            fillers.push_back(d);
        }
    }
    // Fillers run in one sequence across seats: with 2 seats of 6 and nothing given, seat 0 takes
    // the first 6 non-doubles in set order and seat 1 the next 6. `at` throws if the hands need
    // more fillers than exist.
    std::size_t next = 0;
    for (auto& hand : hands) {
        while (hand.size() < perSeat) {
            hand.push_back(fillers.at(next++));
        }
    }
    return hands;
}

// Scores in seat order, so a whole table can be checked in one assertion.
std::vector<int> scoresOf(const Jeu& g) {
    std::vector<int> scores;
    for (const Joueur& p : g.players) {
        scores.push_back(p.score);
    }
    return scores;
}

// Puts a position on the table: the hands, every score at 0, both ends' values (neither after a
// double), no knocks, and the seat to play.
void SetPosition(Jeu& g, const std::vector<std::vector<Domino>>& hands, int end0, int end1, int toPlay) {
    // Expects one hand per seat; scores restart at 0, so a case's points count from there unless
    // the test sets a score afterwards.
    for (std::size_t s = 0; s < g.players.size(); ++s) {
        g.players[s].hand = hands[s];
        g.players[s].score = 0;
    }
    g.ends[0].value = end0;
    g.ends[1].value = end1;
    // With the double marks cleared, a play scores against plain ends unless the case marks an end
    // again.
    g.ends[0].lastIsDouble = g.ends[1].lastIsDouble = false;
    // Knocks left from the dealt round are wiped, so a blocked round depends only on what the case
    // sets.
    std::fill(g.knocked.begin(), g.knocked.end(), false);
    g.currentSeat = toPlay;
}

// The round's first domino is a double, and no hand holds a lower one.
void ExpectLowestDoubleOpened(const Jeu& g) {
    // The front of the played list is the round's first domino.
    const Domino& opening = *g.playedDominoes.front().domino;
    ASSERT_TRUE(opening.IsDouble());
    for (const Joueur& p : g.players) {
        for (const Domino& d : p.hand) {
            // Only a double lower than the opening in some hand fails; higher doubles in hands,
            // and doubles aside or in the boneyard, are not checked.
            EXPECT_FALSE(d.IsDouble() && d.first < opening.first);
        }
    }
}

// Plays the started match between computer seats to its end, dealing each new round. After
// every step each domino is in one place; a laid domino met an end that took it (and showed
// its first value); a seat knocked only with nothing to play, and drew exactly when the
// boneyard held `drawWhileAtLeast`; the match ends exactly when a round ends with a score at
// the target. Returns the messages, so that two runs of one seed can be compared.
std::vector<std::string> PlayMatch(Jeu_bergenFamily& g, int target, std::size_t drawWhileAtLeast) {
    // Caps a match that never ends; reaching it leaves matchOver false and fails the final
    // expectation instead of looping forever.
    constexpr int kMaxTurns = 200000;
    std::vector<std::string> transcript;
    // Every seat, the human seat 1 included, plays as the computer, so PlayTurn needs no scripted
    // choice.
    for (Joueur& p : g.players) {
        p.kind = kComputer;
    }
    int turns = 0;
    while (!g.matchOver && turns < kMaxTurns) {
        // A finished round is cleared and dealt again before the next turn, and the new round's
        // start message joins the transcript.
        if (g.roundOver) {
            g.ClearTable();
            g.Deal();
            g.StartRound(-1);
            transcript.push_back(g.message);
            // Only a round that starts with a laid domino is checked for the lowest double; in
            // Seven-Toed Pete the line starts empty and the check is skipped.
            if (!g.playedDominoes.empty()) {
                ExpectLowestDoubleOpened(g);
            }
        }
        // Snapshots taken before the turn, so a knock and a laid domino are judged against the
        // ends, knocks and hand the seat actually faced.
        const std::vector<Extremite> endsBefore = g.ends;
        const std::vector<bool> knockedBefore = g.knocked;
        const std::size_t laidBefore = g.playedDominoes.size();
        const int seat = g.currentSeat;
        const std::vector<Domino> handBefore = g.players[static_cast<std::size_t>(seat)].hand;
        const std::size_t boneyardBefore = g.boneyard.dominoes.size();
        g.PlayTurn(std::nullopt);
        transcript.push_back(g.message);
        EXPECT_TRUE(EveryDominoOnce(g)) << "turn " << turns;
        // A knock is only allowed when no domino of the hand before the turn fits any end as it
        // was then.
        if (g.knockedThisTurn) {
            for (const Domino& d : handBefore) {
                EXPECT_FALSE(g.Controller().CanPlay(d, endsBefore, knockedBefore, seat)) << "turn " << turns;
            }
            // A bigger hand after a knock means the seat drew; with a threshold of 3, a boneyard
            // of 3 must give a draw and one of 2 must not.
            const bool drew = g.players[static_cast<std::size_t>(seat)].hand.size() > handBefore.size();
            EXPECT_EQ(drew, boneyardBefore >= drawWhileAtLeast) << "turn " << turns;
        }
        // A new entry in the played list is the domino laid this turn.
        if (g.playedDominoes.size() > laidBefore) {
            const DominoJoue& laid = g.playedDominoes.back();
            const Extremite& end = endsBefore.at(static_cast<std::size_t>(laid.endIndex));
            EXPECT_TRUE(
                g.Controller().CanPlayOnEnd(*laid.domino, laid.endIndex, endsBefore, knockedBefore, seat));
            // A negative value is an end that shows no number yet, where the laid domino need
            // match nothing.
            if (end.value >= 0) {
                EXPECT_EQ(laid.domino->first, end.value);
            }
        }
        // The top score decides the expected state: with a target of 15 and a top score of 16,
        // matchOver must equal roundOver, so reaching the target mid-round must not end the match.
        const auto top = std::max_element(g.players.begin(), g.players.end(),
                                          [](const Joueur& a, const Joueur& b) { return a.score < b.score; });
        EXPECT_EQ(g.matchOver, g.roundOver && top->score >= target) << "turn " << turns;
        // Stops at the first failing turn, so one fault does not flood the output with follow-on
        // failures.
        if (::testing::Test::HasFailure()) {
            break;
        }
        ++turns;
    }
    // The loop also ends at the turn cap; only an ended match passes.
    EXPECT_TRUE(g.matchOver) << "no end after " << turns << " turns";
    return transcript;
}

// The share of ticks on which the controller picks a chance remark, when every seat has one
// sentence in each idle list.
double IdleRemarkShare(ControlJeu& control) {
    // With 30000 ticks a share of 1/6 has a standard error near 0.002, well inside the 0.01
    // tolerance.
    constexpr int kTicks = 30000;
    Regle profile;
    // The profile holds five event lists; only the two idle lists get a sentence, one each.
    profile.oralEvents.resize(5);
    profile.oralEvents[static_cast<std::size_t>(Moment::IdleFirst)].reactions.push_back({"first.wav"});
    profile.oralEvents[static_cast<std::size_t>(Moment::IdleSecond)].reactions.push_back({"second.wav"});
    std::vector<Joueur> players(3);
    for (Joueur& p : players) {
        p.SetRegle(profile);
    }
    // A fixed seed gives the same share on every run.
    SetRandomSeed(7);
    int spoke = 0;
    for (int i = 0; i < kTicks; ++i) {
        // Cleared before each pick, so a non-empty remark afterwards means this tick picked one.
        control.ClearRemark();
        control.PickIdleRemark(players);
        spoke += control.remark.empty() ? 0 : 1;
    }
    return static_cast<double>(spoke) / kTicks;
}

// Bergen

TEST_F(BergenTest, ChanceRemarksOfTheThreeGames) {
    // One sentence against + 5 is 1/6 on either list; Double Bergen keeps the Block game's rare
    // remarks, 2/5 * 1/501 + 3/5 * 1/401.
    ControlJeu_bergen bergen;
    // The controllers are tried on their own, with no game around them.
    ControlJeu_doubbergen doubleBergen;
    ControlJeu_stpete pete;
    EXPECT_NEAR(IdleRemarkShare(bergen), 1.0 / 6, 0.01);
    // 2/5 × 1/501 + 3/5 × 1/401 is about 0.0008 + 0.0015 = 0.0023, so this share gets the tighter
    // 0.001 tolerance.
    EXPECT_NEAR(IdleRemarkShare(doubleBergen), 2.0 / 5 / 501 + 3.0 / 5 / 401, 0.001);
    EXPECT_NEAR(IdleRemarkShare(pete), 1.0 / 6, 0.01);
}

TEST_F(BergenTest, DealSetsTwoDominoesAside) {
    struct Case {
        int seats;
        std::size_t perSeat;
        std::size_t boneyard;
    };
    // The boneyard holds 28 less the hands less the two set aside: 2 × 6 leaves 28 − 12 − 2 = 14,
    // 3 × 6 leaves 8, 4 × 5 leaves 6.
    for (const Case c : {Case{2, 6, 14}, Case{3, 6, 8}, Case{4, 5, 6}}) {
        Start(c.seats);
        std::size_t held = 0;
        for (const Joueur& p : game->players) {
            held += p.hand.size();
        }
        // The opening double has left its hand for the line, so hands hold one fewer than were
        // dealt.
        EXPECT_EQ(held, c.perSeat * static_cast<std::size_t>(c.seats) - 1) << c.seats; // one opened
        EXPECT_EQ(game->setAside.size(), 2u);
        EXPECT_EQ(game->boneyard.dominoes.size(), c.boneyard);
        EXPECT_TRUE(EveryDominoOnce(*game));
        // Bergen ends get a run limit of 4; the Double Bergen and Pete tests expect 6.
        EXPECT_EQ(game->ends[0].runLimit, 4);
    }
    // The two set aside are the two dominoes the deal leaves on top, and they are not shown.
    const auto hands = HandsWith(2, 6, {{0, Domino(3, 3)}});
    // The log is cleared before the deal, so only calls made from this start are searched for the
    // set-aside dominoes.
    view.calls.clear();
    // DeckFor puts the unused dominoes after the 12 dealt ones; the test expects the first two of
    // them, 0-0 and 1-1, to be set aside.
    Start(2, {DeckFor(hands)});
    ASSERT_EQ(game->setAside.size(), 2u);
    EXPECT_EQ(keyOf(game->setAside[0]), keyOf(Domino(0, 0)));
    EXPECT_EQ(keyOf(game->setAside[1]), keyOf(Domino(1, 1)));
    // No recorded view call may name 0-0 or 1-1, so neither was put on the table or added to a
    // hand.
    for (const std::string& call : view.calls) {
        EXPECT_EQ(call.find("0-0"), std::string::npos) << call;
        EXPECT_EQ(call.find("1-1"), std::string::npos) << call;
    }
    // A new round sets two others aside.
    game->ClearTable();
    // Clearing the table empties the set-aside list; the next deal must set two aside again and
    // still account for all 28.
    EXPECT_TRUE(game->setAside.empty());
    game->Deal();
    game->StartRound(-1);
    EXPECT_EQ(game->setAside.size(), 2u);
    EXPECT_TRUE(EveryDominoOnce(*game));
}

TEST_F(BergenTest, LowestDoubleInAHandOpensForTwoPoints) {
    struct Case {
        int seats;
        std::vector<std::pair<int, Domino>> doubles; // who holds which double
        int opener;
        int opening;
        int next;
    };
    // The lowest double in a hand opens: 0-0 with four seats; with two seats 2-2 beats 3-3; with
    // three seats seat 0's 1-1 beats its own 5-5 and seat 1's 4-4. Play then passes to the seat
    // below: opener 2 to 1, 1 to 0, and 0 to 2 with three seats.
    const Case cases[] = {
        {4, {{0, Domino(6, 6)}, {2, Domino(0, 0)}, {3, Domino(1, 1)}}, 2, 0, 1},
        {2, {{0, Domino(3, 3)}, {1, Domino(2, 2)}}, 1, 2, 0}, // 0-0 and 1-1 lie aside
        {3, {{1, Domino(4, 4)}, {0, Domino(5, 5)}, {0, Domino(1, 1)}}, 0, 1, 2},
    };
    for (const Case& c : cases) {
        // Four seats get 5 each and two or three seats get 6, as the deal counts above require.
        const auto hands = HandsWith(c.seats, c.seats == 4 ? 5 : 6, c.doubles);
        Start(c.seats, {DeckFor(hands)});
        const std::string name = seat(c.opener).name;
        EXPECT_EQ(game->message,
                  name + " puts [" + std::to_string(c.opening) + "-" + std::to_string(c.opening) + "]");
        ASSERT_EQ(game->playedDominoes.size(), 1u);
        EXPECT_EQ(game->playedDominoes[0].domino->first, c.opening);
        EXPECT_EQ(game->playedDominoes[0].seat, c.opener);
        // The opening double scores 2 for the seat that laid it.
        EXPECT_EQ(seat(c.opener).score, 2);
        EXPECT_EQ(game->currentSeat, c.next);
        EXPECT_EQ(game->roundStarter, c.next); // the seat after the opener counts as the starter
        // Set only when seat 1, the human seat, is the first to play after the opening.
        EXPECT_EQ(game->humanOpens, c.next == 1);
    }
}

TEST_F(BergenTest, DealWithoutADoubleIsDealtAgain) {
    // The first scripted deck leaves no double in any hand, so it is thrown in and the second deck
    // dealt; roundNumber staying 1 shows the redeal is not a new round.
    const auto noDoubles = HandsWith(2, 6, {});
    const auto withDouble = HandsWith(2, 6, {{1, Domino(5, 5)}});
    Start(2, {DeckFor(noDoubles), DeckFor(withDouble)});
    EXPECT_EQ(game->roundNumber, 1);
    EXPECT_EQ(game->playedDominoes.size(), 1u);
    EXPECT_EQ(game->playedDominoes[0].domino->first, 5); // 0-0 and 1-1 lie aside
    EXPECT_EQ(game->playedDominoes[0].seat, 1);
    EXPECT_EQ(game->setAside.size(), 2u);
    EXPECT_TRUE(EveryDominoOnce(*game));
}

// A seat that cannot play draws while enough dominoes remain, and plays again on the next tick;
// otherwise it knocks and the turn passes.
template <typename Game>
void CheckDrawing(testing::RecordingView& view, Game& g, std::size_t inBoneyard, bool draws) {
    // Seat 1, named "Me", holds 1-0 and 2-1 against ends 3 and 4, so it can lay nothing.
    SetPosition(g, {{Domino(6, 5), Domino(6, 4)}, {Domino(1, 0), Domino(2, 1)}}, 3, 4, 1);
    // The boneyard's first domino is 4-2, which fits end 1 showing 4; resizing keeps the first
    // `inBoneyard` entries, so any draw gets 4-2.
    g.boneyard.dominoes = {Domino(4, 2), Domino(5, 5), Domino(6, 6), Domino(6, 0)};
    g.boneyard.dominoes.resize(inBoneyard);
    // Move records before the turn: a final knock adds one, a draw adds none.
    const std::size_t records = g.moves.size();
    g.PlayTurn(std::nullopt);
    EXPECT_EQ(g.message, "Me knocks");
    EXPECT_TRUE(g.knockedThisTurn);
    // Without a draw the knock stands: marked, recorded, and play passes to seat 0.
    if (!draws) {
        EXPECT_TRUE(g.knocked[1]);
        EXPECT_EQ(g.currentSeat, 0);
        EXPECT_EQ(g.players[1].hand.size(), 2u);
        EXPECT_EQ(g.boneyard.dominoes.size(), inBoneyard);
        EXPECT_EQ(g.moves.size(), records + 1); // the knock is recorded
        return;
    }
    // A seat that drew is not marked as knocked and keeps the turn; pendingFlag asks for a further
    // play on the next tick.
    EXPECT_FALSE(g.knocked[1]);
    EXPECT_TRUE(g.pendingFlag);
    EXPECT_EQ(g.currentSeat, 1);
    EXPECT_EQ(g.moves.size(), records);
    ASSERT_EQ(g.players[1].hand.size(), 3u);
    EXPECT_EQ(keyOf(g.players[1].hand[2]), keyOf(Domino(4, 2))); // from the top
    EXPECT_EQ(g.boneyard.dominoes.size(), inBoneyard - 1);
    // The drawn 4-2, now at hand index 2, is laid on end 1, which shows 4.
    view.moveReady = true;
    view.moveHandIndex = 2;
    view.moveEndIndex = 1;
    g.PlayTurn(std::nullopt);
    // The pending turn was taken up and play has passed to seat 0.
    EXPECT_TRUE(g.pendingSeen);
    EXPECT_EQ(g.currentSeat, 0);
}

// Bergen draws with 3 or more in the boneyard and knocks with 2 or fewer.
TEST_F(BergenTest, DrawsOnlyWhileThreeRemain) {
    for (const auto& [inBoneyard, draws] :
         {std::pair{std::size_t{4}, true}, std::pair{std::size_t{3}, true}, std::pair{std::size_t{2}, false},
          std::pair{std::size_t{0}, false}}) {
        Start(2);
        CheckDrawing(view, *game, inBoneyard, draws);
    }
}

TEST_F(BergenTest, MatchingEndsScoreTwoOrThree) {
    struct Case {
        const char* name;
        int seats;
        bool end0Double; // end 0 shows 4, as the outer half of a domino or as the double 4-4
        int score;       // the seat's score before the play
        Domino domino;   // laid by seat 1 on end 1, which shows 6
        int points;
    };
    // A match with the other end gives 2, or 3 if that end is a double, but 3 that would reach the
    // target becomes 2: 12 + 3 = 15 reaches 15, so 14; 11 + 3 = 14 keeps 3. Three seats aim for
    // 10: 7 + 3 is cut, 6 + 3 is kept.
    const Case cases[] = {
        {"ends 4 and 4", 2, false, 0, Domino(6, 4), 2},
        {"ends 4 and 4-4", 2, true, 0, Domino(6, 4), 3},
        {"4-4, score 11 of 15", 2, true, 11, Domino(6, 4), 3},
        {"4-4, score 12 of 15", 2, true, 12, Domino(6, 4), 2},
        {"4-4, score 6 of 10", 3, true, 6, Domino(6, 4), 3},
        {"4-4, score 7 of 10", 3, true, 7, Domino(6, 4), 2},
        {"ends 4 and 3", 2, false, 0, Domino(6, 3), 0},
    };
    for (const Case& c : cases) {
        Start(c.seats);
        // The other seats hold only 0-0, which fits neither end.
        std::vector<std::vector<Domino>> hands(static_cast<std::size_t>(c.seats), {Domino(0, 0)});
        // Seat 1 keeps a 0-0 as well, so laying its domino does not empty the hand and end the
        // round.
        hands[1] = {c.domino, Domino(0, 0)};
        SetPosition(*game, hands, 4, 6, 1);
        game->ends[0].lastIsDouble = c.end0Double;
        seat(1).score = c.score;
        // Hand index 0 is laid on end 1, which shows 6.
        HumanPlays(0, 1);
        game->PlayTurn(std::nullopt);
        EXPECT_EQ(seat(1).score, c.score + c.points) << c.name;
        // No case's total reaches its target, so the match goes on.
        EXPECT_FALSE(game->matchOver) << c.name;
    }
    // A double laid to match the other end counts as a double end.
    Start(2);
    // 4-4 laid on end 1 showing 4 makes that end a double 4 matching end 0's 4: 3 points.
    SetPosition(*game, {{Domino(0, 0)}, {Domino(4, 4), Domino(0, 0)}}, 4, 4, 1);
    HumanPlays(0, 1);
    game->PlayTurn(std::nullopt);
    EXPECT_EQ(seat(1).score, 3);
}

TEST_F(BergenTest, RoundEndScoresTwoForTheFirstWinner) {
    struct Case {
        const char* name;
        std::vector<std::vector<Domino>> hands; // seat 1 lays 6-1 on end 0 (showing 6)
        std::vector<int> winners;
        std::vector<int> scores;
        int nextStarter;
        std::size_t boneyard;
    };
    // Going out scores 2 for seat 1. Blocked, the pip totals are 9, 6 and 2 and seat 2 wins alone.
    // In the tie seats 1 and 2 both hold 2-0; both are winners, but only the first, seat 1, scores
    // and starts next.
    const Case cases[] = {
        {"goes out", {{Domino(5, 4)}, {Domino(6, 1)}, {Domino(3, 2)}}, {1}, {0, 2, 0}, 1, 8},
        {"blocked", {{Domino(5, 4)}, {Domino(6, 1), Domino(3, 3)}, {Domino(2, 0)}}, {2}, {0, 0, 2}, 2, 2},
        {"blocked, a tie",
         {{Domino(5, 4)}, {Domino(6, 1), Domino(2, 0)}, {Domino(2, 0)}},
         {1, 2},
         {0, 2, 0},
         1,
         2},
    };
    for (const Case& c : cases) {
        Start(3);
        SetPosition(*game, c.hands, 6, 5, 1);
        // Seats 0 and 2 have knocked already, so a knock by seat 1 blocks the round.
        game->knocked = {true, false, true};
        // 2 is under Bergen's draw threshold of 3, so in the blocked cases seat 1 knocks instead
        // of drawing.
        game->boneyard.dominoes.resize(c.boneyard);
        HumanPlays(0, 0); // then, if the round goes on, every seat has knocked
        game->PlayTurn(std::nullopt);
        // If seat 1 still holds a domino it plays again; against ends 1 and 5 its 3-3 or 2-0 fits
        // nowhere, so it knocks.
        if (!game->roundOver) {
            game->currentSeat = 1;
            game->PlayTurn(std::nullopt);
        }
        ASSERT_TRUE(game->roundOver) << c.name;
        EXPECT_EQ(game->roundWinners, c.winners) << c.name;
        EXPECT_EQ(scoresOf(*game), c.scores) << c.name;
        // The first winner starts the next round.
        EXPECT_EQ(game->nextStarter, c.nextStarter) << c.name;
        EXPECT_EQ(game->roundStarter, c.nextStarter) << c.name;
        // The hands of seats 0 and 2 are turned face up when the round ends.
        EXPECT_TRUE(game->handVisible[0] && game->handVisible[2]) << c.name;
    }
}

TEST_F(BergenTest, MatchEndsAtFifteenOrTenWhenTheRoundEnds) {
    struct Case {
        int seats;
        int before;
        bool over;
    };
    // Seat 1 goes out with 6-1 and scores 2 for the round.
    for (const Case c :
         {Case{2, 13, true}, Case{2, 12, false}, Case{3, 8, true}, Case{3, 7, false}, Case{4, 8, true}}) {
        // Targets are 15 for two seats and 10 for more: 13 + 2 and 8 + 2 reach them, 12 + 2 and 7
        // + 2 do not.
        Start(c.seats);
        std::vector<std::vector<Domino>> hands(static_cast<std::size_t>(c.seats), {Domino(5, 4)});
        hands[1] = {Domino(6, 1)};
        SetPosition(*game, hands, 6, 5, 1);
        seat(1).score = c.before;
        HumanPlays(0, 0);
        game->PlayTurn(std::nullopt);
        EXPECT_EQ(seat(1).score, c.before + 2);
        EXPECT_EQ(game->matchOver, c.over) << c.seats << " seats from " << c.before;
        if (c.over) {
            EXPECT_EQ(game->matchWinners, (std::vector<int>{1}));
        }
    }
    // Reaching the target by a play does not end the match before the round ends.
    Start(2);
    // 6-4 on end 1 shows 4 like end 0: 14 + 2 = 16 passes 15, but seat 1 still holds 0-0, so the
    // round and the match go on.
    SetPosition(*game, {{Domino(5, 5)}, {Domino(6, 4), Domino(0, 0)}}, 4, 6, 1);
    seat(1).score = 14;
    HumanPlays(0, 1);
    game->PlayTurn(std::nullopt);
    EXPECT_EQ(seat(1).score, 16);
    EXPECT_FALSE(game->matchOver);
}

TEST_F(BergenTest, TakingBackAMoveKeepsThePointsOfTheOnesBefore) {
    // Given dominoes come first, so seat 1's hand starts with 6-2 and then 5-2, and seat 0 opens
    // with 2-2.
    const auto hands = HandsWith(2, 6, {{0, Domino(2, 2)}, {1, Domino(6, 2)}, {1, Domino(5, 2)}});
    Start(2, {DeckFor(hands)});
    ASSERT_EQ(seat(0).score, 2); // opened with 2-2
    ASSERT_EQ(game->currentSeat, 1);
    HumanPlays(0, 0); // 6-2: ends 6 and 2
    game->PlayTurn(std::nullopt);
    game->currentSeat = 1;
    // Another 6-2 goes into index 0, so the next play lays it on end 0, now showing 6.
    seat(1).hand[0] = Domino(6, 2);
    HumanPlays(0, 0); // ends 2 and 2 with the double 2-2: 3 points
    game->PlayTurn(std::nullopt);
    ASSERT_EQ(seat(1).score, 3);
    game->currentSeat = 1;
    // A third play; whatever it scores, undoing it must bring the scores back to {2, 3}.
    HumanPlays(0, 0);
    game->PlayTurn(std::nullopt);

    // Each undo takes back only the last move's points: two undos return seat 1 to 0, and the
    // opening's 2 outlive the third.
    game->UndoMove();
    EXPECT_EQ(scoresOf(*game), (std::vector<int>{2, 3}));
    game->UndoMove();
    EXPECT_EQ(scoresOf(*game), (std::vector<int>{2, 0}));
    game->UndoMove(); // back to the opening, which keeps its 2 points
    EXPECT_EQ(game->playedDominoes.size(), 1u);
    EXPECT_EQ(scoresOf(*game), (std::vector<int>{2, 0}));
}

// Targets 15 for two seats and 10 otherwise, with a draw threshold of 3; one seed run twice must
// give the same transcript.
TEST_F(BergenTest, SeededMatchesKeepEveryDominoAndEndAtTheTarget) {
    for (int seats = 2; seats <= 4; ++seats) {
        // Seeds 12, 13 and 14 for two, three and four seats.
        SetRandomSeed(static_cast<std::uint64_t>(10 + seats));
        Start(seats);
        const auto first = PlayMatch(*game, seats == 2 ? 15 : 10, 3);
        SetRandomSeed(static_cast<std::uint64_t>(10 + seats));
        Start(seats);
        EXPECT_EQ(PlayMatch(*game, seats == 2 ? 15 : 10, 3), first) << "a seeded match replays";
    }
}

// Double Bergen

TEST_F(DoubleBergenTest, LowestDoubleOpensEveryRound) {
    // Seat 1's 3-3 is the lowest double in a hand, so it opens and seat 0, the seat below, plays
    // next.
    const auto hands = HandsWith(4, 5, {{3, Domino(6, 6)}, {0, Domino(4, 4)}, {1, Domino(3, 3)}});
    // The same deck is scripted twice, so the second round deals the same hands.
    Start(4, {DeckFor(hands), DeckFor(hands)});
    EXPECT_EQ(game->playedDominoes[0].seat, 1);
    EXPECT_EQ(seat(1).score, 2);
    EXPECT_EQ(game->currentSeat, 0);
    EXPECT_EQ(game->setAside.size(), 2u);
    // Double Bergen ends get a run limit of 6.
    EXPECT_EQ(game->ends[0].runLimit, 6);

    // Seat 3 goes out; the next round is opened by the lowest double again, not by seat 3.
    SetPosition(*game, {{Domino(5, 4)}, {Domino(5, 4)}, {Domino(5, 4)}, {Domino(3, 0)}}, 3, 3, 3);
    // Seat 3 lays 3-0 on an end showing 3 and empties its hand.
    game->PlayTurn(std::nullopt);
    ASSERT_TRUE(game->roundOver);
    // Seat 3 is recorded as the next starter, yet the new round is still opened by seat 1's 3-3.
    EXPECT_EQ(game->nextStarter, 3);
    game->ClearTable();
    game->Deal();
    game->StartRound(-1);
    EXPECT_EQ(game->roundNumber, 2);
    EXPECT_EQ(game->playedDominoes[0].seat, 1);
    EXPECT_EQ(game->currentSeat, 0);
    EXPECT_TRUE(EveryDominoOnce(*game));
}

TEST_F(DoubleBergenTest, OpeningDoubleBecomesAFourWaySpinner) {
    // Seat 0 holds 3-3 and 6-6; the lower 3-3 opens.
    const auto hands = HandsWith(2, 6, {{0, Domino(3, 3)}, {0, Domino(6, 6)}});
    Start(2, {DeckFor(hands)});
    ASSERT_EQ(game->playedDominoes[0].domino->first, 3);
    // Position set by hand: both ends show 3 from the opening 3-3 and are marked as lying on a
    // double.
    SetPosition(*game, {{Domino(0, 0)}, {Domino(5, 3), Domino(6, 3), Domino(5, 1), Domino(0, 0)}}, 3, 3, 1);
    game->ends[0].lastIsDouble = game->ends[1].lastIsDouble = true;

    HumanPlays(0, 0); // 5-3 on one side of 3-3: still two ends
    game->PlayTurn(std::nullopt);
    EXPECT_EQ(game->ends.size(), 2u);
    EXPECT_EQ(seat(1).score, 0);

    game->currentSeat = 1;
    // Copy of end 1 before the second side is played, from which the arms' places are worked out.
    const Extremite side = game->ends[1];
    HumanPlays(0, 1); // 6-3 on the other side opens the arms
    game->PlayTurn(std::nullopt);
    // Once both sides of the opening double carry a domino, the line has two more ends, four in
    // all.
    ASSERT_EQ(game->ends.size(), 4u);
    // One drop marker per end.
    EXPECT_EQ(view.dropMarkers.size(), 4u);
    // The side grew towards +x: one arm goes towards -z, the other towards +z, both drawn back
    // beside the double.
    ASSERT_EQ(side.direction, 0);
    const double u = view.dominoUnit;
    struct Arm {
        int direction;
        double x;
        double z;
    };
    // Each arm sits 0.9375 units back along the side's direction and 1.3125 units to either side;
    // with a unit of 0.24 that is 0.225 back and 0.315 across.
    const Arm expected[] = {
        {3, side.x - 0.9375 * u, side.z - 1.3125 * u},
        {1, side.x - 0.9375 * u, side.z + 1.3125 * u},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const Extremite& arm = game->ends[2 + i];
        EXPECT_EQ(arm.value, 3);
        // The new arms show the double's 3, are marked notCounted and start with no run.
        EXPECT_TRUE(arm.notCounted);
        EXPECT_FALSE(arm.lastIsDouble);
        EXPECT_EQ(arm.runLength, 0);
        EXPECT_EQ(arm.direction, expected[i].direction);
        EXPECT_DOUBLE_EQ(arm.x, expected[i].x);
        EXPECT_DOUBLE_EQ(arm.z, expected[i].z);
    }

    // 5-3 on the end showing 5 turns it to 3, which both arms show: 2 + 1 points.
    game->currentSeat = 1;
    seat(1).hand = {Domino(5, 3), Domino(0, 0)};
    HumanPlays(0, 0);
    game->PlayTurn(std::nullopt);
    EXPECT_EQ(seat(1).score, 3);
}

// Each case lays its domino from seat 1's hand onto end 1 after the ends are overwritten.
TEST_F(DoubleBergenTest, PointsForEveryEndThePlayMatches) {
    struct End {
        int value;
        bool isDouble;
    };
    struct Case {
        const char* name;
        std::vector<End> ends; // the play goes on end 1, which shows 6
        Domino domino;
        int points;
    };
    // One matching end gives 2, each further one 1 more, and each double involved 1 more: three
    // ends with one double give 2 + 1 + 1 + 1 = 5. A laid double scores 2 even when it matches
    // nothing.
    const Case cases[] = {
        {"one other end", {{4, false}, {6, false}}, Domino(6, 4), 2},
        {"one other end, a double", {{4, true}, {6, false}}, Domino(6, 4), 3},
        {"a double laid to match", {{6, false}, {6, false}}, Domino(6, 6), 3},
        {"a double laid to match a double", {{6, true}, {6, false}}, Domino(6, 6), 4},
        {"two arms", {{1, false}, {6, false}, {3, false}, {3, false}}, Domino(6, 3), 3},
        {"three ends, one a double", {{3, true}, {6, false}, {3, false}, {3, false}}, Domino(6, 3), 5},
        {"a double matching nothing", {{2, false}, {6, false}}, Domino(6, 6), 2},
        {"nothing", {{2, false}, {6, false}, {3, false}, {4, false}}, Domino(6, 1), 0},
    };
    for (const Case& c : cases) {
        Start(2);
        SetPosition(*game, {{Domino(0, 0)}, {c.domino, Domino(0, 0)}}, 0, 0, 1);
        // Ends beyond the first two are default-built and then given the case's values;
        // openedOnDouble is cleared on each.
        game->ends.resize(c.ends.size());
        for (std::size_t i = 0; i < c.ends.size(); ++i) {
            game->ends[i].value = c.ends[i].value;
            game->ends[i].lastIsDouble = c.ends[i].isDouble;
            game->ends[i].openedOnDouble = false;
        }
        HumanPlays(0, 1);
        game->PlayTurn(std::nullopt);
        EXPECT_EQ(seat(1).score, c.points) << c.name;
    }
}

TEST_F(DoubleBergenTest, RoundEndCostsAPointPerDominoLeft) {
    struct Case {
        const char* name;
        std::vector<std::vector<Domino>> hands; // seat 1 lays 6-1 on end 0 (showing 6)
        std::vector<int> scores;
        std::size_t boneyard;
    };
    // Every seat left holding dominoes loses a point per domino: seat 0's four give −4, seat 2's
    // one gives −1; blocked, seat 1 keeps 3-3 and 2-2 for −2.
    const Case cases[] = {
        {"goes out",
         {{Domino(5, 4), Domino(5, 3), Domino(5, 2), Domino(5, 1)}, {Domino(6, 1)}, {Domino(2, 0)}},
         {-4, 0, -1},
         8},
        {"blocked",
         {{Domino(5, 4)}, {Domino(6, 1), Domino(3, 3), Domino(2, 2)}, {Domino(4, 0)}},
         {-1, -2, -1},
         2},
    };
    for (const Case& c : cases) {
        Start(3);
        SetPosition(*game, c.hands, 6, 5, 1);
        game->knocked = {true, false, true};
        // 2 is under the draw threshold of 3, so in the blocked case seat 1 knocks.
        game->boneyard.dominoes.resize(c.boneyard);
        HumanPlays(0, 0);
        game->PlayTurn(std::nullopt);
        if (!game->roundOver) {
            game->currentSeat = 1;
            game->PlayTurn(std::nullopt);
        }
        ASSERT_TRUE(game->roundOver) << c.name;
        EXPECT_EQ(scoresOf(*game), c.scores) << c.name;
    }
}

TEST_F(DoubleBergenTest, MatchEndsAtAHundredWhenTheRoundEnds) {
    struct Case {
        int seats;
        int before;
        bool over;
    };
    // Seat 1 goes out with 6-4 on the end showing 6, matching the 4 of end 1: 2 points.
    for (const Case c : {Case{2, 98, true}, Case{2, 97, false}, Case{4, 98, true}}) {
        // The target is 100 for two and four seats: 98 + 2 reaches it, 97 + 2 does not.
        Start(c.seats);
        std::vector<std::vector<Domino>> hands(static_cast<std::size_t>(c.seats), {Domino(5, 5)});
        hands[1] = {Domino(6, 4)};
        // 6-4 on end 0 turns it to 4, matching end 1's 4 for 2 points and emptying seat 1's hand.
        SetPosition(*game, hands, 6, 4, 1);
        seat(1).score = c.before;
        HumanPlays(0, 0);
        game->PlayTurn(std::nullopt);
        EXPECT_EQ(seat(1).score, c.before + 2);
        EXPECT_EQ(game->matchOver, c.over) << c.seats << " seats from " << c.before;
    }
}

// Double Bergen shares Bergen's threshold of 3.
TEST_F(DoubleBergenTest, DrawsOnlyWhileThreeRemain) {
    for (const auto& [inBoneyard, draws] :
         {std::pair{std::size_t{3}, true}, std::pair{std::size_t{2}, false}}) {
        Start(2);
        CheckDrawing(view, *game, inBoneyard, draws);
    }
}

// Target 100, threshold 3, seeds 22 to 24; only the per-turn checks inside PlayMatch are asserted,
// not a replay.
TEST_F(DoubleBergenTest, SeededMatchesKeepEveryDominoAndEndAtTheTarget) {
    for (int seats = 2; seats <= 4; ++seats) {
        SetRandomSeed(static_cast<std::uint64_t>(20 + seats));
        Start(seats);
        PlayMatch(*game, 100, 3);
    }
}

// Seven-Toed Pete

TEST_F(PeteTest, OnlyADoubleOrFiveOrTenPipsOpen) {
    struct Case {
        Domino domino;
        bool opens;
    };
    // A double or a domino whose pips total 5 or 10 opens: 5-0, 4-1 and 3-2 make 5, 6-4 makes 10;
    // 6-3 (9), 4-0 (4), 6-5 (11) and 3-1 (4) do not.
    const Case cases[] = {
        {Domino(0, 0), true},  {Domino(6, 6), true},  {Domino(5, 5), true},  {Domino(5, 0), true},
        {Domino(4, 1), true},  {Domino(3, 2), true},  {Domino(6, 4), true},  {Domino(6, 3), false},
        {Domino(4, 0), false}, {Domino(6, 5), false}, {Domino(3, 1), false},
    };
    const ControlJeu_stpete control;
    const std::vector<bool> knocked(2, false);
    std::vector<Extremite> ends(2);
    for (const Case& c : cases) {
        // Both ends at −1 give the position before any domino is laid.
        ends[0].value = ends[1].value = -1;
        EXPECT_EQ(control.CanPlay(c.domino, ends, knocked, 1), c.opens);
        EXPECT_EQ(control.CanPlayOnEnd(c.domino, 0, ends, knocked, 1), c.opens);
        EXPECT_EQ(control.CanPlayOnEnd(c.domino, 1, ends, knocked, 1), c.opens);
        // Once the line is open only matching values count.
        ends[0].value = 3;
        ends[1].value = 1;
        // Once the line is open, only a shown value that matches counts; with ends 3 and 1, end 0
        // takes only dominoes showing 3.
        const bool matches = c.domino.Shows(3) || c.domino.Shows(1);
        EXPECT_EQ(control.CanPlay(c.domino, ends, knocked, 1), matches);
        EXPECT_EQ(control.CanPlayOnEnd(c.domino, 0, ends, knocked, 1), c.domino.Shows(3));
        // There is no end 2 among two ends, so nothing may go there.
        EXPECT_FALSE(control.CanPlayOnEnd(c.domino, 2, ends, knocked, 1));
    }
}

TEST_F(PeteTest, SevenEachAndAFreeOpening) {
    struct Case {
        int seats;
        std::size_t boneyard;
    };
    // Seven each leaves 28 − 14 = 14 for two seats, 7 for three and none for four; nothing is set
    // aside and nothing laid, as the starter opens freely.
    for (const Case c : {Case{2, 14}, Case{3, 7}, Case{4, 0}}) {
        Start(c.seats);
        for (const Joueur& p : game->players) {
            EXPECT_EQ(p.hand.size(), 7u);
        }
        EXPECT_EQ(game->boneyard.dominoes.size(), c.boneyard);
        EXPECT_TRUE(game->setAside.empty());
        EXPECT_TRUE(game->playedDominoes.empty());
        EXPECT_GE(game->currentSeat, 0);
        EXPECT_LT(game->currentSeat, c.seats);
        EXPECT_EQ(game->roundStarter, game->currentSeat);
        EXPECT_EQ(game->ends[0].runLimit, 6);
    }
    // A starting seat without an opening domino draws until it holds one.
    Start(2);
    // Seat 1 starts on an empty line holding 6-3 and 4-0, neither of which may open.
    SetPosition(*game, {{Domino(6, 3)}, {Domino(6, 3), Domino(4, 0)}}, -1, -1, 1);
    // The first draw, 6-5 (11 pips), still cannot open, so the second tick draws 4-1 (5 pips); the
    // seat keeps the turn holding four.
    game->boneyard.dominoes = {Domino(6, 5), Domino(4, 1)};
    game->PlayTurn(std::nullopt);
    game->PlayTurn(std::nullopt);
    EXPECT_EQ(game->currentSeat, 1);
    EXPECT_EQ(seat(1).hand.size(), 4u);
    EXPECT_TRUE(game->boneyard.dominoes.empty());
}

TEST_F(PeteTest, FiveOrTenPipsPlayAgain) {
    struct Case {
        Domino domino; // laid by seat 1 on the end showing 6, or 5, or 3
        bool again;
    };
    // A pip total of 5 or 10 plays again: 6-4 and 5-5 make 10, 5-0 and 3-2 make 5. 6-3, 6-5 and
    // 5-1 pass play to seat 0.
    const Case cases[] = {
        {Domino(6, 4), true},  {Domino(5, 5), true},  {Domino(5, 0), true},  {Domino(3, 2), true},
        {Domino(6, 3), false}, {Domino(6, 5), false}, {Domino(5, 1), false},
    };
    for (const Case& c : cases) {
        Start(3);
        // Both ends show the domino's first half, so it fits either end.
        SetPosition(*game, {{Domino(0, 0)}, {c.domino, Domino(0, 0)}, {Domino(0, 0)}}, c.domino.first,
                    c.domino.first, 1);
        HumanPlays(0, 0);
        game->PlayTurn(std::nullopt);
        EXPECT_EQ(game->currentSeat, c.again ? 1 : 0) << c.domino.first << "-" << c.domino.second;
        EXPECT_EQ(seat(1).score, 0) << "laid dominoes win nothing";
    }
}

TEST_F(PeteTest, OnlyAnOpeningDoubleBecomesASpinner) {
    struct Case {
        std::vector<Domino> laid; // by seat 1: the opening, then one domino on each side of it
        std::size_t ends;
    };
    // After the 5-5 opening, 5-1 and 5-2 on its two sides make four ends; the non-double 6-4 keeps
    // two.
    const Case cases[] = {
        {{Domino(5, 5), Domino(5, 1), Domino(5, 2)}, 4},
        {{Domino(6, 4), Domino(6, 1), Domino(4, 2)}, 2},
    };
    for (const Case& c : cases) {
        Start(2);
        SetPosition(*game, {{Domino(0, 0)}, {c.laid[0], c.laid[1], c.laid[2], Domino(0, 0)}}, -1, -1, 1);
        for (int i = 0; i < 3; ++i) {
            game->currentSeat = 1;
            // The opening and the second domino go on end 0, the third on end 1, the other side of
            // the opening.
            HumanPlays(0, i == 2 ? 1 : 0);
            game->PlayTurn(std::nullopt);
        }
        EXPECT_EQ(game->playedDominoes.size(), 3u);
        EXPECT_EQ(game->ends.size(), c.ends) << c.laid[0].first << "-" << c.laid[0].second;
    }
}

TEST_F(PeteTest, AnotherTurnAsksTheSeatsThatKnockedAgain) {
    // Four seats: everything is dealt. Seats 0, 2 and 3 knocked on the old ends; seat 1's 6-4
    // makes an end of 4 that seat 0 can play on.
    Start(4);
    // 6-4 on end 0, which shows 6, makes that end show 4.
    SetPosition(*game, {{Domino(4, 0)}, {Domino(6, 4), Domino(1, 1)}, {Domino(2, 0)}, {Domino(3, 0)}}, 6, 5,
                1);
    game->boneyard.dominoes.clear();
    game->knocked = {true, false, true, true};
    HumanPlays(0, 0);
    // 6-4 totals 10, so seat 1 plays again.
    game->PlayTurn(std::nullopt);
    ASSERT_EQ(game->currentSeat, 1);
    game->PlayTurn(std::nullopt); // 1-1 fits nowhere: a knock, not a blocked game
    EXPECT_FALSE(game->roundOver);
    // The new end revives seat 0, though it knocked before, and play passes to it.
    EXPECT_EQ(game->currentSeat, 0);
    game->PlayTurn(std::nullopt);
    // Seat 0's 4-0 fits the end showing 4 and empties its hand, ending the round.
    EXPECT_EQ(seat(0).hand.size(), 0u);
    EXPECT_TRUE(game->roundOver);
    EXPECT_EQ(game->roundWinners, (std::vector<int>{0}));
}

TEST_F(PeteTest, RoundWinnersScoreOnePoint) {
    struct Case {
        const char* name;
        std::vector<std::vector<Domino>> hands; // seat 1 lays 6-1 on end 0 (showing 6)
        std::vector<int> winners;
        std::vector<int> losers;
        std::vector<int> scores;
        bool handsShown;
    };
    // Each round winner scores 1, ties included, and the rest are listed as losers; hands are
    // shown only in the blocked round.
    const Case cases[] = {
        {"goes out", {{Domino(5, 4)}, {Domino(6, 1)}, {Domino(3, 2)}}, {1}, {0, 2}, {0, 1, 0}, false},
        {"blocked, a tie",
         {{Domino(5, 4)}, {Domino(6, 1), Domino(2, 0)}, {Domino(2, 0)}},
         {1, 2},
         {0},
         {0, 1, 1},
         true},
    };
    for (const Case& c : cases) {
        Start(3);
        SetPosition(*game, c.hands, 6, 5, 1);
        game->knocked = {true, false, true};
        // With an empty boneyard seat 1 cannot draw and must knock in the tie case.
        game->boneyard.dominoes.clear();
        HumanPlays(0, 0);
        game->PlayTurn(std::nullopt);
        if (!game->roundOver) {
            game->currentSeat = 1;
            game->PlayTurn(std::nullopt);
        }
        ASSERT_TRUE(game->roundOver) << c.name;
        EXPECT_EQ(game->roundWinners, c.winners) << c.name;
        EXPECT_EQ(game->roundLosers, c.losers) << c.name;
        EXPECT_EQ(scoresOf(*game), c.scores) << c.name;
        EXPECT_EQ(game->handVisible[0], c.handsShown) << c.name;
        // Only the range of the next starter is checked here.
        EXPECT_GE(game->nextStarter, 0) << c.name;
        EXPECT_LT(game->nextStarter, 3) << c.name;
    }
}

TEST_F(PeteTest, TheSeatThatWentOutOpensTheNextRound) {
    Start(3);
    // Seat 2 lays 6-1 on end 0 and goes out; the next round starts with seat 2 on an empty line.
    SetPosition(*game, {{Domino(5, 4)}, {Domino(5, 4)}, {Domino(6, 1)}}, 6, 5, 2);
    game->PlayTurn(std::nullopt);
    ASSERT_TRUE(game->roundOver);
    EXPECT_EQ(game->nextStarter, 2);
    game->ClearTable();
    game->Deal();
    game->StartRound(-1);
    EXPECT_EQ(game->currentSeat, 2);
    EXPECT_EQ(game->roundStarter, 2);
    EXPECT_TRUE(game->playedDominoes.empty());
}

TEST_F(PeteTest, MatchEndsAtFiveRoundsWon) {
    // Five round wins end the match: 4 + 1 reaches 5, 3 + 1 does not.
    for (const auto& [before, over] : {std::pair{4, true}, std::pair{3, false}}) {
        Start(2);
        SetPosition(*game, {{Domino(5, 5)}, {Domino(6, 1)}}, 6, 5, 1);
        seat(1).score = before;
        HumanPlays(0, 0);
        game->PlayTurn(std::nullopt);
        EXPECT_EQ(seat(1).score, before + 1);
        EXPECT_EQ(game->matchOver, over) << before;
    }
}

// Pete draws while even one domino remains, a threshold of 1.
TEST_F(PeteTest, DrawsWhileAnyRemains) {
    for (const auto& [inBoneyard, draws] :
         {std::pair{std::size_t{1}, true}, std::pair{std::size_t{0}, false}}) {
        Start(2);
        CheckDrawing(view, *game, inBoneyard, draws);
    }
}

// Target 5, threshold 1, seeds 32 to 34.
TEST_F(PeteTest, SeededMatchesKeepEveryDominoAndEndAtTheTarget) {
    for (int seats = 2; seats <= 4; ++seats) {
        SetRandomSeed(static_cast<std::uint64_t>(30 + seats));
        Start(seats);
        PlayMatch(*game, 5, 1);
    }
}

} // namespace
} // namespace quenlor
