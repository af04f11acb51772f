// The text frames of the protocol: record lists of the lobby replies, the commands of game
// polls, and the escapes of relayed messages.
#pragma once

#include "engine/domino.h"
#include "variants/web_move.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor::server::wire {

// A field of a record list: the characters that end fields and lists are taken out.
std::string Field(std::string_view text);
// One record: a lead character, then each field ended by ';' and the last by ']'.
std::string Record(const std::vector<std::string>& fields);

// Whole decimal numbers only (an optional minus sign, at most 9 digits).
std::optional<int> ToInt(std::string_view text);

struct Command {
    std::string name;
    std::vector<std::string> fields; // each was ended by '&'; a last field without its '&' is kept
};
// "PUT:1&2&3&" into its name and fields.
Command ParseCommand(std::string_view text);
// The client wrote every '&' of a message as 'I' (after turning every 'I' into 'i').
std::string UnescapeMessage(std::string_view text);
// Chat text cut to `limit` characters, without '&' or control characters, so that the relayed
// command always ends where it should.
std::string CleanText(std::string_view text, std::size_t limit);

// "START:" n & (name & 0 &)... then the deal and the starter; "CONTINUE:" n & the deal and the
// starter. The boneyard count is 0: no draws in this game, and the rest of the set would tell a
// client what the others hold.
std::string DealCommand(std::string_view name, const std::vector<std::string>& players,
                        const std::vector<std::vector<Domino>>& hands, int starter);
// "PUT:" or "SULK:" rebuilt from the checked fields. Protected mode adds the laid domino's two
// values, since the client did not know that seat's hand.
std::string MoveCommand(const WebMove& move, const std::optional<Domino>& shown = std::nullopt);

// Protected mode: a domino of another seat travels as this value until it is played or shown.
constexpr int kHiddenPips = -1;
// Protected mode: "SHOW:" seat & h & the seat's dominoes, once nothing can change them.
std::string ShowCommand(int seat, const std::vector<Domino>& hand);
// Protected mode's poll reply: "*pq:" then one line "SEQ=COMMAND" per command not yet
// acknowledged, oldest first.
struct Numbered {
    std::int64_t seq = 0;
    std::string command;
};
std::string ProtectedPoll(const std::deque<Numbered>& entries);
// A whole number of up to 18 digits (sequence numbers and acknowledgements).
std::optional<std::int64_t> ToInt64(std::string_view text);

} // namespace quenlor::server::wire
