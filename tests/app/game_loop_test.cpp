// The game loop against a recording view and window: a new game, the four branches of a tick,
// the following round, pause, undo, the hidden key sequences and saved games.
#include "app/core/game_loop.h"
#include "app/core/key_sequences.h"
#include "app/core/result_text.h"
#include "common/date_time.h"
#include "common/program_path.h"
#include "common/random.h"
#include "options/liste_options.h"
#include "recording_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace quenlor::testing {
namespace {

// The seat of the local human in these tests; it is the seat named "You" in the result messages.
constexpr int kHuman = 1;

class GameLoopTest : public ::testing::Test {
protected:
    // The program folder is saved so TearDown can restore it. The fixed seed makes the deals
    // repeat from run to run, and a zero CPU delay keeps computer seats from spending ticks
    // waiting.
    void SetUp() override {
        savedFolder_ = ProgramFolder();
        SetProgramFolder(dir_.path());
        SetRandomSeed(11);
        options.programDirectory = dir_.programDirectory();
        options.iniPath = "param.ini";
        options.playerName = "You";
        options.displayInformation = true;
        options.cpuDelay = 0;
    }
    // The loop is destroyed first: members are destroyed in reverse order, so otherwise the
    // temporary folder would go before the loop. The program folder, seed and clock are then
    // restored for the next test.
    void TearDown() override {
        loop.reset();
        SetProgramFolder(savedFolder_);
        ClearRandomSeed();
        ClearNowForTesting();
    }

    // Rule and player count must be set before the loop is built, because it takes the options
    // when it is constructed. The returned reference belongs to the current loop and is valid only
    // while that loop lives.
    Jeu& Start(const std::string& rule, int players) {
        options.rule = rule;
        options.numberOfPlayers = players;
        loop = std::make_unique<GameLoop>(options, view, window);
        EXPECT_TRUE(loop->NouvellePartie());
        return *loop->Game();
    }
    Jeu& game() { return *loop->Game(); }

    // Ticks until the human's turn has begun and the loop waits for a choice.
    void TickToHumanWait() {
        for (int k = 0; k < 200; ++k) {
            Jeu& g = game();
            if (g.roundOver || g.matchOver) {
                FAIL() << "the round ended before the human's turn";
            }
            if (g.currentSeat == kHuman && g.lastSeat == kHuman && !g.knockedThisTurn) {
                return;
            }
            loop->Timer1Timer();
        }
        FAIL() << "the human never had a turn";
    }

    // Chooses the human's first playable domino on the first end that takes it, as the view does.
    bool ChooseHumanMove() {
        Jeu& g = game();
        const auto& hand = g.players[kHuman].hand;
        for (int i = 0; i < static_cast<int>(hand.size()); ++i) {
            for (int e = 0; e < static_cast<int>(g.ends.size()); ++e) {
                if (g.Controller().CanPlayOnEnd(hand[static_cast<std::size_t>(i)], e, g.ends, g.knocked,
                                                kHuman)) {
                    view.moveReady = true;
                    view.moveHandIndex = i;
                    view.moveEndIndex = e;
                    return true;
                }
            }
        }
        return false;
    }

    // Counts view calls that exactly equal `call`.
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(view.calls.begin(), view.calls.end(), call));
    }

    ListeOptions options;
    LoopView view;
    RecordingWindow window;
    std::unique_ptr<GameLoop> loop;
    TempDir dir_;

private:
    std::filesystem::path savedFolder_;
};

// An unknown rule leaves no game: the loop gives one notice, disables the game's actions, and a
// later tick does not start the timer.
TEST_F(GameLoopTest, ARuleWithoutVariantLeavesNoGameAndSaysSo) {
    options.rule = "Tiddly winks";
    loop = std::make_unique<GameLoop>(options, view, window);
    EXPECT_FALSE(loop->NouvellePartie());
    EXPECT_EQ(loop->Game(), nullptr);
    EXPECT_EQ(window.notices,
              std::vector<std::string>{"Impossible to play this rule. Please download the last version."});
    for (const LoopAction a : {LoopAction::Undo, LoopAction::Pause, LoopAction::SaveAs}) {
        EXPECT_FALSE(window.Enabled(a));
    }
    EXPECT_FALSE(window.timerRunning);
    EXPECT_TRUE(window.title.empty());
    EXPECT_FALSE(view.gameOn);
    loop->Timer1Timer(); // idle: nothing to play
    EXPECT_FALSE(window.timerRunning);
}

