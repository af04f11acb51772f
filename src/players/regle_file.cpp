// Readers of the rule files, the players' behaviour files and the rule list.
#include "players/regle_file.h"

#include "common/program_path.h"
#include "common/text_file.h"
#include "common/text_format.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace quenlor {
namespace {

// The band and tactic every tactic event gets when the player's file gives it none: any hand
// size, any playable domino.
constexpr int kAnyHandMin = 0;
constexpr int kAnyHandMax = 48;
constexpr const char* kAnyTactic = "&anything;";

// Hands out lines the way these files were written to be read: a line is taken, then the end
// of the file is tested before the line is used, so the file's last line is never used. The
// last line is the last one SplitTextLines returns: whether a line break follows it or not
// makes no difference, and an empty line counts only when a line break ends it. Taking a line
// past the end gives "".
class LineReader {
public:
    explicit LineReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    std::string Next() { return next_ < lines_.size() ? lines_[next_++] : std::string(); }
    void Skip(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Next();
        }
    }
    // True once the file's last line has been taken.
    bool AtEnd() const { return next_ >= lines_.size(); }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// Decimal, optional leading blanks, optional sign. Stricter than ParseInt: a trailing blank
// fails like any other character, so a rule file has one meaning for every program that reads it.
std::optional<int> parseFileInteger(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    const bool negative = text.front() == '-';
    if (text.front() == '-' || text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (ec != std::errc() || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// The text from the 1-based character `position` on. Positions count characters, not bytes:
// the files were written in a single-byte code page and reach us converted to UTF-8.
std::string valueFrom(std::string_view line, int position) {
    std::size_t at = 0;
    for (int skipped = 0; skipped < position - 1 && at < line.size(); ++skipped) {
        do {
            ++at;
        } while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80);
    }
    return std::string(line.substr(at));
}

int atLeastOne(int value) {
    return std::max(value, 1);
}
int atMostFour(int value) {
    return std::min(value, 4);
}
int asWritten(int value) {
    return value;
}

bool readHeaderInteger(LineReader& in, int position, int (*clamp)(int), int& field) {
    const auto value = parseFileInteger(valueFrom(in.Next(), position));
    if (value) {
        field = clamp(*value);
    }
    return value.has_value();
}

// Nine lines, each a label of fixed width followed by its value; the fields are set in line
// order, so a failing line leaves the earlier ones read and the later ones untouched.
bool readHeader(LineReader& in, Regle& regle) {
    if (!readHeaderInteger(in, 11, atLeastOne, regle.gameTime) ||
        !readHeaderInteger(in, 18, atLeastOne, regle.difficulty) ||
        !readHeaderInteger(in, 14, atLeastOne, regle.ruleNumber3)) {
        return false;
    }
    regle.setLabel = valueFrom(in.Next(), 14);
    regle.ruleSwitch = valueFrom(in.Next(), 15) == "true";
    return readHeaderInteger(in, 23, atLeastOne, regle.minPlayers) &&
           readHeaderInteger(in, 23, atMostFour, regle.maxPlayers) &&
           readHeaderInteger(in, 28, asWritten, regle.ruleNumber8) &&
           readHeaderInteger(in, 28, asWritten, regle.ruleNumber9);
}

// "<name>::<number>" lines up to the first empty line. An event is added only once its whole
// line has been read.
bool readOralEvents(LineReader& in, Regle& regle) {
    for (;;) {
        const std::string line = in.Next();
        if (in.AtEnd() || line.empty()) {
            return true;
        }
        const std::size_t separator = line.find("::");
        if (separator == std::string::npos) {
            return false;
        }
        const auto number = parseFileInteger(std::string_view(line).substr(separator + 2));
        if (!number) {
            return false;
        }
        regle.oralEvents.push_back(EventOral{*number, line.substr(0, separator), {}});
    }
}

// Pairs of lines, the word then its note, up to an empty word line.
void readTacticCatalogue(LineReader& in, Regle& regle) {
    for (;;) {
        std::string text = in.Next();
        if (in.AtEnd() || text.empty()) {
            return;
        }
        std::string note = in.Next();
        if (in.AtEnd()) {
            return;
        }
        regle.tacticCatalogue.push_back(Tactic{std::move(text), std::move(note)});
    }
}

// One name per line up to an empty line.
void readTacticEvents(LineReader& in, Regle& regle) {
    for (;;) {
        std::string name = in.Next();
        if (in.AtEnd() || name.empty()) {
            return;
        }
        regle.tacticEvents.push_back(EventTactic{std::move(name), 0, 0, {}});
    }
}

struct Band {
    int minHand = 0;
    int maxHand = 0;
};

// "<label>:<min>,<max>": min between the first ":" and the first ",", max all after that ",".
std::optional<Band> parseBand(std::string_view line) {
    const std::size_t colon = line.find(':');
    const std::size_t comma = line.find(',');
    if (colon == std::string_view::npos || comma == std::string_view::npos || comma < colon) {
        return std::nullopt;
    }
    const auto minHand = parseFileInteger(line.substr(colon + 1, comma - colon - 1));
    const auto maxHand = parseFileInteger(line.substr(comma + 1));
    if (!minHand || !maxHand) {
        return std::nullopt;
    }
    return Band{*minHand, *maxHand};
}

// Lines up to a line that is exactly "}" (which is taken too), or up to the end of the file.
template <typename Add>
void readBlock(LineReader& in, Add add) {
    for (;;) {
        std::string line = in.Next();
        if (in.AtEnd() || line == "}") {
            return;
        }
        add(std::move(line));
    }
}

// False from the first line that fails; what was read until then stays in the profile.
bool readBehaviour(LineReader& in, Regle& regle, const std::string& soundFolder) {
    in.Skip(2);
    for (EventOral& event : regle.oralEvents) {
        in.Skip(); // the block's heading
        readBlock(in,
                  [&](std::string line) { event.reactions.push_back(ReactionOrale{soundFolder + line}); });
        in.Skip(); // the line that parts this block from the next
    }
    in.Skip(2);
    for (EventTactic& event : regle.tacticEvents) {
        in.Skip(); // the block's heading
        const auto band = parseBand(in.Next());
        if (!band) {
            return false;
        }
        event.minHand = band->minHand;
        event.maxHand = band->maxHand;
        readBlock(in, [&](std::string line) { event.tactics.push_back(Tactic{std::move(line), {}}); });
    }
    return true;
}

std::optional<std::vector<std::string>> readLinesOfFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    auto text = ReadTextFile(path);
    if (!text) {
        return std::nullopt;
    }
    return std::move(text->lines);
}

// Names of games\*.def, the extension matched without regard to case like every file name.
std::vector<std::string> ruleFileNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ProgramPath("games"), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        const std::string file = it->path().filename().string();
        if (!it->is_regular_file(typeError) || file.size() <= 4 ||
            !EqualsIgnoreCase(std::string_view(file).substr(file.size() - 4), ".def")) {
            continue;
        }
        names.push_back(file.substr(0, file.size() - 4));
    }
    return names;
}

} // namespace

