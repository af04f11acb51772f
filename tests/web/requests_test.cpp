// The request catalogue: every builder against the protocol's address, and values that hold
// the query's own delimiters.
#include "common/date_time.h"
#include "common/regional_format.h"
#include "web/url_encoding.h"
#include "web/web_escapes.h"
#include "web/web_requests.h"

#include <gtest/gtest.h>

namespace quenlor::web {
namespace {

RequestValues Ordinary() {
    RequestValues v;
    v.nickname = "Jean Paul"; // two words: the space goes out as %20
    v.password = "secret1";
    v.competition = "Open Cup";
    v.serverUrl = "http://127.0.0.1:8080/game/";
    v.localAddress = "0.0.0.0";
    v.serverPort = 2032;
    return v;
}

struct RequestCase {
    const char* name;
    std::string built;
    std::string raw; // the protocol's concatenation, before the address encoding
};

// For ordinary values each builder gives exactly the encoded concatenation of the protocol.
TEST(WebRequests, EveryBuilderGivesTheProtocolsAddress) {
    const WebEndpoints site("http://example.test:8080");
    const RequestValues v = Ordinary();
    const std::string game = "http://127.0.0.1:8080/game/";
    const std::string who = "wsurnom=Jean Paul&wpassword=secret1";
    const RequestCase cases[] = {
        {"competition list", CompetitionListUrl(site, v, 4711),
         "http://example.test:8080/red/request.php?req=00&" + who + "&iop=4711"},
        {"version check", VersionCheckUrl(site, v, 12),
         "http://example.test:8080/red/getLastVersion.php?req=00&" + who + "&iop=12"},
        {"connect", ConnectUrl(v, "13/12/2026 - 10:12:49", 3),
         game + "page0.php?req=01&" + who +
             "&wnomcomp=Open Cup&wtype=Cl&wetat=fr&wadIP=0.0.0.0&wport=2032&wdatetime=13/12/2026 - "
             "10.12.49&iop=3"},
        {"disconnect", DisconnectUrl(v, 4),
         game + "page0.php?req=02&" + who + "&wadIP=0.0.0.0&wport=2032&iop=4"},
        {"player list", PlayerListUrl(v, 5),
         game + "page0.php?req=03&wadIP=0.0.0.0&wport=2032&" + who + "&wnomcomp=Open Cup&iop=5"},
        {"messages", MessagesUrl(v, 6),
         game + "page0.php?req=5&" + who + "&widdestin=Jean Paul&wportdestin=2032&iop=6"},
        {"keep-alive", KeepAliveUrl(v, 7), game + "page0.php?req=07&" + who + "&iop=7"},
        {"ready to start", ReadyToStartUrl(v, 1),
         game + "play.php?req=READY_TOSTART&" + who + "&wadIP=0.0.0.0&wport=2032&iop=1"},
        {"poll", PollUrl(v, 299999, 8),
         game + "play.php?req=03&" + who + "&wnomcomp=Open Cup&wadIP=0.0.0.0&wport=2032&iop=299999&viop=8"},
        {"send a move", SendUrl(v, 6, 17, PutMessage(6, 1, 2, 0, 1), 9),
         game + "play.php?req=04&" + who +
             "&wnomcomp=Open Cup&wadIP=0.0.0.0&wport=2032&wt=6&iop=17&wmess=PUT:6I1I2I0I1I&viop=9"},
        {"send a knock", SendUrl(v, 7, 18, SulkMessage(7, 0), 10),
         game + "play.php?req=04&" + who +
             "&wnomcomp=Open Cup&wadIP=0.0.0.0&wport=2032&wt=7&iop=18&wmess=SULK:7I0I&viop=10"},
        {"send a chat line", SendUrl(v, 7, 19, SendTextMessage(2, EscapeChatText("Fish & chips")), 11),
         game + "play.php?req=04&" + who +
             "&wnomcomp=Open Cup&wadIP=0.0.0.0&wport=2032&wt=7&iop=19&wmess=SEND-TEXT:2IFish - "
             "chipsI&viop=11"},
        {"ready to continue", ReadyToContinueUrl(v, 20, 3),
         game + "play.php?req=READY_CONTINUE&" + who +
             "&wnomcomp=Open Cup&wadIP=0.0.0.0&wport=2032&iop=20&idWhoP=3"},
        {"end of match", EndOfMatchUrl(v, 12, {1, 3, 0}),
         game + "play.php?req=END&" + who +
             "&wnomcomp=Open Cup&wadIP=0.0.0.0&wres=5&iop=12&scJ0=1&scJ1=3&scJ2=0&"},
        {"quit", QuitUrl(v, 13, {2, 0}),
         game + "play.php?req=QUIT&" + who + "&wnomcomp=Open Cup&wadIP=0.0.0.0&wres=5&iop=13&scJ0=2&scJ1=0&"},
        {"photo", PhotoUrl(site, "Jean Paul"),
         "http://example.test:8080/files/players/community/Jean Paul.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.built, EncodeUrl(c.raw)) << c.name;
    }
    // The two-word nickname on the wire, in the connect request as in every other one.
    EXPECT_NE(cases[2].built.find("wsurnom=Jean%20Paul&"), std::string::npos);
    EXPECT_NE(cases[0].built.find("wsurnom=Jean%20Paul&"), std::string::npos);
    EXPECT_NE(cases[11].built.find("wmess=SEND-TEXT:2IFish%20-%20chipsI&"), std::string::npos);
    // "I win" goes out as "i win"; move messages hold only digits and are left as they are.
    EXPECT_NE(SendUrl(v, 0, 1, SendTextMessage(1, "I win"), 1).find("&wmess=SEND-TEXT:1Ii%20winI&"),
              std::string::npos);
}

TEST(WebRequests, ConnectDateTimeInTheRegionalFormat) {
    const RegionalFormat saved = CurrentRegionalFormat();
    SetRegionalFormat(RegionalFormat{"%d/%m/%Y", "%H:%M:%S", "AM", "PM"});
    const double at = EncodeDateTime(CivilDateTime{2026, 12, 13, 10, 12, 49, 0});
    EXPECT_EQ(ConnectDateTime(at), "13/12/2026 - 10:12:49");
    EXPECT_EQ(ConnectDateTime(EncodeDateTime(CivilDateTime{2026, 12, 13, 0, 0, 0, 0})),
              "13/12/2026 - 00:00:00");
    RequestValues v = Ordinary();
    EXPECT_NE(ConnectUrl(v, ConnectDateTime(at), 1).find("&wdatetime=13/12/2026%20-%2010.12.49&"),
              std::string::npos);
    SetRegionalFormat(saved);
}

TEST(WebRequests, EndpointsDeriveFromTheSite) {
    WebEndpoints site;
    EXPECT_EQ(site.Site(), "http://127.0.0.1:8080/");
    site.SetSite("https://games.example.test/base");
    EXPECT_EQ(site.SiteIndexPage(), "https://games.example.test/base/red/index.php");
    EXPECT_EQ(site.SiteBase(), "https://games.example.test/base/red/");
    EXPECT_EQ(site.ContentBase(), "https://games.example.test/base/files/");
    site.SetSite("");
    EXPECT_EQ(site.Site(), WebEndpoints::kDefaultSite);
}

// Values holding the query's delimiters reach the server as typed instead of splitting the
// query into other parameters.
TEST(WebRequests, DelimitersInValuesAreEscaped) {
    RequestValues v = Ordinary();
    v.password = "a&b=c+d#e%f";
    const WebEndpoints site;
    const std::string list = CompetitionListUrl(site, v, 1);
    EXPECT_NE(list.find("&wpassword=a%26b%3Dc%2Bd%23e%25f&iop=1"), std::string::npos) << list;
    EXPECT_EQ(list.find('#'), std::string::npos);
    const std::string connect = ConnectUrl(v, "1:2", 1);
    EXPECT_NE(connect.find("&wpassword=a%26b%3Dc%2Bd%23e%25f&"), std::string::npos) << connect;

    // A chat line with '=' and '+' keeps them; '&' was already turned into '-' by the chat escape.
    const std::string chat = SendUrl(v, 0, 1, SendTextMessage(1, "1+1=2"), 1);
    EXPECT_NE(chat.find("&wmess=SEND-TEXT:1I1%2B1%3D2I&viop=1"), std::string::npos) << chat;
}

TEST(WebRequests, PhotoNameStaysInItsFolder) {
    const WebEndpoints site;
    EXPECT_EQ(PhotoUrl(site, "../../etc/passwd?x"),
              "http://127.0.0.1:8080/files/players/community/..%2F..%2Fetc%2Fpasswd%3Fx.jpg");
}

TEST(WebRequests, ProtectedModeCarriesTheTokenInsteadOfThePassword) {
    RequestValues v = Ordinary();
    v.token = "0123456789abcdef0123456789abcdef";
    const std::string poll = PollUrl(v, 5, 6, 41);
    EXPECT_EQ(poll.find("wpassword"), std::string::npos);
    EXPECT_NE(poll.find("wsurnom=Jean%20Paul&wtoken=0123456789abcdef0123456789abcdef&"), std::string::npos);
    EXPECT_NE(poll.find("&viop=6&proto=2&wack=41"), std::string::npos) << poll;
    const std::string quit = QuitUrl(v, 2, {1, 0});
    EXPECT_NE(quit.find("&scJ0=1&scJ1=0&proto=2"), std::string::npos) << quit;
    // The exact protocol sends no acknowledgement even when one is given.
    EXPECT_EQ(PollUrl(Ordinary(), 5, 6, 41).find("wack"), std::string::npos);

    // The token is asked for with the password, and signing out carries the token alone.
    const WebEndpoints site("http://example.test:8080");
    EXPECT_EQ(
        SessionTokenUrl(site, v),
        "http://example.test:8080/red/request.php?req=10&proto=2&wsurnom=Jean%20Paul&wpassword=secret1");
    EXPECT_EQ(SignOutUrl(site, v), "http://example.test:8080/red/request.php?req=11&wsurnom=Jean%20Paul"
                                   "&wtoken=0123456789abcdef0123456789abcdef&proto=2");
}

TEST(WebRequests, FramedMessages) {
    EXPECT_EQ(PutMessage(6, 1, 2, 0, 1), "PUT:6&1&2&0&1&");
    EXPECT_EQ(SulkMessage(7, 3), "SULK:7&3&");
    EXPECT_EQ(SendTextMessage(2, "Fish - chips"), "SEND-TEXT:2&Fish - chips&");
}

} // namespace
} // namespace quenlor::web
