// The web game session against a scripted server: damaged or hostile poll replies end the game
// with a message and leave nothing half done; a reply without a command keeps the poll going.
#include "scripted_lobby_server.h"
#include "web/web_game_session.h"

#include "engine/vue_jeu.h"
#include "options/liste_options.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quenlor::web {
namespace {

// "Me" (server seat 1) holds 6-6 and opens; the other player (server seat 0) is then to play
// move 1 and holds seven dominoes.
const std::string kBoneyard = "6&0&5&0&4&1&4&0&3&3&3&2&3&1&3&0&2&2&2&1&2&0&1&1&1&0&0&0&";
const std::string kStart = "START:2&Other&x&Me&x&14&" + kBoneyard + "7&6&1&5&3&5&2&5&1&4&4&4&3&4&2&" +
                           "7&6&6&6&5&6&4&6&3&6&2&5&4&5&5&0&";

class Host : public WebSessionHost {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }
    void GameBuilt(const std::shared_ptr<Jeu_mbg>& built) override { game = built; }
    void RoundDealt() override { ++rounds; }
    void ChatLine(const std::string&) override {}
    void GameLeft() override { left = true; }
    void PhotoReady(int, const std::filesystem::path&) override {}

    std::vector<std::string> messages, notices;
    std::shared_ptr<Jeu_mbg> game;
    int rounds = 0;
    bool left = false;
};

struct Case {
    const char* what;
    std::vector<std::string> replies; // the poll's replies, in order
    std::string ruleLabel;
    bool leaves;
    const char* notice; // the message window's text; empty: none
};

TEST(ScriptedWebSession, DamagedAndHostileRepliesEndTheGameWithAMessage) {
    const std::vector<Case> cases = {
        {"no command", {"OK", "*"}, "Martinican block game", false, ""},
        // The reader drops a command it cannot frame (more than four seats): the poll goes on
        // and the watchdog ends the wait.
        {"five seats",
         {"START:5&a&x&b&x&c&x&d&x&Me&x&0&1&0&0&1&0&1&1&0&2&1&0&3&1&0&4&0&"},
         "Martinican block game",
         false,
         ""},
        {"not seated",
         {"START:2&Other&x&Someone&x&0&1&6&6&1&5&5&0&"},
         "Martinican block game",
         true,
         kBadDeal},
        {"a hand index out of range", {kStart, "PUT:1&0&9&0&1&"}, "Martinican block game", true, kBadMove},
        {"a move out of turn", {kStart, "PUT:1&1&0&0&1&"}, "Martinican block game", true, kBadMove},
        {"a cut reply", {kStart.substr(0, 40)}, "Martinican block game", false, ""},
        {"another rule", {kStart}, "Block game", true, kRuleNotPlayable},
        {"cancelled", {kStart, "*rj:cn"}, "Martinican block game", true, WebGameSession::kPlayerLeft},
    };
    for (const Case& c : cases) {
        testing::ScriptedLobbyServer server;
        server.Answer("READY_TOSTART", "*");
        server.Answer("03", "*");
        for (const std::string& reply : c.replies) {
            server.Queue("03", reply);
        }
        VueJeu view;
        VueHolder holder(view);
        ListeOptions options;
        Host host;
        WebGameSetup setup;
        setup.site = WebEndpoints(server.Site());
        setup.values.nickname = "Me";
        setup.values.password = "pw";
        setup.values.competition = "Open";
        setup.values.serverUrl = server.GameServer();
        setup.ruleLabel = c.ruleLabel;
        setup.programFolder = std::filesystem::temp_directory_path();
        setup.pollInterval = std::chrono::milliseconds(20);
        WebGameSession session(holder, options, host, setup);
        int counter = 0;
        session.Start(counter);

        // Every queued reply is read, and a few standing ones after them.
        QElapsedTimer clock;
        clock.start();
        const auto polls = [&] {
            int n = 0;
            for (const std::string& t : server.Targets()) {
                n += testing::QueryValue(t, "req") == "03" ? 1 : 0;
            }
            return n;
        };
        while (!host.left && polls() < static_cast<int>(c.replies.size()) + 3 && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_EQ(host.left, c.leaves) << c.what;
        EXPECT_EQ(session.Left(), c.leaves) << c.what;
        if (*c.notice != '\0') {
            ASSERT_FALSE(host.notices.empty()) << c.what;
            EXPECT_EQ(host.notices.back(), c.notice) << c.what;
        } else {
            EXPECT_TRUE(host.notices.empty()) << c.what << ": " << host.notices.front();
        }
        if (c.leaves) {
            // Nothing goes on once the game is left: no further poll.
            const int after = polls();
            const qint64 until = clock.elapsed() + 200;
            while (clock.elapsed() < until) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            EXPECT_EQ(polls(), after) << c.what;
        }
    }
}

} // namespace
} // namespace quenlor::web
