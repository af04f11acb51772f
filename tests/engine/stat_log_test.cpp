// The statistics log: the line format, appending, reading back, totals, damage and failures.
#include "engine/stat_log.h"

#include "common/date_time.h"
#include "common/program_path.h"
#include "common/regional_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace quenlor {
namespace {

namespace fs = std::filesystem;

// A date-and-time value from calendar fields, with milliseconds 0. The time parts default to
// midnight.
double At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return EncodeDateTime(CivilDateTime{year, month, day, hour, minute, second, 0});
}

// A playing time, written with the date of day 0.
double Lasting(int hour, int minute, int second) {
    // Durations are dates on day 0, so Lasting(0, 45, 10) is written "30/12/1899 00:45:10".
    return At(1899, 12, 30, hour, minute, second);
}

// Reads the whole file in binary, so CR LF and other bytes come back exactly as stored.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the parent folders first, so a log can be placed before the program has made any folder.
// It writes in binary so "\r\n" stays as given.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A four-seat win scoring 61 against opponents of levels 1, 2 and 3. It formats to
// kFourSeatWinLine.
LogEntry FourSeatWin() {
    return LogEntry{At(2024, 3, 5, 14, 30, 0),
                    Lasting(0, 45, 10),
                    At(2024, 3, 5, 15, 15, 10),
                    "W",
                    61,
                    4,
                    {1, 2, 3},
                    false};
}

// Every field is followed by "&", the last one too. The durations are written on day 0 and the
// levels in seat order.
constexpr const char* kFourSeatWinLine =
    "05/03/2024 14:30:00&30/12/1899 00:45:10&05/03/2024 15:15:10&W&61&4&1&2&3&false&";

// Six matches: one of each result and a repeat, a playing time written past day 0 (row 2) and a
// match at midnight that lasted nothing (row 5).
constexpr const char* kSixMatches =
    "Block game\r\n"
    "05/03/2024 10:00:00&30/12/1899 00:30:00&05/03/2024 10:30:00&W&61&4&1&2&3&false&\r\n"
    "05/03/2024 11:00:00&31/12/1899 01:00:00&06/03/2024 12:00:00&L&20&2&5&false&\r\n"
    "06/03/2024 13:00:00&30/12/1899 00:20:00&06/03/2024 13:20:00&A&0&2&4&false&\r\n"
    "06/03/2024 14:00:00&30/12/1899 00:10:00&06/03/2024 14:10:00&F&7&3&2&2&false&\r\n"
    "07/03/2024&30/12/1899&07/03/2024&W&100&2&1&false&\r\n"
    "07/03/2024 09:00:00&30/12/1899 01:00:00&07/03/2024 10:00:00&W&12&3&3&3&false&\r\n";

// The second match ends before the first: the clock was put back between them.
std::string DamagedLog(int secondScore) {
    // The second match ends at 09:20, before the first ended at 10:30. The score is varied so each
    // damaged copy has different bytes.
    return "Block game\r\n"
           "05/03/2024 10:00:00&30/12/1899 00:30:00&05/03/2024 10:30:00&W&61&2&1&false&\r\n"
           "05/03/2024 09:00:00&30/12/1899 00:20:00&05/03/2024 09:20:00&L&" +
           std::to_string(secondScore) + "&2&1&false&\r\n";
}

// Fixture with a fresh program folder per test and pinned day/month/year, 24-hour formats.
// TearDown restores both settings and deletes the folder.
class StatLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedFormat_ = CurrentRegionalFormat();
        savedFolder_ = ProgramFolder();
        SetRegionalFormat(RegionalFormat{"%d/%m/%Y", "%H:%M:%S", "AM", "PM"});
        std::string pattern = (fs::temp_directory_path() / "quenlor-stat-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer with the name it created, so pattern then
        // holds the new folder's path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        SetProgramFolder(folder_);
    }

    void TearDown() override {
        SetRegionalFormat(savedFormat_);
        SetProgramFolder(savedFolder_);
        fs::remove_all(folder_);
    }

    // Path of a log in games/stat under the test's program folder. By default it is the log with
    // no nickname.
    fs::path LogFile(const std::string& name = "Block game.sta") const {
        return folder_ / "games" / "stat" / name;
    }

    fs::path folder_;

private:
    RegionalFormat savedFormat_;
    fs::path savedFolder_;
};

