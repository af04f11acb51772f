// Muggins, Five up, Sniff and All fives: the fives scored while the line grows, spinners,
// drawing, the round's pips rounded to five, match targets, and whole seeded matches.
#include "variants/jeu_allfives.h"
#include "variants/jeu_fiveup.h"
#include "variants/jeu_muggins.h"
#include "variants/jeu_sniff.h"

#include "common/random.h"
#include "engine/regle.h"
#include "support/block_deck.h"
#include "support/variant_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <set>
#include <string>
#include <vector>

namespace quenlor {
namespace {

using testing::DeckFor;

// What each variant should do, written out from its rules rather than read from the code.
template <typename Game>
struct Expected;

// Muggins: the arrays `dealt` and `target` are indexed by seats minus two, so their entries are
// for two, three and four seats. `mostEnds` of 2 means doubles never add arms.
template <>
struct Expected<Jeu_muggins> {
    // `id` becomes the typed-test suffix through VariantNames. `name` is compared with the game's
    // ruleName.
    static constexpr const char* id = "Muggins";
    static constexpr const char* name = "Muggins";
    static constexpr std::size_t setSize = 28;
    // The boneyard is the set minus the hands: 28 - 7*2 = 14 for two seats and 28 - 5*4 = 8 for
    // four.
    static constexpr std::array<std::size_t, 3> dealt{7, 5, 5};
    // Compared with every end's runLimit right after Start.
    static constexpr int runLimit = 6;
    static constexpr bool doublesInLineAfterDeal = false;
    // False makes EndsTotal skip any end flagged notCounted, so an arm adds nothing until a domino
    // is laid on it.
    static constexpr bool armsCountBeforeUse = false;
    static constexpr std::size_t mostEnds = 2;
    // Checked against the winner's score in PlayMatch and at the round's end in
    // TheMatchEndsAtTheTargetOnlyWhenARoundEnds.
    static constexpr std::array<int, 3> target{250, 200, 200};
    // Three or four seats can play for hundreds of rounds by design: with two ends and five
    // dominoes each, fives are rare and every round costs pips.
    static constexpr bool mayRunLong = true;
};

template <>
struct Expected<Jeu_fiveup> {
    static constexpr const char* id = "FiveUp";
    static constexpr const char* name = "Five up";
    static constexpr std::size_t setSize = 28;
    static constexpr std::array<std::size_t, 3> dealt{5, 5, 5};
    static constexpr int runLimit = 6;
    static constexpr bool doublesInLineAfterDeal = false;
    static constexpr bool armsCountBeforeUse = false;
    static constexpr std::size_t mostEnds = 2 + 2 * 7; // every double may open two arms
    // One target for every seat count; SixtyOneEndsTheMatchWithAnyNumberOfSeats checks 60 and 61.
    static constexpr std::array<int, 3> target{61, 61, 61};
    // False makes SeededMatchesKeepEveryDominoAndAddUp require every seeded match to end within
    // 150 rounds.
    static constexpr bool mayRunLong = false;
};

template <>
struct Expected<Jeu_sniff> {
    static constexpr const char* id = "Sniff";
    static constexpr const char* name = "Sniff";
    static constexpr std::size_t setSize = 28;
    // Sniff leaves 28 - 14 = 14, 28 - 18 = 10 and 28 - 20 = 8 dominoes in the boneyard for two,
    // three and four seats.
    static constexpr std::array<std::size_t, 3> dealt{7, 6, 5};
    static constexpr int runLimit = 7;
    // True means doubles lie in line after the deal; the Sniff test shows the flag cleared once
    // the spinner is set.
    static constexpr bool doublesInLineAfterDeal = true;
    // True means EndsTotal counts fresh arms, so a spinner's two new ends add their values at
    // once.
    static constexpr bool armsCountBeforeUse = true;
    // Two ends plus the two arms of the one spinner.
    static constexpr std::size_t mostEnds = 4;
    static constexpr std::array<int, 3> target{250, 200, 200};
    static constexpr bool mayRunLong = false;
};

template <>
struct Expected<Jeu_allfives> {
    static constexpr const char* id = "AllFives";
    static constexpr const char* name = "All fives";
    // Two double-six sets, so seven each to two seats leaves 56 - 14 = 42 in the boneyard.
    static constexpr std::size_t setSize = 56;
    static constexpr std::array<std::size_t, 3> dealt{7, 6, 5};
    static constexpr int runLimit = 7;
    static constexpr bool doublesInLineAfterDeal = false;
    static constexpr bool armsCountBeforeUse = true;
    static constexpr std::size_t mostEnds = 4;
    static constexpr std::array<int, 3> target{250, 200, 200};
    static constexpr bool mayRunLong = false;
};

// Keeps the stored order of the halves, so a domino held as 3-6 would show as "3-6", not "6-3".
std::string show(const Domino& d) {
    return std::to_string(d.first) + "-" + std::to_string(d.second);
}

// A hand whose pips add up to `pips`.
std::vector<Domino> handOfPips(int pips) {
    std::vector<Domino> hand;
    // Strictly greater than 12, so exactly 12 ends as one 6-6 rather than 6-6 plus 0-0.
    for (; pips > 12; pips -= 12) {
        hand.emplace_back(6, 6);
    }
    // The remainder is 0 to 12 and is split so that neither half exceeds six: 9 becomes 6-3 and 5
    // becomes 5-0.
    hand.emplace_back(pips > 6 ? 6 : pips, pips > 6 ? pips - 6 : 0);
    return hand;
}

// The pips a round costs, worked out by hand: the nearest multiple of five, halves round up.
int roundedCost(int pips) {
    // Adding 2 before the truncating division rounds halves up. For example, 2 gives 4/5 = 0, 3
    // gives 5/5*5 = 5, 12 gives 14/5*5 = 10 and 13 gives 15. Pips are never negative here, so
    // truncation acts as floor.
    return (pips + 2) / 5 * 5;
}

// Adds helpers to VariantFixture. Members of the dependent base must be reached through `this->`.
template <typename Game>
class FivesFixture : public testing::VariantFixture<Game> {
protected:
    // Seat 1 lays its hand domino `index` on `end` now, whoever was to play.
    void HumanLays(int index, int end) {
        // Forcing the seat lets a test lay for seat 1 out of turn. Without it, PlayTurn would act
        // for whichever seat was due.
        this->game->currentSeat = 1;
        this->HumanPlays(index, end);
        // PlayTurn with no argument performs seat 1's turn with the choice just given, so scores
        // and ends are updated when HumanLays returns.
        this->game->PlayTurn(std::nullopt);
    }

