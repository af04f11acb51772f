// Saved games on a bare game: the line forms, reading both decimal points, damaged files that
// change nothing, and the history, players and clock after loading.
#include "common/date_time.h"
#include "common/text_file.h"
#include "engine/saved_game.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace quenlor {
namespace {

using ::testing::HasSubstr;

// The pinned "now". It is written into kPosition as " 3.94258750000000E+0004", and a load sets
// lastTick to it.
constexpr double kNow = 39425.875;

// The position SavedGameTest::LayPosition builds, as the file must hold it.
const std::vector<std::string> kPosition = {
    "Block game",
    " 3.94258750000000E+0004",
    " 3.12500000000000E-0002",
    " 3.94259062500000E+0004",
    "FALSE",
    "FALSE",
    "Block game",
    "2",
    "&",
    "players\\left.omb",
    "12",
    "0",
    "", // seat 0 holds nothing
    "&",
    "players\\me.omb",
    "-3",
    "4",
    "6&2&4&0&",
    "&",
    "2",
    "1",
    "0",
    "-1&0&",
    "-1",
    "0",
    "FALSE",
    "TRUE",
    "FALSE",
    "TRUE",
    "FALSE",
    "",
    "",
    "",
    "",
    "&",
    "3",
    "3&5&2&0&0&0&",
    "5&5&3&0&-0.165&0&",
    "3&1&0&1&0.315&0&",
    "&",
    "2",
    "-0.39&0&2&5&1&2&4&0&-1&0&0&",
    "0.57&0&0&1&2&2&4&0&0&0&-1&",
    "&",
    "2",
    "6&6&0&0&0&",
    "2&2&1&1.5&-0.25&",
};

// The same file written where "," is the decimal point: only the numeric lines change.
std::vector<std::string> withDecimalCommas(std::vector<std::string> lines) {
    // Only lines made of digits, signs, points, E, & and spaces count as numeric, so rule names,
    // TRUE/FALSE and player paths are left alone. For example, "-0.39&0&…" becomes "-0,39&0&…".
    // Empty lines also pass the test but have no point to replace.
    for (std::string& line : lines) {
        if (line.find_first_not_of("0123456789.-+E& ") == std::string::npos) {
            std::replace(line.begin(), line.end(), '.', ',');
        }
    }
    return lines;
}

// Stands in for the player readers: names each player after its file.
void nameAfterFile(Joueur& player, const std::string& path, const std::string& rule) {
    // The loader callback. It writes the path into the name, so the tests can tell which file each
    // seat was read from.
    player.name = "from " + path;
    player.ruleName = rule;
}

class SavedGameTest : public testing::GameFixture {
protected:
    // Pinning the clock makes the lastTick a load sets predictable, and two seats match the player
    // count in kPosition.
    void SetUp() override {
        SetNowForTesting(kNow);
        Build(2);
    }
    void TearDown() override { ClearNowForTesting(); }

    void Build(int seats) {
        Seat(seats);
        game->ruleName = "Block game";
    }

    // Three dominoes laid by two seats, hands, scores and every flag away from its default.
    void LayPosition() {
        Build(2);
        game->players[0].filePath = "players\\left.omb";
        game->players[1].filePath = "players\\me.omb";
        Lay(0, Domino(5, 3), 0);
        Lay(1, Domino(5, 5), 0);
        Lay(0, Domino(3, 1), 1);
        game->players[1].hand = {Domino(6, 2), Domino(4, 0)};
        game->players[0].score = 12;
        game->players[1].score = -3;
        game->players[1].roundPoints = 4;
        // A boneyard domino with a direction and coordinates. It is saved as the last line
        // "2&2&1&1.5&-0.25&".
        Domino moved(2, 2);
        moved.direction = 1;
        moved.x = 1.5;
        moved.z = -0.25;
        game->boneyard.dominoes = {Domino(6, 6), moved};
        game->ends[1].spareFlag = true;
        game->playTime = 0.03125;
        game->lastTick = kNow + 0.03125;
        game->roundNumber = 2;
        game->currentSeat = 1;
        game->lastSeat = 0;
        game->knocked = {true, false};
        game->nextStarter = -1;
        game->roundStarter = 0;
        game->pendingSeen = true;
        game->humanOpens = true;
    }

    // A different position in a running game, to load over.
    void PlayOtherRound(int seats) {
        Build(seats);
        game->players[0].name = "Left";
        Lay(0, Domino(6, 6), 0);
        Lay(1, Domino(6, 4), 1);
        game->players[0].score = 40;
        game->matchWinners = {1};
        game->players[0].hand = {Domino(1, 1)};
    }

