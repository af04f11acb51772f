// Whole Martinican matches between quenlor-webbot players and the real quenlor-server.
#include "server_process.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace quenlor {
namespace {

int CountGames(const std::filesystem::path& db, const char* status) {
    sqlite3* handle = nullptr;
    int count = -1;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM games WHERE status = ?", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, status, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            count = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(handle);
    return count;
}

TEST(ServerMatches, TwoThreeAndFourBotsFinishTheirMatches) {
    testing::ServerProcess server;
    ASSERT_FALSE(server.Site().empty()) << "the server did not start";
    int expected = 0;
    for (const int players : {2, 3, 4}) {
        // The bot checks that the server recorded every match with the winners its own game found.
        EXPECT_EQ(testing::RunProgram({QUENLOR_WEBBOT_PATH, "--site", server.Site(), "--players",
                                       std::to_string(players), "--matches", "1", "--poll-ms", "100"}),
                  0)
            << players << " players";
        expected += 1;
    }
    EXPECT_EQ(CountGames(server.Database(), "finished"), expected);
    EXPECT_EQ(CountGames(server.Database(), "cancelled"), 0);
}

TEST(ServerMatches, HelpAndBadOptions) {
    EXPECT_EQ(testing::RunProgram({QUENLOR_SERVER_PATH, "--help"}), 0);
    EXPECT_EQ(testing::RunProgram({QUENLOR_WEBBOT_PATH, "--help"}), 0);
    EXPECT_NE(testing::RunProgram({QUENLOR_SERVER_PATH, "--db", "postgresql://localhost/x"}), 0);
    EXPECT_NE(testing::RunProgram({QUENLOR_SERVER_PATH, "--no-such-option"}), 0);
    EXPECT_NE(testing::RunProgram({QUENLOR_WEBBOT_PATH, "--players", "2"}), 0); // no site
    EXPECT_NE(testing::RunProgram({QUENLOR_WEBBOT_PATH, "--site", "http://127.0.0.1:1/", "--players", "5"}),
              0);
}

} // namespace
} // namespace quenlor
