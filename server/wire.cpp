// Frames of the protocol.
#include "wire.h"

#include <charconv>

namespace quenlor::server::wire {

// Drops the record separators and control characters, so a field cannot split or end a record:
// "a;b]" becomes "ab".
std::string Field(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ';' && c != ']' && c != '*' && c != '&' && static_cast<unsigned char>(c) >= 32) {
            out.push_back(c);
        }
    }
    return out;
}

// Fields are joined by ';' and the last one closes with ']': {"x","y"} gives "[x;y]".
std::string Record(const std::vector<std::string>& fields) {
    std::string out = "[";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out += Field(fields[i]);
        out.push_back(i + 1 == fields.size() ? ']' : ';');
    }
    return out;
}

// Allows at most nine digits after an optional '-', which always fits an int. A lone "-", "+5",
// "12a" and empty text all give nothing.
std::optional<int> ToInt(std::string_view text) {
    const std::size_t digits = text.size() - (text.starts_with('-') ? 1 : 0);
    if (text.empty() || digits == 0 || digits > 9) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The name runs to the first ':' and the fields are split on '&'. A trailing '&' adds no empty
// field but an inner "&&" does, so "PUT:3&1&" gives {"3","1"} and "a:x&&y" gives {"x","","y"}.
// Without a ':' the whole text is the name.
Command ParseCommand(std::string_view text) {
    Command command;
    const std::size_t colon = text.find(':');
    command.name = std::string(text.substr(0, colon));
    if (colon == std::string_view::npos) {
        return command;
    }
    std::string_view rest = text.substr(colon + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        command.fields.emplace_back(rest.substr(0, amp));
        if (amp == std::string_view::npos) {
            break;
        }
        rest = rest.substr(amp + 1);
    }
    return command;
}

// Undoes the '&'-to-'I' step of the message escape; the letters already lowered to 'i' stay
// lowercase.
std::string UnescapeMessage(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == 'I') {
            c = '&';
        }
    }
    return out;
}

// The limit counts characters kept, not characters read. '&', control characters and DEL are
// dropped.
std::string CleanText(std::string_view text, std::size_t limit) {
    std::string out;
    for (const char c : text) {
        if (out.size() >= limit) {
            break;
        }
        if (c != '&' && static_cast<unsigned char>(c) >= 32 && c != 127) {
            out.push_back(c);
        }
    }
    return out;
}

// The leading count is hands.size(). Each player adds its name and a 0, one more 0 follows, then
// each hand as its size and its pairs, then the starter, with every value ending in '&'. Players
// {"a","b"}, hands {{(1,2)},{(3,4)}} and starter 0 give "NAME:2&a&0&b&0&0&1&1&2&1&3&4&0&".
std::string DealCommand(std::string_view name, const std::vector<std::string>& players,
                        const std::vector<std::vector<Domino>>& hands, int starter) {
    std::string out = std::string(name) + ":" + std::to_string(hands.size()) + "&";
    for (const std::string& player : players) {
        out += Field(player) + "&0&";
    }
    out += "0&";
    for (const auto& hand : hands) {
        out += std::to_string(hand.size()) + "&";
        for (const Domino& d : hand) {
            out += std::to_string(d.first) + "&" + std::to_string(d.second) + "&";
        }
    }
    out += std::to_string(starter) + "&";
    return out;
}

// A knock sends only the move number and seat under SULK. A play sends them under PUT with the
// hand index, end index and side, then the laid domino's two values when `shown` is set. Move 5 by
// seat 1 from hand index 2 at end 0, side 1, gives "PUT:5&1&2&0&1&".
std::string MoveCommand(const WebMove& move, const std::optional<Domino>& shown) {
    const std::string head = std::to_string(move.moveNumber) + "&" + std::to_string(move.seat) + "&";
    if (move.knock) {
        return "SULK:" + head;
    }
    std::string out = "PUT:" + head + std::to_string(move.handIndex) + "&" + std::to_string(move.endIndex) +
                      "&" + std::to_string(move.side) + "&";
    if (shown) {
        out += std::to_string(shown->first) + "&" + std::to_string(shown->second) + "&";
    }
    return out;
}

std::string ShowCommand(int seat, const std::vector<Domino>& hand) {
    std::string out = "SHOW:" + std::to_string(seat) + "&" + std::to_string(hand.size()) + "&";
    for (const Domino& d : hand) {
        out += std::to_string(d.first) + "&" + std::to_string(d.second) + "&";
    }
    return out;
}

// Writes one line per entry as "seq=command" after the "*pq:" tag, in the deque's order.
std::string ProtectedPoll(const std::deque<Numbered>& entries) {
    std::string out = "*pq:";
    for (const Numbered& e : entries) {
        out += std::to_string(e.seq) + "=" + e.command + "\n";
    }
    return out;
}

// Takes at most 18 characters, so any accepted value fits in int64. A leading '-' parses, but the
// negative result is refused.
std::optional<std::int64_t> ToInt64(std::string_view text) {
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

} // namespace quenlor::server::wire
