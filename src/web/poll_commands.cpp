// Game poll replies taken apart into whole commands.
#include "web/poll_commands.h"

#include "web/web_replies.h"

#include <charconv>
#include <limits>

namespace quenlor::web {
namespace {

// Takes "&"-ended fields off the front of a command's arguments.
class FieldCursor {
public:
    explicit FieldCursor(std::string_view text) : text_(text) {}

    std::string_view Rest() const { return text_; }

    // The next field; none when no "&" ends one.
    std::optional<std::string_view> Next() {
        const std::size_t amp = text_.find('&');
        if (amp == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view field = text_.substr(0, amp);
        text_.remove_prefix(amp + 1);
        return field;
    }

private:
    std::string_view text_;
};

// Reads one command's fields by its grammar into `command`; false when the reply is damaged.
class CommandReader {
public:
    CommandReader(FieldCursor& cursor, PollCommand& command) : cursor_(cursor), command_(command) {}

    bool Text() { return Take().has_value(); }
    std::optional<int> Int(int min = std::numeric_limits<int>::min(),
                           int max = std::numeric_limits<int>::max()) {
        const auto field = Take();
        if (!field) {
            return std::nullopt;
        }
        const auto value = ParseWebInteger(*field);
        if (!value || *value < min || *value > max) {
            return std::nullopt;
        }
        return value;
    }
    bool Ints(int count) {
        for (int i = 0; i < count; ++i) {
            if (!Int()) {
                return false;
            }
        }
        return true;
    }
    bool Deal(int seats) {
        for (int pile = 0; pile <= seats; ++pile) { // the boneyard, then each seat's hand
            const auto count = Int(0, kMaxDealDominoes);
            if (!count || !Ints(2 * *count)) {
                return false;
            }
        }
        return true;
    }

private:
    std::optional<std::string_view> Take() {
        const auto field = cursor_.Next();
        if (field) {
            command_.fields.emplace_back(*field);
        }
        return field;
    }

    FieldCursor& cursor_;
    PollCommand& command_;
};

// Reads the fields of a known command; false for a damaged one. `known` is cleared for a name
// the game does not know, whose fields are then left unread.
bool ReadArguments(FieldCursor& cursor, PollCommand& command, bool& known) {
    CommandReader r(cursor, command);
    known = true;
    if (command.name == kStart || command.name == kContinue) {
        const auto seats = r.Int(kMinWebSeats, kMaxWebSeats);
        if (!seats) {
            return false;
        }
        if (command.name == kStart) {
            for (int i = 0; i < 2 * *seats; ++i) {
                if (!r.Text()) {
                    return false;
                }
            }
        }
        return r.Deal(*seats) && r.Int().has_value();
    }
    if (command.name == kPut) {
        return r.Ints(5);
    }
    if (command.name == kSulk) {
        return r.Ints(2);
    }
    if (command.name == kSendText) {
        return r.Int().has_value() && r.Text();
    }
    known = command.name == kGiveUp;
    return true;
}

// The exact protocol: commands one after the other until the reply is used up.
void ReadCommandList(std::string_view text, PollReply& out) {
    while (!text.empty()) {
        const std::size_t colon = text.find(':');
        std::string_view name = text.substr(0, colon);
        text = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
        // The fields of an unknown command stay unread; they end with '&' and a name never
        // holds one, so the name is what follows the last '&'. Taken whole, the unknown
        // command's fields would swallow the next command.
        if (const std::size_t amp = name.rfind('&'); amp != std::string_view::npos) {
            name.remove_prefix(amp + 1);
        }
        PollCommand command;
        command.name = std::string(name);
        FieldCursor cursor(text);
        bool known = false;
        if (!ReadArguments(cursor, command, known)) {
            out.complete = false;
            return;
        }
        text = cursor.Rest();
        if (known) {
            out.commands.push_back(std::move(command));
        }
    }
}

// Protected mode: "SEQUENCE=NAME:fields" per line.
void ReadNumberedCommands(std::string_view text, PollReply& out) {
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (line.empty()) {
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::size_t colon = line.find(':');
        std::int64_t sequence = 0;
        const std::string_view number = line.substr(0, equals);
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), sequence);
        if (equals == std::string_view::npos || colon == std::string_view::npos || colon < equals ||
            error != std::errc() || end != number.data() + number.size() || sequence <= 0) {
            out.complete = false;
            return;
        }
        PollCommand command;
        command.name = std::string(line.substr(equals + 1, colon - equals - 1));
        command.sequence = sequence;
        FieldCursor cursor(line.substr(colon + 1));
        while (const auto field = cursor.Next()) {
            command.fields.emplace_back(*field);
        }
        out.commands.push_back(std::move(command));
    }
}

} // namespace

int PollCommand::Int(std::size_t index) const {
    if (index >= fields.size()) {
        return 0;
    }
    return ParseWebInteger(fields[index]).value_or(0);
}

PollReply ReadPollReply(std::string_view reply) {
    PollReply out;
    if (ReadTag(reply) == ReplyTag::Rejected) {
        out.kind = PollReply::Kind::Cancelled;
        out.reason = std::string(RejectionReason(reply));
        return out;
    }
    constexpr std::string_view kNumbered = "*pq:";
    if (reply.substr(0, kNumbered.size()) == kNumbered) {
        out.kind = PollReply::Kind::Commands;
        ReadNumberedCommands(reply.substr(kNumbered.size()), out);
        return out;
    }
    if (reply.find(':') == std::string_view::npos) {
        return out;
    }
    out.kind = PollReply::Kind::Commands;
    ReadCommandList(reply, out);
    return out;
}

} // namespace quenlor::web
