// Web game sessions against the real quenlor-server: two players sign up, meet in the lobby,
// are seated, and their sessions play a whole Martinican match by polling, as the program does;
// the server's result and both clients' games agree. Leaving and a silent server end the game.
#include "server/server_process.h"
#include "web/http_slot.h"
#include "web/web_game_session.h"
#include "web/web_replies.h"
#include "web/web_requests.h"

#include "engine/control_jeu.h"
#include "engine/vue_jeu.h"
#include "options/liste_options.h"
#include "players/tactic_chooser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quenlor::web {
namespace {

// Posts a URL-encoded form and blocks in a private event loop until the reply finishes. The reply
// is declared after the manager, so it is deleted first. Its status and body are never read.
void PostForm(const std::string& url, const QByteArray& form) {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // With manual redirects, the reply finishes on the server's own answer rather than on a page
    // that answer points to.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> reply(manager.post(request, form));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` holds or `seconds` pass.
template <typename Done>
bool RunUntil(Done done, int seconds) {
    QElapsedTimer clock;
    clock.start();
    // Events are handled in batches of at most 50 ms, so the deadline can be passed by about one
    // batch. With seconds 20, the loop stops once 20000 ms have elapsed.
    while (!done() && clock.elapsed() < seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // done is asked once more after the loop, so a condition met in the last batch still counts as
    // success.
    return done();
}

// A player of the program: its view, options, the host the session talks to, and a game loop
// reduced to what a web game needs of it.
class Player : public WebSessionHost {
public:
    // Signing up and entering the Open competition happen here, before Connect. Both posts use the
    // fixed password that setup_ also carries into the lobby and game requests.
    Player(const WebEndpoints& site, std::string nickname, const std::filesystem::path& folder)
        : nickname_(std::move(nickname)) {
        setup_.site = site;
        setup_.values.nickname = nickname_;
        setup_.values.password = "pa55-word";
        setup_.ruleLabel = "Martinican block game";
        setup_.programFolder = folder;
        setup_.pollInterval = std::chrono::milliseconds(100);
        PostForm(site.SiteBase() + "community/sign/add.php",
                 "usr=" + QByteArray(nickname_.c_str()) +
                     "&passw=" + QByteArray(setup_.values.password.c_str()));
        PostForm(site.SiteBase() + "community/competitions/submit.php",
                 "lg=" + QByteArray(nickname_.c_str()) + "&pw=" + QByteArray(setup_.values.password.c_str()) +
                     "&comp=Open");
    }

    // The lobby's part: the competition list, connecting, and polling the messages until the
    // server seats the player.
    bool Connect() {
        // Page 1 of the list is read. If several competitions are named Open, the last one's
        // server address wins.
        const HttpResult list = lobby_.Get(CompetitionListUrl(setup_.site, setup_.values, 1));
        for (const cCompetition& c : ReadCompetitionList(list.body).competitions) {
            if (c.name == "Open") {
                setup_.values.competition = c.name;
                setup_.values.serverUrl = c.serverAddress;
            }
        }
        // An empty server address means Open was not listed, and the && then skips the connect
        // request. Otherwise the reply must read as Connected. Each lobby request is numbered by
        // pre-incrementing lobbyCounter_, so the first is 1.
        return !setup_.values.serverUrl.empty() &&
               ReadTag(
                   lobby_.Get(ConnectUrl(setup_.values, "13/12/2026 - 11.00.00", ++lobbyCounter_)).body) ==
                   ReplyTag::Connected;
    }
    bool PollLobby() {
        // Only this batch of messages is searched. SetUp latches a true result and stops polling
        // that player, so a seat message is never needed twice.
        const HttpResult reply = lobby_.Get(MessagesUrl(setup_.values, ++lobbyCounter_));
        for (const aMessage& m : ReadMessages(reply.body).messages) {
            if (m.code == aMessage::kSeated) {
                return true;
            }
        }
        return false;
    }
    void StartGame() {
        // The session gets this Player as its host, so the callbacks below fill game_, the logs
        // and left. Start and Quit both use mainCounter_, which is kept apart from the lobby's
        // counter.
        session = std::make_unique<WebGameSession>(holder_, options_, *this, setup_);
        session->Start(mainCounter_);
    }

    // One tick of the game loop: the local turn, the end of a round.
    void Tick() {
        // Nothing is done before GameBuilt has run, after leaving, after the match's end, or while
        // no round is under way.
        if (!game_ || left || game_->matchOver || !game_->roundStarted) {
            return;
        }
        if (game_->roundOver) {
            // The ready message goes out once per round. readySent_ is set here and cleared only
            // by RoundDealt, so later ticks between rounds send nothing. The watchdog is restarted
            // before ReadyToContinue.
            if (!readySent_) {
                readySent_ = true;
                session->RestartWatchdog();
                session->ReadyToContinue();
            }
            return;
        }
        // Seat 1 is the local player in each client's game. On the other seats' turns, this client
        // does nothing.
        if (game_->currentSeat != 1) {
            return;
        }
        // The computer's choice is turned into the view's pending move, as a mouse move would set
        // it. The target is the first end that takes the domino, found by the same controller
        // test. A knock or an empty choice leaves the view's move fields untouched.
        const DominoJoue choice = ChooseComputerMove(*game_);
        if (!choice.knock && choice.domino) {
            const Domino domino = *choice.domino;
            const int handIndex = choice.handIndex;
            for (int end = 0; end < static_cast<int>(game_->ends.size()); ++end) {
                if (game_->Controller().CanPlayOnEnd(domino, end, game_->ends, game_->knocked, 1)) {
                    view_.moveReady = true;
                    view_.moveHandIndex = handIndex;
                    view_.moveEndIndex = end;
                    break;
                }
            }
        }
        // PlayTurn runs after the move fields are set, and PlayPendingMoves runs after the turn
        // has been played.
        game_->PlayTurn(std::nullopt);
        session->PlayPendingMoves();
    }

    void Quit() { session->Quit(mainCounter_); }

    // WebSessionHost
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }
    // The game is shared with the session; Game() stays null until this runs.
    void GameBuilt(const std::shared_ptr<Jeu_mbg>& game) override { game_ = game; }
    // A new deal allows the next ready message.
    void RoundDealt() override { readySent_ = false; }
    void ChatLine(const std::string& line) override { chat.push_back(line); }
    // Once left is set, Tick does nothing more.
    void GameLeft() override { left = true; }
    void PhotoReady(int, const std::filesystem::path&) override {}

    const Jeu_mbg* Game() const { return game_.get(); }
    bool MatchOver() const { return game_ && game_->matchOver; }

    std::unique_ptr<WebGameSession> session;
    std::vector<std::string> messages, notices, chat;
    bool left = false;

private:
    std::string nickname_;
    WebGameSetup setup_;
    HttpSlot lobby_;
    int lobbyCounter_ = 0;
    int mainCounter_ = 0;
    VueJeu view_;
    // holder_ is declared after view_, so view_ exists when holder_ is built from it.
    VueHolder holder_{view_};
    ListeOptions options_;
    std::shared_ptr<Jeu_mbg> game_;
    bool readySent_ = false;
};

class WebSession : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps the folders of parallel runs apart. Each player gets its own
        // subfolder.
        folder_ =
            std::filesystem::temp_directory_path() / ("quenlor-web-session-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // server_ is a member, so the server is started before SetUp runs. An empty site address
        // means it did not start.
        ASSERT_FALSE(server_.Site().empty()) << "quenlor-server did not start";
        const WebEndpoints site(server_.Site());
        a_ = std::make_unique<Player>(site, "Ana Web", folder_ / "a");
        b_ = std::make_unique<Player>(site, "Bo_Web", folder_ / "b");
        ASSERT_TRUE(a_->Connect());
        ASSERT_TRUE(b_->Connect());
        bool seatedA = false, seatedB = false;
        // The short-circuit || stops polling a player once seated. Both players must be seated
        // within 20 seconds.
        ASSERT_TRUE(RunUntil(
            [&] {
                seatedA = seatedA || a_->PollLobby();
                seatedB = seatedB || b_->PollLobby();
                return seatedA && seatedB;
            },
            20));
        a_->StartGame();
        b_->StartGame();
        // Game() turns non-null only when GameBuilt runs, so events are pumped until it has run
        // for both players.
        ASSERT_TRUE(RunUntil([&] { return a_->Game() != nullptr && b_->Game() != nullptr; }, 20));
    }
    void TearDown() override {
        // The players, and with them their sessions, go before their folder is removed. The
        // error_code keeps a failed removal from throwing.
        a_.reset();
        b_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    quenlor::testing::ServerProcess server_;
    std::filesystem::path folder_;
    std::unique_ptr<Player> a_, b_;
};

TEST_F(WebSession, TwoPlayersPlayAWholeMatchAndAgreeWithEachOtherAndTheServer) {
    // The chat line goes out before play, with an ampersand that the other side is expected to see
    // differently.
    a_->session->SendChat("Fish & chips");
    ASSERT_TRUE(RunUntil(
        [&] {
            a_->Tick();
            b_->Tick();
            // The loop also stops as soon as either player has left, so a failure is reported with
            // the notice below rather than as a timeout.
            return (a_->MatchOver() && b_->MatchOver()) || a_->left || b_->left;
        },
        240));
    // The last notice, if any, is printed as the reason.
    ASSERT_FALSE(a_->left) << (a_->notices.empty() ? "" : a_->notices.back());
    ASSERT_FALSE(b_->left) << (b_->notices.empty() ? "" : b_->notices.back());
    // Both saw the same match from their own seat 1.
    const Jeu_mbg& ga = *a_->Game();
    const Jeu_mbg& gb = *b_->Game();
    // Each client is seat 1 in its own game, so A's seat 1 is B's seat 0, and the scores are
    // compared crosswise. at(0) throws if a game records no match winner.
    EXPECT_EQ(ga.players[1].score, gb.players[0].score);
    EXPECT_EQ(ga.players[0].score, gb.players[1].score);
    EXPECT_EQ(ga.players[ga.matchWinners.at(0)].name, gb.players[gb.matchWinners.at(0)].name);
    // B receives A's line with the ampersand shown as a dash, while A's own copy keeps it.
    EXPECT_EQ(b_->chat, std::vector<std::string>{"Ana Web: Fish - chips"});
    EXPECT_EQ(a_->chat, std::vector<std::string>{"Ana Web: Fish & chips"});

    // The end-of-match report goes out after the last move; the standings show the result.
    RunUntil([] { return false; }, 1);
    // The RunUntil above never sees its condition hold, so it only pumps events for one second,
    // letting the report reach the server. Its false result is ignored.
    HttpSlot site;
    const HttpResult standings = site.Get(WebEndpoints(server_.Site()).SiteIndexPage() + "?opt=20");
    ASSERT_TRUE(standings.ok) << standings.message;
    const std::string winner = ga.players[ga.matchWinners.at(0)].name;
    // The winner's name only has to appear somewhere in the page.
    EXPECT_NE(standings.body.find(winner), std::string::npos) << standings.body;
}

TEST_F(WebSession, AQuittingPlayerEndsTheGameForTheOther) {
    ASSERT_TRUE(RunUntil(
        [&] {
            a_->Tick();
            b_->Tick();
            // Play goes on until A's game has counted three moves, within 60 seconds.
            return a_->Game()->moveCount >= 3;
        },
        60));
    a_->Quit();
    // Quit marks A as left before it returns, with no notice, as the checks right after it
    // require.
    EXPECT_TRUE(a_->left);
    EXPECT_TRUE(a_->notices.empty()) << "leaving on one's own word shows no message";
    // B must learn of the leaving within 30 seconds of polling. Its game is then over, and its
    // last message and last notice both read kPlayerLeft.
    ASSERT_TRUE(RunUntil([&] { return b_->left; }, 30));
    EXPECT_TRUE(b_->Game()->matchOver);
    ASSERT_FALSE(b_->messages.empty());
    EXPECT_EQ(b_->messages.back(), WebGameSession::kPlayerLeft);
    ASSERT_FALSE(b_->notices.empty());
    EXPECT_EQ(b_->notices.back(), WebGameSession::kPlayerLeft);
}

} // namespace
} // namespace quenlor::web
