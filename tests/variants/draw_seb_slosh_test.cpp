// The Draw game, Sebastopol and Slosh: deals, openings, drawing, the covering and arm rules,
// scoring, starters, match ends, and whole seeded matches.
#include "variants/jeu_drawgame.h"
#include "variants/jeu_seb.h"
#include "variants/jeu_slosh.h"

#include "common/random.h"
#include "players/joueur_profile.h"
#include "support/block_deck.h"
#include "support/variant_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quenlor {
namespace {

using testing::DeckFor;

using DrawGameTest = testing::VariantFixture<Jeu_drawgame>;
using SebastopolTest = testing::VariantFixture<Jeu_seb>;
using SloshTest = testing::VariantFixture<Jeu_slosh>;

using Hands = std::vector<std::vector<Domino>>;

// Seeds of the whole matches played for every variant and number of seats.
constexpr std::uint64_t kSeeds[] = {1, 2, 3};

// Counts the dominoes in all hands; with the boneyard size this checks how many went to each seat.
std::size_t held(const Jeu& game) {
    std::size_t count = 0;
    for (const Joueur& p : game.players) {
        count += p.hand.size();
    }
    return count;
}

// A human seat waits for a selection, so without this PlayTurn would stall on that seat's turn
// instead of moving for it.
void makeAllComputers(Jeu& game) {
    for (Joueur& p : game.players) {
        p.kind = kComputer;
    }
}

// Every domino of the double-six set lies in exactly one place: a hand, the line or the boneyard.
void expectEachDominoOnce(const Jeu& game) {
    // Pairs are stored high pip first so that a domino counts the same whichever way round it
    // lies. A multiset makes a duplicate or a missing domino change the comparison.
    std::multiset<std::pair<int, int>> seen;
    const auto add = [&](const Domino& d) {
        seen.insert({std::max(d.first, d.second), std::min(d.first, d.second)});
    };
    for (const Joueur& p : game.players) {
        std::for_each(p.hand.begin(), p.hand.end(), add);
    }
    for (const DominoJoue& m : game.playedDominoes) {
        add(*m.domino);
    }
    std::for_each(game.boneyard.dominoes.begin(), game.boneyard.dominoes.end(), add);
    std::multiset<std::pair<int, int>> set;
    // The full 28-domino set, normalised the same way, is the reference.
    for (const Domino& d : Paquet(28).dominoes) {
        set.insert({std::max(d.first, d.second), std::min(d.first, d.second)});
    }
    // A fatal assertion returns only from this helper, so callers check HasFatalFailure
    // themselves.
    ASSERT_EQ(seen, set);
}

// What one turn of a whole match looked like, for the variants' own checks.
struct Turn {
    int seat = 0;
    // Snapshots taken before PlayTurn, since the turn itself changes both of them.
    std::vector<bool> knockedBefore;
    std::vector<Extremite> endsBefore;
    // Whether any domino in the hand was legal for this seat under the variant's controller,
    // before the turn.
    bool couldPlay = false;
    bool drew = false;
    int laidOn = -1; // the end that received this turn's domino
};

struct MatchRun {
    // Starts at 1 for the round Start already opened, then grows by one for each round-over
    // handled in the loop.
    int rounds = 0; // rounds opened, the first included
    int turns = 0;
    int draws = 0;    // turns on which the boneyard gave a domino
    int borrowed = 0; // dominoes laid on another seat's end (Slosh)
    std::string transcript;
};

// Plays a whole match between computer seats, checking after every turn that each domino is in
// one place, that only a seat with nothing to play draws or knocks, and, at every round end,
// that the match ends exactly when `targetReached` says so.
template <typename Game>
MatchRun playWholeMatch(Game& game, const std::function<bool(const Game&)>& targetReached,
                        const std::function<void(const Game&, const Turn&)>& checkTurn,
                        const std::function<void(const Game&)>& checkOpening) {
    // Bounds the loop so that a match which never ends fails the final check instead of hanging.
    constexpr int kMaxTurns = 20000;
    MatchRun run;
    makeAllComputers(game);
    run.rounds = 1;
    // Start has already dealt and opened the first round, so it is checked before the loop begins.
    checkOpening(game);
    while (!game.matchOver && run.turns < kMaxTurns) {
        if (game.roundOver) {
            // The match is not over, so the target must not yet be reached. The next three calls
            // are the same order the main loop uses to open a round.
            EXPECT_FALSE(targetReached(game)) << "round " << game.roundNumber;
            game.ClearTable();
            game.Deal();
            game.StartRound(-1);
            ++run.rounds;
            checkOpening(game);
        }
        Turn turn;
        turn.seat = game.currentSeat;
        turn.knockedBefore = game.knocked;
        turn.endsBefore = game.ends;
        const auto& hand = game.players[static_cast<std::size_t>(turn.seat)].hand;
        turn.couldPlay = std::any_of(hand.begin(), hand.end(), [&](const Domino& d) {
            // Uses the same controller, ends and knocks the game will apply, so couldPlay predicts
            // whether the turn must lay a domino.
            return game.Controller().CanPlay(d, game.ends, game.knocked, turn.seat);
        });
        // The index the next laid domino will get; the end whose lastIndex equals it is the one
        // that received it.
        const std::size_t laidBefore = game.playedDominoes.size();
        const std::size_t boneyardBefore = game.boneyard.dominoes.size();

        game.PlayTurn(std::nullopt);
        ++run.turns;
        run.transcript += game.message + "\n";

        expectEachDominoOnce(game);
        // Stops at the first misplaced domino so that later checks don't pile up on a broken
        // table.
        if (::testing::Test::HasFatalFailure()) {
            return run;
        }
        const bool laid = game.playedDominoes.size() > laidBefore;
        // A seat holding a legal domino must lay one, and a seat without one must not.
        EXPECT_EQ(laid, turn.couldPlay) << game.message;
        // A smaller boneyard means this turn drew, which is only allowed for a seat that had
        // nothing to play.
        if (game.boneyard.dominoes.size() != boneyardBefore) {
            EXPECT_FALSE(turn.couldPlay) << game.message;
            turn.drew = true;
            ++run.draws;
        }
        if (laid) {
            for (std::size_t e = 0; e < game.ends.size(); ++e) {
                // For example, with five dominoes on the line before the turn, the new one has
                // index 5, and the end whose lastIndex is 5 is laidOn.
                if (game.ends[e].lastIndex == static_cast<int>(laidBefore)) {
                    turn.laidOn = static_cast<int>(e);
                }
            }
            // Counts dominoes laid on an end whose number differs from the mover's seat. This
            // means something only in Slosh, where seat s builds on end s.
            run.borrowed += turn.laidOn != turn.seat ? 1 : 0;
        }
        checkTurn(game, turn);
    }
    EXPECT_TRUE(game.matchOver) << "unfinished after " << run.turns << " turns";
    EXPECT_TRUE(targetReached(game));
    return run;
}

// One step of the main loop between computer seats: the next round once one is over, else a turn.
void step(Jeu& game) {
    if (game.roundOver) {
        game.ClearTable();
        game.Deal();
        game.StartRound(-1);
    } else {
        game.PlayTurn(std::nullopt);
    }
}

std::vector<std::string> playOut(Jeu& game) {
    constexpr int kStepLimit = 20000;
    std::vector<std::string> transcript;
    for (int n = 0; n < kStepLimit && !game.matchOver; ++n) {
        step(game);
        // Each line holds the message, the seat to move, every score and the pending and
        // round-over flags, so two transcripts match only if all of these match at every step.
        std::string line = game.message + " | seat " + std::to_string(game.currentSeat);
        for (const Joueur& p : game.players) {
            line += " " + std::to_string(p.score);
        }
        transcript.push_back(line + (game.pendingFlag ? " pending" : "") + (game.roundOver ? " over" : ""));
    }
    return transcript;
}

// Plays a seeded match to the first step where `savePoint` holds, saves it, and checks that a
// fresh game loaded from the file plays on exactly as the match that was never interrupted.
template <typename Game>
void expectPlaysOnFromTheFile(VueHolder& holder, const std::filesystem::path& file, int seats,
                              std::uint64_t seed, const std::function<bool(const Game&, int)>& savePoint) {
    // Both the uninterrupted game and the reopened one continue from this same seed, so any random
    // choice after the save point can be compared.
    constexpr std::uint64_t kSeedAfterSaving = 99;
    ListeOptions options;
    options.numberOfPlayers = seats;
    SetRandomSeed(seed);
    std::vector<std::string> uninterrupted;
    {
        Game played(holder, options);
        makeAllComputers(played);
        played.NewMatch();
        played.Deal();
        played.StartRound(-1);
        int n = 0;
        // savePoint gets the step count, so a predicate can stop either on a game state or after a
        // fixed number of steps.
        while (!savePoint(played, n) && !played.matchOver && n < 20000) {
            step(played);
            ++n;
        }
        ASSERT_TRUE(savePoint(played, n)) << "the match ended before the save point";
        ASSERT_TRUE(played.SaveGame(file).ok());
        SetRandomSeed(kSeedAfterSaving);
        // This continuation from the save point is the reference for the reopened game.
        uninterrupted = playOut(played);
        ASSERT_TRUE(played.matchOver);
    }
    Game reopened(holder, options);
    // The reopened game is first set up like a new match, then LoadGame replaces its state from
    // the file.
    reopened.NewMatch();
    reopened.Deal();
    reopened.StartRound(-1);
    ASSERT_TRUE(reopened.LoadGame(file, LoadProfile).ok());
    reopened.roundStarted = true;
    // The loaded seats are made computers after loading, as in the game that was saved, so both
    // play on without waiting.
    makeAllComputers(reopened);
    SetRandomSeed(kSeedAfterSaving);
    EXPECT_EQ(playOut(reopened), uninterrupted);
}

// Players with `n` sentences in each idle list.
std::vector<Joueur> chattyPlayers(int count, int n) {
    std::vector<Joueur> players(static_cast<std::size_t>(count));
    for (Joueur& p : players) {
        Regle profile;
        // Sized to reach IdleSecond; every other moment keeps an empty list.
        profile.oralEvents.resize(static_cast<std::size_t>(Moment::IdleSecond) + 1);
        for (int r = 0; r < n; ++r) {
            // Both idle lists get n sentences, so either idle branch has the same chance of
            // finding one.
            profile.oralEvents[static_cast<std::size_t>(Moment::IdleFirst)].reactions.push_back(
                {"idle1.wav"});
            profile.oralEvents[static_cast<std::size_t>(Moment::IdleSecond)].reactions.push_back(
                {"idle2.wav"});
        }
        p.SetRegle(profile);
    }
    return players;
}

// Draw game

TEST_F(DrawGameTest, DealSizesAndARandomSeatOpensWithAFreePlay) {
    struct Case {
        int seats;
        std::size_t perSeat;
        std::size_t left;
    };
    // 2 seats take 7 each and leave 28 - 14 = 14; 3 take 7 each and leave 7; 4 take 6 each and
    // leave 4.
    for (const Case c : {Case{2, 7, 14}, Case{3, 7, 7}, Case{4, 6, 4}}) {
        Start(c.seats);
        EXPECT_EQ(held(*game), c.perSeat * static_cast<std::size_t>(c.seats)) << c.seats;
        EXPECT_EQ(game->boneyard.dominoes.size(), c.left) << c.seats;
        EXPECT_TRUE(game->playedDominoes.empty());
        // No domino has been laid yet, so end 0 shows -1, the empty-line value the controllers
        // test for.
        EXPECT_EQ(game->ends[0].value, -1);
        EXPECT_EQ(game->ends[0].runLimit, 4);
        EXPECT_EQ(game->roundStarter, game->currentSeat);
        // The flag is set exactly when seat 1, the human seat in these tests, opens.
        EXPECT_EQ(game->humanOpens, game->currentSeat == 1);
    }
    // Over a few seeds every seat of four gets to open.
    std::set<int> openers;
    // Sixteen seeds are enough to see all four seats open at least once.
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        SetRandomSeed(seed);
        Start(4);
        openers.insert(game->currentSeat);
    }
    EXPECT_EQ(openers, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(DrawGameTest, TheSeatAfterTheLastWinnerOpensTheNextRound) {
    struct Case {
        const char* name;
        Hands hands; // on a line showing 6 and 6; the mover goes out or knocks for good
        int mover;
        int starter;
        std::vector<int> winners;
        std::vector<int> scores;
        int nextStarter;
        int opener;
    };
    // Scores are the pips left in the other hands. In "seat 3 goes out", three hands of 5-4 give 3
    // * 9 = 27. In "blocked, one lowest", seat 2 holds 1 pip and the others 9 + 6 = 15, giving 15
    // - 1 = 14. In a tie nobody scores and nextStarter stays the round's starter. The opener of
    // the next round is the seat after nextStarter, counting downward: 0 gives 2 with three seats.
    const Case cases[] = {
        {"seat 3 goes out",
         {{Domino(5, 4)}, {Domino(5, 4)}, {Domino(5, 4)}, {Domino(6, 1)}},
         3,
         0,
         {3},
         {0, 0, 0, 27},
         3,
         2},
        {"seat 0 goes out", {{Domino(6, 1)}, {Domino(5, 4)}, {Domino(3, 2)}}, 0, 1, {0}, {14, 0, 0}, 0, 2},
        {"blocked, one lowest",
         {{Domino(5, 4)}, {Domino(3, 3)}, {Domino(1, 0)}},
         1,
         0,
         {2},
         {0, 0, 14},
         2,
         1},
        {"blocked, a tie", {{Domino(2, 1)}, {Domino(5, 4)}, {Domino(3, 0)}}, 1, 1, {0, 2}, {0, 0, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        const int seats = static_cast<int>(c.hands.size());
        Start(seats);
        makeAllComputers(*game);
        // An empty boneyard keeps the mover from drawing. Since every other seat has already
        // knocked, a knock ends the round as blocked.
        game->boneyard.dominoes.clear();
        SetTable(c.hands, 6);
        game->currentSeat = c.mover;
        game->roundStarter = c.starter;
        game->knocked.assign(static_cast<std::size_t>(seats), true);
        game->knocked[static_cast<std::size_t>(c.mover)] = false;
        game->PlayTurn(std::nullopt);
        ASSERT_TRUE(game->roundOver) << c.name;
        EXPECT_EQ(game->roundWinners, c.winners) << c.name;
        for (int s = 0; s < seats; ++s) {
            EXPECT_EQ(seat(s).score, c.scores[static_cast<std::size_t>(s)]) << c.name << " seat " << s;
        }
        EXPECT_EQ(game->nextStarter, c.nextStarter) << c.name;
        EXPECT_EQ(game->roundStarter, c.nextStarter) << c.name;

        game->ClearTable();
        game->Deal();
        game->StartRound(-1);
        EXPECT_EQ(game->roundNumber, 2) << c.name;
        EXPECT_EQ(game->currentSeat, c.opener) << c.name;
        EXPECT_EQ(game->roundStarter, c.opener) << c.name;
        EXPECT_TRUE(game->playedDominoes.empty()) << c.name;
    }
}

TEST_F(DrawGameTest, DrawsOneDominoPerTickUntilItCanPlay) {
    Start(2);
    seat(0).kind = kComputer;
    // Seat 0 holds only 1-0 against ends showing 6.
    SetTable({{Domino(1, 0)}, {Domino(4, 4)}}, 6);
    game->currentSeat = 0;
    // Draws come from the front: 2-1, 3-3, then 6-2, which is playable on the next tick. That
    // leaves 5-5 alone in the boneyard.
    game->boneyard.dominoes = {Domino(2, 1), Domino(3, 3), Domino(6, 2), Domino(5, 5)};
    const std::string name = seat(0).name;
    struct Tick {
        std::size_t boneyard;
        std::size_t hand;
        int next;
        bool pending;
        std::string message;
    };
    const Tick ticks[] = {
        {3, 2, 0, true, name + " knocks"},
        {2, 3, 0, true, name + " knocks"},
        {1, 4, 0, true, name + " knocks"},
        {1, 3, 1, false, name + " puts [6-2]"}, // 6-2 was the only domino it could play
    };
    for (const Tick& t : ticks) {
        const std::size_t records = game->moves.size();
        game->PlayTurn(std::nullopt);
        EXPECT_EQ(game->boneyard.dominoes.size(), t.boneyard) << t.message;
        EXPECT_EQ(seat(0).hand.size(), t.hand) << t.message;
        EXPECT_EQ(game->currentSeat, t.next) << t.message;
        EXPECT_EQ(game->pendingFlag, t.pending) << t.message;
        EXPECT_EQ(game->message, t.message);
        // Drawing does not mark the seat knocked. Only knockedThisTurn follows the draw ticks.
        EXPECT_FALSE(game->knocked[0]) << t.message;
        EXPECT_EQ(game->knockedThisTurn, t.pending) << t.message;
        if (t.pending) {
            // Draws add no record to moves; only the final play does.
            EXPECT_EQ(game->moves.size(), records) << "a draw is not a move";
        }
    }
    EXPECT_TRUE(game->pendingSeen); // it had drawn on the tick before
    // The view must have been told to add the drawn 2-1 to seat 0.
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "Add(0,1,down,2-1)"), view.calls.end());

    // The human draws by itself as well, and stops drawing once it holds something to play.
    game->currentSeat = 1;
    // The human seat 1 holds only 4-4 against two ends showing 5. Its two draws bring 1-1, then
    // the playable 5-0.
    game->ends[0].value = game->ends[1].value = 5;
    game->boneyard.dominoes = {Domino(1, 1), Domino(5, 0), Domino(3, 2)};
    game->PlayTurn(std::nullopt);
    game->PlayTurn(std::nullopt);
    EXPECT_EQ(seat(1).hand.size(), 3u);
    // Once a playable domino is in hand the seat stops drawing, and a human seat then waits for
    // its choice.
    game->PlayTurn(std::nullopt); // no selection yet: it waits instead of drawing 3-2
    EXPECT_EQ(game->boneyard.dominoes.size(), 1u);
    EXPECT_EQ(game->currentSeat, 1);
    // Picks the hand's third domino, 5-0, for end 0.
    HumanPlays(2, 0);
    game->PlayTurn(std::nullopt);
    EXPECT_EQ(game->message, "Me puts [5-0]");
    // Play moves downward, from seat 1 to seat 0.
    EXPECT_EQ(game->currentSeat, 0);
}

TEST_F(DrawGameTest, WithAnEmptyBoneyardTheSeatKnocksAndTheTurnPasses) {
    struct Case {
        bool othersKnocked;
        bool roundOver;
        int next;
    };
    for (const Case c : {Case{false, false, 1}, Case{true, true, 2}}) {
        Start(3);
        makeAllComputers(*game);
        game->boneyard.dominoes.clear();
        SetTable({{Domino(5, 4)}, {Domino(5, 5)}, {Domino(1, 0)}}, 6);
        game->currentSeat = 2;
        game->knocked = {c.othersKnocked, c.othersKnocked, false};
        const std::size_t records = game->moves.size();
        game->PlayTurn(std::nullopt);
        EXPECT_EQ(game->message, seat(2).name + " knocks");
        EXPECT_TRUE(game->knocked[2]);
        EXPECT_FALSE(game->pendingFlag);
        EXPECT_EQ(game->roundOver, c.roundOver);
        EXPECT_EQ(game->currentSeat, c.next);
        if (!c.roundOver) {
            ASSERT_EQ(game->moves.size(), records + 1);
            EXPECT_TRUE(game->moves.back().move->knock);
        } else {
            EXPECT_EQ(game->roundWinners, (std::vector<int>{2}));
        }
    }
}

TEST_F(DrawGameTest, OnlyEachRoundsFirstDoubleLiesCrosswise) {
    Start(2);
    for (int round = 1; round <= 2; ++round) {
        EXPECT_FALSE(game->doublesInLine) << round;
        seat(1).hand = {Domino(5, 5), Domino(5, 3), Domino(3, 3)};
        // Direction is read before each play, so crosswise means a quarter turn from the end the
        // domino went on. Only the first 5-5 should lie that way; the later 3-3 lies in line.
        for (int n = 0; n < 3; ++n) { // 5-5, then 5-3 and 3-3 against it on end 0
            game->currentSeat = 1;
            const int direction = game->ends[0].direction;
            HumanPlays(0, 0);
            game->PlayTurn(std::nullopt);
            const Domino& laid = *game->playedDominoes.back().domino;
            const bool crosswise = laid.direction == (direction + 1) % 4;
            EXPECT_EQ(crosswise, laid.IsDouble() && game->playedDominoes.size() == 1) << round;
            EXPECT_TRUE(game->doublesInLine);
        }
        // Round 2 repeats the checks, so doublesInLine must be reset by the new round and the
        // first double must lie crosswise again.
        game->ClearTable();
        game->Deal();
        game->StartRound(-1);
    }
}

TEST_F(DrawGameTest, MatchEndsAtTheBlockGamesTargets) {
    struct Case {
        int seats;
        int before;
        bool over;
    };
    // Seat 1 goes out with 6-1 and wins 9 pips from every other seat.
    for (const Case c : {Case{2, 90, false}, Case{2, 91, true}, Case{3, 42, false}, Case{4, 34, true}}) {
        Start(c.seats);
        Hands hands(static_cast<std::size_t>(c.seats), {Domino(5, 4)});
        hands[1] = {Domino(6, 1)};
        SetTable(hands, 6);
        game->currentSeat = 1;
        seat(1).score = c.before;
        HumanPlays(0, 0);
        game->PlayTurn(std::nullopt);
        EXPECT_EQ(seat(1).score, c.before + 9 * (c.seats - 1));
        EXPECT_EQ(game->matchOver, c.over) << c.seats << " seats from " << c.before;
    }
}

TEST_F(DrawGameTest, ChanceRemarksComeWithPlusFiveOnBothListsInAllThreeVariants) {
    // One sentence per idle list: 2/5 * 1/6 + 3/5 * 1/6.
    const auto players = chattyPlayers(3, 1);
    const std::vector<std::pair<const char*, std::unique_ptr<ControlJeu>>> controls = [] {
        std::vector<std::pair<const char*, std::unique_ptr<ControlJeu>>> list;
        list.emplace_back("draw game", std::make_unique<ControlJeu_drawgame>());
        list.emplace_back("sebastopol", std::make_unique<ControlJeu_seb>());
        list.emplace_back("slosh", std::make_unique<ControlJeu_slosh>());
        return list;
    }();
    constexpr int kRuns = 30000;
    // All three controllers are driven through the ControlJeu base, so the same idle odds hold for
    // each one.
    for (const auto& [name, control] : controls) {
        int spoke = 0;
        for (int i = 0; i < kRuns; ++i) {
            control->ClearRemark();
            control->PickIdleRemark(players);
            spoke += control->remark.empty() ? 0 : 1;
        }
        EXPECT_NEAR(static_cast<double>(spoke) / kRuns, 1.0 / 6, 0.01) << name;
    }
}

TEST_F(DrawGameTest, SeededMatchesKeepEveryDominoEndAtTheTargetAndReplay) {
    for (int seats = 2; seats <= 4; ++seats) {
        // Two seats play to 100, three or four to 61.
        const int target = seats == 2 ? 100 : 61;
        int draws = 0;
        for (const std::uint64_t seed : kSeeds) {
            // Each call reseeds and restarts, so calling it twice must give identical transcripts.
            // opener and expectedOpener are fresh for every call and live as long as
            // playWholeMatch uses the lambdas.
            const auto play = [&] {
                SetRandomSeed(seed * 10 + static_cast<std::uint64_t>(seats));
                Start(seats);
                int opener = -1;
                int expectedOpener = -1;
                return playWholeMatch<Jeu_drawgame>(
                    *game,
                    [target](const Jeu_drawgame& g) {
                        return std::any_of(g.players.begin(), g.players.end(),
                                           [target](const Joueur& p) { return p.score >= target; });
                    },
                    [&](const Jeu_drawgame& g, const Turn& t) {
                        // A seat that drew is asked again; otherwise play goes to seat - 1.
                        if (!g.roundOver) {
                            // After a draw the same seat is asked again. Otherwise the turn passes
                            // downward: with three seats, from seat 0 to seat 2.
                            EXPECT_EQ(g.currentSeat, t.drew ? t.seat : (t.seat + seats - 1) % seats);
                        }
                        // The seat after the round's only winner opens the next round; after a
                        // tie, the seat after this round's opener.
                        if (g.roundOver) {
                            // Worked out at the round end, before the opening check of the next
                            // round reads it. It stays -1 through the first round, which has no
                            // earlier round to follow.
                            expectedOpener =
                                g.NextSeat(g.roundWinners.size() == 1 ? g.roundWinners.front() : opener);
                        }
                    },
                    [&](const Jeu_drawgame& g) {
                        EXPECT_TRUE(g.playedDominoes.empty());
                        if (expectedOpener >= 0) {
                            EXPECT_EQ(g.currentSeat, expectedOpener) << "round " << g.roundNumber;
                        }
                        opener = g.currentSeat;
                    });
            };
            const MatchRun first = play();
            EXPECT_EQ(first.transcript, play().transcript) << seats << " seats, seed " << seed << " differ";
            draws += first.draws;
        }
        // Summed over all seeds, so some draw must occur somewhere for each number of seats.
        EXPECT_GT(draws, 0) << seats << " seats never drew";
    }
}

TEST_F(DrawGameTest, AMatchSavedMidDrawPlaysOnFromTheFile) {
    const auto file = programFolder() / "draw.gme";
    // The first save point falls in the middle of a draw, while pendingFlag is set. The second
    // falls after thirty steps of a two-seat match.
    expectPlaysOnFromTheFile<Jeu_drawgame>(holder, file, 3, 1,
                                           [](const Jeu_drawgame& g, int) { return g.pendingFlag; });
    expectPlaysOnFromTheFile<Jeu_drawgame>(holder, file, 2, 2,
                                           [](const Jeu_drawgame&, int n) { return n == 30; });
}

// Sebastopol

std::vector<Extremite> sebEnds(const std::vector<int>& values, const std::vector<bool>& marked) {
    // values and marked must be the same length; openedOnDouble marks an arm still uncovered.
    std::vector<Extremite> ends(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        ends[i].value = values[i];
        ends[i].openedOnDouble = marked[i];
    }
    return ends;
}

TEST_F(SebastopolTest, DealSizesAndTheFourWayOpening) {
    struct Case {
        int seats;
        std::size_t left;
    };
    for (const Case c : {Case{2, 14}, Case{3, 7}, Case{4, 0}}) {
        Start(c.seats);
        // Seven each are dealt, then one double leaves a hand as the opening. Four seats take all
        // 28 and leave none in the boneyard.
        EXPECT_EQ(held(*game), 7u * static_cast<std::size_t>(c.seats) - 1) << c.seats;
        EXPECT_EQ(game->boneyard.dominoes.size(), c.left) << c.seats;
        ASSERT_EQ(game->playedDominoes.size(), 1u);
        const int v = game->playedDominoes.front().domino->first;
        ASSERT_EQ(game->ends.size(), 4u);
        for (const Extremite& e : game->ends) {
            EXPECT_EQ(e.value, v);
            EXPECT_TRUE(e.openedOnDouble);
        }
        EXPECT_TRUE(game->doublesInLine);
        // The arms leave the double, which lies crosswise at the centre, towards +z and -z.
        const double u = view.dominoUnit;
        EXPECT_EQ(game->ends[2].direction, 1);
        EXPECT_EQ(game->ends[3].direction, 3);
        EXPECT_NEAR(game->ends[2].x, 0, 1e-9);
        EXPECT_NEAR(game->ends[3].x, 0, 1e-9);
        // Arms 2 and 3 start on the z axis, at the same distance on either side of the centre,
        // pointing in directions 1 and 3.
        EXPECT_NEAR(game->ends[2].z, 1.3125 * u, 1e-9);
        EXPECT_NEAR(game->ends[3].z, -1.3125 * u, 1e-9);
        EXPECT_TRUE(game->ends[2].notCounted && game->ends[3].notCounted);
    }
}

TEST_F(SebastopolTest, HighestDoubleOpensAndPlayGoesUpward) {
    struct Case {
        int seats;
        int holder;
        Domino opening;
        int next;
    };
    // The holder of the highest dealt double opens, and the seat after it, counting upward, moves
    // next. For example, three seats with 6-6 at seat 2 give seat 0.
    const Case cases[] = {
        {2, 0, Domino(6, 6), 1}, {3, 2, Domino(6, 6), 0}, {3, 1, Domino(5, 5), 2}, {4, 3, Domino(6, 6), 0}};
    const Domino lowDoubles[] = {Domino(0, 0), Domino(1, 1), Domino(2, 2), Domino(3, 3)};
    for (const Case& c : cases) {
        // Doubles above the opening one stay in the boneyard, or in no hand with four seats.
        Hands hands(static_cast<std::size_t>(c.seats));
        std::vector<Domino> used = {c.opening};
        for (int s = 0; s < c.seats; ++s) {
            hands[static_cast<std::size_t>(s)].push_back(s == c.holder ? c.opening : lowDoubles[s]);
            used.push_back(hands[static_cast<std::size_t>(s)].front());
        }
        std::vector<Domino> rest;
        for (const Domino& d : Paquet(28).dominoes) {
            const bool isUsed = std::any_of(used.begin(), used.end(), [&](const Domino& u) {
                return u.first == d.first && u.second == d.second;
            });
            if (!isUsed && !(d.IsDouble() && d.first > c.opening.first)) {
                rest.push_back(d);
            }
        }
        for (auto& hand : hands) {
            // The hands are filled from the back of what is left until each holds seven.
            while (hand.size() < 7) {
                hand.push_back(rest.back());
                rest.pop_back();
            }
        }
        Start(c.seats, {DeckFor(hands)});
        EXPECT_EQ(game->roundStarter, c.holder);
        EXPECT_EQ(game->currentSeat, c.next);
        EXPECT_EQ(game->playedDominoes.front().domino->first, c.opening.first);
        EXPECT_EQ(game->message, seat(c.holder).name + " puts [" + std::to_string(c.opening.first) + "-" +
                                     std::to_string(c.opening.first) + "]");
        EXPECT_EQ(game->humanOpens, c.next == 1);
        makeAllComputers(*game);
        for (int turn = 0; turn < 2 * c.seats && !game->roundOver; ++turn) {
            const int before = game->currentSeat;
            game->PlayTurn(std::nullopt);
            if (!game->roundOver) {
                // Play moves upward, whether the turn was a play or a knock.
                EXPECT_EQ(game->currentSeat, (before + 1) % c.seats); // after a knock as after a play
            }
        }
    }
}

TEST_F(SebastopolTest, ADealWithoutADoubleIsDealtAgainWithoutCountingARound) {
    const Hands noDoubles = {
        {Domino(1, 0), Domino(2, 0), Domino(2, 1), Domino(3, 0), Domino(3, 1), Domino(3, 2), Domino(4, 0)},
        {Domino(4, 1), Domino(4, 2), Domino(4, 3), Domino(5, 0), Domino(5, 1), Domino(5, 2), Domino(5, 3)}};
    Hands withDouble = noDoubles;
    withDouble[0][6] = Domino(2, 2);
    // The first scripted deal holds no double, so the game deals again from the second. There seat
    // 0's 2-2 is the only double, so seat 0 opens and seat 1 moves next.
    Start(2, {DeckFor(noDoubles), DeckFor(withDouble)});
    // The deal that was thrown away does not count as a round.
    EXPECT_EQ(game->roundNumber, 1);
    EXPECT_EQ(game->roundStarter, 0);
    EXPECT_EQ(game->currentSeat, 1);
    EXPECT_EQ(game->playedDominoes.front().domino->first, 2);
}

TEST_F(SebastopolTest, EveryArmIsCoveredBeforeAnyGrows) {
    struct Case {
        const char* name;
        std::vector<int> values;
        std::vector<bool> marked;
        Domino domino;
        std::vector<bool> onEnd;
    };
    // While any arm still carries its opening mark, only marked arms take dominoes. For example,
    // in "covered arm waits" 6-2 fits end 0's 2 but is refused there. In "last arm open", 5-1
    // matches ends 1 and 2 but may go nowhere. Once no mark is left, any matching end may grow.
    const Case cases[] = {
        {"fresh spinner", {6, 6, 6, 6}, {true, true, true, true}, Domino(6, 1), {true, true, true, true}},
        {"covered arm waits",
         {2, 6, 6, 6},
         {false, true, true, true},
         Domino(6, 2),
         {false, true, true, true}},
        {"only the covered arm matches",
         {2, 6, 6, 6},
         {false, true, true, true},
         Domino(2, 3),
         {false, false, false, false}},
        {"last arm open",
         {2, 5, 1, 6},
         {false, false, false, true},
         Domino(5, 1),
         {false, false, false, false}},
        {"last arm open, matching",
         {2, 5, 1, 6},
         {false, false, false, true},
         Domino(6, 5),
         {false, false, false, true}},
        {"all covered", {2, 5, 6, 5}, {false, false, false, false}, Domino(6, 5), {false, true, true, true}},
        {"empty line", {-1, -1}, {false, false}, Domino(3, 0), {true, true}},
    };
    const ControlJeu_seb control;
    const std::vector<bool> knocked(4, false);
    for (const Case& c : cases) {
        const auto ends = sebEnds(c.values, c.marked);
        const bool any = std::any_of(c.onEnd.begin(), c.onEnd.end(), [](bool b) { return b; });
        EXPECT_EQ(control.CanPlay(c.domino, ends, knocked, 0), any) << c.name;
        for (std::size_t e = 0; e < ends.size(); ++e) {
            EXPECT_EQ(control.CanPlayOnEnd(c.domino, static_cast<int>(e), ends, knocked, 0), c.onEnd[e])
                << c.name << " end " << e;
        }
        // An index equal to the number of ends is past the line and always refused.
        EXPECT_FALSE(control.CanPlayOnEnd(c.domino, static_cast<int>(ends.size()), ends, knocked, 0));
    }
}

TEST_F(SebastopolTest, TheFirstRoundWinnerScoresAlsoOnATie) {
    struct Case {
        const char* name;
        Hands hands; // on a line showing 6 everywhere; seat 3 moves last
        std::vector<int> winners;
        std::vector<int> scores;
    };
    // In "goes out", seat 3 lays 6-0 and takes 9 + 2 + 1 = 12. In "blocked, one lowest", seat 1
    // holds 2 pips, the others 9 + 5 + 7, so it scores 21 - 2 = 19. In "three tie", seats 1 to 3
    // hold 3 pips each; the first winner, seat 1, takes the other hands, 9 + 3 + 3, minus its own
    // 3.
    const Case cases[] = {
        {"goes out", {{Domino(5, 4)}, {Domino(2, 0)}, {Domino(1, 0)}, {Domino(6, 0)}}, {3}, {0, 0, 0, 12}},
        {"blocked, one lowest",
         {{Domino(5, 4)}, {Domino(2, 0)}, {Domino(3, 2)}, {Domino(4, 3)}},
         {1},
         {0, 9 + 5 + 7 - 2, 0, 0}},
        {"three tie",
         {{Domino(5, 4)}, {Domino(2, 1)}, {Domino(3, 0)}, {Domino(1, 2)}},
         {1, 2, 3},
         {0, 9 + 3 + 3 - 3, 0, 0}},
    };
    for (const Case& c : cases) {
        Start(4);
        makeAllComputers(*game);
        SetTable(c.hands, 6);
        // SetTable sets the two ends, so the two arms are set to 6 by hand.
        game->ends[2].value = game->ends[3].value = 6;
        game->currentSeat = 3;
        game->roundStarter = 1;
        // Every other seat has knocked, so seat 3's turn ends the round by going out or by a
        // block.
        game->knocked = {true, true, true, false};
        game->PlayTurn(std::nullopt);
        ASSERT_TRUE(game->roundOver) << c.name;
        EXPECT_EQ(game->roundWinners, c.winners) << c.name;
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(seat(s).score, c.scores[static_cast<std::size_t>(s)]) << c.name << " seat " << s;
        }
        EXPECT_EQ(game->nextStarter, c.winners.front()) << c.name;
        EXPECT_EQ(game->roundStarter, c.winners.front()) << c.name;
    }
}

TEST_F(SebastopolTest, MatchEndsAtSixty) {
    struct Case {
        int before;
        bool over;
    };
    // Seat 1 goes out with 6-1 and wins 9 pips from each of two seats.
    for (const Case c : {Case{41, false}, Case{42, true}}) {
        Start(3);
        SetTable({{Domino(5, 4)}, {Domino(6, 1)}, {Domino(5, 4)}}, 6);
        game->currentSeat = 1;
        seat(1).score = c.before;
        HumanPlays(0, 0);
        game->PlayTurn(std::nullopt);
        EXPECT_EQ(seat(1).score, c.before + 18);
        EXPECT_EQ(game->matchOver, c.over) << c.before;
        if (c.over) {
            EXPECT_EQ(game->matchWinners, (std::vector<int>{1}));
            EXPECT_EQ(game->matchLosers, (std::vector<int>{0, 2}));
        }
    }
}

TEST_F(SebastopolTest, SeededMatchesKeepEveryDominoCoverTheArmsAndEndAtSixty) {
    for (int seats = 2; seats <= 4; ++seats) {
        for (const std::uint64_t seed : kSeeds) {
            const auto play = [&] {
                SetRandomSeed(seed * 10 + static_cast<std::uint64_t>(seats));
                Start(seats);
                return playWholeMatch<Jeu_seb>(
                    *game,
                    [](const Jeu_seb& g) {
                        return std::any_of(g.players.begin(), g.players.end(),
                                           [](const Joueur& p) { return p.score >= 60; });
                    },
                    [seats](const Jeu_seb& g, const Turn& t) {
                        if (!g.roundOver) {
                            EXPECT_EQ(g.currentSeat, (t.seat + 1) % seats);
                        }
                        // If any arm was still marked before the turn, the domino must have gone
                        // on a marked arm.
                        const bool armOpen = std::any_of(t.endsBefore.begin(), t.endsBefore.end(),
                                                         [](const Extremite& e) { return e.openedOnDouble; });
                        if (t.laidOn >= 0 && armOpen) {
                            EXPECT_TRUE(t.endsBefore[static_cast<std::size_t>(t.laidOn)].openedOnDouble)
                                << "end " << t.laidOn << " grew before every arm was covered";
                        }
                    },
                    [](const Jeu_seb& g) {
                        // Each round opens with one double lying crosswise, four ends, and the
                        // seat after the starter to move.
                        ASSERT_EQ(g.playedDominoes.size(), 1u);
                        EXPECT_TRUE(g.playedDominoes.front().domino->IsDouble());
                        EXPECT_EQ(g.playedDominoes.front().domino->direction, 3) << "not crosswise";
                        EXPECT_EQ(g.ends.size(), 4u);
                        EXPECT_EQ(g.currentSeat, (g.roundStarter + 1) % g.playerCount);
                    });
            };
            EXPECT_EQ(play().transcript, play().transcript) << seats << " seats, seed " << seed << " differ";
        }
    }
}

TEST_F(SebastopolTest, AMatchSavedBeforeTheArmsAreCoveredPlaysOnFromTheFile) {
    const auto file = programFolder() / "seb.gme";
    // With four seats the save falls once two dominoes lie beside the opening double and the round
    // is still on, so some arms are still uncovered. The second save comes after 25 steps of a
    // two-seat match.
    expectPlaysOnFromTheFile<Jeu_seb>(holder, file, 4, 1, [](const Jeu_seb& g, int) {
        return g.playedDominoes.size() == 3 && !g.roundOver;
    });
    expectPlaysOnFromTheFile<Jeu_seb>(holder, file, 2, 2, [](const Jeu_seb&, int n) { return n == 25; });
}

// Slosh

// Every double is dealt among four seats: seat 0 holds 4-4 and 1-1, seat 1 5-5 and 2-2, seat 2
// 6-6 and 3-3, seat 3 0-0.
Hands sloshHands() {
    // All seven doubles are dealt, so whichever double a round calls for is in a hand. Each hand
    // is then filled with non-doubles from the back of what is left, up to six.
    Hands hands = {{Domino(4, 4), Domino(1, 1)},
                   {Domino(5, 5), Domino(2, 2)},
                   {Domino(6, 6), Domino(3, 3)},
                   {Domino(0, 0)}};
    std::vector<Domino> rest;
    for (const Domino& d : Paquet(28).dominoes) {
        if (!d.IsDouble()) {
            rest.push_back(d);
        }
    }
    for (auto& hand : hands) {
        while (hand.size() < 6) {
            hand.push_back(rest.back());
            rest.pop_back();
        }
    }
    return hands;
}

TEST_F(SloshTest, DealSizes) {
    struct Case {
        int seats;
        std::size_t left;
    };
    for (const Case c : {Case{2, 16}, Case{3, 10}, Case{4, 4}}) {
        Start(c.seats);
        // Six each are dealt and one double leaves a hand as the opening, which leaves 28 - 6 *
        // seats in the boneyard: 16, 10 and 4.
        EXPECT_EQ(held(*game), 6u * static_cast<std::size_t>(c.seats) - 1) << c.seats;
        EXPECT_EQ(game->boneyard.dominoes.size(), c.left) << c.seats;
        EXPECT_EQ(game->roundNumber, 1);
    }
}

TEST_F(SloshTest, TheRoundNumberChoosesTheOpeningDoubleAndEachSeatGetsItsArm) {
    struct Case {
        int round;
        int value;
        int holder;
        int next;
    };
    // Rounds 1 to 6 open with 4, 5, 6, 1, 2, 3. The holder comes from sloshHands, and the seat
    // below it, wrapping round, moves first and counts as the round's starter. For example, holder
    // 0 gives seat 3.
    const Case cases[] = {{1, 4, 0, 3}, {2, 5, 1, 0}, {3, 6, 2, 1}, {4, 1, 0, 3}, {5, 2, 1, 0}, {6, 3, 2, 1}};
    Start(4, {DeckFor(sloshHands())});
    for (const Case& c : cases) {
        if (c.round > 1) {
            // Set one below the round under test, because the round number read after restarting
            // must equal c.round.
            game->roundNumber = c.round - 1;
            game->ClearTable();
            // Each restart needs its own scripted deal, so that the called double is in the
            // expected hand.
            game->scriptedDeals.push_back(DeckFor(sloshHands()));
            game->Deal();
            game->StartRound(-1);
        }
        ASSERT_EQ(game->roundNumber, c.round);
        ASSERT_EQ(game->playedDominoes.size(), 1u);
        const std::string v = std::to_string(c.value);
        EXPECT_EQ(game->message, seat(c.holder).name + " puts [" + v + "-" + v + "]") << c.round;
        EXPECT_EQ(game->currentSeat, c.next) << c.round;
        EXPECT_EQ(game->roundStarter, c.next) << c.round;
        EXPECT_EQ(game->humanOpens, c.next == 1) << c.round;
        // Seat s builds on end s: the line's +x end, the arm towards -z, the -x end, the arm
        // towards +z.
        ASSERT_EQ(game->ends.size(), 4u);
        // The ends' directions in order: +x, towards -z, -x, towards +z.
        const int directions[] = {0, 3, 2, 1};
        for (std::size_t e = 0; e < 4; ++e) {
            EXPECT_EQ(game->ends[e].direction, directions[e]) << c.round << " end " << e;
            EXPECT_EQ(game->ends[e].value, c.value) << c.round << " end " << e;
        }
        EXPECT_TRUE(game->doublesInLine);
    }
    // A match carried on past its sixth round starts the table again instead of reading past it.
    EXPECT_EQ(Jeu_slosh::OpeningDouble(7), 4);
    EXPECT_EQ(Jeu_slosh::OpeningDouble(12), 3);
}

TEST_F(SloshTest, ADealWithTheDoubleInTheBoneyardIsDealtAgainWithoutCounting) {
    // In the first deal 4-4, the double round 1 calls for, is in no hand, so the game deals again.
    // In the second, 4-4 is in seat 1's hand, and seat 0, the seat below it, moves first.
    const Hands without = {
        {Domino(1, 0), Domino(2, 0), Domino(2, 1), Domino(3, 0), Domino(3, 1), Domino(3, 2)},
        {Domino(4, 1), Domino(4, 2), Domino(4, 3), Domino(5, 0), Domino(5, 1), Domino(6, 6)}};
    Hands with = without;
    with[1][5] = Domino(4, 4);
    Start(2, {DeckFor(without), DeckFor(with)});
    EXPECT_EQ(game->roundNumber, 1);
    EXPECT_EQ(game->playedDominoes.front().domino->first, 4);
    EXPECT_EQ(game->currentSeat, 0);
    // Both scripted deals have been used up.
    EXPECT_TRUE(game->scriptedDeals.empty());
}

TEST_F(SloshTest, ASeatUsesThePreviousSeatsArmOnlyWhileThatSeatHasKnocked) {
    struct Case {
        const char* name;
        int seats;
        int seat;
        std::vector<bool> knocked;
        Domino domino;
        std::vector<bool> onEnd; // ends show 1, 2, 3, 4
    };
    // Seat s builds on end s, and also on the end of the previous seat, s + 1 wrapping round, but
    // only while that seat has knocked. The next seat's end is never allowed. With three seats end
    // 3 belongs to nobody, so 4-5 is refused even when every seat has knocked. For seat 3 of four,
    // the previous seat is 0.
    const Case cases[] = {
        {"own arm", 3, 1, {false, false, false}, Domino(2, 5), {false, true, false, false}},
        {"previous arm, not knocked",
         3,
         1,
         {false, false, false},
         Domino(3, 5),
         {false, false, false, false}},
        {"previous arm, knocked", 3, 1, {false, false, true}, Domino(3, 5), {false, false, true, false}},
        {"both", 3, 1, {false, false, true}, Domino(3, 2), {false, true, true, false}},
        {"next seat's arm never", 3, 1, {true, false, false}, Domino(1, 5), {false, false, false, false}},
        {"no fourth seat", 3, 1, {true, true, true}, Domino(4, 5), {false, false, false, false}},
        {"last seat wraps to seat 0", 3, 2, {true, false, false}, Domino(1, 5), {true, false, false, false}},
        {"four seats, last seat",
         4,
         3,
         {true, false, false, false},
         Domino(4, 1),
         {true, false, false, true}},
        {"two seats", 2, 0, {false, true}, Domino(2, 6), {false, true, false, false}},
    };
    const ControlJeu_slosh control;
    std::vector<Extremite> ends(4);
    for (std::size_t e = 0; e < 4; ++e) {
        ends[e].value = static_cast<int>(e) + 1;
    }
    for (const Case& c : cases) {
        ASSERT_EQ(c.knocked.size(), static_cast<std::size_t>(c.seats));
        const bool any = std::any_of(c.onEnd.begin(), c.onEnd.end(), [](bool b) { return b; });
        EXPECT_EQ(control.CanPlay(c.domino, ends, c.knocked, c.seat), any) << c.name;
        for (std::size_t e = 0; e < 4; ++e) {
            EXPECT_EQ(control.CanPlayOnEnd(c.domino, static_cast<int>(e), ends, c.knocked, c.seat),
                      c.onEnd[e])
                << c.name << " end " << e;
        }
    }
    // An empty end is no opening here.
    std::vector<Extremite> empty(4);
    // Ends that are default-constructed are refused even when every seat has knocked.
    const std::vector<bool> knocked(4, true);
    EXPECT_FALSE(control.CanPlay(Domino(3, 0), empty, knocked, 0));
    EXPECT_FALSE(control.CanPlayOnEnd(Domino(3, 0), 0, empty, knocked, 0));
}

TEST_F(SloshTest, RoundEndScoringAndStarters) {
    struct Case {
        const char* name;
        Hands hands; // seat 2 moves last; every end shows 6
        std::vector<int> winners;
        std::vector<int> scores;
        int starter;
    };
    // In "goes out", seat 2 takes 9 + 2 = 11. In "blocked, one lowest", seat 1 holds 2 pips and
    // takes 9 + 5 - 2 = 12. In a tie between seats 1 and 2 nobody scores and the starter stays
    // seat 0. Otherwise the single winner starts next.
    const Case cases[] = {
        {"goes out", {{Domino(5, 4)}, {Domino(2, 0)}, {Domino(6, 1)}}, {2}, {0, 0, 11}, 2},
        {"blocked, one lowest", {{Domino(5, 4)}, {Domino(2, 0)}, {Domino(3, 2)}}, {1}, {0, 9 + 5 - 2, 0}, 1},
        {"blocked, a tie", {{Domino(5, 4)}, {Domino(2, 1)}, {Domino(3, 0)}}, {1, 2}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        Start(3);
        makeAllComputers(*game);
        SetTable(c.hands, 6);
        game->ends[2].value = game->ends[3].value = 6;
        game->currentSeat = 2;
        game->roundStarter = 0;
        game->knocked = {true, true, false};
        game->PlayTurn(std::nullopt);
        ASSERT_TRUE(game->roundOver) << c.name;
        EXPECT_EQ(game->roundWinners, c.winners) << c.name;
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(seat(s).score, c.scores[static_cast<std::size_t>(s)]) << c.name << " seat " << s;
        }
        EXPECT_EQ(game->nextStarter, c.starter) << c.name;
        EXPECT_EQ(game->roundStarter, c.starter) << c.name;
    }
}

TEST_F(SloshTest, TheMatchEndsAfterTheSixthRoundWhateverTheScores) {
    struct Case {
        int round;
        int score;
        bool over;
    };
    // Only round 6 ends the match. A score of 500 in round 3 does not.
    for (const Case c : {Case{5, 0, false}, Case{3, 500, false}, Case{6, 0, true}}) {
        Start(2);
        SetTable({{Domino(5, 4)}, {Domino(6, 1)}}, 6);
        game->ends[2].value = game->ends[3].value = 6;
        game->roundNumber = c.round;
        seat(0).score = c.score;
        game->currentSeat = 1;
        // Plays 6-1 on end 1, emptying seat 1's hand and ending the round.
        HumanPlays(0, 1);
        game->PlayTurn(std::nullopt);
        ASSERT_TRUE(game->roundOver) << c.round;
        EXPECT_EQ(game->matchOver, c.over) << c.round;
    }
}

TEST_F(SloshTest, SeededMatchesLastSixCountedRoundsOnTheirOwnArms) {
    int borrowed = 0;
    for (int seats = 2; seats <= 4; ++seats) {
        for (const std::uint64_t seed : kSeeds) {
            const auto play = [&] {
                SetRandomSeed(seed * 10 + static_cast<std::uint64_t>(seats));
                Start(seats);
                return playWholeMatch<Jeu_slosh>(
                    *game, [](const Jeu_slosh& g) { return g.roundNumber == 6; },
                    [seats](const Jeu_slosh& g, const Turn& t) {
                        if (!g.roundOver) {
                            // Play moves downward, from seat s to s - 1, wrapping round.
                            EXPECT_EQ(g.currentSeat, (t.seat + seats - 1) % seats);
                        }
                        if (t.laidOn < 0) {
                            return;
                        }
                        // The previous seat is the one that moved before this one, s + 1 wrapping
                        // round. Its arm may be used only if it had knocked before this turn.
                        const int previous = (t.seat + 1) % seats;
                        const bool ownArm = t.laidOn == t.seat;
                        const bool knockedArm =
                            t.laidOn == previous && t.knockedBefore[static_cast<std::size_t>(previous)];
                        EXPECT_TRUE(ownArm || knockedArm) << "seat " << t.seat << " laid on end " << t.laidOn;
                    },
                    [](const Jeu_slosh& g) {
                        ASSERT_EQ(g.playedDominoes.size(), 1u);
                        const int expected[] = {4, 5, 6, 1, 2, 3};
                        ASSERT_GE(g.roundNumber, 1);
                        ASSERT_LE(g.roundNumber, 6);
                        EXPECT_EQ(g.playedDominoes.front().domino->first, expected[g.roundNumber - 1]);
                        EXPECT_EQ(g.playedDominoes.front().domino->direction, 3) << "not crosswise";
                    });
            };
            const MatchRun first = play();
            // A Slosh match always runs exactly six counted rounds, whatever the scores.
            EXPECT_EQ(first.rounds, 6) << seats << " seats, seed " << seed;
            EXPECT_EQ(game->roundNumber, 6);
            EXPECT_EQ(first.transcript, play().transcript) << seats << " seats, seed " << seed << " differ";
            borrowed += first.borrowed;
        }
    }
    // Summed over all seats and seeds, so at least one match must use a knocked seat's arm.
    EXPECT_GT(borrowed, 0) << "no seat ever used the arm of a seat that had knocked";
}

TEST_F(SloshTest, AMatchSavedAfterAKnockOrARoundEndPlaysOnFromTheFile) {
    const auto file = programFolder() / "slosh.gme";
    // The first save falls mid-round, just after some seat has knocked. The second falls at the
    // end of round 3, before round 4 is dealt.
    expectPlaysOnFromTheFile<Jeu_slosh>(holder, file, 3, 1, [](const Jeu_slosh& g, int) {
        return !g.roundOver && std::any_of(g.knocked.begin(), g.knocked.end(), [](bool k) { return k; });
    });
    expectPlaysOnFromTheFile<Jeu_slosh>(
        holder, file, 4, 2, [](const Jeu_slosh& g, int) { return g.roundOver && g.roundNumber == 3; });
}

} // namespace
} // namespace quenlor
