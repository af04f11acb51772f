// Web games played between clients and the server's own game table, without a network: every
// poll reply goes through the reply reader into the clients' games, every local move through
// the message escape back to the table.
#include "web/web_game.h"

#include "engine/control_jeu.h"
#include "engine/vue_jeu.h"
#include "game_table.h"
#include "options/liste_options.h"
#include "players/tactic_chooser.h"
#include "web/web_escapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quenlor::web {
namespace {

using server::GameTable;

// Both mappings are checked on each case, so they must be inverses. The numbers fit local =
// (server - p + 1) mod n: with 3 seats and p 2, server 2 gives 1 and server 0 gives (0 - 2 + 1)
// mod 3 = 2. Server seat p is always local seat 1.
TEST(WebSeats, ServerNumbersTurnAroundTheLocalPlayerAtSeatOne) {
    struct Case {
        int n, p, server, local;
    };
    for (const Case& c :
         {Case{2, 1, 0, 0}, Case{2, 1, 1, 1}, Case{2, 0, 0, 1}, Case{2, 0, 1, 0}, Case{4, 0, 0, 1},
          Case{4, 0, 1, 2}, Case{4, 0, 2, 3}, Case{4, 0, 3, 0}, Case{3, 2, 2, 1}, Case{3, 2, 0, 2}}) {
        EXPECT_EQ(LocalSeatOf(c.server, c.n, c.p), c.local)
            << c.n << " seats, p " << c.p << ", server " << c.server;
        EXPECT_EQ(ServerSeatOf(c.local, c.n, c.p), c.server)
            << c.n << " seats, p " << c.p << ", local " << c.local;
    }
}

// One desktop client: its own view and options, its game, and what it sends to the table.
class Client : public WebSender {
public:
    // game_ is built from holder_ and options_, so those members must stay declared before game_
    // for them to be initialized first.
    Client(GameTable& table, int seat, std::string nickname)
        : table_(table), seat_(seat), game_(holder_, options_, nickname, "Martinican block game") {
        game_.SetSender(this);
    }

    // Moves and chat go out the same way; each text gets the next counter value, starting at 1,
    // and is escaped before the table sees it.
    void SendWebMessage(const std::string& text, bool chat) override {
        (void)chat;
        table_.Send(seat_, ++counter_, EscapeMessage(text), now);
    }
    void EnvoieRes() override {}

    // One poll and what follows it: the commands, the own move when due, ready to continue.
    // With `movesBackwards`, moves that arrive together are handed over last first, as if the
    // later one had come early.
    void Step(bool movesBackwards) {
        // Passing acknowledged_ tells the table which numbered commands this client already has.
        const PollReply reply = ReadPollReply(table_.Poll(seat_, now, acknowledged_));
        ASSERT_TRUE(reply.complete);
        // Protected mode sends every command until a poll acknowledges it: each is handled once.
        std::vector<PollCommand> commands;
        for (const PollCommand& command : reply.commands) {
            // Commands without a sequence number are always kept. With acknowledged_ at 5, a reply
            // carrying 4, 5 and 6 keeps only 6.
            if (!command.sequence || *command.sequence > acknowledged_) {
                commands.push_back(command);
            }
        }
        // acknowledged_ takes the highest kept number before the commands are applied, so the next
        // poll acknowledges them.
        for (const PollCommand& command : commands) {
            acknowledged_ = std::max(acknowledged_, command.sequence.value_or(0));
        }
        const auto isMove = [](const PollCommand& c) { return c.name == kPut || c.name == kSulk; };
        // Reverses each run of consecutive PUT or SULK commands; any other command stays in place
        // and splits the runs. Example: PUT a, PUT b, chat, PUT c becomes PUT b, PUT a, chat, PUT
        // c. A run that starts on a non-move is empty, and the loop steps past that command.
        for (auto run = commands.begin(); movesBackwards && run != commands.end();) {
            const auto end = std::find_if_not(run, commands.end(), isMove);
            std::reverse(run, end);
            run = end == commands.end() ? end : end + 1;
        }
        for (const PollCommand& command : commands) {
            const CommandOutcome outcome = game_.Apply(command);
            ASSERT_NE(outcome.kind, CommandOutcome::Kind::Failed) << outcome.detail;
            // A new deal clears readySent_, so the end of the next round sends "ready" again.
            if (outcome.kind == CommandOutcome::Kind::Dealt) {
                readySent_ = false;
            }
            if (outcome.kind == CommandOutcome::Kind::Chat) {
                chat.push_back(outcome.chatName + ": " + outcome.chatText);
            }
        }
        // No game exists before START has been applied.
        Jeu_mbg* game = game_.Game();
        if (game == nullptr || game->matchOver) {
            return;
        }
        // The table hears "ready to continue" once per finished round, not on every poll while the
        // round stays over.
        if (game->roundOver && !readySent_) {
            readySent_ = true;
            table_.ReadyToContinue(seat_, now);
        } else if (game->roundStarted && !game->roundOver && game->currentSeat == 1) {
            playOwnTurn(*game);
        }
    }