TEST_F(GameLoopTest, ANewGameDealsOpensAndStartsTheTimer) {
    Jeu& g = Start("block game", 2);
    EXPECT_TRUE(g.roundStarted);
    EXPECT_EQ(g.playedDominoes.size(), 1u); // the highest double opens
    EXPECT_TRUE(window.timerRunning);
    EXPECT_EQ(window.tickInterval, 500);
    EXPECT_EQ(window.title, "block game");
    EXPECT_TRUE(window.Enabled(LoopAction::SaveAs));
    EXPECT_TRUE(window.Enabled(LoopAction::Pause));
    EXPECT_FALSE(window.Enabled(LoopAction::Undo));
    EXPECT_EQ(window.playTime, "00:00:00");
}

// The countdown is set to 2 by hand. Ticks 1 and 2 only count down, so lastSeat stays -1. Tick 3
// moves seat 0 and reloads the countdown from cpuDelay, 2.
TEST_F(GameLoopTest, AComputerSeatMovesOnTheTickAfterItsDelay) {
    Jeu& g = Start("Block game", 2);
    options.cpuDelay = 2;
    g.currentSeat = 0;
    g.lastSeat = -1;
    loop->cpuCountdown = 2;
    for (int tick = 1; tick <= 2; ++tick) {
        loop->Timer1Timer();
        EXPECT_EQ(g.lastSeat, -1) << "tick " << tick;
        EXPECT_TRUE(window.timerRunning);
    }
    loop->Timer1Timer();
    EXPECT_EQ(g.lastSeat, 0);
    EXPECT_EQ(loop->cpuCountdown, 2);
}

TEST_F(GameLoopTest, TheHumanWaitsWithPlayableDominoesMarkedThenPlaysTheChoice) {
    Jeu& g = Start("Block game", 2);
    TickToHumanWait();
    const int moves = g.moveCount;
    const std::size_t hand = g.players[kHuman].hand.size();
    view.calls.clear();
    // Ticks during the wait neither move nor take a domino, but each one redraws the highlight.
    for (int tick = 0; tick < 3; ++tick) {
        loop->Timer1Timer();
    }
    EXPECT_EQ(g.moveCount, moves);
    EXPECT_EQ(g.players[kHuman].hand.size(), hand);
    EXPECT_EQ(g.currentSeat, kHuman);
    EXPECT_GE(Count("Highlight"), 3); // refreshed on every tick of the wait

    ASSERT_TRUE(ChooseHumanMove());
    // The tick reads the view's choice and plays it. The hand shrinks by one, the turn passes, the
    // highlight is cleared, and the message names the move and the next seat.
    loop->Timer1Timer();
    EXPECT_EQ(g.moveCount, moves + 1);
    EXPECT_EQ(g.players[kHuman].hand.size(), hand - 1);
    EXPECT_NE(g.currentSeat, kHuman);
    EXPECT_EQ(view.calls.back(), "ClearHighlight");
    EXPECT_NE(window.messages.back().find("You puts"), std::string::npos);
    EXPECT_NE(window.messages.back().find("We are waiting for"), std::string::npos);
}

