// The game's line in the statistics log.
#include "common/date_time.h"
#include "common/program_path.h"
#include "common/regional_format.h"
#include "common/text_file.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quenlor {
namespace {

// Fixture whose logs land in its own temporary folder. SetUp saves the regional format and program
// folder, and TearDown puts both back, so other tests keep their settings.
class LogMatchTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        savedFormat_ = CurrentRegionalFormat();
        savedFolder_ = ProgramFolder();
        // Day/month/year dates and a 24-hour clock make every logged time a fixed string the cases
        // can compare character by character.
        SetRegionalFormat({"%d/%m/%Y", "%H:%M:%S", "AM", "PM"});
        SetProgramFolder(dir_.path());
        game->ruleName = "Block game";
        game->startTime = EncodeDateTime({2026, 12, 12, 18, 30, 0, 0});
        // A playing time is a date on day 0, so 25 minutes 10 seconds is logged as "30/12/1899
        // 00:25:10", the second field of every line.
        game->playTime = EncodeDateTime({1899, 12, 30, 0, 25, 10, 0});
        game->lastTick = EncodeDateTime({2026, 12, 12, 18, 55, 10, 0});
        const int levels[] = {1, 9, 2, 3}; // seat 1 is the human: its level is never written
        for (std::size_t seat = 0; seat < 4; ++seat) {
            game->players[seat].level = levels[seat];
        }
    }
    void TearDown() override {
        SetRegionalFormat(savedFormat_);
        SetProgramFolder(savedFolder_);
    }

    // Reads the log under games/stat in the temporary program folder. Gives an empty list when the
    // file cannot be read.
    std::vector<std::string> logLines(const std::string& name) const {
        const auto file = ReadTextFile(dir_.path() / "games" / "stat" / name);
        return file ? file->lines : std::vector<std::string>{};
    }

    testing::TempDir dir_;

private:
    RegionalFormat savedFormat_;
    std::filesystem::path savedFolder_;
};

// The result letter follows seat 1. It is W when seat 1 is among the winners and L when it is
// among the losers. It is A whenever the game is abandoned, even with winners set, and then the
// score is written as 0. It is F when neither list names it. The line then holds the seat count 4,
// the levels of the other seats, and false.
TEST_F(LogMatchTest, ResultScoreAndOpponentLevels) {
    struct Case {
        std::vector<int> winners;
        std::vector<int> losers;
        bool abandoned;
        std::string tail;
    };
    // Levels of seats 0, 2 and 3 are 1, 2 and 3; seat 1 has 61 points.
    const Case cases[] = {
        {{1}, {0, 2, 3}, false, "W&61&4&1&2&3&false&"}, {{0}, {1, 2, 3}, false, "L&61&4&1&2&3&false&"},
        {{}, {}, true, "A&0&4&1&2&3&false&"},           {{1}, {0}, true, "A&0&4&1&2&3&false&"},
        {{}, {}, false, "F&61&4&1&2&3&false&"},
    };
    // Every pass appends one line to the same log, so the last line is always the line of the case
    // just run.
    for (const Case& c : cases) {
        game->matchWinners = c.winners;
        game->matchLosers = c.losers;
        game->abandoned = c.abandoned;
        game->players[1].score = 61;
        ASSERT_TRUE(game->LogMatch());
        EXPECT_EQ(logLines("Block game.sta").back(),
                  "12/12/2026 18:30:00&30/12/1899 00:25:10&12/12/2026 18:55:10&" + c.tail);
    }
    // The first line is the rule name, written once. The five cases then give a header and five
    // match lines, six in all.
    EXPECT_EQ(logLines("Block game.sta").front(), "Block game");
    EXPECT_EQ(logLines("Block game.sta").size(), 6u);
}

// A non-empty surname is added to the file name after " - ", giving a header and one line.
TEST_F(LogMatchTest, NicknameNamesTheLogAndWebGamesWriteNothing) {
    options.surname = "Ace";
    ASSERT_TRUE(game->LogMatch());
    EXPECT_EQ(logLines("Block game - Ace.sta").size(), 2u);

    options.surname.clear();
    // With webGame set, LogMatch still reports success but creates no log at all.
    game->webGame = 1;
    ASSERT_TRUE(game->LogMatch());
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "games" / "stat" / "Block game.sta"));
}

} // namespace
} // namespace quenlor
