// Bots play through a relay that drops, delays and cuts the server's replies: protected mode
// finishes every match; the exact protocol, which delivers each command once, ends the way the
// client ends a game it lost track of.
#include "fault_relay.h"
#include "server_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quenlor {
namespace {

// The messages the client shows when a game ends without it.
const char* const kClientMessages[] = {"One of the players have left the game."};

struct BotRun {
    int status = -1;
    std::string errors;
};

// Starts the server behind the relay, then 2, 3 and 4 bots at once through it.
std::vector<BotRun> PlayThroughRelay(const testing::Faults& faults, unsigned seed, bool protectedMode,
                                     const std::vector<std::string>& botOptions,
                                     testing::FaultRelay::Tally& tally) {
    testing::FaultRelay relay(faults, seed);
    EXPECT_NE(relay.Port(), 0);
    const std::string relayUrl = "http://127.0.0.1:" + std::to_string(relay.Port()) + "/";
    // The competition list sends the clients to the relay.
    testing::ServerProcess server({"--public-url", relayUrl});
    EXPECT_FALSE(server.Site().empty()) << "the server did not start";
    const std::string site = server.Site();
    relay.SetTarget(static_cast<unsigned short>(std::stoi(site.substr(site.rfind(':') + 1))));
    EXPECT_TRUE(testing::AddTableSizeCompetitions(server.DatabaseAddress()));

    testing::TempDir logs;
    std::vector<pid_t> bots;
    for (const int players : {2, 3, 4}) {
        std::vector<std::string> args = {QUENLOR_WEBBOT_PATH,
                                         "--site",
                                         relayUrl,
                                         "--players",
                                         std::to_string(players),
                                         "--competition",
                                         testing::TableSizeCompetition(players),
                                         "--poll-ms",
                                         "40"};
        args.insert(args.end(), botOptions.begin(), botOptions.end());
        if (protectedMode) {
            args.emplace_back("--protected");
        }
        bots.push_back(testing::StartProgram(args, (logs.path() / std::to_string(players)).string()));
    }
    std::vector<BotRun> runs;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        BotRun run;
        run.status = testing::WaitProgram(bots[i]);
        std::ifstream in(logs.path() / std::to_string(i + 2));
        std::stringstream text;
        text << in.rdbuf();
        run.errors = text.str();
        runs.push_back(run);
    }
    tally = relay.Counts();
    return runs;
}

TEST(FaultInjection, ProtectedModeFinishesEveryMatch) {
    testing::Faults faults;
    faults.drop = 0.1;
    faults.cut = 0.05;
    faults.delay = 0.1;
    faults.maxDelay = std::chrono::milliseconds(250);
    testing::FaultRelay::Tally tally;
    // About half a minute; the limit only stops a run that has gone wrong.
    const auto runs = PlayThroughRelay(faults, 1234, true, {"--match-timeout", "80"}, tally);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].status, 0) << i + 2 << " players: " << runs[i].errors;
    }
    EXPECT_GT(tally.dropped, 0);
    EXPECT_GT(tally.cut, 0);
    EXPECT_GT(tally.delayed, 0);
}

TEST(FaultInjection, ExactModeEndsWithTheClientsMessages) {
    testing::Faults faults;
    // Only game polls: a lost "you are seated" would keep a bot in the lobby past the test.
    faults.scope = " /game/play.php?req=03";
    faults.drop = 0.25;
    faults.cut = 0.1;
    testing::FaultRelay::Tally tally;
    const auto runs =
        PlayThroughRelay(faults, 99, false, {"--watchdog-seconds", "6", "--match-timeout", "50"}, tally);
    int gaveUp = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Every failure the bots report is the client's own message for a game it lost.
        std::istringstream lines(runs[i].errors);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("quenlor-webbot:", 0) == 0) {
                continue; // the count of failed matches
            }
            bool known = false;
            for (const char* message : kClientMessages) {
                known = known || line.find(message) != std::string::npos;
            }
            EXPECT_TRUE(known) << i + 2 << " players: " << line;
            gaveUp += known ? 1 : 0;
        }
    }
    // A third of the polls lost: no match of nine players keeps every move it is sent.
    EXPECT_GT(gaveUp, 0);
    EXPECT_GT(tally.dropped + tally.cut, 0);
}

} // namespace
} // namespace quenlor