    // A table on which nothing is laid yet but the two ends already show `a` and `b`.
    void EndsShow(int a, int b) {
        // Only the values change: playedDominoes stays empty and the other end fields keep their
        // defaults. With ends 6 and 2, a 6-0 on end 0 leaves 0 + 2 = 2 (no fives), while a 6-3
        // leaves 3 + 2 = 5.
        this->game->ends[0].value = a;
        this->game->ends[1].value = b;
    }

    // Counts boneyard, table and all hands. The total must equal the set size at every moment, so
    // a domino lost or duplicated by a draw, lay or undo shows up here.
    std::size_t DominoesInPlay() {
        std::size_t count = this->game->boneyard.dominoes.size() + this->game->playedDominoes.size();
        for (const Joueur& p : this->game->players) {
            count += p.hand.size();
        }
        return count;
    }

    // The fives total of the table as the rules define it.
    int EndsTotal() {
        int total = 0;
        for (const Extremite& e : this->game->ends) {
            if (e.value < 0 || (e.notCounted && !Expected<Game>::armsCountBeforeUse)) {
                continue;
            }
            total += e.lastIsDouble ? 2 * e.value : e.value;
        }
        return total;
    }

    // Plays one match between computer seats, at most `maxRounds` rounds long, checking the
    // invariants after every tick. Returns the rounds played; the transcript gets every message
    // and score so that two runs can be compared.
    int PlayMatch(int seats, std::uint64_t seed, int maxRounds, std::vector<std::string>& transcript) {
        using E = Expected<Game>;
        // Seeding before Start makes the deal, the opener and every computer choice repeat.
        // ASeededMatchReplaysExactly relies on this.
        SetRandomSeed(seed);
        this->Start(seats);
        // Making seat 1 a computer leaves every seat to the engine, so the loop never waits for a
        // human choice.
        this->seat(1).kind = kComputer;
        const int target = E::target[static_cast<std::size_t>(seats - 2)];
        // Counts the round Start has already opened.
        int rounds = 1;
        // The tick cap only guards against a match that never ends. Reaching it without matchOver
        // fails the final EXPECT_EQ, since rounds will be below maxRounds.
        for (int tick = 0; !this->game->matchOver && tick < 100000; ++tick) {
            if (this->game->roundOver) {
                // Stops with the round still over, so the check after the loop sees rounds ==
                // maxRounds.
                if (rounds == maxRounds) {
                    break;
                }
                // Clear, deal and start, in that order: ClearTable returns every domino to the
                // boneyard, and StartRound(-1) opens with the seat recorded in nextStarter, as
                // checked just below.
                this->game->ClearTable();
                this->game->Deal();
                this->game->StartRound(-1);
                ++rounds;
                EXPECT_EQ(this->game->currentSeat, this->game->nextStarter);
                EXPECT_TRUE(this->game->playedDominoes.empty());
            }
            // Scores before the turn, so this tick's change can be rebuilt from the rules alone.
            std::vector<int> before;
            for (const Joueur& p : this->game->players) {
                before.push_back(p.score);
            }
            const int seat = this->game->currentSeat;
            // A lay grows playedDominoes; a draw or a knock leaves it alone and so earns no fives.
            const std::size_t laidBefore = this->game->playedDominoes.size();
            this->game->PlayTurn(std::nullopt);
            transcript.push_back(this->game->message);

            EXPECT_EQ(DominoesInPlay(), E::setSize);
            EXPECT_LE(this->game->ends.size(), E::mostEnds);
            // Arms are always added in pairs, so the number of ends stays even.
            EXPECT_EQ(this->game->ends.size() % 2, 0u);
            const bool laid = this->game->playedDominoes.size() > laidBefore;
            // Measured after the turn, on the table the lay produced.
            const int total = EndsTotal();
            for (int s = 0; s < seats; ++s) {
                const Joueur& p = this->seat(s);
                int expected = before[static_cast<std::size_t>(s)];
                // Only the seat that laid can score, and only a multiple of five. For example,
                // ends totalling 15 add 15, while a total of 0 passes the test but adds nothing.
                if (laid && s == seat && total % 5 == 0) {
                    expected += total;
                }
                // When the round ends on this tick, every seat pays its rounded pips, the scorer
                // included. A seat that went out holds 0 pips and pays 0.
                if (this->game->roundOver) {
                    expected -= roundedCost(p.HandPips());
                }
                EXPECT_EQ(p.score, expected) << "seat " << s << " tick " << tick;
                EXPECT_EQ(p.roundPoints % 5, 0);
                EXPECT_GE(p.roundPoints, 0);
                transcript.push_back(std::to_string(p.score));
            }
            // Returns at the first failing tick, so one fault is not repeated for thousands of
            // ticks.
            if (::testing::Test::HasFailure()) {
                return rounds;
            }
        }
        if (this->game->matchOver) {
            // matchWinners.front() must have reached the target for this seat count.
            EXPECT_GE(this->seat(this->game->matchWinners.front()).score, target);
        } else {
            EXPECT_EQ(rounds, maxRounds) << "a match neither ended nor used its rounds";
        }
        return rounds;
    }
};

// Every player with `count` sentences in each of the two idle lists.
std::vector<Joueur> chattyPlayers(int seats, int count) {
    std::vector<Joueur> players(static_cast<std::size_t>(seats));
    for (Joueur& p : players) {
        Regle profile;
        // Resizing to five makes indices 3 and 4 valid.
        profile.oralEvents.resize(5);
        for (int r = 0; r < count; ++r) {
            profile.oralEvents[3].reactions.push_back({"idle3.wav"});
            profile.oralEvents[4].reactions.push_back({"idle4.wav"});
        }
        p.SetRegle(profile);
    }
    return players;
}

// What the four share, checked on each of them.

template <typename Game>
class FivesTest : public FivesFixture<Game> {};

using FivesVariants = ::testing::Types<Jeu_muggins, Jeu_fiveup, Jeu_sniff, Jeu_allfives>;

// Name generator for the typed suite, so each run is labelled with the variant's id, as in
// FivesTest/Muggins.
class VariantNames {
public:
    template <typename Game>
    static std::string GetName(int) {
        return Expected<Game>::id;
    }
};

TYPED_TEST_SUITE(FivesTest, FivesVariants, VariantNames);

// Runs for two, three and four seats in turn, restarting the game for each.
TYPED_TEST(FivesTest, SetDealAndEnds) {
    using E = Expected<TypeParam>;
    for (int seats = 2; seats <= 4; ++seats) {
        this->Start(seats);
        EXPECT_EQ(this->game->ruleName, E::name);
        const std::size_t dealt = E::dealt[static_cast<std::size_t>(seats - 2)];
        for (const Joueur& p : this->game->players) {
            EXPECT_EQ(p.hand.size(), dealt) << seats << " seats";
        }
        // Checks every dealt domino was taken from the boneyard. For example, All fives with four
        // seats leaves 56 - 20 = 36.
        EXPECT_EQ(this->game->boneyard.dominoes.size(), E::setSize - dealt * static_cast<std::size_t>(seats));
        ASSERT_EQ(this->game->ends.size(), 2u);
        for (const Extremite& e : this->game->ends) {
            EXPECT_EQ(e.runLimit, E::runLimit);
            // -1 marks an end on which nothing is laid yet.
            EXPECT_EQ(e.value, -1);
        }
        EXPECT_EQ(this->game->doublesInLine, E::doublesInLineAfterDeal);
        // ClearTable must gather every domino, hands included, back into the boneyard.
        this->game->ClearTable();
        EXPECT_EQ(this->game->boneyard.dominoes.size(), E::setSize);
    }
}

// Over twelve seeds the opener must vary (at least two seats), the opener must be recorded as
// roundStarter, and humanOpens must hold exactly when seat 1 opens.
TYPED_TEST(FivesTest, ARandomSeatOpensWithAFreePlay) {
    std::set<int> openers;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SetRandomSeed(seed);
        this->Start(4);
        EXPECT_TRUE(this->game->playedDominoes.empty());
        EXPECT_TRUE(this->game->roundStarted);
        EXPECT_EQ(this->game->roundStarter, this->game->currentSeat);
        EXPECT_EQ(this->game->humanOpens, this->game->currentSeat == 1);
        EXPECT_EQ(this->game->message, "");
        openers.insert(this->game->currentSeat);
    }
    EXPECT_GE(openers.size(), 2u);

