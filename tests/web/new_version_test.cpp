// The start-up version request against sites that answer with various versions, and the real
// server (which runs this program's version).
#include "local_http_server.h"
#include "web/new_version.h"

#include <gtest/gtest.h>

namespace quenlor::web {
namespace {

// The comparison goes by number: "2.10.0" is offered although it sorts below "2.3.1" as text.
// "2.3.0", older versions and the text "soon" yield no offer.
TEST(NewVersion, OnlyANumericallyNewerVersionIsOffered) {
    testing::LocalHttpServer site;
    ASSERT_TRUE(site.Listening());
    struct Case {
        const char* served;
        std::optional<std::string> offered;
    };
    const Case cases[] = {
        {"2.3.1", "2.3.1"},      {"2.10.0", "2.10.0"},    {"3", "3"},
        {"2.3.0", std::nullopt}, {"2.2.9", std::nullopt}, {"soon", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.served);
        // A fresh slot for each case, so no case reuses another's connection.
        HttpSlot slot;
        // The endpoint base ends in "/version/V/", so every request under it reaches the server's
        // version branch.
        const WebEndpoints endpoints(site.Base() + "/version/" + c.served + "/");
        EXPECT_EQ(FetchNewerVersion(slot, endpoints, ListeOptions{}), c.offered);
    }
}

TEST(NewVersion, TheRequestCarriesTheAccountAndAFailureOffersNothing) {
    testing::LocalHttpServer site;
    ASSERT_TRUE(site.Listening());
    ListeOptions options;
    options.surname = "Jean Paul";
    options.password = "a&b";
    HttpSlot slot;
    // The reply "*lv: 9.0" yields the offer "9.0".
    EXPECT_EQ(FetchNewerVersion(slot, WebEndpoints(site.Base() + "/version/9.0/"), options), "9.0");
    ASSERT_EQ(site.Requests().size(), 1u);
    const QByteArray target = site.Requests().front().target;
    // The space in the surname must arrive as %20 and the '&' in the password as %26, so that the
    // password does not split the query. Only the start is checked because the target goes on
    // after "iop=".
    EXPECT_TRUE(target.startsWith(
        "/version/9.0/red/getLastVersion.php?req=00&wsurnom=Jean%20Paul&wpassword=a%26b&iop="))
        << target.toStdString();
    // Nothing listens on port 1.
    EXPECT_EQ(FetchNewerVersion(slot, WebEndpoints("http://127.0.0.1:1/"), options), std::nullopt);
}

} // namespace
} // namespace quenlor::web
