// Reading a saved game into plain values, line by line in file order, stopping at the first
// line that fails so that the message can name it.
#include "engine/saved_game.h"

#include "common/text_file.h"
#include "common/text_format.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string_view>

namespace quenlor {
namespace {

// Seats 0 to 3, and seat 1 is always the local player.
constexpr int kFewestPlayers = 2;
constexpr int kMostPlayers = 4;
// Double-nine sets are the largest in use.
constexpr int kHighestPip = 9;
constexpr int kLastDirection = 3;
// Items on each list line: a laid domino has 6 (two pips, direction, end index, x, z), an end has
// 11 and a boneyard domino has 5 (two pips, direction, x, z).
constexpr std::size_t kLaidItems = 6;
constexpr std::size_t kEndItems = 11;
constexpr std::size_t kBoneyardItems = 5;

// Walks the lines in file order. The first failure is kept with its line number, and every
// read after it yields a neutral value (counts of 0, empty lists), so the parser runs straight
// through and the caller looks at the outcome once.
class LineCursor {
public:
    // Only a reference to the lines is kept, so the vector must outlive the cursor; ReadSavedGame
    // keeps its file alive across the whole parse.
    explicit LineCursor(const std::vector<std::string>& lines) : lines_(lines) {}

    const std::optional<std::string>& error() const { return error_; }
    bool failed() const { return error_.has_value(); }
    // Line number (from 1) of the line read last.
    std::size_t lineNumber() const { return next_; }
    // next_ only advances while it is below lines_.size(), so this subtraction never wraps.
    std::size_t Remaining() const { return lines_.size() - next_; }

    // Only the first failure is kept and later calls do nothing, so the message names the earliest
    // bad line even when a later check points back to an earlier line.
    void FailAt(std::size_t line, std::string_view what, std::string_view why) {
        if (!error_) {
            error_ = "line " + std::to_string(line) + " (" + std::string(what) + "): " + std::string(why);
        }
    }
    // next_ counts the lines consumed, which is also the 1-based number of the line just read:
    // after the first Text call it is 1.
    void Fail(std::string_view what, std::string_view why) { FailAt(next_, what, why); }

    std::string Text(std::string_view what) {
        if (failed()) {
            return {};
        }
        if (next_ >= lines_.size()) {
            FailAt(next_ + 1, what, "the file ends here");
            return {};
        }
        return lines_[next_++];
    }

    void Separator(std::string_view what) {
        const std::string line = Text(what);
        // Spaces around the "&" are allowed because the line is trimmed before the comparison.
        if (!failed() && Trim(line) != "&") {
            Fail(what, "expected a line holding only \"&\", found \"" + line + "\"");
        }
    }

    int Integer(std::string_view what, int low, int high) { return ToInteger(Text(what), what, low, high); }

    // A count of the lines that follow, which must all be in the file: a count damaged into a
    // huge number then fails here instead of driving a long loop.
    int Count(std::string_view what, int low) {
        // The low bound is never negative here, so the size_t cast below is exact. A count damaged
        // to 1000000 with 40 lines left fails at once.
        const int count = Integer(what, low, INT_MAX);
        if (!failed() && static_cast<std::size_t>(count) > Remaining()) {
            Fail(what, "the file ends before the " + std::to_string(count) + " lines announced");
        }
        // 0 on failure keeps the caller's loop from running at all.
        return failed() ? 0 : count;
    }

    double DateTime(std::string_view what) { return ToReal(Text(what), what); }

    // TRUE or FALSE in any letter case; anything else means the lines have slipped.
    bool Flag(std::string_view what) {
        const std::string line = Text(what);
        if (failed()) {
            return false;
        }
        const std::string lower = ToLowerAscii(Trim(line));
        if (lower != "true" && lower != "false") {
            Fail(what, "\"" + line + "\" is neither TRUE nor FALSE");
        }
        return lower == "true";
    }