    // Any domino opens: the opener lays it on the empty line.
    this->game->currentSeat = 0;
    this->game->PlayTurn(std::nullopt);
    EXPECT_EQ(this->game->playedDominoes.size(), 1u);
    // Play passes from seat 0 to seat 3, so turns go down through the seat numbers and wrap
    // around.
    EXPECT_EQ(this->game->currentSeat, 3);
}

// The hand 1-0 and 2-1 cannot match either end showing 6, so the computer must draw.
TYPED_TEST(FivesTest, ASeatThatCannotPlayDrawsAndIsAskedAgain) {
    this->Start(2);
    Joueur& cpu = this->seat(0);
    cpu.hand = {Domino(1, 0), Domino(2, 1)};
    this->EndsShow(6, 6);
    this->game->boneyard.dominoes = {Domino(6, 3), Domino(4, 4)};
    this->game->currentSeat = 0;
    const std::size_t records = this->game->moves.size();
    this->view.calls.clear();

    this->game->PlayTurn(std::nullopt);
    // A draw is reported as a knock, but knocked[0] stays false and the turn stays with seat 0,
    // because the boneyard was not empty.
    EXPECT_EQ(this->game->message, cpu.name + " knocks");
    EXPECT_TRUE(this->game->knockedThisTurn);
    EXPECT_FALSE(this->game->knocked[0]);
    EXPECT_EQ(this->game->currentSeat, 0);
    ASSERT_EQ(cpu.hand.size(), 3u);
    // The first boneyard domino is drawn and appended at the back of the hand, leaving only 4-4 in
    // the boneyard.
    EXPECT_EQ(show(cpu.hand.back()), "6-3");
    EXPECT_EQ(this->game->boneyard.dominoes.size(), 1u);
    EXPECT_TRUE(this->game->pendingFlag);
    EXPECT_FALSE(this->game->pendingSeen);
    // The view's call log must hold the Add call for the drawn 6-3.
    EXPECT_NE(std::find(this->view.calls.begin(), this->view.calls.end(), "Add(0,2,down,6-3)"),
              this->view.calls.end());
    EXPECT_EQ(this->game->moves.size(), records); // a draw is not a move of the history

    // The second tick lays the drawn domino, passes the turn to seat 1 and moves pendingFlag over
    // to pendingSeen.
    this->game->PlayTurn(std::nullopt); // the drawn 6-3 is its only play
    EXPECT_EQ(this->game->message, cpu.name + " puts [6-3]");
    EXPECT_EQ(this->game->currentSeat, 1);
    EXPECT_TRUE(this->game->pendingSeen);
    EXPECT_FALSE(this->game->pendingFlag);
}

// Seat 1 holds 1-0 against ends 6 and 6, and one non-fitting domino lies in the boneyard, so this
// tick draws and the next knocks for real.
TYPED_TEST(FivesTest, TheHumanDrawsOnePerTickThenKnocksOnAnEmptyBoneyard) {
    this->Start(2);
    this->seat(1).hand = {Domino(1, 0)};
    this->seat(0).hand = {Domino(6, 5)};
    this->EndsShow(6, 6);
    this->game->boneyard.dominoes = {Domino(2, 2)};
    this->game->currentSeat = 1;

    this->game->PlayTurn(std::nullopt); // draws 2-2, which does not fit either
    EXPECT_EQ(this->game->message, "Me knocks");
    EXPECT_EQ(this->seat(1).hand.size(), 2u);
    EXPECT_EQ(this->game->currentSeat, 1);
    // Drawing is not a real knock while the boneyard still had something to give.
    EXPECT_FALSE(this->game->knocked[1]);

    const std::size_t records = this->game->moves.size();
    this->game->PlayTurn(std::nullopt); // nothing left to draw: a knock, and the turn passes
    EXPECT_EQ(this->game->message, "Me knocks");
    EXPECT_TRUE(this->game->knocked[1]);
    EXPECT_EQ(this->game->currentSeat, 0);
    EXPECT_FALSE(this->game->pendingFlag);
    ASSERT_EQ(this->game->moves.size(), records + 1);
    EXPECT_TRUE(this->game->moves.back().move->knock);
    // Also checks the knock is recorded as one history entry with its knock flag set.
    EXPECT_EQ(this->game->moves.back().seat, 0); // a knock's record holds the seat to play next

    // A laid domino clears the knock again.
    this->seat(1).hand = {Domino(6, 1), Domino(0, 0)};
    this->HumanLays(0, 0);
    EXPECT_FALSE(this->game->knocked[1]);
}

// Seats 1 and 2 have already knocked and seat 0 cannot play on 3 and 3 with an empty boneyard, so
// its knock blocks the round. Sixteen seeds must produce at least two different next starters.
TYPED_TEST(FivesTest, WhenEverySeatHasKnockedARandomSeatStartsTheNextRound) {
    std::set<int> starters;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        SetRandomSeed(seed);
        this->Start(3);
        this->seat(0).hand = {Domino(6, 5), Domino(2, 0)}; // 13 pips
        this->seat(1).hand = {Domino(1, 0)};
        this->seat(2).hand = {Domino(4, 4)};
        this->seat(0).roundPoints = 10;
        this->seat(1).roundPoints = 0;
        this->seat(2).roundPoints = 0;
        this->EndsShow(3, 3);
        this->game->boneyard.dominoes.clear();
        this->game->knocked = {false, true, true};
        this->game->currentSeat = 0;
        this->game->PlayTurn(std::nullopt);

        ASSERT_TRUE(this->game->roundOver);
        // A blocked round shows every hand.
        EXPECT_EQ(this->game->handVisible, (std::vector<bool>{true, true, true}));
        // Rises over the round: 10 - 15, 0 - 0 and 0 - 10.
        EXPECT_EQ(this->game->roundWinners, (std::vector<int>{1}));
        EXPECT_EQ(this->game->roundLosers, (std::vector<int>{0, 2}));
        // Score was zero here, so each seat's score is minus its cost: 13 pips cost 15 and 8 pips
        // cost 10, while 1 pip costs 0. The rise compares roundPoints with that cost, giving -5, 0
        // and -10.
        EXPECT_EQ(this->seat(0).score, -15);
        EXPECT_EQ(this->seat(1).score, 0);
        EXPECT_EQ(this->seat(2).score, -10);
        ASSERT_GE(this->game->nextStarter, 0);
        ASSERT_LT(this->game->nextStarter, 3);
        starters.insert(this->game->nextStarter);

        const int next = this->game->nextStarter;
        this->game->ClearTable();
        this->game->Deal();
        this->game->StartRound(-1);
        // The round just started is counted as round 2 and opened by the recorded seat.
        EXPECT_EQ(this->game->roundNumber, 2);
        EXPECT_EQ(this->game->currentSeat, next);
        EXPECT_EQ(this->game->roundStarter, next);
        EXPECT_TRUE(this->game->playedDominoes.empty());
    }
    EXPECT_GE(starters.size(), 2u);
}

