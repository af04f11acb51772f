// Tagged replies and their record lists.
#include "web/web_replies.h"

#include "web/web_escapes.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace quenlor::web {
namespace {

// Every known tag is four characters, such as "*05:".
constexpr std::size_t kTagLength = 4;

// Reads record lists: at each record a lead character, then the fields, each up to one of
// the terminators (or the end of the text), the position moving past the terminator.
class ListReader {
public:
    ListReader(std::string_view text, std::size_t position) : text_(text), position_(position) {}

    // True when a record starts here (the position moves past its lead character); false at
    // one of `listEnds` (the position stays on it) or at the end of the text.
    bool NextRecord(std::string_view listEnds) {
        // The lead character is skipped without being read.
        if (position_ >= text_.size() || listEnds.find(text_[position_]) != std::string_view::npos) {
            return false;
        }
        ++position_;
        return true;
    }
    bool AtEndOfText() const { return position_ >= text_.size(); }
    std::size_t Position() const { return position_; }

    // The record's fields; false when the text ran out before the last one was terminated,
    // so a cut record is never taken for a whole one.
    template <std::size_t N>
    bool ReadFields(std::string_view terminators, std::array<std::string_view, N>& fields) {
        // With terminators ";]" and text "a;b]x", two fields read "a" and "b" and leave the
        // position on "x".
        for (std::string_view& field : fields) {
            if (position_ >= text_.size()) {
                return false;
            }
            const std::size_t end = text_.find_first_of(terminators, position_);
            // An unterminated last field moves the position to the end, so AtEndOfText holds
            // afterwards.
            if (end == std::string_view::npos) {
                position_ = text_.size();
                return false;
            }
            field = text_.substr(position_, end - position_);
            position_ = end + 1;
        }
        return true;
    }

private:
    std::string_view text_;
    std::size_t position_;
};

// Keeps the prefix that Utf8Prefix gives for the limit.
std::string Cut(std::string_view text, std::size_t characters) {
    return std::string(Utf8Prefix(text, characters));
}

// Player and competition fields end at ';', and a record's last field at ']'.
constexpr std::string_view kRecordTerminators = ";]";

// One player list (players, then opponents) starting at `position`; returns where it stopped.
template <std::size_t N, typename Record, typename Build>
ListEnd ReadList(ListReader& reader, std::vector<Record>& into, Build build) {
    // Any character but '*' begins a record; '*' ends the list. A record with a bad integer stops
    // reading, but the ones before it stay in `into`.
    while (reader.NextRecord("*")) {
        std::array<std::string_view, N> fields;
        if (!reader.ReadFields(kRecordTerminators, fields)) {
            return ListEnd::Truncated;
        }
        std::optional<Record> record = build(fields);
        if (!record) {
            return ListEnd::BadInteger;
        }
        into.push_back(std::move(*record));
    }
    // Reaching the end of the text means no closing '*' was seen; after a Complete list the reader
    // still sits on the '*'.
    return reader.AtEndOfText() ? ListEnd::Truncated : ListEnd::Complete;
}

std::optional<cCompetition> BuildCompetition(const std::array<std::string_view, 7>& f) {
    // Fields 1 and 3 must be integers; field 5 is true only when it is exactly "Y".
    const auto number1 = ParseWebInteger(f[1]);
    const auto number2 = ParseWebInteger(f[3]);
    if (!number1 || !number2) {
        return std::nullopt;
    }
    return cCompetition{std::string(f[0]), *number1,          std::string(f[2]),
                        *number2,          std::string(f[4]), f[5] == "Y"};
}

std::optional<cJoueur> BuildPlayer(const std::array<std::string_view, 8>& f) {
    // Only field 7 is parsed as an integer, and field 6 is cut to 20.
    const auto number = ParseWebInteger(f[7]);
    if (!number) {
        return std::nullopt;
    }
    return cJoueur{std::string(f[0]),
                   std::string(f[1]),
                   std::string(f[2]),
                   std::string(f[4]),
                   std::string(f[5]),
                   Cut(f[6], 20),
                   *number};
}

std::optional<aJoueur> BuildOpponent(const std::array<std::string_view, 4>& f) {
    // Fields 2 and 3 must both be integers or the list stops.
    const auto number1 = ParseWebInteger(f[2]);
    const auto number2 = ParseWebInteger(f[3]);
    if (!number1 || !number2) {
        return std::nullopt;
    }
    return aJoueur{std::string(f[0]), Cut(f[1], 20), *number1, *number2};
}

} // namespace

