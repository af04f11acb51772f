// Writing match lines to the statistics log and reading a log back into totals.
#include "engine/stat_log.h"

#include "common/date_time.h"
#include "common/program_path.h"
#include "common/regional_format.h"
#include "common/text_file.h"
#include "common/text_format.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

namespace quenlor {
namespace {

constexpr std::string_view kStatFolder = "games\\stat";

Status makeStatFolder() {
    const std::filesystem::path folder = ProgramPath(kStatFolder);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return Status::Error("Cannot create the folder " + folder.string() + ": " + ec.message());
    }
    return Status::Ok();
}

// The time of day of a date-time, as a date-time of day 0.
double timeOfDay(double value) {
    const CivilDateTime t = DecodeDateTime(value);
    CivilDateTime time;
    time.hour = t.hour;
    time.minute = t.minute;
    time.second = t.second;
    time.millisecond = t.millisecond;
    return EncodeDateTime(time);
}

// Hands out the "&" fields of a line from the left; nullopt once the line is used up or when a
// field does not parse.
class FieldReader {
public:
    explicit FieldReader(std::string_view line) : fields_(SplitList(line)) {}

    std::optional<std::string> text() {
        if (next_ == fields_.size()) {
            return std::nullopt;
        }
        return fields_[next_++];
    }
    std::optional<double> dateTime() {
        const auto field = text();
        return field ? ParseDateTime(*field) : std::nullopt;
    }
    std::optional<int> integer() {
        const auto field = text();
        return field ? ParseInt(*field) : std::nullopt;
    }
    std::optional<bool> flag() {
        const auto field = text();
        if (!field || (!EqualsIgnoreCase(*field, "true") && !EqualsIgnoreCase(*field, "false"))) {
            return std::nullopt;
        }
        return EqualsIgnoreCase(*field, "true");
    }

private:
    std::vector<std::string> fields_;
    std::size_t next_ = 0;
};

enum class LineRead { Complete, BadField, EndWentBack };

// Fills `entry` field by field, so that a line cut short leaves what was read before the bad field.
// `previousEnd` is the end time of the entry before, or minus infinity for the first.
LineRead readEntry(std::string_view line, double previousEnd, LogEntry& entry) {
    FieldReader fields(line);
    const auto start = fields.dateTime();
    if (!start) {
        return LineRead::BadField;
    }
    entry.start = *start;
    const auto duration = fields.dateTime();
    if (!duration) {
        return LineRead::BadField;
    }
    // A match longer than a day shows as a later date of 1899; only the hours are meant.
    entry.duration = timeOfDay(*duration);
    const auto end = fields.dateTime();
    if (!end) {
        return LineRead::BadField;
    }
    entry.end = *end;
    if (entry.end < previousEnd) {
        return LineRead::EndWentBack;
    }
    auto result = fields.text();
    if (!result) {
        return LineRead::BadField;
    }
    entry.result = std::move(*result);
    const auto score = fields.integer();
    if (!score) {
        return LineRead::BadField;
    }
    entry.score = *score;
    const auto playerCount = fields.integer();
    if (!playerCount) {
        return LineRead::BadField;
    }
    entry.playerCount = *playerCount;
    for (int seat = 1; seat < entry.playerCount; ++seat) {
        const auto level = fields.integer();
        if (!level) {
            return LineRead::BadField;
        }
        entry.levels.push_back(*level);
    }
    const auto flag = fields.flag();
    if (!flag) {
        return LineRead::BadField;
    }
    entry.flag = *flag;
    return LineRead::Complete;
}

std::optional<std::string> readBytes(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Cannot open " + path.string();
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "Cannot read " + path.string();
        return std::nullopt;
    }
    return bytes;
}

// "<log>.bak", or the first of "<log>.bak1", "<log>.bak2" ... that is free, so that no earlier
// copy is ever overwritten.
std::filesystem::path freeBackupPath(const std::filesystem::path& log) {
    for (int n = 0;; ++n) {
        std::filesystem::path candidate = log;
        candidate += n == 0 ? std::string(".bak") : ".bak" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) {
            return candidate;
        }
    }
}

// A name that stays one file name inside "games\stat": separators, control characters, ".."
// and leading dots become "_", so a nickname never reaches another folder or hides its log.
std::string fileNamePart(std::string name) {
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f) {
            c = '_';
        }
    }
    for (std::size_t at = name.find(".."); at != std::string::npos; at = name.find("..", at)) {
        name.replace(at, 2, "__");
    }
    for (char& c : name) {
        if (c != '.') {
            break;
        }
        c = '_';
    }
    return name;
}

} // namespace

std::filesystem::path StatLogPath(const std::string& ruleName, const std::string& nickname) {
    std::string name = std::string(kStatFolder) + "\\" + fileNamePart(ruleName);
    if (!nickname.empty()) {
        name += " - " + fileNamePart(nickname);
    }
    name += ".sta";
    return ProgramPath(name);
}

std::string FormatLogLine(const LogEntry& entry) {
    std::vector<std::string> fields{FormatDateTime(entry.start), FormatDateTime(entry.duration),
                                    FormatDateTime(entry.end),   entry.result,
                                    std::to_string(entry.score), std::to_string(entry.playerCount)};
    for (const int level : entry.levels) {
        fields.push_back(std::to_string(level));
    }
    fields.emplace_back("false");
    return JoinList(fields);
}