// A time of exactly midnight is written as the date alone. A duration of 0 is likewise written
// "30/12/1899" with no time. A single seat writes its count 1 and no levels. A true flag is still
// written as "false".
TEST_F(StatLogTest, FormatsMatchLines) {
    const LogEntry abandoned{
        At(2024, 3, 5, 9, 5, 0), Lasting(0, 3, 7), At(2024, 3, 5, 9, 8, 7), "A", 0, 2, {5}, false};
    const LogEntry atMidnight{At(2024, 3, 6), Lasting(1, 0, 0), At(2024, 3, 6, 1, 0, 0), "L", 20, 3, {2, 4},
                              false};
    // One seat has no opponents; the flag read from a file is never written back.
    const LogEntry alone{At(2024, 3, 7, 12, 0, 0), 0, At(2024, 3, 7, 12, 0, 0), "F", 12, 1, {}, true};
    const struct {
        const char* name;
        LogEntry entry;
        const char* line;
    } cases[] = {
        {"four-seat win, levels in seat order", FourSeatWin(), kFourSeatWinLine},
        {"abandoned", abandoned,
         "05/03/2024 09:05:00&30/12/1899 00:03:07&05/03/2024 09:08:07&A&0&2&5&false&"},
        {"midnight start shows the date alone", atMidnight,
         "06/03/2024&30/12/1899 01:00:00&06/03/2024 01:00:00&L&20&3&2&4&false&"},
        {"single seat", alone, "07/03/2024 12:00:00&30/12/1899&07/03/2024 12:00:00&F&12&1&false&"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatLogLine(c.entry), c.line);
    }
}