    // Writes the game to the test file and returns its lines. A failed save fails the test and
    // gives an empty list.
    std::vector<std::string> Saved() {
        const Status saved = game->SaveGame(file);
        EXPECT_TRUE(saved.ok()) << saved.message();
        const std::optional<TextFile> text = ReadTextFile(file);
        return text ? text->lines : std::vector<std::string>();
    }

    // Joined with CR LF, the form SaveGame writes, so the loader reads files shaped like its own.
    void WriteFile(const std::vector<std::string>& lines) { testing::WriteBytes(file, JoinLinesCrLf(lines)); }

    Status Load(const std::vector<std::string>& lines) {
        WriteFile(lines);
        return game->LoadGame(file, nameAfterFile);
    }

    // Everything a load may change, to tell whether a failed load changed anything.
    std::string Snapshot() {
        // Saved to a second file so the test file is never touched. The names, paths, move count,
        // move history size and lastTick are added because each can change on loading and some are
        // not in the saved bytes.
        const std::filesystem::path copy = dir.path() / "snapshot.gme";
        EXPECT_TRUE(game->SaveGame(copy).ok());
        std::string s = testing::ReadBytes(copy);
        for (const Joueur& p : game->players) {
            s += "|" + p.name + "|" + p.filePath;
        }
        return s + "|" + std::to_string(game->moveCount) + "|" + std::to_string(game->moves.size()) + "|" +
               std::to_string(game->lastTick);
    }

    testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "game.gme";
};

TEST_F(SavedGameTest, WritesEveryValueInItsFormWithCrLf) {
    LayPosition();
    ASSERT_TRUE(game->SaveGame(file).ok());
    const std::string bytes = testing::ReadBytes(file);
    // A byte-for-byte comparison, covering the CR LF line ends, the 23-character times and every
    // field separator.
    EXPECT_EQ(bytes, JoinLinesCrLf(kPosition));
    // Nothing is left beside the file by the safe write.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "game.gme.tmp"));
}

TEST_F(SavedGameTest, ReadsDotAndCommaDecimalPointsAlike) {
    // Written again, the position comes out as the reference file, except that the play clock
    // last ticked at the load.
    std::vector<std::string> expected = kPosition;
    expected[3] = " 3.94258750000000E+0004";
    for (const auto& lines : {kPosition, withDecimalCommas(kPosition)}) {
        // Each pass starts from a different running round, so every value checked below must have
        // come from the file.
        PlayOtherRound(2);
        const Status loaded = Load(lines);
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        EXPECT_EQ(Saved(), expected);
        EXPECT_TRUE(game->players[0].hand.empty());
        EXPECT_DOUBLE_EQ(game->playedDominoes[1].domino->x, -0.165);
        EXPECT_DOUBLE_EQ(game->boneyard.dominoes[1].z, -0.25);
        EXPECT_TRUE(game->ends[1].spareFlag);
    }
}

TEST_F(SavedGameTest, TimesAreWrittenIn23CharactersAndReadBack) {
    // Each time takes 23 characters: a sign place (a space when positive), a digit, the point, 14
    // digits, E, the exponent sign and 4 exponent digits. For example, 0.5 becomes "
    // 5.00000000000000E-0001".
    const std::pair<double, std::string> cases[] = {
        {39425.875, " 3.94258750000000E+0004"},
        {0, " 0.00000000000000E+0000"},
        {0.5, " 5.00000000000000E-0001"},
        {-1.25, "-1.25000000000000E+0000"},
    };
    for (const auto& [value, text] : cases) {
        LayPosition();
        game->playTime = value;
        const std::vector<std::string> lines = Saved();
        ASSERT_GT(lines.size(), 3u);
        // lines[2] is the third line, the play time.
        EXPECT_EQ(lines[2], text);
        EXPECT_EQ(lines[2].size(), 23u);
        // Set to 99 before loading, so a matching value can only have been read back from the
        // file.
        game->playTime = 99;
        ASSERT_TRUE(game->LoadGame(file, nameAfterFile).ok());
        EXPECT_DOUBLE_EQ(game->playTime, value);
    }
}

// Every damaged file must fail with a message naming the line where reading stopped, counted from
// 1, and must leave the game exactly as it was.
TEST_F(SavedGameTest, DamagedFileFailsNamingTheLineAndChangesNothing) {
    struct Case {
        const char* fault;
        std::vector<std::string> lines;
        const char* where;
    };
    // Replaces the given line, counted from 1, with new text.
    const auto edited = [](std::size_t line, const std::string& text) {
        std::vector<std::string> lines = kPosition;
        lines[line - 1] = text;
        return lines;
    };
    // Keeps only the first keep lines.
    const auto cut = [](std::size_t keep) {
        return std::vector<std::string>(kPosition.begin(),
                                        kPosition.begin() + static_cast<std::ptrdiff_t>(keep));
    };
    // Drops one line, counted from 1, so every later line moves up one.
    const auto without = [](std::size_t line) {
        std::vector<std::string> lines = kPosition;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line - 1));
        return lines;
    };
    std::vector<std::string> trailing = kPosition;
    trailing.push_back("2&2&0&0&0&");

    const Case cases[] = {
        {"empty file", {}, "line 1 ("},
        {"cut inside the players", cut(10), "line 11 ("},
        {"cut inside the boneyard", cut(46), "line 45 ("},
        {"letter in a score", edited(16, "-3x"), "line 16 ("},
        {"letter in a hand", edited(18, "6&2&4&O&"), "line 18 ("},
        {"hand with half a domino", edited(18, "6&2&4&"), "line 18 ("},
        {"letter in a real", edited(38, "5&5&3&0&-0.1a5&0&"), "line 38 ("},
        {"missing separator", without(35), "line 35 ("},
        {"flag neither TRUE nor FALSE", edited(27, "YES"), "line 27 ("},
        {"seat beyond the players", edited(21, "2"), "line 21 ("},
        {"too many players", edited(8, "5"), "line 8 ("},
        {"knocked flag missing", edited(23, "-1&"), "line 23 ("},
        {"domino on an end the file lacks", edited(38, "5&5&3&2&-0.165&0&"), "line 38 ("},
        {"end with ten fields", edited(42, "-0.39&0&2&5&1&2&4&0&-1&0&"), "line 42 ("},
        {"pip beyond a double-nine set", edited(46, "6&10&0&0&0&"), "line 46 ("},
        {"two rule names", edited(7, "Cuban block game"), "line 7 ("},
        {"more after the boneyard", trailing, "line 48 ("},
    };
    for (const Case& c : cases) {
        PlayOtherRound(2);
        const std::string before = Snapshot();
        const Status loaded = Load(c.lines);
        EXPECT_FALSE(loaded.ok()) << c.fault;
        EXPECT_THAT(loaded.message(), HasSubstr(c.where)) << c.fault;
        // An unchanged snapshot shows that a failed load applies none of what it read before
        // failing.
        EXPECT_EQ(Snapshot(), before) << c.fault;
    }
}