TEST_F(GameLoopTest, AHintMarksALegalMoveOfTheHumanWithItsReasonAndOnlyOnTheHumansTurn) {
    Jeu& g = Start("Block game", 4);
    if (g.currentSeat != kHuman) {
        EXPECT_FALSE(loop->HintClick()) << "no hint on a computer's turn";
    }
    TickToHumanWait();
    // One more tick after the turn begins, after which the Hint action is enabled.
    loop->Timer1Timer();
    EXPECT_TRUE(window.Enabled(LoopAction::Hint));
    const int moves = g.moveCount;
    const std::vector<Domino> hand = g.players[kHuman].hand;
    const auto handText = [&g] {
        std::string text;
        for (const Domino& d : g.players[kHuman].hand) {
            text += std::to_string(d.first) + std::to_string(d.second) + " ";
        }
        return text;
    };
    const std::string handBefore = handText();

    ASSERT_TRUE(loop->HintClick());
    const auto [index, end] = view.hint;
    ASSERT_GE(index, 0);
    ASSERT_LT(index, static_cast<int>(hand.size()));
    EXPECT_TRUE(
        g.Controller().CanPlayOnEnd(hand[static_cast<std::size_t>(index)], end, g.ends, g.knocked, kHuman));
    const Domino& d = hand[static_cast<std::size_t>(index)];
    const std::string said = window.messages.back();
    // `rfind(..., 0) == 0` is a starts-with test: the message opens with the hinted domino, for
    // example "Hint: [3-5] ".
    EXPECT_EQ(said.rfind("Hint: [" + std::to_string(d.first) + "-" + std::to_string(d.second) + "] ", 0), 0u)
        << said;
    EXPECT_GT(said.size(), std::string("Hint: [a-b] ").size()) << "a reason follows";
    // Asking changes nothing in the game, and asking again gives the same answer.
    EXPECT_EQ(g.moveCount, moves);
    EXPECT_EQ(handText(), handBefore);
    ASSERT_TRUE(loop->HintClick());
    EXPECT_EQ(view.hint, std::make_pair(index, end));

    // While paused, Hint is disabled and refused; resuming enables it again.
    loop->Pause1Click();
    EXPECT_FALSE(window.Enabled(LoopAction::Hint));
    EXPECT_FALSE(loop->HintClick());
    loop->Pause1Click();
    EXPECT_TRUE(window.Enabled(LoopAction::Hint));

    view.moveReady = true;
    view.moveHandIndex = index;
    view.moveEndIndex = end;
    loop->Timer1Timer();
    EXPECT_EQ(g.moveCount, moves + 1);
    EXPECT_FALSE(window.Enabled(LoopAction::Hint)) << "the turn has passed";
    EXPECT_FALSE(loop->HintClick());
}

TEST_F(GameLoopTest, AHumanWhoCannotPlayKnocksOnTheFirstTick) {
    Jeu& g = Start("Block game", 2);
    TickToHumanWait();
    // Picks the lowest value that differs from both open ends: ends 0 and 1 give 2, ends 6 and 3
    // give 0. A hand holding only that double cannot play.
    const int a = g.ends[0].value;
    const int b = g.ends[1].value;
    int other = 0;
    while (other == a || other == b) {
        ++other;
    }
    g.players[kHuman].hand = {Domino(other, other)};
    // A lastSeat other than the human's makes the tick begin the human's turn afresh.
    g.lastSeat = 0; // the turn begins afresh
    loop->Timer1Timer();
    EXPECT_EQ(window.messages.back().substr(0, 10), "You knocks");
    EXPECT_NE(g.currentSeat, kHuman);
}

TEST_F(GameLoopTest, ARoundOverShowsItsWinnersAndWaitsForTheFollowingRound) {
    struct Case {
        std::vector<int> winners;
        std::string text;
    };
    // Seat 1 alone gives "You have won the round", and no winner gives "No winner". Either way the
    // loop stops the timer and waits for the following-round click, which clears the round and
    // starts the next one.
    for (const Case& c : {Case{{1}, "You have won the round"}, Case{{}, "No winner"}}) {
        Jeu& g = Start("Block game", 2);
        g.roundOver = true;
        g.roundWinners = c.winners;
        loop->Timer1Timer();
        EXPECT_EQ(window.messages.back(), c.text);
        EXPECT_TRUE(window.followingRound);
        EXPECT_FALSE(window.timerRunning);
        EXPECT_FALSE(window.Enabled(LoopAction::Undo));
        EXPECT_EQ(view.calls.back(), "RoundEnd");

        const int round = g.roundNumber;
        loop->Button1Click();
        EXPECT_FALSE(g.roundOver);
        EXPECT_EQ(g.roundNumber, round + 1);
        EXPECT_FALSE(window.followingRound);
        EXPECT_TRUE(window.timerRunning);
    }
}

TEST_F(GameLoopTest, WithTheComputerInTheHumansSeatRoundsFollowWithoutAClick) {
    Jeu& g = Start("Block game", 2);
    // With the human's seat played by the computer, the same round-over tick goes straight to the
    // next round.
    g.players[kHuman].kind = kComputer;
    g.roundOver = true;
    g.roundWinners = {0};
    const int round = g.roundNumber;
    loop->Timer1Timer();
    EXPECT_EQ(g.roundNumber, round + 1);
    EXPECT_FALSE(g.roundOver);
    EXPECT_FALSE(window.followingRound);
    EXPECT_TRUE(window.timerRunning);
}

