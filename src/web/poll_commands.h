// The reader of game poll replies: untagged lists of commands "NAME:" each followed by its
// "&"-ended fields. The reader knows how many fields each command of the game takes, so the
// session receives whole commands, in order, and never reads a field that is not there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor::web {

// The commands of the game. Their fields, "int" ones decimal:
//   START      n, n pairs (name, unused), deal, starter's server number
//   CONTINUE   n, deal, starter's server number
//              a deal is: c, c pairs of ints (the boneyard), then for each of the n server
//              seats: h and h pairs of ints (that seat's hand)
//   PUT        move number, server seat, hand index, end index, side (all int)
//   SULK       move number, server seat (int)
//   SEND-TEXT  server seat (int), text
//   12         nothing: the game is given up at once
inline constexpr std::string_view kStart = "START";
inline constexpr std::string_view kContinue = "CONTINUE";
inline constexpr std::string_view kPut = "PUT";
inline constexpr std::string_view kSulk = "SULK";
inline constexpr std::string_view kSendText = "SEND-TEXT";
inline constexpr std::string_view kGiveUp = "12";

// Bounds that no real deal exceeds; a count beyond them is a damaged reply.
inline constexpr int kMinWebSeats = 2;
inline constexpr int kMaxWebSeats = 4;
inline constexpr int kMaxDealDominoes = 55;

struct PollCommand {
    std::string name;
    // Every field of the command in order; those the table above calls "int" are checked to be
    // decimal integers (ParseWebInteger).
    std::vector<std::string> fields;
    // The protected mode's command number; none in the exact protocol.
    std::optional<std::int64_t> sequence;

    int Int(std::size_t index) const; // an int field; 0 when it is not one
};

struct PollReply {
    enum class Kind {
        Nothing,   // no ':' in the reply: nothing to do, polling goes on
        Cancelled, // "*rj:": the game is cancelled
        Commands,
    };
    Kind kind = Kind::Nothing;
    std::string reason; // the rejection's reason when cancelled
    // Known commands in reply order; unknown names are left out.
    std::vector<PollCommand> commands;
    // False when a command's fields were missing or not numbers where numbers belong: that
    // command and the rest of the reply are dropped, the commands before it stay.
    bool complete = true;
};

// An exact-protocol reply, or a protected-mode one ("*pq:" then one "SEQUENCE=COMMAND" line per
// command; there each command keeps every "&"-ended field of its line).
PollReply ReadPollReply(std::string_view reply);

} // namespace quenlor::web