// Seat 1 goes out on ends 6 and 2 without scoring, so only seat 0's cost moves a score. For
// example, 7 pips cost 5, 28 cost 30 and 33 cost 35.
TYPED_TEST(FivesTest, TheRoundCostsThePipsLeftRoundedToFive) {
    struct Case {
        int pips;
        int cost;
    };
    const Case cases[] = {{0, 0},   {1, 0},   {2, 0},   {3, 5},   {4, 5},   {5, 5},  {7, 5},
                          {12, 10}, {13, 15}, {14, 15}, {27, 25}, {28, 30}, {33, 35}};
    for (const Case& c : cases) {
        this->Start(2);
        this->seat(0).hand = handOfPips(c.pips);
        this->seat(0).score = 10;
        this->seat(1).hand = {Domino(6, 0)};
        this->EndsShow(6, 2);
        this->HumanLays(0, 0); // ends 0 and 2: no fives
        ASSERT_TRUE(this->game->roundOver);
        EXPECT_EQ(this->seat(0).HandPips(), c.pips);
        EXPECT_EQ(this->seat(0).score, 10 - c.cost) << c.pips << " pips"; // may go below zero
        EXPECT_EQ(this->seat(1).score, 0);
    }
}

// Seat 1 goes out with 6-0 and scores nothing. The costs are 15, 10 and 0 for seats 0, 2 and 3, so
// the scores become -5, 20, 10 and 0.
TYPED_TEST(FivesTest, ASeatGoingOutStartsNextAndTheBiggestRiseWins) {
    this->Start(4);
    this->seat(0).hand = {Domino(6, 5), Domino(2, 0)}; // 13 pips cost 15
    this->seat(1).hand = {Domino(6, 0)};
    this->seat(2).hand = {Domino(6, 6)}; // 12 pips cost 10
    this->seat(3).hand = {Domino(0, 0)}; // 0 pips cost nothing
    const int scores[] = {10, 20, 20, 0};
    const int points[] = {10, 15, 5, 5};
    for (int s = 0; s < 4; ++s) {
        this->seat(s).score = scores[s];
        this->seat(s).roundPoints = points[s];
    }
    this->EndsShow(6, 2);
    this->HumanLays(0, 0);

    ASSERT_TRUE(this->game->roundOver);
    EXPECT_EQ(this->game->nextStarter, 1);
    // Rises over the round: 10 - 15, 15 - 0, 5 - 10 and 5 - 0; the seat that went out wins.
    EXPECT_EQ(this->game->roundWinners, (std::vector<int>{1}));
    EXPECT_EQ(this->game->roundLosers, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(this->seat(0).score, -5);
    EXPECT_EQ(this->seat(1).score, 20);
    EXPECT_EQ(this->seat(2).score, 10);
    EXPECT_EQ(this->seat(3).score, 0);
    // Going out reveals no other hand, unlike the blocked round where all three hands were shown.
    EXPECT_EQ(this->game->handVisible, (std::vector<bool>{false, true, false, false})); // not shown
    EXPECT_FALSE(this->game->matchOver);

    this->game->ClearTable();
    this->game->Deal();
    this->game->StartRound(-1);
    // The seat that went out opens the next round, and roundPoints must be reset to zero for
    // everyone.
    EXPECT_EQ(this->game->currentSeat, 1);
    EXPECT_TRUE(this->game->humanOpens);
    for (const Joueur& p : this->game->players) {
        EXPECT_EQ(p.roundPoints, 0);
    }
}

// The rise of each seat is its fives minus its rounded cost. For example, in the second case seat
// 0 rises 30 - 10 = 20, above seat 1's 5 and seat 2's 0. In the fourth case seat 2's 5 points
// minus a cost of 5 for 4 pips tie everyone at zero.
TYPED_TEST(FivesTest, RoundWinnersAreTheSeatsWhoseScoreRoseMost) {
    // Seat 1 goes out laying 6-0 on ends 6 and 2 (no fives); the others keep their hands.
    struct Case {
        const char* what;
        std::array<int, 3> points; // fives scored during the round, by seat
        std::array<int, 3> pips;   // left in seats 0 and 2 at the end (seat 1 goes out)
        std::vector<int> winners;
    };
    const Case cases[] = {
        {"going out after scoring beats holding dominoes", {0, 5, 0}, {9, 0, 1}, {1}},
        {"more fives than the hand costs", {30, 5, 0}, {12, 0, 0}, {0}},
        {"equal rises are all kept", {10, 10, 0}, {1, 0, 0}, {0, 1}},
        {"fives paid back by the hand tie with going out", {0, 0, 5}, {0, 0, 4}, {0, 1, 2}},
        {"nobody scored: the empty hands win", {0, 0, 0}, {13, 0, 1}, {1, 2}},
    };
    for (const Case& c : cases) {
        this->Start(3);
        // A seat with no pips to lose still holds 0-0, so only seat 1 goes out.
        this->seat(0).hand = c.pips[0] > 0 ? handOfPips(c.pips[0]) : std::vector<Domino>{Domino(0, 0)};
        this->seat(1).hand = {Domino(6, 0)};
        this->seat(2).hand = c.pips[2] > 0 ? handOfPips(c.pips[2]) : std::vector<Domino>{Domino(0, 0)};
        constexpr int kBefore = 40; // every score as the round began
        for (int s = 0; s < 3; ++s) {
            this->seat(s).roundPoints = c.points[static_cast<std::size_t>(s)];
            // Scores already include the round's fives, so score minus kBefore after the round is
            // each seat's rise.
            this->seat(s).score = kBefore + c.points[static_cast<std::size_t>(s)];
        }
        this->EndsShow(6, 2);
        this->HumanLays(0, 0);

        ASSERT_TRUE(this->game->roundOver) << c.what;
        EXPECT_EQ(this->game->roundWinners, c.winners) << c.what;
        std::vector<int> losers;
        int bestRise = INT_MIN;
        for (int s = 0; s < 3; ++s) {
            const int rise = this->seat(s).score - kBefore;
            bestRise = std::max(bestRise, rise);
            if (std::find(c.winners.begin(), c.winners.end(), s) == c.winners.end()) {
                losers.push_back(s);
            }
        }
        EXPECT_EQ(this->game->roundLosers, losers) << c.what;
        // The winners are read off the scores themselves: each rose by the best rise.
        for (const int w : c.winners) {
            EXPECT_EQ(this->seat(w).score - kBefore, bestRise) << c.what;
        }
        EXPECT_EQ(this->game->nextStarter, 1) << c.what; // the seat that went out, as before
    }
}

// For each seat count: 10 or 1 short of the target does not end the match, exactly the target
// does, and 5 short plus the 5 scored by 6-3 (ends 3 and 2) does. Every other seat holds 0-0, so
// nobody's cost changes a score.
TYPED_TEST(FivesTest, TheMatchEndsAtTheTargetOnlyWhenARoundEnds) {
    using E = Expected<TypeParam>;
    struct Case {
        int before;
        bool scoresFive; // the last play leaves 5 on the table
        bool over;
    };
    for (int seats = 2; seats <= 4; ++seats) {
        const int target = E::target[static_cast<std::size_t>(seats - 2)];
        for (const Case c : {Case{target - 10, false, false}, Case{target - 1, false, false},
                             Case{target, false, true}, Case{target - 5, true, true}}) {
            this->Start(seats);
            for (Joueur& p : this->game->players) {
                p.hand = {Domino(0, 0)};
            }
            this->seat(1).hand = {c.scoresFive ? Domino(6, 3) : Domino(6, 0)};
            this->seat(1).score = c.before;
            this->EndsShow(6, 2);
            this->HumanLays(0, 0);
            ASSERT_TRUE(this->game->roundOver);
            EXPECT_EQ(this->seat(1).score, c.before + (c.scoresFive ? 5 : 0));
            EXPECT_EQ(this->game->matchOver, c.over) << seats << " seats from " << c.before;
            if (c.over) {
                EXPECT_EQ(this->game->matchWinners, (std::vector<int>{1}));
                // Every seat except the winner is a match loser.
                EXPECT_EQ(this->game->matchLosers.size(), static_cast<std::size_t>(seats - 1));
            }
        }
        // Reaching the target in the middle of a round ends nothing yet.
        this->Start(seats);
        // Keeping 1-1 in hand stops seat 1 going out, so the round goes on past the target.
        this->seat(1).hand = {Domino(6, 3), Domino(1, 1)};
        this->seat(1).score = target;
        this->EndsShow(6, 2);
        this->HumanLays(0, 0);
        EXPECT_EQ(this->seat(1).score, target + 5);
        EXPECT_FALSE(this->game->roundOver);
        EXPECT_FALSE(this->game->matchOver);
    }
}

// Twenty thousand draws with a fixed seed. Each draw starts from a cleared remark, so a non-empty
// remark means this draw picked one.
TYPED_TEST(FivesTest, ChanceRemarksAreFrequent) {
    this->Start(4);
    const auto players = chattyPlayers(4, 10);
    ControlJeu& control = this->game->Controller();
    SetRandomSeed(99);
    int spoke = 0;
    const int runs = 20000;
    for (int i = 0; i < runs; ++i) {
        control.ClearRemark();
        control.PickIdleRemark(players);
        spoke += control.remark.empty() ? 0 : 1;
    }
    EXPECT_NEAR(static_cast<double>(spoke) / runs, 10.0 / 15, 0.02); // n / (n + 5) on both lists
}

TYPED_TEST(FivesTest, SeededMatchesKeepEveryDominoAndAddUp) {
    for (int seats = 2; seats <= 4; ++seats) {
        std::vector<std::string> transcript;
        const int maxRounds = 150;
        // Seeds 41, 42 and 43. The invariants are checked on every tick inside PlayMatch; only
        // Muggins with three or four seats is excused from finishing within 150 rounds.
        const int rounds =
            this->PlayMatch(seats, 40 + static_cast<std::uint64_t>(seats), maxRounds, transcript);
        if (!Expected<TypeParam>::mayRunLong || seats == 2) {
            EXPECT_TRUE(this->game->matchOver) << seats << " seats, " << rounds << " rounds";
        }
    }
}

// The same seed and seat count must produce the same messages and scores. More than 100 entries
// proves the run got past a trivial start.
TYPED_TEST(FivesTest, ASeededMatchReplaysExactly) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    this->PlayMatch(3, 7, 20, first);
    this->PlayMatch(3, 7, 20, second);
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(first, second);
}

