// The readers of tagged replies, with good and damaged replies.
#include "web/web_replies.h"

#include <gtest/gtest.h>

namespace quenlor::web {
namespace {

// The tag comes from the leading "*NN:" or "*rj:". "*02:" and the too-short "*0" give None. The
// reason is the text after "*rj:" up to a '*' or the end: "*rj:id**" gives "id", and anything that
// is not a rejection gives "".
TEST(WebReplies, TagsAndReasons) {
    const struct {
        const char* reply;
        ReplyTag tag;
        const char* reason;
    } cases[] = {
        {"*00:[a;0;u;0;g;Y;open]*", ReplyTag::CompetitionList, ""},
        {"*01:*-*", ReplyTag::Connected, ""},
        {"*03:*-*", ReplyTag::PlayerLists, ""},
        {"*05:*", ReplyTag::Messages, ""},
        {"*rj:tm", ReplyTag::Rejected, "tm"},
        {"*rj:id**", ReplyTag::Rejected, "id"},
        {"*rj:a", ReplyTag::Rejected, "a"},
        {"*rj:", ReplyTag::Rejected, ""},
        {"*02:", ReplyTag::None, ""},
        {"*0", ReplyTag::None, ""},
        {"", ReplyTag::None, ""},
        {"OK", ReplyTag::None, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadTag(c.reply), c.tag) << c.reply;
        EXPECT_EQ(RejectionReason(c.reply), c.reason) << c.reply;
    }
    // Only the rejection with its closing "**" counts as a refused sign-in; "*rj:id" alone does
    // not.
    EXPECT_TRUE(IsSignInRefused("*rj:id**"));
    EXPECT_FALSE(IsSignInRefused("*rj:id"));
    EXPECT_FALSE(IsSignInRefused("*00:*"));
}

// A token is exactly 32 hexadecimal characters between "*10:" and a final '*'.
TEST(WebReplies, SessionTokens) {
    const std::string token = "0123456789abcdefABCDEF0123456789";
    EXPECT_EQ(ReadSessionToken("*10:" + token + "*"), token);
    // A server without protected mode, a refusal, or a damaged token: no token.
    for (const std::string& reply : {std::string("*rj:rq**"), std::string("*rj:id**"), std::string(""),
                                     "*10:" + token, "*10:" + token + "0*", "*10:" + token.substr(1) + "g*",
                                     "*10:" + token + "*x", "*11:" + token + "*"}) {
        EXPECT_EQ(ReadSessionToken(reply), std::nullopt) << reply;
    }
}

// The whole string must be digits with an optional sign. A leading space, a decimal point, a lone
// sign, an empty string and a value too large for the result are all refused.
TEST(WebReplies, Integers) {
    EXPECT_EQ(ParseWebInteger("42"), 42);
    EXPECT_EQ(ParseWebInteger("-3"), -3);
    EXPECT_EQ(ParseWebInteger("+7"), 7);
    for (const char* bad : {"", "x", "1x", " 1", "1.5", "99999999999", "+", "-"}) {
        EXPECT_FALSE(ParseWebInteger(bad).has_value()) << bad;
    }
}

// A record is [name;number1;serverAddress;number2;gameLabel;Y or N;text], and a '*' ends the list.
// Y sets signedUp.
TEST(WebReplies, CompetitionList) {
    const auto good = ReadCompetitionList("*00:[Open;0;http://h/game/;0;Martinican block "
                                          "game;Y;open][Cup;1;http://h/cup/;2;Block Game;N;closed]*");
    EXPECT_TRUE(good.signedIn);
    EXPECT_EQ(good.end, ListEnd::Complete);
    ASSERT_EQ(good.competitions.size(), 2u);
    EXPECT_EQ(good.competitions[0].name, "Open");
    EXPECT_EQ(good.competitions[0].serverAddress, "http://h/game/");
    EXPECT_EQ(good.competitions[0].gameLabel, "Martinican block game");
    EXPECT_TRUE(good.competitions[0].signedUp);
    EXPECT_EQ(good.competitions[1].number1, 1);
    EXPECT_EQ(good.competitions[1].number2, 2);
    EXPECT_FALSE(good.competitions[1].signedUp);

    // A record whose flag is not a number ends the list; the ones before it stay.
    const auto bad = ReadCompetitionList("*00:[A;0;u;0;g;Y;x][B;zero;u;0;g;Y;x][C;0;u;0;g;Y;x]*");
    // B's "zero" stops reading. A stays, C is never read, and the end is reported as BadInteger.
    EXPECT_EQ(bad.end, ListEnd::BadInteger);
    ASSERT_EQ(bad.competitions.size(), 1u);
    EXPECT_EQ(bad.competitions[0].name, "A");

    // Only the refused sign-in clears signedIn; another rejection such as "*rj:tm" leaves it set.
    const auto refused = ReadCompetitionList("*rj:id**");
    EXPECT_FALSE(refused.signedIn);
    EXPECT_TRUE(refused.competitions.empty());
    EXPECT_TRUE(ReadCompetitionList("*rj:tm").signedIn);

    // An empty list still needs its closing '*' to count as Complete.
    EXPECT_EQ(ReadCompetitionList("*00:*").end, ListEnd::Complete);
    EXPECT_TRUE(ReadCompetitionList("*00:*").competitions.empty());
}

// Damaged lists: nothing is read past the end, a cut record is never taken for a whole one.
TEST(WebReplies, DamagedCompetitionLists) {
    // A record counts only once its ']' has been read. Any list whose final '*' is never reached
    // ends as Truncated. An empty number field gives BadInteger rather than 0.
    const struct {
        const char* name;
        std::string reply;
        std::size_t records;
        ListEnd end;
    } cases[] = {
        {"empty", "", 0, ListEnd::Truncated},
        {"tag only", "*00:", 0, ListEnd::Truncated},
        {"cut in a field", "*00:[A;0;u;0;g;Y;x][B;0;u;0;Mart", 1, ListEnd::Truncated},
        {"cut after a terminator", "*00:[A;0;u;0;g;Y;x][B;0;", 1, ListEnd::Truncated},
        {"no list end", "*00:[A;0;u;0;g;Y;x]", 1, ListEnd::Truncated},
        {"lead character only", "*00:[", 0, ListEnd::Truncated},
        {"fields missing", "*00:[A;0;u]*", 0, ListEnd::Truncated},
        {"empty integer", "*00:[A;;u;0;g;Y;x]*", 0, ListEnd::BadInteger},
        {"huge", "*00:" + std::string(100000, '['), 0, ListEnd::Truncated},
    };
    for (const auto& c : cases) {
        const auto r = ReadCompetitionList(c.reply);
        EXPECT_EQ(r.competitions.size(), c.records) << c.name;
        EXPECT_EQ(r.end, c.end) << c.name;
    }
}

// A player record has eight fields, with number last. Between the closing '*' of the players and
// the opponents comes one character, here '-'. An opponent's second field is kept as text20 and
// the last two are number1 and number2.
TEST(WebReplies, PlayersThenOpponents) {
    const auto r = ReadPlayerLists("*01:[Ann;Annie;3/5;;fr;Open;;3][Bob;Bobby;0/0;;bs;Open;;0]*-"
                                   "[Ann;;3;5][Bob;a very long text over twenty;0;1]*");
    EXPECT_EQ(r.end, ListEnd::Complete);
    ASSERT_EQ(r.players.size(), 2u);
    EXPECT_EQ(r.players[0].nickname, "Ann");
    EXPECT_EQ(r.players[0].displayName, "Annie");
    EXPECT_EQ(r.players[0].column2, "3/5");
    EXPECT_EQ(r.players[0].state, "fr");
    EXPECT_EQ(r.players[0].column4, "Open");
    EXPECT_EQ(r.players[0].number, 3);
    EXPECT_EQ(r.players[1].state, "bs");
    ASSERT_EQ(r.opponents.size(), 2u);
    EXPECT_EQ(r.opponents[0].number1, 3);
    EXPECT_EQ(r.opponents[0].number2, 5);
    // text20 keeps the first 20 characters: "a very long text ove".
    EXPECT_EQ(r.opponents[1].text20, "a very long text ove");

    // Both lists empty: the tag, a '*', one character, a '*'.
    const auto empty = ReadPlayerLists("*03:*-*");
    EXPECT_EQ(empty.end, ListEnd::Complete);
    EXPECT_TRUE(empty.players.empty());
    EXPECT_TRUE(empty.opponents.empty());
}

// A bad number ends all reading, so the opponents are never reached. Stopping at the players' '*'
// or after the one separating character gives Truncated. A reply with another tag reads nothing.
TEST(WebReplies, DamagedPlayerLists) {
    const struct {
        const char* name;
        std::string reply;
        std::size_t players;
        std::size_t opponents;
        ListEnd end;
    } cases[] = {
        {"bad integer keeps the players before", "*01:[A;a;;;fr;c;;1][B;b;;;fr;c;;x]*-*", 1, 0,
         ListEnd::BadInteger},
        {"bad opponent integer", "*01:[A;a;;;fr;c;;1]*-[O;;1;y]*", 1, 0, ListEnd::BadInteger},
        {"players list not ended", "*01:[A;a;;;fr;c;;1]", 1, 0, ListEnd::Truncated},
        {"ends at the players' '*'", "*01:[A;a;;;fr;c;;1]*", 1, 0, ListEnd::Truncated},
        {"one character after the '*'", "*01:*-", 0, 0, ListEnd::Truncated},
        {"opponents not ended", "*01:*-[O;;1;2]", 0, 1, ListEnd::Truncated},
        {"cut opponent", "*01:*-[O;;1", 0, 0, ListEnd::Truncated},
        {"other tag", "*05:*", 0, 0, ListEnd::Truncated},
        {"empty", "", 0, 0, ListEnd::Truncated},
        {"huge field", "*01:[" + std::string(200000, 'x'), 0, 0, ListEnd::Truncated},
    };
    for (const auto& c : cases) {
        const auto r = ReadPlayerLists(c.reply);
        EXPECT_EQ(r.players.size(), c.players) << c.name;
        EXPECT_EQ(r.opponents.size(), c.opponents) << c.name;
        EXPECT_EQ(r.end, c.end) << c.name;
    }
}

// A message is [code;sender;text;number;;text255]. The second message has code kSeated, so the
// third is never read, yet the end is still Complete.
TEST(WebReplies, Messages) {
    const auto r =
        ReadMessages("*05:[1;Ann;hello;0;;Open][5;server;seated;17;;Martinican block game][1;x;y;0;;z]*");
    EXPECT_EQ(r.end, ListEnd::Complete);
    // Reading stops at the message that seats the user.
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].code, 1);
    EXPECT_EQ(r.messages[0].sender, "Ann");
    EXPECT_EQ(r.messages[0].text, "hello");
    EXPECT_EQ(r.messages[1].code, aMessage::kSeated);
    EXPECT_EQ(r.messages[1].number, 17);
    EXPECT_EQ(r.messages[1].text255, "Martinican block game");