TEST_F(GameLoopTest, AMatchOverNamesItsWinnersAndStops) {
    Jeu& g = Start("Block game", 3);
    g.matchOver = true;
    g.matchWinners = {0, 1, 2};
    loop->Timer1Timer();
    // Three winners read as a list, with seat 1 as "You".
    EXPECT_EQ(window.messages.back(),
              g.players[0].name + ", You and " + g.players[2].name + " have won the match");
    EXPECT_FALSE(window.timerRunning);
    EXPECT_FALSE(window.Enabled(LoopAction::Undo));
    EXPECT_FALSE(window.Enabled(LoopAction::Pause));
    EXPECT_FALSE(window.Enabled(LoopAction::SaveAs));
    EXPECT_FALSE(loop->MatchRunning());
}

TEST_F(GameLoopTest, PauseStopsPlayAndTheClock) {
    // Times are in days, so one second is 1/86400 of a day.
    const double t0 = 46000.5;
    const double second = 1.0 / 86400;
    SetNowForTesting(t0);
    Jeu& g = Start("Block game", 2);
    SetNowForTesting(t0 + 3 * second);
    loop->Pause1Click();
    EXPECT_TRUE(window.paused);
    EXPECT_EQ(window.playTime, "00:00:03");
    EXPECT_FALSE(window.Enabled(LoopAction::Undo));

    const int moves = g.moveCount;
    const int seat = g.currentSeat;
    // One hour passes while paused: the ticks neither play nor advance the clock, and undo is
    // refused.
    SetNowForTesting(t0 + 3 * second + 1.0 / 24);
    for (int tick = 0; tick < 5; ++tick) {
        loop->Timer1Timer();
    }
    EXPECT_EQ(g.moveCount, moves);
    EXPECT_EQ(g.currentSeat, seat);
    EXPECT_EQ(window.playTime, "00:00:03");
    loop->Undo1Click();
    EXPECT_FALSE(loop->undoRequested);

    loop->Pause1Click();
    EXPECT_FALSE(window.paused);
    // Play time is 3 seconds before the pause plus 2 seconds after it, which gives 00:00:05.
    SetNowForTesting(t0 + 5 * second + 1.0 / 24);
    loop->Timer1Timer();
    EXPECT_EQ(window.playTime, "00:00:05"); // the paused hour is not counted
}

// The human's move leaves `afterHuman` dominoes on the table. After the computer seats play, there
// are `laid`. One undo removes every domino from `laid` down to the human's own, leaving
// afterHuman - 1.
TEST_F(GameLoopTest, OneUndoTakesBackEveryDominoDownToTheHumansAndTheHumanPlays) {
    Jeu& g = Start("Block game", 3);
    TickToHumanWait();
    ASSERT_TRUE(ChooseHumanMove());
    const std::size_t handBefore = g.players[kHuman].hand.size();
    loop->Timer1Timer();
    const std::size_t afterHuman = g.playedDominoes.size();
    TickToHumanWait();
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t laid = g.playedDominoes.size();
    ASSERT_GT(laid, afterHuman) << "a computer seat must have laid a domino after the human's";

    loop->Undo1Click();
    ASSERT_TRUE(loop->undoRequested);
    view.calls.clear();
    loop->Timer1Timer();
    EXPECT_EQ(g.playedDominoes.size(), afterHuman - 1);
    EXPECT_EQ(g.currentSeat, kHuman);
    EXPECT_EQ(g.players[kHuman].hand.size(), handBefore);
    // The table loses exactly the dominoes taken back, last first.
    std::vector<std::string> removed;
    for (const std::string& call : view.calls) {
        if (call.rfind("Unput(", 0) == 0) {
            removed.push_back(call);
        }
    }
    std::vector<std::string> expected;
    // Counting down from `laid` to `afterHuman`, for example 6, 5, 4 when afterHuman is 4. Since
    // afterHuman is at least 2 (the opening domino and the human's), the unsigned `n` never wraps.
    for (std::size_t n = laid; n >= afterHuman; --n) {
        expected.push_back("Unput(" + std::to_string(n) + ")");
    }
    EXPECT_EQ(removed, expected);

    // The human plays again from there.
    loop->Timer1Timer();
    ASSERT_TRUE(ChooseHumanMove());
    loop->Timer1Timer();
    EXPECT_EQ(g.playedDominoes.size(), afterHuman);
}

TEST_F(GameLoopTest, UndoIsRefusedWhileTheHumanHasNoDominoToTakeBack) {
    Jeu& g = Start("Block game", 2);
    loop->Undo1Click(); // only the opening domino lies on the table
    EXPECT_FALSE(loop->undoRequested);
    if (g.roundStarter == kHuman) {
        // The human's only domino opened the round: it never goes back.
        TickToHumanWait();
        loop->Undo1Click();
        EXPECT_FALSE(loop->undoRequested);
    }
}