// Muggins

using MugginsTest = FivesFixture<Jeu_muggins>;

// Each case opens the line on an empty table. 5-5 shows 5 on both ends, each doubled: 10 + 10 =
// 20. 6-4 gives 10. 6-3 gives 9, which scores nothing.
TEST_F(MugginsTest, TheFirstDominoScoresBothEnds) {
    struct Case {
        Domino first;
        int end0;
        int end1;
        bool doubles;
        int points;
    };
    const Case cases[] = {
        {Domino(5, 5), 5, 5, true, 20}, // a double counts twice on each end
        {Domino(6, 4), 6, 4, false, 10},
        {Domino(6, 3), 6, 3, false, 0}, // 9 is no multiple of five
    };
    for (const Case& c : cases) {
        Start(2);
        seat(1).hand = {c.first, Domino(1, 0)};
        HumanLays(0, 0);
        const std::string what = show(c.first);
        EXPECT_EQ(game->ends[0].value, c.end0) << what;
        EXPECT_EQ(game->ends[1].value, c.end1) << what;
        EXPECT_EQ(game->ends[0].lastIsDouble, c.doubles) << what;
        EXPECT_EQ(game->ends[1].lastIsDouble, c.doubles) << what;
        EXPECT_EQ(seat(1).score, c.points) << what;
        EXPECT_EQ(seat(1).roundPoints, c.points) << what;
        EXPECT_EQ(game->currentSeat, 0);
    }
}