ReplyTag ReadTag(std::string_view reply) {
    static constexpr std::array<std::pair<std::string_view, ReplyTag>, 5> kTags = {{
        {"*00:", ReplyTag::CompetitionList},
        {"*01:", ReplyTag::Connected},
        {"*03:", ReplyTag::PlayerLists},
        {"*05:", ReplyTag::Messages},
        {"*rj:", ReplyTag::Rejected},
    }};
    // substr with start 0 never throws, so a reply shorter than four characters is compared whole
    // and gives None.
    const std::string_view head = reply.substr(0, kTagLength);
    for (const auto& [text, tag] : kTags) {
        if (head == text) {
            return tag;
        }
    }
    return ReplyTag::None;
}

std::string_view RejectionReason(std::string_view reply) {
    if (ReadTag(reply) != ReplyTag::Rejected) {
        return {};
    }
    // A matching tag ensures at least four characters; a reply of exactly four gives an empty
    // reason.
    return reply.substr(kTagLength, 2);
}

std::optional<std::string> ReadSessionToken(std::string_view reply) {
    constexpr std::string_view kHead = "*10:";
    constexpr std::size_t kTokenLength = 32;
    // The reply must be exactly 37 characters: "*10:", 32 characters, then '*'.
    if (reply.size() != kHead.size() + kTokenLength + 1 || reply.substr(0, kHead.size()) != kHead ||
        reply.back() != '*') {
        return std::nullopt;
    }
    const std::string_view token = reply.substr(kHead.size(), kTokenLength);
    const bool hex = std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    return hex ? std::optional<std::string>(token) : std::nullopt;
}

bool IsSignInRefused(std::string_view reply) {
    return reply.substr(0, 8) == "*rj:id**";
}

std::optional<int> ParseWebInteger(std::string_view field) {
    // One leading '+' is dropped; "+12" gives 12, while "", "+", "12a" and values beyond int's
    // range give nothing.
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The empty test is made after the '+' is dropped, so a lone "+" fails too.
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
        return std::nullopt;
    }
    return value;
}

CompetitionListReply ReadCompetitionList(std::string_view reply) {
    CompetitionListReply out;
    // Computed before the tag is checked, so a refusal reply gives signedIn false together with
    // Truncated.
    out.signedIn = !IsSignInRefused(reply);
    if (ReadTag(reply) != ReplyTag::CompetitionList) {
        out.end = ListEnd::Truncated;
        return out;
    }
    ListReader reader(reply, kTagLength);
    out.end = ReadList<7>(reader, out.competitions, BuildCompetition);
    return out;
}

PlayerListsReply ReadPlayerLists(std::string_view reply) {
    PlayerListsReply out;
    const ReplyTag tag = ReadTag(reply);
    if (tag != ReplyTag::Connected && tag != ReplyTag::PlayerLists) {
        out.end = ListEnd::Truncated;
        return out;
    }
    ListReader players(reply, kTagLength);
    out.end = ReadList<8>(players, out.players, BuildPlayer);
    if (out.end != ListEnd::Complete) {
        return out;
    }
    // The opponents begin two characters after the '*' that ends the players.
    ListReader opponents(reply, players.Position() + 2);
    out.end = ReadList<4>(opponents, out.opponents, BuildOpponent);
    return out;
}

MessagesReply ReadMessages(std::string_view reply) {
    MessagesReply out;
    if (ReadTag(reply) != ReplyTag::Messages) {
        out.end = ListEnd::Truncated;
        return out;
    }
    ListReader reader(reply, kTagLength);
    // The message list ends at '*' or ']', and a field may end at '*' as well.
    while (reader.NextRecord("*]")) {
        std::array<std::string_view, 6> f;
        if (!reader.ReadFields(";]*", f)) {
            out.end = ListEnd::Truncated;
            return out;
        }
        const auto code = ParseWebInteger(f[0]);
        const auto number = ParseWebInteger(f[3]);
        if (!code || !number) {
            out.end = ListEnd::BadInteger;
            return out;
        }
        out.messages.push_back(
            aMessage{*code, Cut(f[1], 30), std::string(f[2]), *number, std::string(f[4]), Cut(f[5], 255)});
        // The list stops right after the seating message, and end keeps its default Complete even
        // if more text follows.
        if (*code == aMessage::kSeated) {
            return out;
        }
    }
    out.end = reader.AtEndOfText() ? ListEnd::Truncated : ListEnd::Complete;
    return out;
}

} // namespace quenlor::web