// The second time the word is typed through tolower, so lowercase typing also toggles it back to
// the human.
TEST_F(GameLoopTest, TheAutoPlaySequenceHandsTheHumansSeatToTheComputerAndBack) {
    Jeu& g = Start("Block game", 2);
    for (const char c : KeySequenceWatcher::AutoPlayWord()) {
        loop->KeyTyped(c);
    }
    EXPECT_TRUE(g.autoPlay);
    EXPECT_EQ(g.players[kHuman].kind, kComputer);
    for (const char c : KeySequenceWatcher::AutoPlayWord()) {
        loop->KeyTyped(static_cast<char>(std::tolower(c)));
    }
    EXPECT_FALSE(g.autoPlay);
    EXPECT_EQ(g.players[kHuman].kind, kLocalHuman);
}

TEST_F(GameLoopTest, ARemarkTheSoundPartDoesNotTakeStaysPending) {
    Jeu& g = Start("Block game", 2);
    ControlJeu& control = g.Controller();
    // Seat 0 speaks first when the window refuses the remark, then when it takes it. In both cases
    // the window hears "speaker:file". A refused remark keeps its speaker (still pending); a taken
    // one clears the speaker to below zero.
    for (const bool taken : {false, true}) {
        window.takesRemarks = taken;
        window.spoken.clear();
        g.currentSeat = 0;
        g.lastSeat = -1;
        // With the countdown at 1, the tick only waits, so no move adds a remark of its own.
        loop->cpuCountdown = 1; // a waiting tick: no move, no remark of its own
        control.speaker = 0;
        control.remark = "players\\Hiro\\hello.wav";
        loop->Timer1Timer();
        // Players without files have nothing of their own to say, so the remark is ours.
        ASSERT_EQ(window.spoken, std::vector<std::string>{"0:players\\Hiro\\hello.wav"});
        EXPECT_EQ(control.speaker >= 0, !taken) << (taken ? "taken" : "refused");
    }
}

TEST_F(GameLoopTest, AMatchPlaysToItsEndOnTicksAlone) {
    Jeu& g = Start("Block game", 2);
    for (const char c : KeySequenceWatcher::AutoPlayWord()) {
        loop->KeyTyped(c);
    }
    // With auto play on, ticks alone play the match, capped at 20000. One more tick after the end
    // stops the timer, names the winners and writes the rule's statistics file.
    for (int tick = 0; tick < 20000 && !g.matchOver; ++tick) {
        loop->Timer1Timer();
    }
    EXPECT_TRUE(g.matchOver);
    loop->Timer1Timer();
    EXPECT_FALSE(window.timerRunning);
    EXPECT_NE(window.messages.back().find("won the match"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "games" / "stat" / "Block game.sta"));
}

TEST_F(GameLoopTest, ADamagedSavedGameLeavesTheRunningMatchAndASoundOneReplacesIt) {
    Jeu& g = Start("Block game", 2);
    TickToHumanWait();
    const std::filesystem::path saved = dir_.path() / "a.gme";
    ASSERT_TRUE(loop->SaveGame(saved).ok());
    const std::size_t laid = g.playedDominoes.size();

    const std::filesystem::path damaged = dir_.path() / "b.gme";
    WriteBytes(damaged, "Block game\r\nnot a date\r\n");
    const std::filesystem::path foreign = dir_.path() / "c.gme";
    WriteBytes(foreign, "Tiddly winks\r\n");
    // A bad date line, an unknown rule and a missing file are each rejected, and the running game
    // object stays in place.
    for (const auto& bad : {damaged, foreign, dir_.path() / "missing.gme"}) {
        EXPECT_FALSE(loop->CheckSavedGame(bad).ok()) << bad;
        EXPECT_EQ(loop->Game(), &g);
    }

    // One more move makes the running game differ from the save, so opening it shows a real
    // restore.
    ASSERT_TRUE(ChooseHumanMove());
    loop->Timer1Timer();
    ASSERT_TRUE(loop->CheckSavedGame(saved).ok());
    ASSERT_TRUE(loop->OpenGame(saved).ok());
    EXPECT_EQ(loop->Game()->playedDominoes.size(), laid);
    EXPECT_EQ(loop->Game()->currentSeat, kHuman);
    EXPECT_TRUE(window.timerRunning);
    EXPECT_EQ(window.title, "Block game");
}

