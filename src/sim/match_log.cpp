// Formatting of the match log's lines, appended into one buffer per line: a long run writes
// hundreds of lines a match, and chains of temporary strings would cost more than the play.
// The tests read the log with nlohmann's JSON library, but writing it through a document per line
// was measured slower (copying and dumping the 419,000 lines of 4,000 Block-game matches alone took
// 1.05 s, all of the logging here 0.3 s), and it writes whole coordinates as 3.0, not 3.
#include "sim/match_log.h"

#include <array>
#include <charconv>

namespace quenlor {
namespace {

// Builds each log line as JSON text in a single string. JsonLine opens the object with its type,
// and each Key call appends a comma, the quoted key and a colon, so the value writer called next
// writes straight after it. Close appends the final brace and returns the buffer, which each
// writer method hands to the sink through emit. Integers go through to_chars, text through
// JsonString, and coordinates through appendCoordinate, which FormatCoordinate also uses. The laid
// and afterMove helpers write the fields that open and turn lines share.
void appendCoordinate(std::string& out, double value) {
    // Room for the fixed form of any double.
    std::array<char, 400> buffer{};
    // Fixed form with exactly six decimals always contains a point, for example 3 gives "3.000000"
    // and -1.5 gives "-1.500000". The trimming below therefore stops at the point at the latest.
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 6);
    std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    // Strips trailing zeros: "3.000000" becomes "3." and "-1.500000" becomes "-1.5".
    while (text.back() == '0') {
        text.remove_suffix(1);
    }
    // A point with nothing after it goes too, so "3." becomes "3".
    if (text.back() == '.') {
        text.remove_suffix(1);
    }
    // A tiny negative value such as -0.0000001 rounds to "-0.000000" and trims to "-0", so it is
    // written as "0".
    out += text == "-0" ? "0" : text;
}

class JsonLine {
public:
    explicit JsonLine(std::string_view type) {
        // Reserving 256 bytes up front spares the first reallocations as fields are appended.
        text_.reserve(256);
        text_ += "{\"type\":\"";
        text_ += type;
        text_ += '"';
    }

    // The leading comma is always right because the constructor has already written the type
    // field. A value writer must follow at once, or the line is not valid JSON.
    JsonLine& Key(std::string_view key) {
        text_ += ",\"";
        text_ += key;
        text_ += "\":";
        return *this;
    }
    // Written without quotes. The 24-byte buffer holds any long long with its sign, which is at
    // most 20 characters.
    JsonLine& Int(long long value) {
        std::array<char, 24> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        text_.append(buffer.data(), result.ptr);
        return *this;
    }
    JsonLine& Unsigned(std::uint64_t value) {
        std::array<char, 24> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        text_.append(buffer.data(), result.ptr);
        return *this;
    }
    JsonLine& Text(std::string_view text) {
        text_ += JsonString(text);
        return *this;
    }
    // Written as the pair of its values in stored order, for example [3,5].
    JsonLine& Domino(const quenlor::Domino& d) {
        text_ += '[';
        Int(d.first);
        text_ += ',';
        Int(d.second);
        text_ += ']';
        return *this;
    }
    // The domino's place on the table: x, z, then the direction as an integer, for example
    // [0.255,-1.5,2].
    JsonLine& Position(const quenlor::Domino& d) {
        text_ += '[';
        appendCoordinate(text_, d.x);
        text_ += ',';
        appendCoordinate(text_, d.z);
        text_ += ',';
        Int(d.direction);
        text_ += ']';
        return *this;
    }
    // A seven-element array: the value, three 1/0 flags (last is double, not counted, opened on
    // double), then x, z and direction.
    JsonLine& End(const Extremite& e) {
        text_ += '[';
        Int(e.value);
        text_ += e.lastIsDouble ? ",1" : ",0";
        text_ += e.notCounted ? ",1" : ",0";
        text_ += e.openedOnDouble ? ",1," : ",0,";
        appendCoordinate(text_, e.x);
        text_ += ',';
        appendCoordinate(text_, e.z);
        text_ += ',';
        Int(e.direction);
        text_ += ']';
        return *this;
    }

    // A JSON array of the items, each written by `write`.
    template <typename List, typename Write>
    JsonLine& Array(const List& list, Write write) {
        // Commas go only between items, so an empty list writes [].
        text_ += '[';
        bool first = true;
        for (const auto& item : list) {
            if (!first) {
                text_ += ',';
            }
            first = false;
            write(*this, item);
        }
        text_ += ']';
        return *this;
    }
    JsonLine& Ints(const std::vector<int>& list) {
        return Array(list, [](JsonLine& line, int v) { line.Int(v); });
    }
    JsonLine& Dominoes(const std::vector<quenlor::Domino>& list) {
        return Array(list, [](JsonLine& line, const quenlor::Domino& d) { line.Domino(d); });
    }
    JsonLine& Ends(const std::vector<Extremite>& list) {
        return Array(list, [](JsonLine& line, const Extremite& e) { line.End(e); });
    }
    JsonLine& Scores(const Jeu& game) {
        return Array(game.players, [](JsonLine& line, const Joueur& p) { line.Int(p.score); });
    }