    // The items of a list line; `count` items exactly unless it is 0.
    std::vector<std::string> Items(std::string_view what, std::size_t count = 0) {
        const std::string line = Text(what);
        if (failed()) {
            return {};
        }
        std::vector<std::string> items = SplitList(line);
        // A count of 0 accepts any number of items, including none.
        if (count != 0 && items.size() != count) {
            Fail(what, "expected " + std::to_string(count) + " items, found " + std::to_string(items.size()));
            return {};
        }
        return items;
    }

    std::vector<int> Seats(std::string_view what, int playerCount) {
        std::vector<int> seats;
        // Any number of seats is allowed, but each must lie in 0 to playerCount - 1: with 3
        // players, "3" fails.
        for (const std::string& item : Items(what)) {
            seats.push_back(ToInteger(item, what, 0, playerCount - 1));
        }
        // One bad item empties the whole list instead of returning the part read before it.
        return failed() ? std::vector<int>() : seats;
    }

    std::vector<bool> ShortFlags(std::string_view what, int playerCount) {
        std::vector<bool> flags;
        // The list must have exactly one flag per seat.
        for (const std::string& item : Items(what, static_cast<std::size_t>(playerCount))) {
            flags.push_back(ToShortFlag(item, what));
        }
        return failed() ? std::vector<bool>() : flags;
    }

    // For each domino in hand order its two values.
    std::vector<Domino> Hand(std::string_view what) {
        const std::vector<std::string> items = Items(what);
        // An odd number of values, such as 5, cannot form dominoes and fails before any pip is
        // read.
        if (items.size() % 2 != 0) {
            Fail(what, "the values do not come in pairs");
            return {};
        }
        std::vector<Domino> hand;
        for (std::size_t i = 0; i < items.size(); i += 2) {
            // The first pip is read into a variable so that the two pips are parsed in file order;
            // the evaluation order of function arguments is unspecified.
            const int first = Pip(items[i], what);
            hand.emplace_back(first, Pip(items[i + 1], what));
        }
        return failed() ? std::vector<Domino>() : hand;
    }

    // Every failure returns low, so a value is in range even after an error, although the caller
    // then discards the game.
    int ToInteger(std::string_view text, std::string_view what, int low, int high) {
        if (failed()) {
            return low;
        }
        const std::optional<int> value = ParseInt(text);
        if (!value) {
            Fail(what, "\"" + std::string(text) + "\" is not a whole number");
            return low;
        }
        if (*value < low || *value > high) {
            // A bound of INT_MAX is shown as "at least 0" instead of "0 to 2147483647".
            const std::string range = high == INT_MAX ? "at least " + std::to_string(low)
                                                      : std::to_string(low) + " to " + std::to_string(high);
            Fail(what, "expected " + range + ", found " + std::to_string(*value));
            return low;
        }
        return *value;
    }

    int Pip(std::string_view text, std::string_view what) { return ToInteger(text, what, 0, kHighestPip); }
    int Direction(std::string_view text, std::string_view what) {
        return ToInteger(text, what, 0, kLastDirection);
    }

    double ToReal(std::string_view text, std::string_view what) {
        if (failed()) {
            return 0;
        }
        const std::optional<double> value = ParseReal(text);
        if (!value) {
            Fail(what, "\"" + std::string(text) + "\" is not a number");
            return 0;
        }
        return *value;
    }

