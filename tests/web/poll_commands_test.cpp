// The reader of game poll replies.
#include "web/poll_commands.h"

#include <gtest/gtest.h>

namespace quenlor::web {
namespace {

using Fields = std::vector<std::string>;

// A two-seat first deal: empty boneyard, two dominoes each, server seat 1 starts.
const std::string kStart2 = "START:2&Ann&0&Bob&0&0&2&6&6&1&2&2&3&4&0&5&1&";

// Each command is NAME:, and each of its fields ends with '&'. "12:" with no fields still gives a
// command named "12" that has no fields.
TEST(PollCommands, KnownCommandsInOrderWithTheirFields) {
    const PollReply r = ReadPollReply(kStart2 + "PUT:0&1&0&0&0&SULK:1&0&SEND-TEXT:0&good luck&12:");
    EXPECT_EQ(r.kind, PollReply::Kind::Commands);
    EXPECT_TRUE(r.complete);
    ASSERT_EQ(r.commands.size(), 5u);
    EXPECT_EQ(r.commands[0].name, "START");
    EXPECT_EQ(r.commands[0].fields, (Fields{"2", "Ann", "0", "Bob", "0", "0", "2", "6", "6", "1", "2", "2",
                                            "3", "4", "0", "5", "1"}));
    EXPECT_EQ(r.commands[1].name, "PUT");
    EXPECT_EQ(r.commands[1].fields, (Fields{"0", "1", "0", "0", "0"}));
    EXPECT_EQ(r.commands[2].name, "SULK");
    // Int(1) reads the second field of "SULK:1&0&", which is 0.
    EXPECT_EQ(r.commands[2].Int(1), 0);
    EXPECT_EQ(r.commands[3].name, "SEND-TEXT");
    EXPECT_EQ(r.commands[3].fields, (Fields{"0", "good luck"}));
    EXPECT_EQ(r.commands[4].name, "12");
    EXPECT_TRUE(r.commands[4].fields.empty());
    // Outside protected mode, commands carry no sequence number.
    EXPECT_FALSE(r.commands[0].sequence.has_value());

    // The reply holds a single CONTINUE command, and all nine of its fields are kept.
    const PollReply next = ReadPollReply("CONTINUE:2&0&1&1&1&1&0&0&0&");
    ASSERT_EQ(next.commands.size(), 1u);
    EXPECT_EQ(next.commands[0].fields, (Fields{"2", "0", "1", "1", "1", "1", "0", "0", "0"}));
    EXPECT_TRUE(next.complete);
}

TEST(PollCommands, NothingAndCancelled) {
    // An empty reply, "OK", bare separators and the tag "*01" all read as Nothing, with no
    // commands.
    for (const char* nothing : {"", "OK", "&&&", "*01"}) {
        const PollReply r = ReadPollReply(nothing);
        EXPECT_EQ(r.kind, PollReply::Kind::Nothing) << nothing;
        EXPECT_TRUE(r.commands.empty());
    }
    // The text after "*rj:" is the reason for the cancel.
    const PollReply cancelled = ReadPollReply("*rj:cn");
    EXPECT_EQ(cancelled.kind, PollReply::Kind::Cancelled);
    EXPECT_EQ(cancelled.reason, "cn");
}

// An unknown command's fields are not read; the command after it is still found.
TEST(PollCommands, UnknownCommandsAreSkipped) {
    // HELLO's fields "1&2&x&" are passed over up to PUT. "BYE:" with no fields is dropped too. The
    // reply still counts as complete.
    const PollReply r = ReadPollReply("HELLO:1&2&x&PUT:3&1&0&0&1&BYE:SULK:4&0&");
    EXPECT_TRUE(r.complete);
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_EQ(r.commands[0].name, "PUT");
    EXPECT_EQ(r.commands[0].Int(0), 3);
    EXPECT_EQ(r.commands[1].name, "SULK");
    // Trailing text without a ':' is ignored and does not mark the reply damaged.
    const PollReply trailing = ReadPollReply("SULK:4&0&junk");
    EXPECT_TRUE(trailing.complete);
    ASSERT_EQ(trailing.commands.size(), 1u);
}

// A damaged command and everything after it are dropped; the commands before it stay.
TEST(PollCommands, DamagedCommands) {
    // Each case keeps kind Commands, sets complete to false, and keeps only the commands before
    // the damaged one. For example, in "SULK:1&0&PUT:2&1&0&" PUT has three of its five fields, so
    // only SULK remains and the count is 1.
    const struct {
        const char* name;
        std::string reply;
        std::size_t commands;
    } cases[] = {
        {"PUT cut short", "SULK:1&0&PUT:2&1&0&", 1},
        {"PUT field not a number", "PUT:2&1&x&0&0&SULK:1&0&", 0},
        {"last field without '&'", "SULK:1&0", 0},
        {"SEND-TEXT seat not a number", "SEND-TEXT:me&hi&", 0},
        {"START with one seat", "START:1&A&0&0&0&0&", 0},
        {"START with five seats", "START:5&", 0},
        {"START names cut", "START:2&Ann&0&Bob&", 0},
        {"START deal count too large", "START:2&A&0&B&0&56&", 0},
        {"START negative hand", "START:2&A&0&B&0&0&-1&", 0},
        {"START hand cut", "START:2&A&0&B&0&0&2&6&6&1&", 0},
        {"START domino not a number", "START:2&A&0&B&0&0&1&6&x&1&2&3&0&", 0},
        {"START without starter", "START:2&A&0&B&0&0&1&6&6&1&1&2&", 0},
        {"CONTINUE cut", "PUT:1&1&0&0&0&CONTINUE:2&0&1&", 1},
        {"huge count", "START:2&A&0&B&0&0&55&" + std::string(200000, '7'), 0},
    };
    for (const auto& c : cases) {
        const PollReply r = ReadPollReply(c.reply);
        EXPECT_EQ(r.kind, PollReply::Kind::Commands) << c.name;
        EXPECT_FALSE(r.complete) << c.name;
        EXPECT_EQ(r.commands.size(), c.commands) << c.name;
    }
}

// After "*pq:", each command is "N=NAME:fields" ended by a newline, and N becomes its sequence.
// PUT here keeps all seven fields.
TEST(PollCommands, ProtectedModeNumbersEveryCommand) {
    const PollReply r = ReadPollReply("*pq:7=PUT:3&1&0&0&1&6&5&\n8=SHOW:0&1&2&3&\n");
    EXPECT_TRUE(r.complete);
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_EQ(r.commands[0].sequence, 7);
    EXPECT_EQ(r.commands[0].fields.size(), 7u);
    EXPECT_EQ(r.commands[1].name, "SHOW");
    EXPECT_EQ(r.commands[1].sequence, 8);
    EXPECT_EQ(r.commands[1].fields, (Fields{"0", "1", "2", "3"}));

    // A protected-mode tag with nothing after it is an empty reply, not a damaged one.
    EXPECT_EQ(ReadPollReply("*pq:").commands.size(), 0u);
    // A sequence that is not a number, a missing sequence, a sequence of 0 and a command without
    // fields all leave the reply incomplete with no commands.
    for (const char* bad : {"*pq:x=PUT:1&", "*pq:PUT:1&", "*pq:0=SULK:1&0&", "*pq:5=SULK"}) {
        const PollReply damaged = ReadPollReply(bad);
        EXPECT_FALSE(damaged.complete) << bad;
        EXPECT_TRUE(damaged.commands.empty()) << bad;
    }
}

} // namespace
} // namespace quenlor::web
