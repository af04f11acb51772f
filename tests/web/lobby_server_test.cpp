// Two lobbies against the real quenlor-server: each account signs up through the site page,
// signs in, connects to the open competition, sees the other in the player list, and both are
// seated at one table. A wrong password is refused with the server's own rejection.
#include "common/program_path.h"
#include "server/server_process.h"
#include "support/temp_dir.h"
#include "web/lobby_session.h"
#include "web/sign_in.h"
#include "web/site_form.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace quenlor::web {
namespace {

// One desktop program's web state: its options, its lobby and what the lobby reported.
struct Player {
    Player(const std::string& site, const std::string& nickname, const std::string& password)
        : lobby(options, WebEndpoints(site)), signIn(options, lobby) {
        options.programDirectory = dir.path().string() + "/";
        options.iniPath = (dir.path() / "param.ini").string();
        options.serverPort = 2032;
        options.webCompetition = "Open";
        this->nickname = nickname;
        this->password = password;
        lobby.SetEvents({.notice = [this](const std::string& text) { notices.push_back(text); },
                         .seated = [this](const SeatedAt& seat) { seated.push_back(seat); }});
    }

    bool Listed(const std::string& other) const {
        for (const PlayerRow& row : lobby.PlayerRows()) {
            if (row[0] == other) {
                return true;
            }
        }
        return false;
    }

    quenlor::testing::TempDir dir;
    ListeOptions options;
    LobbySession lobby;
    SignIn signIn;
    std::string nickname;
    std::string password;
    std::vector<std::string> notices;
    std::vector<SeatedAt> seated;
};

// Runs the event loop until `done` holds or a minute has passed.
template <typename Done>
bool RunUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000) {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

TEST(LobbyOnTheRealServer, TwoPlayersMeetAndAreSeated) {
    // Seating waits a few seconds for a fuller table, so each lobby reads a player list first.
    quenlor::testing::ServerProcess server({"--gather-seconds", "7"});
    ASSERT_FALSE(server.Site().empty()) << "quenlor-server did not start";
    const WebEndpoints site(server.Site());
    SetProgramFolder(server.Database().parent_path());

    Player ann(server.Site(), "Ann Lee", "ann-pass1");
    Player bob(server.Site(), "Bob", "bob-pass2");
    for (Player* p : {&ann, &bob}) {
        const QByteArray nick = QUrl::toPercentEncoding(QString::fromStdString(p->nickname));
        const QByteArray pass = QUrl::toPercentEncoding(QString::fromStdString(p->password));
        ASSERT_EQ(
            testing::PostForm(site.SiteBase() + "community/sign/add.php", "usr=" + nick + "&passw=" + pass),
            303);
        ASSERT_EQ(testing::PostForm(site.SiteBase() + "community/competitions/submit.php",
                                    "lg=" + nick + "&pw=" + pass + "&comp=Open"),
                  200);
        p->signIn.Show();
        p->signIn.NicknameEdited(p->nickname);
        p->signIn.PasswordEdited(p->password);
        bool clear = false;
        ASSERT_EQ(p->signIn.SignInClicked(p->nickname, p->password, false, true, clear),
                  SignInOutcome::SignedIn);
        EXPECT_EQ(p->options.logins[0], (LoginParameter{p->nickname, p->password}));
        // The server gives a session token: the lobby and the game speak protected mode.
        EXPECT_TRUE(p->lobby.ProtectedMode());
        ASSERT_NE(p->lobby.CurrentCompetition(), nullptr);
        EXPECT_EQ(p->lobby.CurrentCompetition()->gameLabel, "Martinican block game");
        p->lobby.Shown();
        ASSERT_TRUE(p->lobby.ConnectEnabled());
        p->lobby.Connect();
        ASSERT_EQ(p->lobby.State(), LobbyState::Connected) << p->lobby.Status();
        EXPECT_EQ(p->lobby.Status(), "Connected - Waiting for opponents...");
    }
    EXPECT_TRUE(bob.Listed("Ann Lee"));
    // Ann learns of Bob from her next player list.
    EXPECT_TRUE(RunUntil([&] { return ann.Listed("Bob") || !ann.seated.empty(); }));
    EXPECT_TRUE(ann.Listed("Bob"));

    ASSERT_TRUE(RunUntil([&] { return !ann.seated.empty() && !bob.seated.empty(); }))
        << ann.lobby.Status() << " / " << bob.lobby.Status();
    for (Player* p : {&ann, &bob}) {
        const SeatedAt& seat = p->seated.front();
        EXPECT_EQ(seat.message.code, 5);
        EXPECT_EQ(seat.competition.name, "Open");
        EXPECT_EQ(seat.competition.gameLabel, "Martinican block game");
        EXPECT_EQ(seat.values.serverUrl, server.Site() + "game/");
        EXPECT_EQ(seat.values.nickname, p->nickname);
        EXPECT_TRUE(seat.values.token.has_value());
        EXPECT_EQ(p->lobby.State(), LobbyState::NotConnected);
        EXPECT_FALSE(p->lobby.Polling());
        EXPECT_TRUE(p->notices.empty()) << p->notices.front();
    }
    EXPECT_EQ(ann.seated.front().message.number, bob.seated.front().message.number) << "one table";
}

TEST(LobbyOnTheRealServer, AWrongPasswordIsRefused) {
    quenlor::testing::ServerProcess server;
    ASSERT_FALSE(server.Site().empty()) << "quenlor-server did not start";
    const WebEndpoints site(server.Site());
    SetProgramFolder(server.Database().parent_path());
    ASSERT_EQ(testing::PostForm(site.SiteBase() + "community/sign/add.php", "usr=Cid&passw=cid-pass3"), 303);
    ASSERT_EQ(testing::PostForm(site.SiteBase() + "community/competitions/submit.php",
                                "lg=Cid&pw=cid-pass3&comp=Open"),
              200);

    Player cid(server.Site(), "Cid", "cid-pass3");
    cid.signIn.Show();
    cid.signIn.NicknameEdited("Cid");
    cid.signIn.PasswordEdited("wrong-pass");
    bool clear = false;
    EXPECT_EQ(cid.signIn.SignInClicked("Cid", "wrong-pass", false, true, clear), SignInOutcome::Refused);
    EXPECT_TRUE(clear);
    EXPECT_FALSE(cid.lobby.SignedIn());
    EXPECT_EQ(cid.options.logins[0], LoginParameter{});
    EXPECT_TRUE(cid.notices.empty());

    // Signed in, then the password changes under the lobby: the connection is refused.
    ASSERT_EQ(cid.signIn.SignInClicked("Cid", "cid-pass3", false, false, clear), SignInOutcome::SignedIn);
    cid.options.password = "wrong-pass";
    cid.lobby.Connect();
    EXPECT_EQ(cid.lobby.State(), LobbyState::NotConnected);
    EXPECT_FALSE(cid.lobby.Polling());
    EXPECT_EQ(cid.lobby.Status(), "Not connected");
    EXPECT_EQ(cid.notices,
              std::vector<std::string>{"Please enter your Zentorra nickname and password or if you "
                                       "don't get ones, join Zentorra Community."});
}

} // namespace
} // namespace quenlor::web