// Taking back 4-1, which scored nothing, must leave the 10 earned by 6-4 and one domino on the
// table.
TEST_F(MugginsTest, TakingBackAMoveKeepsThePointsOfTheOnesBefore) {
    Start(2);
    seat(1).hand = {Domino(6, 4), Domino(4, 1), Domino(0, 0)};
    HumanLays(0, 0); // ends 6 and 4: 10 points
    ASSERT_EQ(seat(1).score, 10);
    HumanLays(0, 1); // 4-1 on the 4: ends 6 and 1, nothing
    ASSERT_EQ(seat(1).score, 10);
    game->UndoMove();
    EXPECT_EQ(game->playedDominoes.size(), 1u);
    EXPECT_EQ(seat(1).score, 10);
}

// 6-0 on ends 6 and 2 scores nothing and seat 0's 0-0 costs nothing, so the score stays at 240 or
// 250 and only 250 ends the match.
TEST_F(MugginsTest, TwoSeatsPlayTo250) {
    for (const int before : {240, 250}) {
        Start(2);
        seat(0).hand = {Domino(0, 0)};
        seat(1).hand = {Domino(6, 0)};
        seat(1).score = before;
        EndsShow(6, 2);
        HumanLays(0, 0);
        ASSERT_TRUE(game->roundOver);
        EXPECT_EQ(game->matchOver, before == 250) << before;
    }
}

// In Muggins a double played against still leaves two ends: 6-2 laid against 6-6 scores 2 + 3 = 5,
// the double no longer counting.
TEST_F(MugginsTest, DoublesOpenNoArms) {
    Start(2);
    seat(1).hand = {Domino(6, 3), Domino(6, 6), Domino(6, 2), Domino(1, 0)};
    HumanLays(0, 0); // ends 6 and 3
    HumanLays(0, 0); // 6-6 across end 0: 12 + 3 = 15
    EXPECT_EQ(seat(1).score, 15);
    HumanLays(0, 0); // 6-2 against the double: 2 + 3 = 5
    EXPECT_EQ(game->ends.size(), 2u);
    EXPECT_EQ(seat(1).score, 20);
}

