// The request catalogue, the HTTP slots and the reply readers against the real quenlor-server:
// an account signed up through the site page reads the competition list and connects.
#include "server/server_process.h"
#include "web/http_slot.h"
#include "web/site_form.h"
#include "web/web_replies.h"
#include "web/web_requests.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace quenlor::web {
namespace {

using testing::PostForm;

TEST(RealServer, CompetitionListThenConnect) {
    quenlor::testing::ServerProcess server;
    ASSERT_FALSE(server.Site().empty()) << "quenlor-server did not start";
    const WebEndpoints site(server.Site());

    RequestValues v;
    v.nickname = "Web Tester"; // a space: %20 on the wire
    v.password = "pa55word!@";
    ASSERT_EQ(PostForm(site.SiteBase() + "community/sign/add.php", "usr=Web%20Tester&passw=pa55word!@"), 303);
    ASSERT_EQ(PostForm(site.SiteBase() + "community/competitions/submit.php",
                       "lg=Web%20Tester&pw=pa55word!@&comp=Open"),
              200);

    HttpSlot slot;
    const HttpResult list = slot.Get(CompetitionListUrl(site, v, 4711));
    ASSERT_TRUE(list.ok) << list.message;
    const CompetitionListReply competitions = ReadCompetitionList(list.body);
    EXPECT_TRUE(competitions.signedIn);
    EXPECT_EQ(competitions.end, ListEnd::Complete) << list.body;
    const cCompetition* open = nullptr;
    for (const cCompetition& c : competitions.competitions) {
        if (c.name == "Open") {
            open = &c;
        }
    }
    ASSERT_NE(open, nullptr) << list.body;
    EXPECT_TRUE(open->signedUp);
    EXPECT_EQ(open->gameLabel, "Martinican block game");

    v.competition = open->name;
    v.serverUrl = open->serverAddress;
    const HttpResult connect = slot.Get(ConnectUrl(v, "13/12/2026 - 10:12:49", 1));
    ASSERT_TRUE(connect.ok) << connect.message;
    EXPECT_EQ(ReadTag(connect.body), ReplyTag::Connected) << connect.body;
    const PlayerListsReply lists = ReadPlayerLists(connect.body);
    EXPECT_EQ(lists.end, ListEnd::Complete) << connect.body;
    bool listed = false;
    for (const cJoueur& p : lists.players) {
        listed = listed || (p.nickname == "Web Tester" && p.state == "fr");
    }
    EXPECT_TRUE(listed) << connect.body;

    // A wrong password: the list's own refusal, and the lobby's.
    v.password = "wrong-password";
    const HttpResult refused = slot.Get(CompetitionListUrl(site, v, 1));
    ASSERT_TRUE(refused.ok) << refused.message;
    EXPECT_FALSE(ReadCompetitionList(refused.body).signedIn) << refused.body;
    const HttpResult rejected = slot.Get(PlayerListUrl(v, 2));
    ASSERT_TRUE(rejected.ok) << rejected.message;
    EXPECT_EQ(RejectionReason(rejected.body), "id") << rejected.body;
}

} // namespace
} // namespace quenlor::web
