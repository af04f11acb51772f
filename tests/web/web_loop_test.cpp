// Web games played through the desktop game loop: each client's loop ticks as the window's
// timer would, plays the local seat's moves (the computer chooses them) and runs the session's
// timers; the other seats' moves come from the server's game table through the poll commands.
#include "app/core/game_loop.h"
#include "app/core/web_turn.h"
#include "app/recording_window.h"
#include "engine/control_jeu.h"
#include "game_table.h"
#include "options/liste_options.h"
#include "web/web_escapes.h"
#include "web/web_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quenlor::web {
namespace {

using server::GameTable;

// The session's timers as flags, and its requests straight to the table.
class FakeTurn : public WebTurn {
public:
    // The session's timers become plain flags; ready-to-continue goes straight to the table with a
    // default time point.
    FakeTurn(GameTable& table, int seat, WebGame& game) : table_(table), seat_(seat), game_(game) {}

    void StartTimeLimit() override { timeLimit = true; }
    void StopTimeLimit() override { timeLimit = false; }
    bool TimeLimitRunning() const override { return timeLimit; }
    void RestartWatchdog() override { ++watchdogRestarts; }
    void StartPollingIfStopped() override { polling = true; }
    void StopPolling() override { polling = false; }
    void StopTimers() override {
        timeLimit = polling = false;
        ++stops;
    }
    // Every pending move must apply; a failure is reported to the test.
    void PlayPendingMoves() override { EXPECT_TRUE(game_.ApplyPendingMoves()); }
    // Mirrors a session at a round's end: the time limit stops, polling resumes, and the table
    // hears that this seat is ready.
    void ReadyToContinue() override {
        timeLimit = false;
        polling = true;
        ++readies;
        table_.ReadyToContinue(seat_, GameTable::Clock::time_point{});
    }

    bool timeLimit = false;
    // Polling starts on, so the first Step already polls and receives START.
    bool polling = true;
    int watchdogRestarts = 0;
    int stops = 0;
    int readies = 0;

private:
    GameTable& table_;
    int seat_;
    WebGame& game_;
};

class Client : public WebSender {
public:
    // game_ uses loop_.Holder(), so loop_ must stay declared before game_. Auto-play lets the loop
    // play the local seat with the computer's choice.
    Client(GameTable& table, int seat, const std::string& nickname)
        : table_(table), seat_(seat), loop_(options_, view_, window_),
          game_(loop_.Holder(), options_, nickname, "Martinican block game"), turn_(table, seat, game_) {
        options_.cpuDelay = 0;
        game_.SetSender(this);
        loop_.SetWebAutoPlay(true);
    }

    void SendWebMessage(const std::string& text, bool chat) override {
        sent.push_back(text);
        // Each text is recorded, then sent with the next counter value, starting at 1, under a
        // fixed time point.
        table_.Send(seat_, ++counter_, EscapeMessage(text), GameTable::Clock::time_point{});
        (void)chat;
    }
    // The test expects exactly one report per finished match.
    void EnvoieRes() override { ++reports; }

    // A poll when the session polls, then one tick when the window's timer runs.
    void Step() {
        if (turn_.polling) {
            // The table runs unprotected here, so the poll passes no acknowledged number.
            for (const PollCommand& command : ReadPollReply(table_.Poll(seat_, {})).commands) {
                const CommandOutcome outcome = game_.Apply(command);
                ASSERT_NE(outcome.kind, CommandOutcome::Kind::Failed) << outcome.detail;
                if (outcome.kind == CommandOutcome::Kind::Dealt) {
                    // Only START hands the game to the loop; each later deal only tells the loop
                    // that a round was dealt.
                    if (command.name == kStart) {
                        loop_.AdoptWebGame(game_.SharedGame(), &turn_);
                    }
                    loop_.WebRoundDealt();
                }
            }
        }
        // The loop ticks only while the window's timer runs, as a real window would.
        if (window_.timerRunning) {
            loop_.Timer1Timer();
        }
        const Jeu* g = loop_.Game();
        if (g != nullptr && g->roundStarted && !g->matchOver) {
            // The time limit runs exactly while the local player is to play or to click on.
            const bool localToAct = g->roundOver || g->currentSeat == 1;
            // With a round over the check is skipped, so it compares the time limit with "seat 1
            // to play" only during play.
            if (turn_.timeLimit != localToAct && !g->roundOver) {
                ADD_FAILURE() << "time limit " << turn_.timeLimit << " with seat " << g->currentSeat
                              << " to play";
            }
        }
    }

