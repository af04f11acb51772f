// The per-rule match statistics log: the line a finished or abandoned match adds, and the reader
// that checks a log and computes the totals the statistics window shows.
#pragma once

#include "common/status.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quenlor {

// One match of the log. Date-times are days since 30 December 1899 (common/date_time.h).
struct LogEntry {
    double start = 0;
    double duration = 0; // as read back, only the time of day of the written value
    double end = 0;
    std::string result; // "W" won, "L" lost, "A" abandoned, "F" none of these (seat 1's view)
    int score = 0;      // seat 1's score; the writer passes 0 for "A"
    int playerCount = 0;
    std::vector<int> levels; // the Level of every seat but seat 1, in seat order: playerCount - 1 values
    bool flag = false;       // the last field; the writer always writes "false"
};

using ArrayLog = std::vector<LogEntry>;

// "games\stat\<rule>.sta", or "games\stat\<rule> - <nickname>.sta" when a web nickname is set,
// resolved below the program folder. Both names stay inside that folder: separators, ".." and
// leading dots are replaced by "_".
std::filesystem::path StatLogPath(const std::string& ruleName, const std::string& nickname);

// The match line without its line end: start, playing time and end in the regional date-time
// form, result, score, player count, the levels, then "false", each followed by "&".
std::string FormatLogLine(const LogEntry& entry);

// Appends the match to its rule's log, creating the folders, and the file with its header line
// (the rule name), when missing. Never throws.
[[nodiscard]] Status AppendMatchLine(const std::string& ruleName, const std::string& nickname,
                                     const LogEntry& entry);

// How LoadLog left things, so that the statistics window can tell the user.
enum class LogState {
    Missing,      // no log yet: the totals are those of an empty log
    Read,         // read to its end
    StoppedEarly, // a field did not parse: entries up to it (the incomplete one included) kept
    Damaged,      // end times went backwards (a clock or time-zone change)
    Unreadable,   // the file exists but could not be read
};

struct LogLoadResult {
    LogState state = LogState::Missing;
    int stoppedAtLine = 0; // StoppedEarly: the file line (1 = header) holding the bad field
    // Damaged: where the log was kept as found before it was reduced to its header. Empty when no
    // copy could be written: the log was then left untouched and entries hold the matches before
    // the damage, with their totals.
    std::filesystem::path backupPath;
    Status status = Status::Ok(); // Damaged or Unreadable: what failed, if anything
};

class StatLogs {
public:
    // The nickname names the log that ResetLog rewrites, as the "Surname" option does for the
    // writer; empty when no web nickname is set.
    explicit StatLogs(std::string nickname = {}) : nickname(std::move(nickname)) {}

    // Reads a log and computes the totals. A missing or unreadable file gives an empty log without
    // a ruleTitle, so that ResetLog cannot rewrite a log named by a former one. A field that does
    // not parse ends the reading, keeping the entries read, and leaves the totals as they were.
    // A log whose end times go backwards is copied to "<log>.bak" (or ".bak1", ".bak2" ... when
    // taken) and then reduced to its header; without that copy it is not touched.
    [[nodiscard]] LogLoadResult LoadLog(const std::filesystem::path& path);

    // Empties the entries and totals and rewrites the log of ruleTitle and nickname with only its
    // header line. Without a ruleTitle (no log was read) there is no file to rewrite.
    [[nodiscard]] Status ResetLog();

    // Resets the log read from `path` (the one shown), whatever file its header names: keeps it
    // as "<log>.bak" (".bak1" ... when taken) in `backup`, then rewrites it with only its header.
    // Nothing is changed when no copy can be kept. A missing file stays missing.
    [[nodiscard]] Status ResetLogAt(const std::filesystem::path& path, std::filesystem::path& backup);

    // Recomputes the totals from entries. Without entries every average is 0.
    void ComputeTotals();

    std::string nickname;

    // What the log holds
    std::string ruleTitle;
    ArrayLog entries;

    // Totals
    int totalScore = 0;
    int matches = 0;
    int wins = 0;
    int losses = 0;
    int abandons = 0;
    double averagePlayTime = 0; // days
    double averagePlayers = 0;  // rounded to 2 decimals
    double averageLevel = 0;    // opponents' levels over all seats, seat 1 included

private:
    void clearLog();
    Status rewriteWithHeader(const std::filesystem::path& path);
    // Keeps the damaged log beside itself and then reduces it to its header.
    void resetDamaged(const std::filesystem::path& path, const std::string& bytes, LogLoadResult& result);
};

} // namespace quenlor