Status AppendMatchLine(const std::string& ruleName, const std::string& nickname, const LogEntry& entry) {
    if (Status made = makeStatFolder(); !made) {
        return made;
    }
    const std::filesystem::path path = StatLogPath(ruleName, nickname);
    std::error_code ec;
    // An empty file (a first write that never got through) needs its header too, or the first
    // match would be read as the header.
    const bool needsHeader = !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;
    std::vector<std::string> lines;
    if (needsHeader) {
        lines.push_back(ruleName);
    }
    lines.push_back(FormatLogLine(entry));
    return AppendToFile(path, JoinLinesCrLf(lines));
}

LogLoadResult StatLogs::LoadLog(const std::filesystem::path& path) {
    LogLoadResult result;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        ruleTitle.clear();
        clearLog();
        return result;
    }
    std::string error;
    std::optional<std::string> bytes;
    if (std::filesystem::is_regular_file(status)) {
        bytes = readBytes(path, error);
    } else {
        error = "Cannot read " + path.string() + ": " + (ec ? ec.message() : std::string("not a file"));
    }
    if (!bytes) {
        ruleTitle.clear();
        clearLog();
        result.state = LogState::Unreadable;
        result.status = Status::Error(error);
        return result;
    }

    const TextFile text = SplitTextLines(*bytes);
    ruleTitle = text.lines.empty() ? std::string() : text.lines.front();
    entries.clear();
    for (std::size_t i = 1; i < text.lines.size(); ++i) {
        const double previousEnd =
            entries.empty() ? -std::numeric_limits<double>::infinity() : entries.back().end;
        entries.emplace_back();
        const LineRead read = readEntry(text.lines[i], previousEnd, entries.back());
        if (read == LineRead::BadField) {
            result.state = LogState::StoppedEarly;
            result.stoppedAtLine = static_cast<int>(i) + 1;
            return result;
        }
        if (read == LineRead::EndWentBack) {
            entries.pop_back();
            resetDamaged(path, *bytes, result);
            return result;
        }
    }
    ComputeTotals();
    result.state = LogState::Read;
    return result;
}

void StatLogs::resetDamaged(const std::filesystem::path& path, const std::string& bytes,
                            LogLoadResult& result) {
    result.state = LogState::Damaged;
    const std::filesystem::path backup = freeBackupPath(path);
    if (const Status kept = WriteFileAtomically(backup, bytes); !kept) {
        // Without a copy the history would be lost: keep the file and show what reads before
        // the damage.
        ComputeTotals();
        result.status = Status::Error("The damaged log " + path.string() +
                                      " was left as it is, as no copy could be kept: " + kept.message());
        return;
    }
    result.backupPath = backup;
    // The damaged file itself is reduced, not the one its header names: they differ when the
    // file was renamed or its header edited, and that other log may be sound.
    clearLog();
    result.status = rewriteWithHeader(path);
}

Status StatLogs::ResetLog() {
    clearLog();
    if (ruleTitle.empty()) {
        return Status::Ok();
    }
    if (Status made = makeStatFolder(); !made) {
        return made;
    }
    return rewriteWithHeader(StatLogPath(ruleTitle, nickname));
}

Status StatLogs::ResetLogAt(const std::filesystem::path& path, std::filesystem::path& backup) {
    backup.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        clearLog();
        return Status::Ok();
    }
    std::string error;
    const std::optional<std::string> bytes = readBytes(path, error);
    if (!bytes) {
        return Status::Error(error);
    }
    const std::filesystem::path copy = freeBackupPath(path);
    if (Status kept = WriteFileAtomically(copy, *bytes); !kept) {
        return Status::Error("The log " + path.string() +
                             " was left as it is, as no copy could be kept: " + kept.message());
    }
    backup = copy;
    clearLog();
    return rewriteWithHeader(path);
}

void StatLogs::ComputeTotals() {
    // Wide sums: a damaged line may hold any 32-bit values.
    std::int64_t scoreSum = 0;
    std::int64_t playerSum = 0;
    std::int64_t levelSum = 0;
    double timeSum = 0;
    wins = 0;
    losses = 0;
    abandons = 0;
    for (const LogEntry& entry : entries) {
        if (entry.result == "W") {
            ++wins;
        } else if (entry.result == "L") {
            ++losses;
        } else if (entry.result == "A") {
            ++abandons;
        }
        scoreSum += entry.score;
        playerSum += entry.playerCount;
        timeSum += entry.duration;
        for (const int level : entry.levels) {
            levelSum += level;
        }
    }
    matches = static_cast<int>(entries.size());
    totalScore = static_cast<int>(scoreSum); // wraps as the 32-bit total it is
    // An empty log has no averages; 0 keeps the window free of NaN and infinities.
    averagePlayTime = matches > 0 ? timeSum / matches : 0;
    averagePlayers = matches > 0 ? std::round(static_cast<double>(playerSum) / matches * 100) / 100 : 0;
    averageLevel = playerSum != 0 ? static_cast<double>(levelSum) / static_cast<double>(playerSum) : 0;
}

void StatLogs::clearLog() {
    entries.clear();
    ComputeTotals();
}

Status StatLogs::rewriteWithHeader(const std::filesystem::path& path) {
    return WriteFileAtomically(path, JoinLinesCrLf({ruleTitle}));
}

} // namespace quenlor