// Five up

using FiveUpTest = FivesFixture<Jeu_fiveup>;

// Each domino laid on end 0 faces the current end value. Only the double that follows a domino
// played against it opens the arms.
TEST_F(FiveUpTest, ADoublePlayedAgainstOpensTwoArmsThatCountOnceUsed) {
    Start(2);
    seat(1).hand = {Domino(6, 3), Domino(6, 6), Domino(6, 2), Domino(6, 5),
                    Domino(5, 5), Domino(5, 4), Domino(1, 0)};
    HumanLays(0, 0); // ends 6 and 3
    HumanLays(0, 0); // 6-6 on end 0: 12 + 3 = 15
    EXPECT_EQ(seat(1).score, 15);
    ASSERT_EQ(game->ends.size(), 2u);

    const Extremite e = game->ends[0];
    ASSERT_EQ(e.direction, 2); // towards -x: the arms reach back over the double and out to the sides
    ASSERT_TRUE(e.lastIsDouble);
    HumanLays(0, 0); // 6-2 against the double
    ASSERT_EQ(game->ends.size(), 4u);
    // The arms sit 0.9375 units ahead and 1.3125 units to either side of the end where the double
    // lay, facing directions 1 and 3.
    const double u = view.dominoUnit;
    struct Arm {
        double x;
        double z;
        int direction;
    };
    const Arm arms[] = {{e.x + 0.9375 * u, e.z + 1.3125 * u, 1}, {e.x + 0.9375 * u, e.z - 1.3125 * u, 3}};
    for (std::size_t i = 0; i < 2; ++i) {
        const Extremite& arm = game->ends[2 + i];
        EXPECT_EQ(arm.value, 6) << i;
        EXPECT_TRUE(arm.notCounted) << i;
        EXPECT_FALSE(arm.lastIsDouble) << i;
        EXPECT_EQ(arm.runLength, 0) << i;
        EXPECT_EQ(arm.direction, arms[i].direction) << i;
        EXPECT_NEAR(arm.x, arms[i].x, 1e-9) << i;
        EXPECT_NEAR(arm.z, arms[i].z, 1e-9) << i;
    }
    // 2 + 3 with the unused arms left out; 17 would count them.
    EXPECT_EQ(seat(1).score, 20);

    // The used arm now shows 5 and counts, while the other still shows 6 unused: 2 + 3 + 5 = 10.
    HumanLays(0, 2); // 6-5 on the first arm: 2 + 3 + 5 = 10, the other arm still left out
    EXPECT_FALSE(game->ends[2].notCounted);
    EXPECT_TRUE(game->ends[3].notCounted);
    EXPECT_EQ(seat(1).score, 30);

    HumanLays(0, 2); // 5-5 on that arm, then 5-4 against it: every double spins
    HumanLays(0, 2);
    // The second double adds two more arms, both showing 5.
    EXPECT_EQ(game->ends.size(), 6u);
    EXPECT_EQ(game->ends[4].value, 5);
    EXPECT_EQ(game->ends[5].value, 5);
}

// 6-6 opens; 6-1 covers one side. Laying 6-2 on end 1, the other side of the opening double, must
// add arms. These arms sit 0.9375 units back along x and 1.3125 units to each side.
TEST_F(FiveUpTest, TheOpeningDoubleSpinsWhenItsSecondSideIsPlayedOn) {
    Start(2);
    seat(1).hand = {Domino(6, 6), Domino(6, 1), Domino(6, 2), Domino(1, 0)};
    HumanLays(0, 0);
    HumanLays(0, 0); // 6-1 on one side of the opening double: both ends no longer share it
    EXPECT_EQ(game->ends.size(), 2u);

    const Extremite e = game->ends[1];
    ASSERT_TRUE(e.openedOnDouble);
    ASSERT_EQ(e.direction, 0);
    HumanLays(0, 1); // 6-2 on its other side
    ASSERT_EQ(game->ends.size(), 4u);
    const double u = view.dominoUnit;
    EXPECT_EQ(game->ends[2].direction, 3);
    EXPECT_NEAR(game->ends[2].x, e.x - 0.9375 * u, 1e-9);
    EXPECT_NEAR(game->ends[2].z, e.z - 1.3125 * u, 1e-9);
    EXPECT_EQ(game->ends[3].direction, 1);
    EXPECT_NEAR(game->ends[3].x, e.x - 0.9375 * u, 1e-9);
    EXPECT_NEAR(game->ends[3].z, e.z + 1.3125 * u, 1e-9);
}

// End 0 is set by hand as a double that is the only domino on its stretch (runLength 1), facing
// direction 1 at x 1 and z 2.
TEST_F(FiveUpTest, ADoubleFirstOnItsStretchPutsTheSecondArmAhead) {
    Start(2);
    game->ends[0] = Extremite{};
    game->ends[0].value = 4;
    game->ends[0].lastIsDouble = true;
    game->ends[0].runLength = 1;
    game->ends[0].lastIndex = 3;
    game->ends[0].direction = 1;
    game->ends[0].x = 1;
    game->ends[0].z = 2;
    game->ends[1].value = 2;
    seat(1).hand = {Domino(4, 1), Domino(0, 0)};
    // 4-1 against that double must add two arms: one at 1.3125 units along x and 0.9375 back in z
    // facing 0, the other 1.0625 back in z facing 3.
    HumanLays(0, 0);
    ASSERT_EQ(game->ends.size(), 4u);
    const double u = view.dominoUnit;
    EXPECT_EQ(game->ends[2].direction, 0);
    EXPECT_NEAR(game->ends[2].x, 1 + 1.3125 * u, 1e-9);
    EXPECT_NEAR(game->ends[2].z, 2 - 0.9375 * u, 1e-9);
    EXPECT_EQ(game->ends[3].direction, 3);
    EXPECT_NEAR(game->ends[3].x, 1, 1e-9);
    EXPECT_NEAR(game->ends[3].z, 2 - 1.0625 * u, 1e-9);
}