    // Returns the buffer itself, not a copy, so the JsonLine must still be alive when the returned
    // string is emitted, as it is in each writer method.
    std::string& Close() {
        text_ += '}';
        return text_;
    }

private:
    std::string text_;
};

// What the lines of a laid domino share.
void laid(JsonLine& line, const LaidDomino& laid) {
    // A move without a domino writes a default-constructed Domino in its place.
    line.Key("domino").Domino(laid.move.domino.value_or(Domino())).Key("end").Int(laid.move.endIndex);
}

void afterMove(JsonLine& line, const Jeu& game, const LaidDomino& laid) {
    // The ends come from the laid record, as they stood right after this domino, while scores and
    // the next seat come from the game as it is now.
    line.Key("pos").Position(laid.move.domino.value_or(Domino())).Key("ends").Ends(laid.ends);
    line.Key("scores").Scores(game).Key("next").Int(game.currentSeat);
}

} // namespace

std::string JsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            quoted += "\\u00";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0x0F];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string FormatCoordinate(double value) {
    std::string text;
    appendCoordinate(text, value);
    return text;
}

// The first line of a match: rule, player count, seed, match number, and one player file name per
// seat.
void MatchLogWriter::MatchStart(const std::string& rule, int players, std::uint64_t seed, int match,
                                const std::vector<std::string>& seatFiles) {
    JsonLine line("match");
    line.Key("rule").Text(rule).Key("players").Int(players).Key("seed").Unsigned(seed).Key("match").Int(
        match);
    line.Key("seats").Array(seatFiles, [](JsonLine& l, const std::string& file) { l.Text(file); });
    emit(line.Close());
}

// One domino list per seat in hands. The aside list holds the dominoes the rule keeps out of the
// round.
void MatchLogWriter::Deal(int round, const std::vector<std::vector<Domino>>& hands,
                          const std::vector<Domino>& boneyard, const std::vector<Domino>& aside) {
    JsonLine line("deal");
    line.Key("round").Int(round);
    line.Key("hands").Array(hands, [](JsonLine& l, const std::vector<Domino>& hand) { l.Dominoes(hand); });
    line.Key("boneyard").Dominoes(boneyard).Key("aside").Dominoes(aside);
    emit(line.Close());
}

void MatchLogWriter::Redeal(int round) {
    JsonLine line("redeal");
    emit(line.Key("round").Int(round).Close());
}

void MatchLogWriter::Open(const Jeu& game, int seat, const LaidDomino& domino) {
    JsonLine line("open");
    line.Key("round").Int(game.roundNumber).Key("seat").Int(seat);
    laid(line, domino);
    afterMove(line, game, domino);
    emit(line.Close());
}

void MatchLogWriter::Play(const Jeu& game, int seat, const LaidDomino& domino) {
    JsonLine line("turn");
    // A play line adds the hand index and the side to the fields it shares with the open line. An
    // open line names the round instead.
    line.Key("seat").Int(seat).Key("action").Text("play").Key("hand_index").Int(domino.move.handIndex);
    laid(line, domino);
    line.Key("side").Int(domino.move.side);
    afterMove(line, game, domino);
    emit(line.Close());
}

void MatchLogWriter::Knock(const Jeu& game, int seat) {
    JsonLine line("turn");
    line.Key("seat").Int(seat).Key("action").Text("knock").Key("ends").Ends(game.ends);
    line.Key("scores").Scores(game).Key("next").Int(game.currentSeat);
    emit(line.Close());
}

void MatchLogWriter::Draw(const Jeu& game, int seat, const Domino& drawn) {
    JsonLine line("turn");
    line.Key("seat").Int(seat).Key("action").Text("draw").Key("domino").Domino(drawn);
    emit(line.Key("next").Int(game.currentSeat).Close());
}

void MatchLogWriter::Restart(int round) {
    JsonLine line("restart");
    emit(line.Key("round").Int(round).Close());
}

// Lists each seat's remaining hand at the round's end, followed by the seat that starts the next
// round.
void MatchLogWriter::RoundEnd(const Jeu& game) {
    JsonLine line("round_end");
    line.Key("round").Int(game.roundNumber).Key("winners").Ints(game.roundWinners);
    line.Key("losers").Ints(game.roundLosers).Key("scores").Scores(game);
    line.Key("hands").Array(game.players, [](JsonLine& l, const Joueur& p) { l.Dominoes(p.hand); });
    emit(line.Key("next_starter").Int(game.nextStarter).Close());
}

void MatchLogWriter::MatchEnd(const Jeu& game) {
    JsonLine line("match_end");
    line.Key("winners").Ints(game.matchWinners).Key("losers").Ints(game.matchLosers);
    emit(line.Key("scores").Scores(game).Key("rounds").Int(game.roundNumber).Close());
}

// The runner writes this line in place of match_end when a match reaches its round limit without
// ending.
void MatchLogWriter::Unfinished(const Jeu& game) {
    JsonLine line("unfinished");
    emit(line.Key("scores").Scores(game).Key("rounds").Int(game.roundNumber).Close());
}

} // namespace quenlor