// Each case starts from a different folder state. In every case the first append writes the "Block
// game" header and one line. The second append adds only its line. Folders that exist in another
// letter case are reused.
TEST_F(StatLogTest, FirstMatchWritesHeaderAndLaterOnesOnlyTheirLine) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        fs::path log; // relative to the program folder
    } cases[] = {
        {"no games folder", [](const fs::path&) {}, "games/stat/Block game.sta"},
        {"empty folders", [](const fs::path& root) { fs::create_directories(root / "games" / "stat"); },
         "games/stat/Block game.sta"},
        {"empty log left by a failed write",
         [](const fs::path& root) { WriteBytes(root / "games" / "stat" / "Block game.sta", ""); },
         "games/stat/Block game.sta"},
        {"folders in another letter case",
         [](const fs::path& root) { fs::create_directories(root / "Games" / "STAT"); },
         "Games/STAT/Block game.sta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Resets the folder, so each case starts without the log written by the one before.
        c.prepare(folder_);

        ASSERT_TRUE(AppendMatchLine("Block game", "", FourSeatWin()).ok());
        const std::string first = std::string("Block game\r\n") + kFourSeatWinLine + "\r\n";
        EXPECT_EQ(ReadBytes(folder_ / c.log), first);

        ASSERT_TRUE(AppendMatchLine("Block game", "", FourSeatWin()).ok());
        EXPECT_EQ(ReadBytes(folder_ / c.log), first + kFourSeatWinLine + "\r\n");
        // No second folder beside one that differs only in letter case.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    }
}

// A nickname adds " - nickname" to the file name, and each '.', '/', '\\' and ':' in it becomes
// '_'. For example, "../../param" turns six characters into underscores, giving "______param".
TEST_F(StatLogTest, NicknameNamesTheLog) {
    const struct {
        const char* nickname;
        const char* file;
    } cases[] = {
        {"", "Block game.sta"},
        {"Zoe", "Block game - Zoe.sta"},
        // A nickname never leaves the folder nor hides the log.
        {"../../param", "Block game - ______param.sta"},
        {"a\\b/c:d", "Block game - a_b_c_d.sta"},
        {"..", "Block game - __.sta"},
        {".hidden", "Block game - _hidden.sta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(StatLogPath("Block game", c.nickname), LogFile(c.file));
        ASSERT_TRUE(AppendMatchLine("Block game", c.nickname, FourSeatWin()).ok());
        EXPECT_TRUE(fs::is_regular_file(LogFile(c.file)));
    }
    // Each case writes its own file, so the stat folder holds exactly one file per case.
    EXPECT_EQ(std::distance(fs::directory_iterator(LogFile().parent_path()), fs::directory_iterator()),
              std::ssize(cases));
}

// Values written by AppendMatchLine are read back equal. The times round-trip to within double
// precision, even at midnight where the time part is left out.
TEST_F(StatLogTest, WrittenMatchesReadBack) {
    const LogEntry atMidnight{At(2024, 3, 6), Lasting(2, 0, 1), At(2024, 3, 6, 2, 0, 1), "A", 0, 3, {4, 1},
                              false};
    const std::vector<LogEntry> written{FourSeatWin(), atMidnight};
    for (const LogEntry& entry : written) {
        ASSERT_TRUE(AppendMatchLine("Block game", "", entry).ok());
    }

    StatLogs logs;
    const LogLoadResult loaded = logs.LoadLog(LogFile());
    EXPECT_EQ(loaded.state, LogState::Read);
    EXPECT_EQ(logs.ruleTitle, "Block game");
    ASSERT_EQ(logs.entries.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        const LogEntry& got = logs.entries[i];
        EXPECT_DOUBLE_EQ(got.start, written[i].start);
        EXPECT_DOUBLE_EQ(got.duration, written[i].duration);
        EXPECT_DOUBLE_EQ(got.end, written[i].end);
        EXPECT_EQ(got.result, written[i].result);
        EXPECT_EQ(got.score, written[i].score);
        EXPECT_EQ(got.playerCount, written[i].playerCount);
        EXPECT_EQ(got.levels, written[i].levels);
        // Written as false, the flag reads back false.
        EXPECT_FALSE(got.flag);
    }
}

// W counts 3 (rows 1, 5, 6), with one L and one A. F counts in no result total but still counts as
// a match. The total score is 61+20+0+7+100+12 = 200.
TEST_F(StatLogTest, LoadingComputesTotals) {
    WriteBytes(LogFile(), kSixMatches);
    StatLogs logs;
    EXPECT_EQ(logs.LoadLog(LogFile()).state, LogState::Read);

    EXPECT_EQ(logs.matches, 6);
    EXPECT_EQ(logs.wins, 3);
    EXPECT_EQ(logs.losses, 1);
    EXPECT_EQ(logs.abandons, 1);
    EXPECT_EQ(logs.totalScore, 200);
    // 30 + 60 + 20 + 10 + 0 + 60 minutes: the day written in row 2 does not count.
    EXPECT_DOUBLE_EQ(logs.entries[1].duration, Lasting(1, 0, 0));
    // 180 minutes over 6 matches gives 30.
    EXPECT_NEAR(logs.averagePlayTime, Lasting(0, 30, 0), 1e-9);
    // Seats 4+2+2+3+2+3 = 16. 16/6 comes out as 2.67, rounded to two decimals.
    EXPECT_DOUBLE_EQ(logs.averagePlayers, 2.67); // 16 seats over 6 matches
    // Levels 6+5+4+4+1+6 = 26 are divided by the 16 seats, not by the 10 levels listed.
    EXPECT_DOUBLE_EQ(logs.averageLevel, 26.0 / 16.0);
}

// The first line that fails to parse ends the reading. The good line before it is kept, and so is
// a partial entry holding the fields read before the failure. Nothing after it is read, totals are
// not computed, and the file is left unchanged. "a level short" says 4 seats, so three levels are
// expected; 1 and 2 are read, then "false" fails as the third.
TEST_F(StatLogTest, FieldThatDoesNotParseEndsReadingKeepingThePartialEntry) {
    const std::string good = "05/03/2024 10:00:00&30/12/1899 00:30:00&05/03/2024 10:30:00&";
    const struct {
        const char* name;
        std::string line;
        double start;
        const char* result;
        std::vector<int> levels;
    } cases[] = {
        {"start is no date", "yesterday&" + good.substr(20) + "W&61&2&1&false&", 0, "", {}},
        {"blank line", "", 0, "", {}},
        {"score is no number", good + "W&lots&2&1&false&", At(2024, 3, 5, 10, 0, 0), "W", {}},
        {"a level short", good + "W&61&4&1&2&false&", At(2024, 3, 5, 10, 0, 0), "W", {1, 2}},
        {"flag is no boolean", good + "W&61&2&1&maybe&", At(2024, 3, 5, 10, 0, 0), "W", {1}},
        {"line cut after the levels", good + "W&61&2&1&", At(2024, 3, 5, 10, 0, 0), "W", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The good line after the bad one must not be read.
        const std::string bytes =
            "Block game\r\n" + good + "L&5&2&3&false&\r\n" + c.line + "\r\n" + good + "W&9&2&3&false&\r\n";
        WriteBytes(LogFile(), bytes);

        StatLogs logs;
        const LogLoadResult loaded = logs.LoadLog(LogFile());
        EXPECT_EQ(loaded.state, LogState::StoppedEarly);
        EXPECT_EQ(loaded.stoppedAtLine, 3);
        ASSERT_EQ(logs.entries.size(), 2u);
        EXPECT_EQ(logs.entries[0].score, 5);
        EXPECT_DOUBLE_EQ(logs.entries[1].start, c.start);
        EXPECT_EQ(logs.entries[1].result, c.result);
        EXPECT_EQ(logs.entries[1].levels, c.levels);
        EXPECT_EQ(logs.matches, 0) << "totals are left as they were";
        EXPECT_EQ(ReadBytes(LogFile()), bytes);
    }
}

// An end time that goes back marks the log Damaged. The old bytes are copied to ".bak", the log is
// rewritten as header only, and the loaded data and totals are cleared.
TEST_F(StatLogTest, EndTimesGoingBackKeepACopyThenResetTheLog) {
    const std::string damaged = DamagedLog(5);
    WriteBytes(LogFile(), damaged);

    StatLogs logs;
    const LogLoadResult loaded = logs.LoadLog(LogFile());
    EXPECT_EQ(loaded.state, LogState::Damaged);
    EXPECT_TRUE(loaded.status.ok()) << loaded.status.message();
    EXPECT_EQ(loaded.backupPath, LogFile("Block game.sta.bak"));
    EXPECT_EQ(ReadBytes(LogFile("Block game.sta.bak")), damaged);
    EXPECT_EQ(ReadBytes(LogFile()), "Block game\r\n");
    EXPECT_EQ(logs.ruleTitle, "Block game");
    EXPECT_TRUE(logs.entries.empty());
    EXPECT_EQ(logs.matches, 0);
    EXPECT_EQ(logs.wins, 0);
}

// Each damaged load copies to the first free name (.bak, then .bak1, .bak2), so earlier copies are
// never overwritten.
TEST_F(StatLogTest, EachDamagedLoadKeepsItsOwnCopy) {
    const char* const backups[] = {"Block game.sta.bak", "Block game.sta.bak1", "Block game.sta.bak2"};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        WriteBytes(LogFile(), DamagedLog(round));
        StatLogs logs;
        EXPECT_EQ(logs.LoadLog(LogFile()).backupPath, LogFile(backups[round]));
    }
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(ReadBytes(LogFile(backups[round])), DamagedLog(round));
    }
}

// With no copy possible, the log is left as it was and the status reports the failure with no
// backup path. What was read before the damage is kept, with totals over it: one match, score 61.
TEST_F(StatLogTest, DamagedLogStaysWhenNoCopyCanBeKept) {
    const std::string damaged = DamagedLog(5);
    WriteBytes(LogFile(), damaged);
    // The copy is written through a temporary beside it; a folder in its way fails even for root.
    fs::create_directories(LogFile("Block game.sta.bak.tmp"));

    StatLogs logs;
    const LogLoadResult loaded = logs.LoadLog(LogFile());
    EXPECT_EQ(loaded.state, LogState::Damaged);
    EXPECT_FALSE(loaded.status.ok());
    EXPECT_TRUE(loaded.backupPath.empty());
    EXPECT_EQ(ReadBytes(LogFile()), damaged);
    ASSERT_EQ(logs.entries.size(), 1u);
    EXPECT_EQ(logs.matches, 1);
    EXPECT_EQ(logs.totalScore, 61);
}

// With no matches the averages are 0, not a division by zero. A load must also clear the totals
// left by a previous load. An empty file counts as Read, while a missing file gives Missing.
TEST_F(StatLogTest, LogsWithoutMatchesHaveZeroAverages) {
    const struct {
        const char* name;
        const char* bytes; // nullptr: no file
        LogState state;
    } cases[] = {
        {"header only", "Block game\r\n", LogState::Read},
        {"empty file", "", LogState::Read},
        {"no file", nullptr, LogState::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "games");
        if (c.bytes != nullptr) {
            WriteBytes(LogFile(), c.bytes);
        }
        // Loaded after a full log, so that totals left over would show.
        WriteBytes(LogFile("Full.sta"), kSixMatches);
        StatLogs logs;
        ASSERT_EQ(logs.LoadLog(LogFile("Full.sta")).state, LogState::Read);

        EXPECT_EQ(logs.LoadLog(LogFile()).state, c.state);
        EXPECT_TRUE(logs.entries.empty());
        for (const double average : {logs.averagePlayTime, logs.averagePlayers, logs.averageLevel}) {
            EXPECT_EQ(average, 0.0);
        }
        EXPECT_EQ(logs.matches + logs.wins + logs.losses + logs.abandons + logs.totalScore, 0);
    }
}

TEST_F(StatLogTest, ReadsLogsMadeOnWindows) {
    // CR LF line ends and a Windows-1252 header ("Domino" with o acute).
    WriteBytes(
        LogFile("Domino.sta"),
        "Domin\xf3\r\n05/03/2024 10:00:00&30/12/1899 00:30:00&05/03/2024 10:30:00&W&61&2&3&false&\r\n");
    StatLogs logs;
    EXPECT_EQ(logs.LoadLog(LogFile("Domino.sta")).state, LogState::Read);
    // The header is turned into UTF-8 on reading, so the one byte F3 becomes the two bytes C3 B3.
    EXPECT_EQ(logs.ruleTitle, "Domin\xc3\xb3");
    ASSERT_EQ(logs.entries.size(), 1u);
    EXPECT_EQ(logs.entries[0].levels, std::vector<int>{3});
    EXPECT_EQ(logs.totalScore, 61);
}

// A StatLogs built with "Zoe" resets "Block game - Zoe.sta" to its header and leaves the plain log
// alone.
TEST_F(StatLogTest, ResetLeavesTheHeaderOfTheNicknamedLogOnly) {
    WriteBytes(LogFile("Block game - Zoe.sta"), kSixMatches);
    WriteBytes(LogFile(), kSixMatches);
    StatLogs logs("Zoe");
    ASSERT_EQ(logs.LoadLog(LogFile("Block game - Zoe.sta")).state, LogState::Read);

    ASSERT_TRUE(logs.ResetLog().ok());
    EXPECT_TRUE(logs.entries.empty());
    EXPECT_EQ(logs.matches, 0);
    EXPECT_EQ(ReadBytes(LogFile("Block game - Zoe.sta")), "Block game\r\n");
    EXPECT_EQ(ReadBytes(LogFile()), kSixMatches);
}

// ResetLogAt copies the log to the first free backup name, .bak1 here because .bak exists. It
// keeps the older copy and rewrites the given file as its header only.
TEST_F(StatLogTest, ResetAtRewritesTheShownLogAndKeepsACopy) {
    // "Copy.sta" holds the "Block game" header: resetting it must leave "Block game.sta" alone.
    WriteBytes(LogFile("Copy.sta"), kSixMatches);
    WriteBytes(LogFile(), kSixMatches);
    WriteBytes(LogFile("Copy.sta.bak"), "older copy");
    StatLogs logs;
    ASSERT_EQ(logs.LoadLog(LogFile("Copy.sta")).state, LogState::Read);

    fs::path backup;
    ASSERT_TRUE(logs.ResetLogAt(LogFile("Copy.sta"), backup).ok());
    EXPECT_EQ(backup, LogFile("Copy.sta.bak1"));
    EXPECT_EQ(ReadBytes(LogFile("Copy.sta.bak1")), kSixMatches);
    EXPECT_EQ(ReadBytes(LogFile("Copy.sta.bak")), "older copy");
    EXPECT_EQ(ReadBytes(LogFile("Copy.sta")), "Block game\r\n");
    EXPECT_EQ(ReadBytes(LogFile()), kSixMatches);
    EXPECT_EQ(logs.matches, 0);

    // A log never written stays unwritten.
    StatLogs none;
    ASSERT_EQ(none.LoadLog(LogFile("Sniff.sta")).state, LogState::Missing);
    ASSERT_TRUE(none.ResetLogAt(LogFile("Sniff.sta"), backup).ok());
    EXPECT_TRUE(backup.empty());
    EXPECT_FALSE(fs::exists(LogFile("Sniff.sta")));
}

// Both the append and the reset fail with a message naming "games", and neither touches the file
// in the folder's place.
TEST_F(StatLogTest, WritesFailWhenGamesIsAFile) {
    // A file where the folder belongs stops writers whatever their rights.
    WriteBytes(folder_ / "games", "not a folder");
    const struct {
        const char* name;
        std::function<Status()> write;
    } cases[] = {
        {"append", [] { return AppendMatchLine("Block game", "", FourSeatWin()); }},
        {"reset",
         [] {
             StatLogs logs;
             logs.ruleTitle = "Block game";
             return logs.ResetLog();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Status written = c.write();
        EXPECT_FALSE(written.ok());
        EXPECT_NE(written.message().find("games"), std::string::npos) << written.message();
        EXPECT_EQ(ReadBytes(folder_ / "games"), "not a folder");
    }
}

} // namespace
} // namespace quenlor
