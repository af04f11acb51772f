// The text frames and the account rules.
#include "accounts.h"
#include "http_client.h"
#include "http_types.h"
#include "wire.h"

#include <gtest/gtest.h>

namespace quenlor::server {
namespace {

TEST(Wire, RequestTargets) {
    const Request r =
        ParseTarget("/game/play.php?req=04&wsurnom=Jo%20Li&wmess=SEND-TEXT:2IFish%20-%20chipsI&a+b=c+d"
                    "&req=05&broken=%4&empty");
    EXPECT_EQ(r.path, "/game/play.php");
    EXPECT_EQ(r.Param("req"), "04"); // the first value of a name wins
    EXPECT_EQ(r.Param("wsurnom"), "Jo Li");
    EXPECT_EQ(r.Param("wmess"), "SEND-TEXT:2IFish - chipsI");
    EXPECT_EQ(r.Param("a+b"), "c+d"); // the client leaves '+' as it is
    EXPECT_EQ(r.Param("broken"), "%4");
    EXPECT_TRUE(r.Has("empty"));
    EXPECT_EQ(r.Param("missing"), "");
}

TEST(Wire, ClientMessagesComeBackWhole) {
    // The client's escapes, then the server's reading of the message.
    const std::string sent = webbot::EscapeMessage("SEND-TEXT:2&I win&");
    EXPECT_EQ(sent, "SEND-TEXT:2Ii winI");
    const wire::Command chat = wire::ParseCommand(wire::UnescapeMessage(sent));
    EXPECT_EQ(chat.name, "SEND-TEXT");
    EXPECT_EQ(chat.fields, (std::vector<std::string>{"2", "i win"}));
    // A message cut by the client's 255 characters keeps its last field without its '&'.
    const wire::Command cut = wire::ParseCommand("SEND-TEXT:1&abc");
    EXPECT_EQ(cut.fields, (std::vector<std::string>{"1", "abc"}));
    EXPECT_EQ(wire::ParseCommand("NOCOLON").name, "NOCOLON");
    EXPECT_EQ(webbot::EncodeUrl("http://h:1/a b/x.php?n=Jo Li&m=a+b*"),
              "http://h:1/a%20b/x.php?n=Jo%20Li&m=a+b%2A");
}

TEST(Wire, Numbers) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"0", 0},
                 {"12", 12},
                 {"-3", -3},
                 {"", std::nullopt},
                 {"-", std::nullopt},
                 {"1x", std::nullopt},
                 {" 1", std::nullopt},
                 {"1234567890", std::nullopt},
                 {"999999999", 999999999}};
    for (const auto& c : cases) {
        EXPECT_EQ(wire::ToInt(c.text), c.value) << c.text;
    }
}

TEST(Wire, FramesCannotBeBrokenByTheirContent) {
    EXPECT_EQ(wire::Record({"a;b", "c]d", "e*f&g"}), "[ab;cd;efg]");
    EXPECT_EQ(wire::CleanText("a&b\nc", 10), "abc");
    EXPECT_EQ(wire::CleanText(std::string(300, 'x'), 200).size(), 200u);
    EXPECT_EQ(wire::DealCommand("START", {"Ann", "Bo"}, {{Domino(6, 6)}, {Domino(1, 0), Domino(2, 2)}}, 0),
              "START:2&Ann&0&Bo&0&0&1&6&6&2&1&0&2&2&0&");
    EXPECT_EQ(wire::DealCommand("CONTINUE", {}, {{Domino(3, 1)}, {}}, 1), "CONTINUE:2&0&1&3&1&0&1&");
    EXPECT_EQ(wire::MoveCommand(WebMove{false, 12, 2, 3, 1, 2}), "PUT:12&2&3&1&2&");
    EXPECT_EQ(wire::MoveCommand(WebMove{true, 5, 0, 0, 0, 0}), "SULK:5&0&");
}

TEST(Accounts, NicknamesAndPasswords) {
    const struct {
        const char* nickname;
        bool valid;
    } nicknames[] = {{"Ann", true},
                     {"Jo Li", true},
                     {"a.b-c_d", true},
                     {"ab", false},
                     {"x", false},
                     {"abcdefghijklmnopqrstu", false},
                     {"abcdefghijklmnopqrst", true},
                     {"semi;colon", false},
                     {"amp&er", false},
                     {"st*r", false},
                     {"br]acket", false},
                     {"\xc3\xa9t\xc3\xa9", false}};
    for (const auto& c : nicknames) {
        EXPECT_EQ(ValidNickname(c.nickname), c.valid) << c.nickname;
    }
    const struct {
        const char* password;
        bool valid;
    } passwords[] = {{"pw12", true},   {"pw1", false},   {"with space", false},
                     {"a&b=c", false}, {"ha#sh", false}, {"good-Pass_1!", true}};
    for (const auto& c : passwords) {
        EXPECT_EQ(ValidPassword(c.password), c.valid) << c.password;
    }
}

} // namespace
} // namespace quenlor::server