TEST_F(SavedGameTest, FileOfAnotherGameOrSeatCountChangesNothing) {
    std::vector<std::string> otherRule = kPosition;
    otherRule[0] = otherRule[6] = "Cuban block game";
    const struct {
        std::vector<std::string> lines;
        int seats;
        const char* says;
    } cases[] = {
        {otherRule, 2, "Cuban block game"},
        {kPosition, 3, "2 players"},
    };
    for (const auto& c : cases) {
        // The second case loads a two-player file into a three-seat game, and the message must
        // name "2 players".
        PlayOtherRound(c.seats);
        const std::string before = Snapshot();
        const Status loaded = Load(c.lines);
        EXPECT_FALSE(loaded.ok());
        EXPECT_THAT(loaded.message(), HasSubstr(c.says));
        EXPECT_EQ(Snapshot(), before);
    }
    PlayOtherRound(2);
    const std::string before = Snapshot();
    // A file that does not exist fails and also leaves the game as it was.
    EXPECT_FALSE(game->LoadGame(dir.path() / "missing.gme", nameAfterFile).ok());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SavedGameTest, UndoNeverReturnsToTheRoundPlayedBeforeLoading) {
    // A round with more moves than the file, so that its records would reach past the loaded line.
    PlayOtherRound(2);
    Lay(0, Domino(4, 2), 1);
    Lay(1, Domino(6, 1), 0);
    Lay(0, Domino(2, 2), 1);
    // The pre-load round has three more moves laid here, so its move records reach past the three
    // dominoes the file lays.
    ASSERT_TRUE(Load(kPosition).ok());
    const std::string loaded = Snapshot();
    // Cleared so that only calls made by the undo below can appear.
    view.calls.clear();

    // Right after loading there is no move to take back: nothing changes and the view is not
    // called.
    game->UndoMove();
    EXPECT_EQ(Snapshot(), loaded);
    EXPECT_TRUE(view.calls.empty());

    // Play goes on from the loaded line (end 1 shows 1), and that move can be taken back to it.
    const std::vector<Extremite> loadedEnds = game->ends;
    // End 1 shows 1, so laying 4-1 there leaves it showing 4.
    Lay(1, Domino(4, 1), 1);
    game->players[1].score = 50;
    ASSERT_EQ(game->playedDominoes.size(), 4u);
    EXPECT_EQ(game->ends[1].value, 4);
    // Taking the move back restores the loaded count of laid dominoes, seat 1's score of -3, the
    // current seat, and each end's value and position.
    game->UndoMove();
    EXPECT_EQ(game->playedDominoes.size(), 3u);
    EXPECT_EQ(game->players[1].score, -3);
    EXPECT_EQ(game->currentSeat, 1);
    ASSERT_EQ(game->ends.size(), loadedEnds.size());
    for (std::size_t e = 0; e < loadedEnds.size(); ++e) {
        EXPECT_EQ(game->ends[e].value, loadedEnds[e].value);
        EXPECT_DOUBLE_EQ(game->ends[e].x, loadedEnds[e].x);
    }
    // And no further.
    const std::string back = Snapshot();
    game->UndoMove();
    EXPECT_EQ(Snapshot(), back);
}

