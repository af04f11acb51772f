// Whole Martinican matches between quenlor-webbot players and the real quenlor-server.
#include "server_process.h"
#include "transcript_check.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace quenlor {
namespace {

// Runs whole matches between webbot processes and one server, then checks the server's SQLite
// database and the bots' transcripts. PlayAllTableSizes adds the competitions Two, Three and Four,
// starts one bot per table size at once and waits for all, then expects three finished games and
// none cancelled, counted by CountGames, which gives -1 when the database does not open.
// CheckTranscripts runs every file in the transcript folder through the transcript helpers; exact
// mode must show leaks and protected mode none. A last test checks help and bad options of both
// programs.
int CountGames(const std::filesystem::path& db, const char* status) {
    sqlite3* handle = nullptr;
    int count = -1;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM games WHERE status = ?", -1, &stmt, nullptr);
        // SQLITE_STATIC is enough because status outlives the statement's step.
        sqlite3_bind_text(stmt, 1, status, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            count = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    // Closed even when open failed, as sqlite3_open_v2 can still return a handle then.
    sqlite3_close(handle);
    return count;
}

// Every bot's transcript in `folder`, checked for other seats' hidden dominoes.
std::vector<testing::TranscriptFindings> CheckTranscripts(const std::filesystem::path& folder,
                                                          bool numbered) {
    std::vector<testing::TranscriptFindings> found;
    // One finding per folder entry, in the iterator's unspecified order.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        found.push_back(testing::CheckTranscript(
            testing::TranscriptCommands(testing::TranscriptReplies(entry.path()), numbered)));
    }
    return found;
}

// Two, three and four bots play at once against one server, in the given mode.
void PlayAllTableSizes(const testing::ServerProcess& server, const std::filesystem::path& transcripts,
                       bool protectedMode) {
    std::vector<pid_t> bots;
    ASSERT_TRUE(testing::AddTableSizeCompetitions(server.DatabaseAddress()));
    // All three bots start before any is waited on, so the three table sizes play at once on one
    // server.
    for (const int players : {2, 3, 4}) {
        // The bot checks that the server recorded every match with the winners its own game found.
        std::vector<std::string> args = {QUENLOR_WEBBOT_PATH,
                                         "--site",
                                         server.Site(),
                                         "--players",
                                         std::to_string(players),
                                         "--matches",
                                         "1",
                                         "--poll-ms",
                                         "100",
                                         "--transcript",
                                         transcripts.string(),
                                         "--competition",
                                         testing::TableSizeCompetition(players)};
        if (protectedMode) {
            args.emplace_back("--protected");
        }
        bots.push_back(testing::StartProgram(args));
    }
    for (std::size_t i = 0; i < bots.size(); ++i) {
        EXPECT_EQ(testing::WaitProgram(bots[i]), 0) << i + 2 << " players";
    }
    // One finished game per table size: sizes 2, 3 and 4 give 3.
    EXPECT_EQ(CountGames(server.Database(), "finished"), 3);
    EXPECT_EQ(CountGames(server.Database(), "cancelled"), 0);
}

TEST(ServerMatches, TwoThreeAndFourBotsFinishTheirMatches) {
    testing::ServerProcess server;
    ASSERT_FALSE(server.Site().empty()) << "the server did not start";
    testing::TempDir transcripts;
    PlayAllTableSizes(server, transcripts.path(), false);
    // The exact protocol hands every client the others' hands: the check must see that.
    const auto found = CheckTranscripts(transcripts.path(), false);
    // Nine entries, matching 2 + 3 + 4 players.
    ASSERT_EQ(found.size(), 9u);
    for (const auto& f : found) {
        EXPECT_GT(f.deals, 0);
        // Exact mode must show leaks, which proves the check can find them.
        EXPECT_GT(f.leaks, 0);
    }
}

TEST(ServerMatches, ProtectedClientsNeverSeeAHiddenDomino) {
    testing::ServerProcess server;
    ASSERT_FALSE(server.Site().empty()) << "the server did not start";
    testing::TempDir transcripts;
    PlayAllTableSizes(server, transcripts.path(), true);
    const auto found = CheckTranscripts(transcripts.path(), true);
    ASSERT_EQ(found.size(), 9u);
    for (const auto& f : found) {
        EXPECT_GT(f.deals, 0);
        EXPECT_GT(f.revealedMoves, 0);
        EXPECT_EQ(f.leaks, 0) << (f.problems.empty() ? "" : f.problems.front());
    }
}

TEST(ServerMatches, HelpAndBadOptions) {
    EXPECT_EQ(testing::RunProgram({QUENLOR_SERVER_PATH, "--help"}), 0);
    EXPECT_EQ(testing::RunProgram({QUENLOR_WEBBOT_PATH, "--help"}), 0);
    EXPECT_NE(testing::RunProgram({QUENLOR_SERVER_PATH, "--db", "postgresql://localhost/x"}), 0);
    EXPECT_NE(testing::RunProgram({QUENLOR_SERVER_PATH, "--no-such-option"}), 0);
    EXPECT_NE(testing::RunProgram({QUENLOR_WEBBOT_PATH, "--players", "2"}), 0); // no site
    // Five players must be refused even with a site given.
    EXPECT_NE(testing::RunProgram({QUENLOR_WEBBOT_PATH, "--site", "http://127.0.0.1:1/", "--players", "5"}),
              0);
}

} // namespace
} // namespace quenlor
