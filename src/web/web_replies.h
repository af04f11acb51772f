// Readers of the tagged replies of the site and the lobby: the tag, the refusal reason, and the
// record lists of competitions, players, opponents and messages. Every reader works on the
// whole reply, never reads past its end, and reports a damaged reply as such.
#pragma once

#include "players/regle_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor::web {

enum class ReplyTag {
    None,            // no known tag: the reply is ignored
    CompetitionList, // "*00:"
    Connected,       // "*01:"
    PlayerLists,     // "*03:"
    Messages,        // "*05:"
    Rejected,        // "*rj:" and a two-letter reason
};

ReplyTag ReadTag(std::string_view reply);
// Characters 5 and 6 of a "*rj:" reply (fewer when the reply is shorter); empty for other replies.
std::string_view RejectionReason(std::string_view reply);
// The competition list's own refusal: the nickname and password were not accepted.
bool IsSignInRefused(std::string_view reply);

// The session token of a "*10:TOKEN*" reply: 32 hexadecimal characters; none for any other
// reply (a server without protected mode, a refusal, a damaged reply).
std::optional<std::string> ReadSessionToken(std::string_view reply);

// A decimal integer filling the whole field (an optional sign, then digits, within 32 bits).
std::optional<int> ParseWebInteger(std::string_view field);

// Why reading a list stopped before its end.
enum class ListEnd {
    Complete,   // the list ended at its end character
    BadInteger, // a record held an integer field that is not a number
    Truncated,  // the text ran out: before a record's end, or before the list's end
};

// A connected player (`cJoueur`).
struct cJoueur {
    std::string nickname;
    std::string displayName;
    std::string column2; // shown in the second column of the player list
    std::string state;   // "fr", "lk" or "bs"
    std::string column4; // shown in the fourth column
    std::string text20;  // at most 20 characters, kept
    int number = 0;      // kept
};

// An opponent (`aJoueur`).
struct aJoueur {
    std::string name;
    std::string text20; // at most 20 characters
    int number1 = 0;
    int number2 = 0;
};

// A lobby message (`aMessage`); code 5 means the server has seated the user at a game.
struct aMessage {
    static constexpr int kSeated = 5;
    int code = 0;
    std::string sender; // at most 30 characters
    std::string text;
    int number = 0;
    std::string text5; // carries the message's number in protected mode
    std::string text255;
};

struct CompetitionListReply {
    bool signedIn = false; // the reply is not the "*rj:id**" refusal
    // The records read; a record with a bad integer field ends the list, the earlier ones stay.
    std::vector<cCompetition> competitions;
    ListEnd end = ListEnd::Complete;
};
CompetitionListReply ReadCompetitionList(std::string_view reply);

// "*01:" and "*03:": players, then opponents. What was read before a damaged record is kept,
// and `end` says the reply was not read to its end.
struct PlayerListsReply {
    std::vector<cJoueur> players;
    std::vector<aJoueur> opponents;
    ListEnd end = ListEnd::Complete;
};
// The body after a "*01:" or "*03:" tag; a reply with another tag gives nothing and Truncated.
PlayerListsReply ReadPlayerLists(std::string_view reply);

struct MessagesReply {
    std::vector<aMessage> messages;
    ListEnd end = ListEnd::Complete;
};
// The records after a "*05:" tag, in order; reading stops after the first code-5 message, as
// the lobby then hands over to the game.
MessagesReply ReadMessages(std::string_view reply);

} // namespace quenlor::web
