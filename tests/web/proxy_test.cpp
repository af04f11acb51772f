// The proxy options reach every HTTP slot: a real tinyproxy for the HTTP proxy, the in-test
// SOCKS5 server for SOCKS5 with its login.
#include "local_http_server.h"
#include "socks5_server.h"
#include "tinyproxy_process.h"
#include "web/http_client_config.h"
#include "web/http_slot.h"

#include <gtest/gtest.h>

namespace quenlor::web {
namespace {

class ProxyTest : public ::testing::Test {
protected:
    // Sets empty settings on every slot after each test, so that a proxy from one test does not
    // reach the slots of the next.
    void TearDown() override { HttpSlot::ApplyProxyToAll({}); }
};

TEST_F(ProxyTest, HttpProxyFromTheOptionsCarriesEveryRequest) {
    testing::TinyproxyProcess proxy;
    // An empty Problem() means tinyproxy started and can be used.
    ASSERT_EQ(proxy.Problem(), "");
    testing::LocalHttpServer server;
    ASSERT_TRUE(server.Listening());

    HttpSlot before; // made before the options are applied, like the web game's slots
    ListeOptions options;
    options.useProxy = true;
    options.proxyAddress = "127.0.0.1";
    options.proxyPort = proxy.Port();
    // The settings must reach both the slot made earlier and the slot made afterwards.
    ConfigureHttpClient(options);
    HttpSlot after;

    for (HttpSlot* slot : {&before, &after}) {
        // The query carries %20 so the check at the log can show that the encoded target passes
        // through the proxy unchanged.
        const HttpResult r = slot->Get(server.Base() + "/echo?wsurnom=Jean%20Paul");
        ASSERT_TRUE(r.ok) << r.message;
    }
    ASSERT_GE(server.Requests().size(), 2u);
    for (const auto& seen : server.Requests()) {
        // tinyproxy adds a Via header naming itself, and the server stores header names in lower
        // case, hence "via".
        EXPECT_TRUE(seen.headers.value("via").contains("tinyproxy"))
            << seen.headers.value("via").toStdString();
    }
    EXPECT_NE(proxy.Log().find("/echo?wsurnom=Jean%20Paul"), std::string::npos) << proxy.Log();

    // With the option cleared the requests go straight to the server again.
    options.useProxy = false;
    ConfigureHttpClient(options);
    // Clearing the option also resets a slot that already exists.
    EXPECT_EQ(before.Proxy().kind, ProxySettings::Kind::None);
    ASSERT_TRUE(before.Get(server.Base() + "/ok").ok);
    // The last request has no Via header, so it did not pass through tinyproxy.
    EXPECT_FALSE(server.Requests().back().headers.contains("via"));
}

TEST_F(ProxyTest, Socks5WithItsLogin) {
    // The in-test SOCKS5 server accepts only this login and password.
    testing::Socks5Server socks("gate", "s3cret");
    ASSERT_TRUE(socks.Listening());
    HttpSlot slot;
    ListeOptions options;
    options.useSocksProxy = true;
    options.socksAddress = "127.0.0.1";
    options.socksPort = socks.Port();
    options.socksAuthentication = true;
    options.socksLogin = "gate";
    options.socksPassword = "s3cret";
    ConfigureHttpClient(options);

    // The body is the SOCKS5 server's own kBody, so nothing needs to listen on port 9. The server
    // only records the requested destination.
    const HttpResult r = slot.Get("http://127.0.0.1:9/play.php?req=03");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.body, testing::Socks5Server::kBody);
    ASSERT_FALSE(socks.Logins().empty());
    // Each recorded login is "login:password", and every attempt must have sent the configured
    // pair.
    for (const std::string& login : socks.Logins()) {
        EXPECT_EQ(login, "gate:s3cret");
    }
    ASSERT_FALSE(socks.Destinations().empty());
    for (const std::string& destination : socks.Destinations()) {
        EXPECT_EQ(destination, "127.0.0.1:9");
    }

    options.socksPassword = "wrong";
    ConfigureHttpClient(options);
    const HttpResult refused = slot.Get("http://127.0.0.1:9/play.php?req=03");
    // A refused SOCKS login is reported as a proxy error, and the server still recorded the wrong
    // password.
    EXPECT_EQ(refused.error, HttpError::Proxy) << refused.message;
    EXPECT_EQ(socks.Logins().back(), "gate:wrong");
}

} // namespace
} // namespace quenlor::web