    WebGame& Game() { return game_; }
    std::vector<std::string> chat;
    // Shared by all clients and the table and never advanced, so every call uses the same time
    // point.
    static inline GameTable::Clock::time_point now{};

private:
    void playOwnTurn(Jeu_mbg& game) {
        // For a domino, the first end the controller accepts is written into view_ before
        // PlayTurn. On a knock, or when no end fits, view_ is left as it was.
        const DominoJoue choice = ChooseComputerMove(game);
        if (!choice.knock && choice.domino) {
            for (int end = 0; end < static_cast<int>(game.ends.size()); ++end) {
                if (game.Controller().CanPlayOnEnd(*choice.domino, end, game.ends, game.knocked, 1)) {
                    view_.moveReady = true;
                    view_.moveHandIndex = choice.handIndex;
                    view_.moveEndIndex = end;
                    break;
                }
            }
        }
        game.PlayTurn(std::nullopt);
        // The own move may let held-back moves of other seats apply; every one of them must apply.
        ASSERT_TRUE(game_.ApplyPendingMoves());
    }

    GameTable& table_;
    int seat_;
    VueJeu view_;
    VueHolder holder_{view_};
    ListeOptions options_;
    WebGame game_;
    int counter_ = 0;
    std::int64_t acknowledged_ = 0;
    bool readySent_ = false;
};

struct Table {
    // Every seat gets its client and is marked ready to start, in seat order, before any poll.
    Table(int seats, bool protectedMode, std::uint64_t dealSeed) {
        for (int s = 0; s < seats; ++s) {
            names.push_back("Player " + std::to_string(s));
        }
        table = std::make_unique<GameTable>(1, "Martinican", names, dealSeed, server::GameLimits{},
                                            Client::now, protectedMode);
        for (int s = 0; s < seats; ++s) {
            clients.push_back(std::make_unique<Client>(*table, s, names[static_cast<std::size_t>(s)]));
            table->ReadyToStart(s, Client::now);
        }
    }

    // Polls every seat in turn until the table's match is over.
    void PlayToTheEnd() {
        // The 20000-round bound stops a match that never ends. Only the last client gets its moves
        // in reverse, so one seat sees moves out of order while the others see them in order.
        for (int round = 0; round < 20000 && !table->Over(); ++round) {
            for (auto& client : clients) {
                client->Step(&client == &clients.back());
                // An ASSERT inside Step returns only from Step, so the fatal failure is checked
                // here to stop the loop.
                if (testing::Test::HasFatalFailure()) {
                    return;
                }
            }
        }
        // The last moves reach every client.
        for (auto& client : clients) {
            // Once the table is over, one more poll per client delivers the final commands.
            client->Step(false);
        }
    }