TEST(ResultTextTest, NamesReadAsAList) {
    struct Case {
        std::vector<std::string> names;
        std::string text;
    };
    for (const Case& c : {Case{{}, ""}, Case{{"Ann"}, "Ann"}, Case{{"Ann", "Bo"}, "Ann and Bo"},
                          Case{{"Ann", "Bo", "Cy"}, "Ann, Bo and Cy"}}) {
        // Names are joined with commas and a final "and"; an empty list gives an empty string.
        EXPECT_EQ(JoinNames(c.names), c.text);
    }
}

TEST(ResultTextTest, ResultsReadRightForOneSeveralOrNoWinners) {
    std::vector<Joueur> players(3);
    players[0].name = "Ann";
    players[1].name = "You";
    players[2].name = "Bo";
    struct Case {
        std::vector<int> winners;
        std::string round;
        std::string match;
    };
    // "You" takes "have" and any other single name takes "has". With no winner the round says "No
    // winner" and the match text is empty.
    for (const Case& c :
         {Case{{1}, "You have won the round", "You have won the match"},
          Case{{0}, "Ann has won the round", "Ann has won the match"},
          Case{{0, 2}, "Ann and Bo have won the round", "Ann and Bo have won the match"},
          Case{{0, 1, 2}, "Ann, You and Bo have won the round", "Ann, You and Bo have won the match"},
          Case{{}, "No winner", ""}}) {
        EXPECT_EQ(RoundResultText(players, c.winners), c.round);
        EXPECT_EQ(MatchResultText(players, c.winners), c.match);
    }
    players[1].name = "Me"; // a name of the player's own is a third person
    EXPECT_EQ(RoundResultText(players, {1}), "Me has won the round");
}

TEST(ResultTextTest, OnlyMinusOneToOneIsSingular) {
    // Only -1, 0 and 1 take the singular "point".
    const std::pair<int, const char*> cases[] = {{-30, "-30 points"}, {-2, "-2 points"}, {-1, "-1 point"},
                                                 {0, "0 point"},      {1, "1 point"},    {2, "2 points"}};
    for (const auto& [points, text] : cases) {
        EXPECT_EQ(PointsText(points), text);
    }
}

TEST(ResultTextTest, ThePlayClockCountsElapsedHoursPastADay) {
    const double second = 1.0 / 86400;
    struct Case {
        double days;
        std::string text;
    };
    // Negative time shows as zero, and hours do not wrap at a day: 1 day + 3601 s is 25:00:01.
    // Fractions of a second are dropped, so 5 days + 0.4 s is 120:00:00.
    for (const Case& c : {Case{0, "00:00:00"}, Case{-1, "00:00:00"}, Case{59 * second, "00:00:59"},
                          Case{3599 * second, "00:59:59"}, Case{1 + 3601 * second, "25:00:01"},
                          Case{5 + 0.4 * second, "120:00:00"}}) {
        EXPECT_EQ(ElapsedText(c.days), c.text) << c.days;
    }
}

TEST(KeySequenceTest, OnlyTheWholeWordCounts) {
    const std::string autoPlay = KeySequenceWatcher::AutoPlayWord();
    const std::string showHands = KeySequenceWatcher::ShowHandsWord();
    ASSERT_EQ(autoPlay.size(), 8u);
    ASSERT_EQ(showHands.size(), 8u);
    struct Case {
        std::string typed;
        KeySequence last;
    };
    // Repeats the third letter, for example "abcdefgh" becomes "abccdefgh".
    const std::string doubled =
        autoPlay.substr(0, 3) + autoPlay[2] + autoPlay.substr(3); // a repeat is ignored
    // Leading noise is skipped, 7 of the 8 letters give nothing, and a broken-off word followed by
    // a whole one gives the whole one.
    for (const Case& c :
         {Case{autoPlay, KeySequence::AutoPlay}, Case{showHands, KeySequence::ShowHands},
          Case{"ZZ" + showHands, KeySequence::ShowHands}, Case{doubled, KeySequence::AutoPlay},
          Case{autoPlay.substr(0, 7), KeySequence::None},
          Case{autoPlay.substr(0, 4) + showHands, KeySequence::ShowHands}}) {
        KeySequenceWatcher watcher;
        KeySequence last = KeySequence::None;
        for (const char k : c.typed) {
            last = watcher.Type(k);
        }
        EXPECT_EQ(last, c.last) << c.typed;
    }
}

} // namespace
} // namespace quenlor::testing