// 6-0 on ends 6 and 2 scores nothing and every other hand is 0-0, so only the starting score
// decides whether 61 is reached.
TEST_F(FiveUpTest, SixtyOneEndsTheMatchWithAnyNumberOfSeats) {
    for (int seats = 2; seats <= 4; ++seats) {
        for (const int before : {60, 61}) {
            Start(seats);
            for (Joueur& p : game->players) {
                p.hand = {Domino(0, 0)};
            }
            seat(1).hand = {Domino(6, 0)};
            seat(1).score = before;
            EndsShow(6, 2);
            HumanLays(0, 0);
            ASSERT_TRUE(game->roundOver);
            EXPECT_EQ(game->matchOver, before == 61) << seats << " seats from " << before;
        }
    }
}

// Sniff

using SniffTest = FivesFixture<Jeu_sniff>;

// In Sniff, 6-6 lies in line with end 0 and scores 12 + 3 = 15. 6-5 against it becomes the
// spinner, and its fresh arms count at once: 15 + 20 = 35.
TEST_F(SniffTest, OnlyTheFirstDoublePlayedAgainstSpinsAndDoublesLieInLineUntilThen) {
    Start(2);
    seat(1).hand = {Domino(6, 3), Domino(6, 6), Domino(6, 5), Domino(5, 5), Domino(5, 1), Domino(1, 0)};
    ASSERT_TRUE(game->doublesInLine);
    HumanLays(0, 0); // ends 6 and 3
    HumanLays(0, 0); // 6-6 in line on end 0
    EXPECT_EQ(game->playedDominoes.back().domino->direction, game->ends[0].direction);
    EXPECT_EQ(seat(1).score, 15);

    HumanLays(0, 0); // 6-5 against it: the spinner; the new arms count at once: 5 + 3 + 6 + 6
    ASSERT_EQ(game->ends.size(), 4u);
    EXPECT_TRUE(game->spinnerSet);
    EXPECT_FALSE(game->doublesInLine);
    EXPECT_EQ(seat(1).score, 35);

    HumanLays(0, 0); // 5-5, now crosswise
    const Domino& across = *game->playedDominoes.back().domino;
    // After the spinner, doubles lie crosswise: a quarter turn from the end's direction, modulo 4.
    EXPECT_EQ(across.direction, (game->ends[0].direction + 1) % 4);
    HumanLays(0, 0); // 5-1 against it opens nothing
    EXPECT_EQ(game->ends.size(), 4u);

    // The next round starts without a spinner and with doubles in line again.
    game->ClearTable();
    game->Deal();
    game->StartRound(-1);
    EXPECT_FALSE(game->spinnerSet);
    EXPECT_TRUE(game->doublesInLine);
    EXPECT_EQ(game->ends.size(), 2u);
}

// All fives

using AllFivesTest = FivesFixture<Jeu_allfives>;

// Every one of the 28 pairs must appear exactly twice, counting both orders of the halves.
TEST_F(AllFivesTest, TwoDoubleSixSetsAreInPlay) {
    Start(2);
    EXPECT_EQ(DominoesInPlay(), 56u);
    game->ClearTable();
    const auto& set = game->boneyard.dominoes;
    ASSERT_EQ(set.size(), 56u);
    for (int a = 0; a <= 6; ++a) {
        for (int b = 0; b <= a; ++b) {
            const auto copies = std::count_if(set.begin(), set.end(), [&](const Domino& d) {
                return (d.first == a && d.second == b) || (d.first == b && d.second == a);
            });
            EXPECT_EQ(copies, 2) << a << "-" << b;
        }
    }
}

// Each hand holds duplicates, which only a double set allows. The scripted deck must reproduce the
// hands in order and leave 56 - 14 = 42 in the boneyard.
TEST_F(AllFivesTest, ScriptedDealFromTheDoubleSet) {
    const std::vector<std::vector<Domino>> hands = {
        {Domino(6, 6), Domino(6, 6), Domino(5, 5), Domino(5, 5), Domino(4, 4), Domino(4, 4), Domino(3, 3)},
        {Domino(6, 5), Domino(6, 5), Domino(6, 4), Domino(6, 4), Domino(6, 3), Domino(6, 3), Domino(3, 3)}};
    Start(2, {DeckFor(hands, 56)});
    EXPECT_EQ(show(seat(0).hand[1]), "6-6");
    EXPECT_EQ(show(seat(1).hand[6]), "3-3");
    EXPECT_EQ(game->boneyard.dominoes.size(), 42u);
    EXPECT_EQ(DominoesInPlay(), 56u);
}

TEST_F(AllFivesTest, DoublesLieAcrossAndOneSpinnerCountsAtOnce) {
    Start(2);
    // Setting the flag by hand shows that a new deal resets it for All fives.
    game->doublesInLine = true; // left over from elsewhere: the deal puts doubles across again
    game->ClearTable();
    game->Deal();
    game->StartRound(-1);
    ASSERT_FALSE(game->doublesInLine);
    seat(1).hand = {Domino(6, 3), Domino(6, 6), Domino(6, 5), Domino(5, 5), Domino(5, 1), Domino(1, 0)};
    HumanLays(0, 0);
    HumanLays(0, 0); // 6-6 across end 0
    EXPECT_EQ(game->playedDominoes.back().domino->direction, (game->ends[0].direction + 1) % 4);
    // The double scored 12 + 3 = 15. 6-5 against it leaves 5 and 3 on the line plus two arms of 6,
    // which count at once, so roundPoints becomes 35.
    HumanLays(0, 0); // 6-5 against it: 5 + 3 + 6 + 6 = 20
    ASSERT_EQ(game->ends.size(), 4u);
    EXPECT_TRUE(game->spinnerSet);
    EXPECT_EQ(seat(1).roundPoints, 15 + 20);
    HumanLays(0, 0);
    // 5-5 is laid across and 5-1 against it, but only the first double spins, so there are still
    // four ends.
    HumanLays(0, 0); // a second double played against opens nothing
    EXPECT_EQ(game->ends.size(), 4u);
}

} // namespace
} // namespace quenlor