    std::vector<std::string> names;
    std::unique_ptr<GameTable> table;
    std::vector<std::unique_ptr<Client>> clients;
};

class WebMatch : public testing::TestWithParam<std::tuple<int, bool>> {};

// Each seat count and mode is played with two deal seeds. Every client's scores, winners and names
// must match the server's after mapping server seats to local ones.
TEST_P(WebMatch, EveryClientEndsWithTheServersScoresAndWinners) {
    const auto [seats, protectedMode] = GetParam();
    for (std::uint64_t dealSeed : {3u, 11u}) {
        Table t(seats, protectedMode, dealSeed);
        t.PlayToTheEnd();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ASSERT_EQ(t.table->CurrentPhase(), GameTable::Phase::Finished);
        const server::GameResult result = t.table->Result();
        for (int s = 0; s < seats; ++s) {
            WebGame& client = t.clients[static_cast<std::size_t>(s)]->Game();
            const Jeu_mbg& game = *client.Game();
            ASSERT_TRUE(game.matchOver) << "seat " << s;
            std::vector<std::string> winners;
            // Local winner indexes become names; the vectors are compared as a whole, so order
            // counts too.
            for (int w : game.matchWinners) {
                winners.push_back(game.players[static_cast<std::size_t>(w)].name);
            }
            EXPECT_EQ(winners, result.winners) << "seat " << s;
            for (int other = 0; other < seats; ++other) {
                const int local = LocalSeatOf(other, seats, client.Position());
                EXPECT_EQ(game.players[static_cast<std::size_t>(local)].score,
                          result.scores[static_cast<std::size_t>(other)])
                    << "seat " << s << " sees server seat " << other;
                EXPECT_EQ(client.Names()[static_cast<std::size_t>(local)],
                          t.names[static_cast<std::size_t>(other)]);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SeatsAndModes, WebMatch,
                         testing::Combine(testing::Values(2, 3, 4), testing::Values(false, true)));

// A client at a two-seat table, fed by hand: local player "Me" at server seat 1.
class FedClient : public testing::Test {
protected:
    // Stops at the first failing command and returns its outcome; otherwise returns the last
    // command's outcome, or a default one for a reply with no commands.
    CommandOutcome Feed(const std::string& reply) {
        const PollReply read = ReadPollReply(reply);
        CommandOutcome last;
        for (const PollCommand& command : read.commands) {
            last = game.Apply(command);
            if (last.kind == CommandOutcome::Kind::Failed) {
                break;
            }
        }
        return last;
    }

    // A deal where the other player (server seat 0) holds 6-6 … 4-4 and starts with 6-6.
    static std::string Start() {
        return "START:2&Other&x&Me&x&14&" + Boneyard() + "7&6&6&6&5&6&4&6&3&6&2&5&4&5&5&" +
               "7&6&1&5&3&5&2&5&1&4&4&4&3&4&2&0&";
    }
    static std::string Boneyard() { return "6&0&5&0&4&1&4&0&3&3&3&2&3&1&3&0&2&2&2&1&2&0&1&1&1&0&0&0&"; }

    VueJeu view;
    VueHolder holder{view};
    ListeOptions options;
    WebGame game{holder, options, "Me", "Martinican block game"};
};

TEST_F(FedClient, StartBuildsTheGameWithTheDealtHandsAndTheOpeningDouble) {
    ASSERT_EQ(Feed(Start()).kind, CommandOutcome::Kind::Dealt);
    const Jeu_mbg& g = *game.Game();
    EXPECT_EQ(game.Position(), 1);
    EXPECT_EQ(game.Names(), (std::vector<std::string>{"Other", "Me"}));
    ASSERT_EQ(g.players[1].hand.size(), 7u);
    EXPECT_EQ(g.players[1].hand[0].first, 6);
    EXPECT_EQ(g.players[1].hand[0].second, 1);
    // The first round opens with the highest double, laid by its holder at once.
    ASSERT_EQ(g.playedDominoes.size(), 1u);
    EXPECT_TRUE(g.playedDominoes.front().domino->IsDouble());
    EXPECT_EQ(g.playedDominoes.front().domino->first, 6);
    EXPECT_EQ(g.players[0].hand.size(), 6u);
    EXPECT_EQ(g.currentSeat, 1);
}

TEST_F(FedClient, ChatOfOthersIsShownAndOwnLinesAreDropped) {
    Feed(Start());
    // Server seat 1 is the local player, so that line is dropped and yields Nothing.
    EXPECT_EQ(Feed("SEND-TEXT:1&hello&").kind, CommandOutcome::Kind::Nothing);
    const CommandOutcome other = Feed("SEND-TEXT:0&Fish - chips&");
    EXPECT_EQ(other.kind, CommandOutcome::Kind::Chat);
    EXPECT_EQ(other.chatName, "Other");
    EXPECT_EQ(other.chatText, "Fish - chips");
}

// A command as the reader hands it over, from its name and its "&"-ended fields; the hostile
// cases below go straight to the game, past the reader's own checks.
PollCommand Command(std::string name, const std::string& fields) {
    // Splits `fields` at each '&'; every field must end with '&', and text after the last one is
    // dropped. "1&0&" gives "1" and "0"; "a&b" gives only "a".
    PollCommand command;
    command.name = std::move(name);
    std::size_t from = 0;
    for (std::size_t at = fields.find('&'); at != std::string::npos; at = fields.find('&', from)) {
        command.fields.push_back(fields.substr(from, at - from));
        from = at + 1;
    }
    return command;
}

TEST_F(FedClient, DamagedDealsAndMovesEndTheGameBeforeTouchingIt) {
    struct Case {
        const char* what;
        std::vector<PollCommand> commands;
        const char* message;
    };
    // The local player (server seat 1) holds 6-6 and opens; the other player is then to play
    // and holds 6-1, the only domino that fits.
    const std::string hands = "7&6&1&5&3&5&2&5&1&4&4&4&3&4&2&7&6&6&6&5&6&4&6&3&6&2&5&4&5&5&";
    const std::string deal = "14&" + Boneyard() + hands;
    const PollCommand start = Command("START", "2&Other&x&Me&x&" + deal + "0&");
    const std::vector<Case> cases = {
        {"seat count", {Command("START", "5&a&x&b&x&c&x&d&x&Me&x&" + deal + "0&")}, kBadDeal},
        {"not seated", {Command("START", "2&Other&x&Someone&x&" + deal + "0&")}, kBadDeal},
        {"a hand of eight", {Command("START", "2&Other&x&Me&x&0&8&" + hands.substr(2) + "0&")}, kBadDeal},
        {"a hand without dominoes",
         {Command("START",
                  "2&Other&x&Me&x&21&" + Boneyard() + hands.substr(2, 28) + "0&" + hands.substr(30) + "0&")},
         kBadDeal},
        {"domino outside the set",
         {Command("START", "2&Other&x&Me&x&14&9&9&" + Boneyard().substr(4) + hands + "0&")},
         kBadDeal},
        {"domino dealt twice",
         {Command("START", "2&Other&x&Me&x&14&6&6&" + Boneyard().substr(4) + hands + "0&")},
         kBadDeal},
        {"deal cut short", {Command("START", "2&Other&x&Me&x&14&" + Boneyard() + "7&6&6&")}, kBadDeal},
        {"starter out of range", {Command("START", "2&Other&x&Me&x&" + deal + "2&")}, kBadDeal},
        {"continue first", {Command("CONTINUE", "2&" + deal + "0&")}, kBadDeal},
        {"continue with another seat count", {start, Command("CONTINUE", "3&" + deal + "0&")}, kBadDeal},
        {"move before the game", {Command("PUT", "1&0&0&0&1&")}, kBadMove},
        {"own move relayed", {start, Command("PUT", "1&1&0&0&1&")}, kBadMove},
        {"seat out of range", {start, Command("PUT", "1&7&0&0&1&")}, kBadMove},
        {"hand index out of range", {start, Command("PUT", "1&0&9&0&1&")}, kBadMove},
        {"domino that does not fit", {start, Command("PUT", "1&0&1&0&1&")}, kBadMove},
        {"side the wrong way round", {start, Command("PUT", "1&0&0&0&2&")}, kBadMove},
        {"field not a number", {start, Command("PUT", "1&0&x&0&1&")}, kBadMove},
        {"knock while able to play", {start, Command("SULK", "1&0&")}, kBadMove},
        {"old move number", {start, Command("PUT", "0&0&0&0&1&")}, kBadMove},
        {"move number received twice",
         {start, Command("PUT", "4&0&0&0&1&"), Command("PUT", "4&0&1&0&1&")},
         kBadMove},
    };
    for (const Case& c : cases) {
        // Each case runs on a fresh game, so no failure carries over into the next case. A failed
        // game must also hold no pending moves.
        WebGame fresh(holder, options, "Me", "Martinican block game");
        CommandOutcome last;
        for (const PollCommand& command : c.commands) {
            last = fresh.Apply(command);
            if (last.kind == CommandOutcome::Kind::Failed) {
                break;
            }
        }
        EXPECT_EQ(last.kind, CommandOutcome::Kind::Failed) << c.what;
        EXPECT_EQ(last.message, c.message) << c.what;
        EXPECT_TRUE(fresh.Failed()) << c.what;
        EXPECT_TRUE(fresh.Pending().empty()) << c.what;
    }
    // The same table takes the move that fits.
    WebGame fresh(holder, options, "Me", "Martinican block game");
    ASSERT_EQ(fresh.Apply(start).kind, CommandOutcome::Kind::Dealt);
    ASSERT_EQ(fresh.Game()->currentSeat, 0);
    EXPECT_EQ(fresh.Apply(Command("PUT", "1&0&0&0&1&")).kind, CommandOutcome::Kind::MovesIn);
    EXPECT_EQ(fresh.Game()->currentSeat, 1);
}

TEST_F(FedClient, AMoveOfASeatThatWasNotToPlayEndsTheGameOnceItsNumberHasGoneBy) {
    Feed(Start());
    ASSERT_EQ(game.Game()->currentSeat, 1);
    // The other player "moves" while the local player is to play: it waits for its number…
    ASSERT_EQ(Feed("PUT:1&0&0&0&1&").kind, CommandOutcome::Kind::MovesIn);
    ASSERT_EQ(game.Pending().size(), 1u);
    // … which goes by with the local player's own move.
    Jeu_mbg& g = *game.Game();
    const DominoJoue choice = ChooseComputerMove(g);
    ASSERT_FALSE(choice.knock);
    view.moveReady = true;
    view.moveHandIndex = choice.handIndex;
    view.moveEndIndex = 0;
    g.PlayTurn(std::nullopt);
    // After the own move the count is 2, past the pending move's number 1, so applying it now
    // fails the game.
    ASSERT_EQ(g.moveCount, 2);
    EXPECT_FALSE(game.ApplyPendingMoves());
    EXPECT_TRUE(game.Failed());
}

// The same deal under another rule label is refused before any game is built.
TEST_F(FedClient, OtherRulesCannotBePlayedOnTheWeb) {
    WebGame other(holder, options, "Me", "Block game");
    const CommandOutcome outcome = other.Apply(ReadPollReply(Start()).commands.front());
    EXPECT_EQ(outcome.kind, CommandOutcome::Kind::Failed);
    EXPECT_EQ(outcome.message, kRuleNotPlayable);
    EXPECT_EQ(other.Game(), nullptr);
}

} // namespace
} // namespace quenlor::web
