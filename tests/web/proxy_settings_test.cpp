// Which proxy the options choose.
#include "web/proxy_settings.h"

#include <gtest/gtest.h>

namespace quenlor::web {
namespace {

// Each option set is copied from an earlier one and changes one setting, so every case isolates a
// single rule.
TEST(ProxySettings, FromTheOptions) {
    using Kind = ProxySettings::Kind;
    ListeOptions http;
    http.useProxy = true;
    http.proxyAddress = "proxy.lan";
    http.proxyPort = 3128;
    // socks keeps useProxy from http, so the SOCKS5 case also shows that SOCKS5 is chosen over an
    // enabled HTTP proxy.
    ListeOptions socks = http;
    socks.useSocksProxy = true;
    socks.socksAddress = "gate.lan";
    socks.socksPort = 1080;
    socks.socksLogin = "me";
    socks.socksPassword = "pw";
    ListeOptions socksLogin = socks;
    socksLogin.socksAuthentication = true;
    ListeOptions noAddress = http;
    noAddress.proxyAddress.clear();
    ListeOptions off = http;
    off.useProxy = false;

    const struct {
        const char* name;
        ListeOptions options;
        ProxySettings expected;
    } cases[] = {
        {"HTTP proxy", http, {Kind::Http, "proxy.lan", 3128, "", ""}},
        {"SOCKS5 wins, login unused without authentication", socks, {Kind::Socks5, "gate.lan", 1080, "", ""}},
        {"SOCKS5 with its login", socksLogin, {Kind::Socks5, "gate.lan", 1080, "me", "pw"}},
        {"no address", noAddress, {}},
        {"option clear", off, {}},
        {"defaults", ListeOptions{}, {}},
    };
    for (const auto& c : cases) {
        // Cases with no address, a cleared option or defaults all expect the empty settings {}.
        // The SOCKS login is copied only when socksAuthentication is set.
        EXPECT_EQ(ProxyFromOptions(c.options), c.expected) << c.name;
    }
}

} // namespace
} // namespace quenlor::web
