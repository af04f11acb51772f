// HTTP slots against the in-test server: bodies, failures, redirections, caps, files, timeouts.
#include "local_http_server.h"
#include "web/http_slot.h"

#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QTimer>

#include <set>

#include <gtest/gtest.h>

namespace quenlor::web {
namespace {

using testing::LocalHttpServer;

class HttpSlotTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Listening()); }
    std::string At(const std::string& path) const { return server.Base() + path; }

    LocalHttpServer server;
    HttpSlot slot;
};

TEST_F(HttpSlotTest, BodyAndTheClientsHeaders) {
    const HttpResult r = slot.Get(At("/ok"));
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.error, HttpError::None);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].headers.value("user-agent"), "Mozilla/3.0 (compatible)");
    EXPECT_EQ(server.Requests()[0].headers.value("accept"),
              "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
}

// The encoded address goes out byte for byte: escapes stay escapes, '+' stays a plus.
TEST_F(HttpSlotTest, EncodedAddressReachesTheServerUnchanged) {
    const std::string target =
        "/echo?wsurnom=Jean%20Paul&wpassword=a%26b%3Dc%2Bd%23e%25f&x=1+1&m=PUT:6I1I&v=%C3%A9";
    const HttpResult r = slot.Get(At(target));
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.body, target);
}

TEST_F(HttpSlotTest, FailuresAndTheirKinds) {
    const struct {
        std::string path;
        HttpError error;
        int status;
        const char* body;
    } cases[] = {
        {"/status/404", HttpError::Status, 404, "status 404"},
        {"/status/401", HttpError::Status, 401, "status 401"},
        {"/status/407", HttpError::Status, 407, "status 407"},
        {"/status/429", HttpError::Status, 429, "status 429"},
        {"/status/500", HttpError::Status, 500, "status 500"},
        {"/redirect/6", HttpError::Redirects, 0, ""},
    };
    for (const auto& c : cases) {
        const HttpResult r = slot.Get(At(c.path));
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.error, c.error) << c.path << ": " << r.message;
        if (c.status != 0) {
            EXPECT_EQ(r.status, c.status) << c.path;
        }
        EXPECT_EQ(r.body, c.body) << c.path;
        slot.Close();
    }
}

TEST_F(HttpSlotTest, RedirectionsAreFollowedUpToFive) {
    const HttpResult r = slot.Get(At("/redirect/5"));
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.body, "arrived");
    // Every step of the chain was asked for (a step may be asked twice when Qt resends a GET
    // on a fresh connection).
    std::set<QByteArray> targets;
    for (const auto& seen : server.Requests()) {
        targets.insert(seen.target);
    }
    EXPECT_EQ(targets, (std::set<QByteArray>{"/redirect/0", "/redirect/1", "/redirect/2", "/redirect/3",
                                             "/redirect/4", "/redirect/5"}));
}

TEST_F(HttpSlotTest, AddressesThatAreNotHttp) {
    for (const std::string url : {"ftp://127.0.0.1/x", "no address", "", "http://", "file:///etc/passwd"}) {
        const HttpResult r = slot.Get(url);
        EXPECT_EQ(r.error, HttpError::BadUrl) << url;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpSlotTest, NobodyListening) {
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    const HttpResult r = slot.Get("http://127.0.0.1:" + std::to_string(port) + "/ok");
    EXPECT_EQ(r.error, HttpError::Connection) << r.message;
}

TEST_F(HttpSlotTest, BodyOverItsCapFails) {
    slot.SetMaxBodyBytes(1000);
    EXPECT_TRUE(slot.Get(At("/bytes/1000")).ok);
    for (const std::string path : {"/bytes/1001", "/stream/5000"}) {
        const HttpResult r = slot.Get(At(path));
        EXPECT_EQ(r.error, HttpError::TooLarge) << path;
        EXPECT_TRUE(r.body.empty()) << path;
    }
}

TEST_F(HttpSlotTest, SilentServerTimesOut) {
    slot.SetTimeout(std::chrono::milliseconds(300));
    const HttpResult r = slot.Get(At("/silent"));
    EXPECT_EQ(r.error, HttpError::Timeout) << r.message;
    // The slot is usable again afterwards.
    EXPECT_TRUE(slot.Get(At("/ok")).ok);
}

TEST_F(HttpSlotTest, BodyToFileOnlyWhenComplete) {
    const quenlor::testing::TempDir dir;
    const auto target = dir.path() / "photo.jpg";
    const HttpResult good = slot.GetToFile(At("/bytes/3000"), target, 4000);
    EXPECT_TRUE(good.ok) << good.message;
    EXPECT_EQ(quenlor::testing::ReadBytes(target), std::string(3000, 'x'));

    // Failures leave the earlier file as it was and no temporary file beside it.
    for (const std::string path : {"/bytes/5000", "/stream/5000", "/status/404", "/silent"}) {
        slot.SetTimeout(std::chrono::milliseconds(300));
        const HttpResult r = slot.GetToFile(At(path), target, 4000);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_EQ(quenlor::testing::ReadBytes(target), std::string(3000, 'x')) << path;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << path;
    }
    const auto missing = dir.path() / "none" / "photo.jpg";
    EXPECT_EQ(slot.GetToFile(At("/bytes/10"), missing, 4000).error, HttpError::File);
}

// While a slot waits, timers run and other slots' requests complete; a handler may close the
// waiting slot, and the slot refuses a second request while one is in flight.
TEST_F(HttpSlotTest, WaitKeepsTheEventLoopRunning) {
    HttpSlot other;
    HttpResult nested;
    HttpResult second;
    QTimer::singleShot(0, [&] {
        nested = other.Get(At("/ok"));
        second = slot.Get(At("/ok"));
        slot.Close();
    });
    const HttpResult waiting = slot.Get(At("/silent"));
    EXPECT_EQ(waiting.error, HttpError::Aborted);
    EXPECT_EQ(nested.body, "hello");
    EXPECT_EQ(second.error, HttpError::Busy);
    EXPECT_FALSE(slot.Busy());
    EXPECT_TRUE(slot.Get(At("/ok")).ok);
}

// The program's quit ends every event loop, the slot's too: the cut transfer is no success,
// and its file is not written.
TEST_F(HttpSlotTest, AQuitDuringTheWaitIsNoSuccess) {
    const quenlor::testing::TempDir dir;
    const auto target = dir.path() / "plug-in.zip";
    QTimer::singleShot(0, [] { QCoreApplication::exit(); });
    const HttpResult r = slot.GetToFile(At("/silent"), target, 4000);
    // A quit leaves the loops ending at once until the application's loop runs again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(); });
    QCoreApplication::exec();

    EXPECT_EQ(r.error, HttpError::Aborted) << r.message;
    EXPECT_FALSE(std::filesystem::exists(target));
    std::vector<int> progress;
    slot.SetProgress([&](qint64 received) { progress.push_back(static_cast<int>(received)); });
    EXPECT_TRUE(slot.Get(At("/bytes/3000")).ok);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 3000);
}

} // namespace
} // namespace quenlor::web