    // '*' also ends a field, and ']' also ends the list.
    const auto starred = ReadMessages("*05:[1;Ann;hi;0;;last*]");
    ASSERT_EQ(starred.messages.size(), 1u);
    EXPECT_EQ(starred.messages[0].text255, "last");
    EXPECT_EQ(starred.end, ListEnd::Complete);

    // The sender is cut to 30 characters and text255 to 255.
    const auto longSender =
        ReadMessages("*05:[1;" + std::string(40, 's') + ";t;0;;" + std::string(300, 'r') + "]*");
    ASSERT_EQ(longSender.messages.size(), 1u);
    EXPECT_EQ(longSender.messages[0].sender.size(), 30u);
    EXPECT_EQ(longSender.messages[0].text255.size(), 255u);
}

// A bad code keeps the messages before it. An empty number gives BadInteger. A list whose closing
// ']' never comes is Truncated.
TEST(WebReplies, DamagedMessages) {
    const struct {
        const char* name;
        std::string reply;
        std::size_t messages;
        ListEnd end;
    } cases[] = {
        {"bad code", "*05:[1;a;b;0;;c][x;a;b;0;;c]*", 1, ListEnd::BadInteger},
        {"bad number", "*05:[1;a;b;;;c]*", 0, ListEnd::BadInteger},
        {"cut", "*05:[1;a;b;0", 0, ListEnd::Truncated},
        {"not ended", "*05:[1;a;b;0;;c]", 1, ListEnd::Truncated},
        {"tag only", "*05:", 0, ListEnd::Truncated},
        {"rejected", "*rj:id", 0, ListEnd::Truncated},
        {"huge", "*05:" + std::string(100000, ';'), 0, ListEnd::BadInteger},
    };
    for (const auto& c : cases) {
        const auto r = ReadMessages(c.reply);
        EXPECT_EQ(r.messages.size(), c.messages) << c.name;
        EXPECT_EQ(r.end, c.end) << c.name;
    }
}

} // namespace
} // namespace quenlor::web