Regle CreateRegle(const std::string& name) {
    Regle regle;
    regle.name = name;
    return regle;
}

bool LoadRule(Regle& regle) {
    regle.oralEvents.clear();
    regle.tacticEvents.clear();
    regle.tacticCatalogue.clear();
    auto lines = readLinesOfFile(ProgramPath("games\\" + regle.name + ".def"));
    if (!lines) {
        return false;
    }
    LineReader in(std::move(*lines));
    if (!readHeader(in, regle)) {
        return false;
    }
    in.Skip(2);
    if (!readOralEvents(in, regle)) {
        return false;
    }
    in.Skip(); // the catalogue's heading
    readTacticCatalogue(in, regle);
    in.Skip(); // the tactic events' heading
    readTacticEvents(in, regle);
    return true;
}

void LoadPlayerBehaviour(Regle& regle, const std::string& playerFolder) {
    const std::string folder = "players\\" + playerFolder + "\\";
    if (auto lines = readLinesOfFile(ProgramPath(folder + regle.name + ".def"))) {
        LineReader in(std::move(*lines));
        if (readBehaviour(in, regle, folder)) {
            return;
        }
    }
    // Without the file, or after a failing line, the player still has a move for any hand.
    for (EventTactic& event : regle.tacticEvents) {
        event.minHand = kAnyHandMin;
        event.maxHand = kAnyHandMax;
        event.tactics.push_back(Tactic{kAnyTactic, {}});
    }
}

std::vector<Regle> BuildRuleList() {
    std::vector<std::string> names = ruleFileNames();
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string lowerA = ToLowerAscii(a);
        const std::string lowerB = ToLowerAscii(b);
        return lowerA != lowerB ? lowerA < lowerB : a < b;
    });
    std::vector<Regle> rules;
    rules.reserve(names.size());
    for (const std::string& name : names) {
        Regle regle = CreateRegle(name);
        LoadRule(regle);
        rules.push_back(std::move(regle));
    }
    return rules;
}

} // namespace quenlor
