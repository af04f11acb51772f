// Web play end to end: the real quenlor-server and two real programs under a virtual display,
// each on a program folder of its own, one of them through a real tinyproxy. Both sign in with
// their remembered accounts, meet in the lobby, are seated, greet each other and play a match
// to its end (the computer chooses each local seat's moves); the server's result and both
// programs' agree. A second run kills one program in the middle of the match: the other is
// told that a player left. Screenshots of the lobby, the game and the result are kept.
#include "app/program_folder.h"
#include "options/liste_options.h"
#include "server/server_process.h"
#include "support/temp_dir.h"
#include "web/site_form.h"
#include "web/tinyproxy_process.h"
#include "web/web_requests.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace quenlor {
namespace {

namespace fs = std::filesystem;

void Wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool WaitFor(const std::function<bool()>& done, int seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < seconds * 1000LL) {
        Wait(250);
    }
    return done();
}

// The whole screen of the virtual display.
void Screenshot(const std::string& name) {
    fs::create_directories(QUENLOR_SCREENSHOTS);
    QProcess::execute(
        "import",
        {"-window", "root", QString::fromStdString(std::string(QUENLOR_SCREENSHOTS) + "/" + name + ".png")});
}

// One desktop program: its folder, its remembered account, and what it wrote on its error
// output (its notices and its web progress).
class Program {
public:
    Program(const std::string& site, const std::string& nickname, const std::string& password,
            std::optional<quint16> proxyPort)
        : nickname_(nickname) {
        testing::MakeProgramFolder(QUENLOR_DATA_FOLDER, dir_.path());
        // Photos of other players are written below players/: a folder of its own.
        fs::remove(dir_.path() / "players");
        fs::create_directories(dir_.path() / "players");
        for (const fs::directory_entry& e :
             fs::directory_iterator(fs::path(QUENLOR_DATA_FOLDER) / "players")) {
            fs::create_symlink(e.path(), dir_.path() / "players" / e.path().filename());
        }
        ListeOptions options = ListeOptions::Load("param.ini", dir_.path().string() + "/").options;
        options.surname = nickname;
        options.password = password;
        options.autoLogin = true;
        options.logins[5] = {nickname, password};
        options.webCompetition = "Open";
        options.cpuSpeed = 12;
        options.soundMode = 0;
        options.musicMute = true;
        if (proxyPort) {
            options.useProxy = true;
            options.proxyAddress = "127.0.0.1";
            options.proxyPort = *proxyPort;
        }
        EXPECT_TRUE(options.Save());

        process_.setStandardErrorFile(QString::fromStdString((dir_.path() / "errors.txt").string()));
        process_.start(QUENLOR_PROGRAM_PATH,
                       {"--program-folder", QString::fromStdString(dir_.path().string()), "--site",
                        QString::fromStdString(site), "--web-autoplay", "--seed", "7"});
        EXPECT_TRUE(process_.waitForStarted(10000)) << nickname;
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(10000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
    }

    std::string Errors() const {
        QFile file(QString::fromStdString((dir_.path() / "errors.txt").string()));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string{};
    }
    bool Said(const std::string& text) const { return Errors().find(text) != std::string::npos; }
    // The winners named by the program's line at the match's end.
    std::string Winners() const {
        const std::string errors = Errors();
        const std::string head = "the web match is over, won by ";
        const std::size_t at = errors.find(head);
        return at == std::string::npos
                   ? ""
                   : errors.substr(at + head.size(), errors.find('\n', at) - at - head.size());
    }
    void Kill() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // A stop signal: the program closes as on a log-out; true when it ended with 0.
    bool Close() {
        process_.terminate();
        return process_.waitForFinished(15000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }
    const std::string& Nickname() const { return nickname_; }

private:
    testing::TempDir dir_;
    std::string nickname_;
    QProcess process_;
};

void SignUp(const web::WebEndpoints& site, const std::string& nickname, const std::string& password) {
    const QByteArray nick = QUrl::toPercentEncoding(QString::fromStdString(nickname));
    const QByteArray pass = QUrl::toPercentEncoding(QString::fromStdString(password));
    ASSERT_EQ(
        web::testing::PostForm(site.SiteBase() + "community/sign/add.php", "usr=" + nick + "&passw=" + pass),
        303);
    ASSERT_EQ(web::testing::PostForm(site.SiteBase() + "community/competitions/submit.php",
                                     "lg=" + nick + "&pw=" + pass + "&comp=Open"),
              200);
}

TEST(WebPlayProgram, TwoProgramsMeetChatAndPlayAMatchToTheServersResult) {
    testing::ServerProcess server({"--gather-seconds", "3"});
    ASSERT_FALSE(server.Site().empty()) << "quenlor-server did not start";
    const web::WebEndpoints site(server.Site());
    web::testing::TinyproxyProcess proxy;
    ASSERT_EQ(proxy.Problem(), "");
    SignUp(site, "Ann Lee", "ann-pass1");
    SignUp(site, "Bob", "bob-pass2");

    Program ann(server.Site(), "Ann Lee", "ann-pass1", proxy.Port());
    Program bob(server.Site(), "Bob", "bob-pass2", std::nullopt);
    Wait(2500);
    Screenshot("web-lobby");
    ASSERT_TRUE(WaitFor([&] { return ann.Said("web round is dealt") && bob.Said("web round is dealt"); }, 60))
        << ann.Errors() << bob.Errors();
    Wait(8000);
    Screenshot("web-game");
    ASSERT_TRUE(WaitFor([&] { return !ann.Winners().empty() && !bob.Winners().empty(); }, 600))
        << ann.Errors() << bob.Errors();
    Wait(1500);
    Screenshot("web-result");

    // Both programs name the winner the server recorded, and each greeted the other.
    const std::string results =
        web::testing::Get(site.SiteBase() + "request.php?req=02&wsurnom=Bob&wpassword=bob-pass2&iop=1");
    ASSERT_EQ(results.rfind("*02:", 0), 0u) << results;
    EXPECT_NE(results.find("finished"), std::string::npos) << results;
    EXPECT_EQ(ann.Winners(), bob.Winners());
    EXPECT_NE(results.find(";" + ann.Winners() + ";"), std::string::npos)
        << results << " / " << ann.Winners();
    EXPECT_TRUE(ann.Said("chat: Bob: Hello from Bob")) << ann.Errors();
    EXPECT_TRUE(bob.Said("chat: Ann Lee: Hello from Ann Lee")) << bob.Errors();
    // Ann's game went through the proxy.
    EXPECT_NE(proxy.Log().find("play.php"), std::string::npos);
    EXPECT_FALSE(ann.Said("left the game")) << ann.Errors();
}

TEST(WebPlayProgram, WhenOneProgramDiesTheOtherIsToldThatAPlayerLeft) {
    testing::ServerProcess server({"--gather-seconds", "3"});
    ASSERT_FALSE(server.Site().empty()) << "quenlor-server did not start";
    const web::WebEndpoints site(server.Site());
    SignUp(site, "Cid", "cid-pass3");
    SignUp(site, "Dee", "dee-pass4");

    Program cid(server.Site(), "Cid", "cid-pass3", std::nullopt);
    Program dee(server.Site(), "Dee", "dee-pass4", std::nullopt);
    ASSERT_TRUE(WaitFor([&] { return cid.Said("web round is dealt") && dee.Said("web round is dealt"); }, 60))
        << cid.Errors() << dee.Errors();
    Wait(3000);
    dee.Kill();
    // Within the watchdog's fifty seconds at most.
    EXPECT_TRUE(WaitFor([&] { return cid.Said("One of the players have left the game."); }, 70))
        << cid.Errors();
    Screenshot("web-left");
    EXPECT_TRUE(cid.Winners().empty());
}

TEST(WebPlayProgram, AProgramClosingDuringAGameTellsTheServerAndTheOtherHearsAtOnce) {
    testing::ServerProcess server({"--gather-seconds", "3"});
    ASSERT_FALSE(server.Site().empty()) << "quenlor-server did not start";
    const web::WebEndpoints site(server.Site());
    SignUp(site, "Eve", "eve-pass5");
    SignUp(site, "Fay", "fay-pass6");

    Program eve(server.Site(), "Eve", "eve-pass5", std::nullopt);
    Program fay(server.Site(), "Fay", "fay-pass6", std::nullopt);
    ASSERT_TRUE(WaitFor([&] { return eve.Said("web round is dealt") && fay.Said("web round is dealt"); }, 60))
        << eve.Errors() << fay.Errors();
    Wait(2000);
    EXPECT_TRUE(fay.Close());
    // Well before the server would notice a silent seat (40 s) or the watchdog would (50 s).
    EXPECT_TRUE(WaitFor([&] { return eve.Said("One of the players have left the game."); }, 15))
        << eve.Errors();
}

} // namespace
} // namespace quenlor