    bool ToShortFlag(std::string_view text, std::string_view what) {
        if (failed()) {
            return false;
        }
        const std::optional<bool> value = ParseShortFlag(text);
        if (!value) {
            Fail(what, "\"" + std::string(text) + "\" is not -1 or 0");
            return false;
        }
        return *value;
    }

private:
    const std::vector<std::string>& lines_;
    std::size_t next_ = 0;
    std::optional<std::string> error_;
};

// Each seat takes five lines: separator, profile path, score, round points and hand.
SavedPlayer readPlayer(LineCursor& in, int seat) {
    const std::string who = "seat " + std::to_string(seat);
    in.Separator("separator before " + who);
    SavedPlayer player;
    player.filePath = in.Text("player file of " + who);
    // The range is the whole int range, so only a value that does not parse can fail here.
    player.score = in.Integer("score of " + who, INT_MIN, INT_MAX);
    player.roundPoints = in.Integer("round points of " + who, INT_MIN, INT_MAX);
    player.hand = in.Hand("hand of " + who);
    return player;
}

// Laid dominoes are numbered from 1 in messages. The end index is only checked to be non-negative
// here, because the ends are read later.
DominoJoue readLaidDomino(LineCursor& in, int index) {
    const std::string what = "laid domino " + std::to_string(index + 1);
    const std::vector<std::string> items = in.Items(what, kLaidItems);
    DominoJoue move;
    if (in.failed()) {
        return move;
    }
    // The pips are read into variables first so that they are parsed in a fixed order.
    const int first = in.Pip(items[0], what);
    const int second = in.Pip(items[1], what);
    Domino d(first, second);
    d.direction = in.Direction(items[2], what);
    move.endIndex = in.ToInteger(items[3], what, 0, INT_MAX);
    d.x = in.ToReal(items[4], what);
    d.z = in.ToReal(items[5], what);
    move.domino = d;
    return move;
}

Extremite readEnd(LineCursor& in, int index, int laidCount) {
    // Ends are numbered from 0 in messages, the same way the laid dominoes refer to them.
    const std::string what = "end " + std::to_string(index);
    const std::vector<std::string> items = in.Items(what, kEndItems);
    Extremite end;
    if (in.failed()) {
        return end;
    }
    end.x = in.ToReal(items[0], what);
    end.z = in.ToReal(items[1], what);
    end.direction = in.Direction(items[2], what);
    end.value = in.ToInteger(items[3], what, -1, kHighestPip);
    // The std::max keeps the range valid when nothing is laid: with laidCount 0 the range is 0 to
    // 0, not 0 to -1.
    end.lastIndex = in.ToInteger(items[4], what, 0, std::max(laidCount - 1, 0));
    end.runLength = in.ToInteger(items[5], what, 0, INT_MAX);
    end.runLimit = in.ToInteger(items[6], what, 0, INT_MAX);
    end.openedOnDouble = in.ToShortFlag(items[7], what);
    end.lastIsDouble = in.ToShortFlag(items[8], what);
    end.notCounted = in.ToShortFlag(items[9], what);
    end.spareFlag = in.ToShortFlag(items[10], what);
    return end;
}

Domino readBoneyardDomino(LineCursor& in, int index) {
    const std::string what = "boneyard domino " + std::to_string(index + 1);
    const std::vector<std::string> items = in.Items(what, kBoneyardItems);
    if (in.failed()) {
        return Domino();
    }
    const int first = in.Pip(items[0], what);
    const int second = in.Pip(items[1], what);
    Domino d(first, second);
    d.direction = in.Direction(items[2], what);
    d.x = in.ToReal(items[3], what);
    d.z = in.ToReal(items[4], what);
    return d;
}

// The parse reads the header, the players, the round state, the laid dominoes, the ends and the
// boneyard, with an "&" line between the sections.
SavedGame parse(LineCursor& in) {
    SavedGame g;
    g.ruleName = in.Text("rule name");
    g.startTime = in.DateTime("start time");
    g.playTime = in.DateTime("playing time");
    g.lastTick = in.DateTime("last tick");
    g.roundOver = in.Flag("round over");
    g.matchOver = in.Flag("match over");
    // The open command builds the variant the first line names and the loader reads this one:
    // two names would load one variant's position into another.
    const std::string rule = in.Text("rule name again");
    // The comparison ignores letter case, so "Standard" and "standard" are accepted as the same
    // rule.
    if (!in.failed() && !EqualsIgnoreCase(rule, g.ruleName)) {
        in.Fail("rule name again", "\"" + rule + "\" differs from the first line \"" + g.ruleName + "\"");
    }

    // If this fails, count is 2, but every later read then returns a neutral value, so the value
    // is never used.
    const int count = in.Integer("number of players", kFewestPlayers, kMostPlayers);
    for (int seat = 0; seat < count && !in.failed(); ++seat) {
        g.players.push_back(readPlayer(in, seat));
    }
    in.Separator("separator after the players");
    g.roundNumber = in.Integer("round number", 0, INT_MAX);
    // The seat ranges follow the file's own player count: with 3 players, seats 0 to 2 are valid.
    g.currentSeat = in.Integer("seat to play", 0, count - 1);
    g.lastSeat = in.Integer("last seat", 0, count - 1);
    g.knocked = in.ShortFlags("knocked flags", count);
    // Unlike the other seats, the next starter may also be -1.
    g.nextStarter = in.Integer("next starter", -1, count - 1);
    g.roundStarter = in.Integer("round starter", 0, count - 1);
    g.doublesInLine = in.Flag("doubles in line");
    g.pendingSeen = in.Flag("pending seen");
    g.pendingFlag = in.Flag("pending flag");
    g.humanOpens = in.Flag("human opens");
    g.knockedThisTurn = in.Flag("knocked this turn");
    g.matchWinners = in.Seats("match winners", count);
    g.matchLosers = in.Seats("match losers", count);
    g.roundWinners = in.Seats("round winners", count);
    g.roundLosers = in.Seats("round losers", count);

    in.Separator("separator before the laid dominoes");
    const int laidCount = in.Count("number of laid dominoes", 0);
    std::vector<std::size_t> laidLines;
    for (int k = 0; k < laidCount && !in.failed(); ++k) {
        g.playedDominoes.push_back(readLaidDomino(in, k));
        // The line number of each laid domino is remembered so that the end check below can point
        // back at it.
        laidLines.push_back(in.lineNumber());
    }

    in.Separator("separator before the ends");
    // A position needs at least one end.
    const int endCount = in.Count("number of ends", 1);
    for (int k = 0; k < endCount && !in.failed(); ++k) {
        g.ends.push_back(readEnd(in, k, laidCount));
    }
    // The end indexes can only be checked once the number of ends is known; the failure names the
    // laid domino's own line, not the line the cursor has reached.
    for (std::size_t k = 0; k < g.playedDominoes.size() && !in.failed(); ++k) {
        if (g.playedDominoes[k].endIndex >= endCount) {
            in.FailAt(laidLines[k], "laid domino " + std::to_string(k + 1),
                      "end " + std::to_string(g.playedDominoes[k].endIndex) + " does not exist");
        }
    }

    in.Separator("separator before the boneyard");
    const int boneyardCount = in.Count("number of boneyard dominoes", 0);
    for (int k = 0; k < boneyardCount && !in.failed(); ++k) {
        g.boneyard.push_back(readBoneyardDomino(in, k));
    }
    // Trailing blank lines are allowed, but any other text after the boneyard fails.
    while (in.Remaining() > 0 && !in.failed()) {
        const std::string line = in.Text("end of the file");
        if (!Trim(line).empty()) {
            in.Fail("end of the file", "unexpected \"" + line + "\" after the last boneyard domino");
        }
    }
    return g;
}

} // namespace

SavedGameRead ReadSavedGame(const std::filesystem::path& path) {
    std::string why;
    const std::optional<TextFile> file = ReadTextFile(path, &why);
    if (!file) {
        // why holds the reason that ReadTextFile reports.
        return {std::nullopt, Status::Error("The saved game cannot be read. " + why)};
    }
    LineCursor in(file->lines);
    SavedGame game = parse(in);
    // A game that failed part-way is dropped, so a caller only ever receives a fully checked
    // position.
    if (in.failed()) {
        return {std::nullopt,
                Status::Error("The saved game " + path.string() + " is damaged at " + *in.error())};
    }
    return {std::move(game), Status::Ok()};
}

// Returns the first line untouched, without the checks ReadSavedGame makes; a damaged file can
// still name a rule here.
std::optional<std::string> GetRegleFromFile(const std::filesystem::path& path) {
    const std::optional<TextFile> file = ReadTextFile(path);
    if (!file || file->lines.empty()) {
        return std::nullopt;
    }
    return file->lines.front();
}

} // namespace quenlor
