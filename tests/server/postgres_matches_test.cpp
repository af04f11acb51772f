// Two quenlor-server processes on one PostgreSQL database that the test starts itself; the
// players of every table are spread across both servers, so lobby, seating, every move and
// the results go through the database. A PostgreSQL that cannot start fails the test.
#include "postgres_process.h"
#include "server_process.h"
#include "storage.h"

#include <gtest/gtest.h>

namespace quenlor {
namespace {

TEST(PostgresServers, TwoServersShareLobbyTablesAndResults) {
    testing::PostgresProcess postgres;
    ASSERT_FALSE(postgres.Address().empty()) << "PostgreSQL did not start: " << postgres.Error();
    // Create the schema and the competitions before both servers race to do it.
    ASSERT_TRUE(testing::AddTableSizeCompetitions(postgres.Address()));
    testing::ServerProcess first({}, postgres.Address());
    testing::ServerProcess second({}, postgres.Address());
    ASSERT_FALSE(first.Site().empty()) << "the first server did not start";
    ASSERT_FALSE(second.Site().empty()) << "the second server did not start";

    for (const bool protectedMode : {false, true}) {
        SCOPED_TRACE(protectedMode ? "protected" : "exact");
        std::vector<pid_t> bots;
        for (const int players : {2, 3, 4}) {
            // Bot i signs in at one server or the other, in turn: every table spans both.
            std::vector<std::string> args = {QUENLOR_WEBBOT_PATH,
                                             "--site",
                                             first.Site(),
                                             "--site",
                                             second.Site(),
                                             "--players",
                                             std::to_string(players),
                                             "--competition",
                                             testing::TableSizeCompetition(players),
                                             "--poll-ms",
                                             "100"};
            if (protectedMode) {
                args.emplace_back("--protected");
            }
            bots.push_back(testing::StartProgram(args));
        }
        for (std::size_t i = 0; i < bots.size(); ++i) {
            // Each bot checks that the server it uses recorded the winners its own game found.
            EXPECT_EQ(testing::WaitProgram(bots[i]), 0) << i + 2 << " players";
        }
    }

    // Two finished games per competition, each stored once, none cancelled.
    std::string error;
    const auto storage = server::OpenStorage(postgres.Address(), error);
    ASSERT_TRUE(storage) << error;
    for (const int players : {2, 3, 4}) {
        const auto standings = storage->Standings(testing::TableSizeCompetition(players));
        ASSERT_EQ(standings.size(), static_cast<std::size_t>(2 * players)) << players << " players";
        for (const auto& s : standings) {
            EXPECT_EQ(s.played, 1) << s.nickname;
            const auto results = storage->ResultsOf(s.nickname, 10);
            ASSERT_EQ(results.size(), 1u) << s.nickname;
            EXPECT_EQ(results[0].status, "finished") << results[0].reason;
        }
    }
}

} // namespace
} // namespace quenlor