    GameLoop& Loop() { return loop_; }
    WebGame& Game() { return game_; }
    FakeTurn& Turn() { return turn_; }
    testing::RecordingWindow& Window() { return window_; }
    std::vector<std::string> sent;
    int reports = 0;

private:
    GameTable& table_;
    int seat_;
    ListeOptions options_;
    testing::LoopView view_;
    testing::RecordingWindow window_;
    GameLoop loop_;
    WebGame game_;
    FakeTurn turn_;
    int counter_ = 0;
};

struct Table {
    explicit Table(int seats) {
        for (int s = 0; s < seats; ++s) {
            names.push_back("Player " + std::to_string(s));
        }
        // One fixed deal seed, unprotected mode, and a default time point throughout.
        table = std::make_unique<GameTable>(1, "Martinican", names, 5, server::GameLimits{},
                                            GameTable::Clock::time_point{}, false);
        for (int s = 0; s < seats; ++s) {
            clients.push_back(std::make_unique<Client>(*table, s, names[static_cast<std::size_t>(s)]));
            table->ReadyToStart(s, {});
        }
    }
    void PlayToTheEnd() {
        for (int step = 0; step < 50000 && !table->Over(); ++step) {
            for (auto& client : clients) {
                client->Step();
                // HasFailure rather than HasFatalFailure, because Step reports a wrong time limit
                // with a non-fatal ADD_FAILURE.
                if (::testing::Test::HasFailure()) {
                    return;
                }
            }
        }
        // Three extra rounds of steps let the last commands reach every loop and the loops stop
        // their timers.
        for (int last = 0; last < 3; ++last) {
            for (auto& client : clients) {
                client->Step();
            }
        }
    }

    std::vector<std::string> names;
    std::unique_ptr<GameTable> table;
    std::vector<std::unique_ptr<Client>> clients;
};

// Each client must end with the server's scores and exactly one report. Its timers must be
// stopped, with a tick interval of 1200, and undo, pause and saving must be off.
TEST(WebLoop, EveryLoopPlaysItsSeatToTheServersResultAndStopsTheSessionsTimers) {
    for (int seats : {2, 3, 4}) {
        Table t(seats);
        t.PlayToTheEnd();
        ASSERT_FALSE(::testing::Test::HasFailure()) << seats << " seats";
        ASSERT_EQ(t.table->CurrentPhase(), GameTable::Phase::Finished) << seats << " seats";
        const server::GameResult result = t.table->Result();
        for (auto& client : t.clients) {
            const Jeu& g = *client->Loop().Game();
            ASSERT_TRUE(g.matchOver);
            for (int s = 0; s < seats; ++s) {
                const int local = LocalSeatOf(s, seats, client->Game().Position());
                EXPECT_EQ(g.players[static_cast<std::size_t>(local)].score,
                          result.scores[static_cast<std::size_t>(s)]);
            }
            // The loop sent the local seat's moves, reported the match once and stopped.
            EXPECT_FALSE(client->sent.empty());
            EXPECT_EQ(client->reports, 1);
            EXPECT_GT(client->Turn().stops, 0);
            EXPECT_FALSE(client->Turn().timeLimit);
            EXPECT_FALSE(client->Window().timerRunning);
            EXPECT_EQ(client->Window().tickInterval, 1200);
            // Rounds followed each other through "ready to continue", never a local deal.
            EXPECT_GT(client->Turn().readies, 0);
            EXPECT_FALSE(client->Window().Enabled(LoopAction::Undo));
            EXPECT_FALSE(client->Window().Enabled(LoopAction::Pause));
            EXPECT_FALSE(client->Loop().CanSave());
        }
    }
}

TEST(WebLoop, TheLocalPlayerWaitsUnderTheTimeLimitAndLeavingEndsTheGameWithoutAResult) {
    Table t(2);
    Client& client = *t.clients[0];
    // With auto-play off for seat 0, that seat's turn waits for a choice that never comes.
    client.Loop().SetWebAutoPlay(false);
    // Until the local player is to play, the other seat plays for the table.
    for (int step = 0; step < 200; ++step) {
        client.Step();
        const Jeu* g = client.Loop().Game();
        // Steps alternate, seat 0's client first, until seat 0's loop shows seat 1 both current
        // and last; seat 1's client plays the table's other seat.
        if (g != nullptr && g->roundStarted && g->currentSeat == 1 && g->lastSeat == 1) {
            break;
        }
        t.clients[1]->Step();
    }
    const Jeu* g = client.Loop().Game();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->currentSeat, 1);
    const std::size_t sentBefore = client.sent.size();
    for (int tick = 0; tick < 5; ++tick) {
        client.Step();
    }
    // Nobody chose: nothing went out, and the time limit runs.
    EXPECT_EQ(client.sent.size(), sentBefore);
    EXPECT_TRUE(client.Turn().timeLimit);
    EXPECT_TRUE(client.Window().timerRunning);

    // Leaving ends the match locally, stops the timers, clears the title and sends no result
    // report.
    client.Loop().LeaveWebGame();
    EXPECT_TRUE(client.Loop().Game()->matchOver);
    EXPECT_FALSE(client.Turn().timeLimit);
    EXPECT_FALSE(client.Window().timerRunning);
    EXPECT_EQ(client.Window().title, "");
    EXPECT_FALSE(client.Loop().InWebGame());
    EXPECT_EQ(client.reports, 0);
}

} // namespace
} // namespace quenlor::web