TEST_F(SavedGameTest, MatchWinnersAreReadAsSaved) {
    const std::pair<std::string, std::vector<int>> cases[] = {{"", {}}, {"0&", {0}}, {"1&0&", {1, 0}}};
    for (const auto& [line, winners] : cases) {
        PlayOtherRound(2); // a running game that still lists a match winner
        std::vector<std::string> lines = kPosition;
        lines[30] = line;
        ASSERT_TRUE(Load(lines).ok());
        EXPECT_EQ(game->matchWinners, winners);
    }
}

// The reader is called for each seat in seat order, with the saved path and the rule name. The
// local human keeps the name and kind it had before the load.
TEST_F(SavedGameTest, PlayersComeBackFromTheirFilesAndTheClockRunsOnFromNow) {
    PlayOtherRound(2);
    game->players[1].kind = kLocalHuman;
    game->players[1].name = "Me";
    std::vector<std::pair<std::string, std::string>> requests;
    WriteFile(kPosition);
    // Now is moved two days past the save, to show the gap is not added to the play time.
    SetNowForTesting(kNow + 2);
    const Status loaded =
        game->LoadGame(file, [&requests](Joueur& player, const std::string& path, const std::string& rule) {
            requests.emplace_back(path, rule);
            nameAfterFile(player, path, rule);
        });
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    const std::vector<std::pair<std::string, std::string>> expected = {{"players\\left.omb", "Block game"},
                                                                       {"players\\me.omb", "Block game"}};
    EXPECT_EQ(requests, expected);
    EXPECT_EQ(game->players[0].name, "from players\\left.omb");
    EXPECT_EQ(game->players[1].name, "Me"); // the local player keeps the name from the options
    EXPECT_EQ(game->players[1].filePath, "players\\me.omb");
    EXPECT_EQ(game->players[1].kind, kLocalHuman);
    // The days between saving and loading are no playing time.
    EXPECT_DOUBLE_EQ(game->playTime, 0.03125);
    EXPECT_DOUBLE_EQ(game->lastTick, kNow + 2);
    EXPECT_DOUBLE_EQ(game->startTime, kNow);
}

// After a good save, a folder at the temporary file's name makes the next save fail, and the
// earlier file must keep every byte. The changed score would show if anything had been written
// over it.
TEST_F(SavedGameTest, FailedSaveLeavesThePreviousFileWhole) {
    LayPosition();
    ASSERT_TRUE(game->SaveGame(file).ok());
    const std::string previous = testing::ReadBytes(file);
    // Something in the way of the temporary file makes the write fail before the rename.
    std::filesystem::create_directory(dir.path() / "game.gme.tmp");
    game->players[0].score = 99;
    EXPECT_FALSE(game->SaveGame(file).ok());
    EXPECT_EQ(testing::ReadBytes(file), previous);
    // A save into a folder that does not exist fails as well.
    EXPECT_FALSE(game->SaveGame(dir.path() / "no folder" / "game.gme").ok());
}

TEST_F(SavedGameTest, RuleOfAFileIsItsFirstLine) {
    // Only the first line matters. A bare name without a line end gives that name, and an empty
    // file gives no rule.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {JoinLinesCrLf(kPosition), "Block game"},
        {"Cuban block game", "Cuban block game"},
        {"", std::nullopt},
    };
    for (const auto& [bytes, rule] : cases) {
        testing::WriteBytes(file, bytes);
        EXPECT_EQ(GetRegleFromFile(file), rule);
    }
    // A missing file also gives no rule.
    EXPECT_EQ(GetRegleFromFile(dir.path() / "missing.gme"), std::nullopt);
}

} // namespace
} // namespace quenlor
