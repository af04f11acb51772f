// The quenlor-sim command as users run it: its answers to bad arguments, and a seeded run that
// writes the same log file twice.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace quenlor::testing {
namespace {

struct Result {
    int exitCode = -1;
    // The two streams are merged, so a message is found whichever stream the program writes it to.
    std::string output; // stdout and stderr together
};

// Only the executable path is quoted here. The arguments go to the shell as they stand, so callers
// quote any path that may hold spaces.
Result runSim(const std::string& arguments) {
    Result result;
    const std::string command = std::string("'") + QUENLOR_SIM_EXE + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    // If the process cannot be started, the result keeps exit code -1 and empty output, which
    // fails every expectation.
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    // The output is read until end of file, so all of it is collected before pclose waits for the
    // process to exit.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        result.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    // A process killed by a signal has no exit code, so it is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Most cases pass a valid data folder, so that each case fails only on the argument it tests.
const std::string kData = std::string("--data '") + QUENLOR_DATA_DIR + "' ";

TEST(QuenlorSimCommand, AnswersBadArgumentsWithAMessageAndExitCode2) {
    const struct {
        std::string arguments;
        const char* message;
    } cases[] = {
        {kData + "--players five", "--players takes a whole number, not \"five\""},
        {kData + "--players 5", "must be 2, 3 or 4, not 5"},
        {kData + "--rule Poker", "unknown rule \"Poker\""},
        {kData + "--rule 'Cuban block game' --players 2", "played by 4 players, not 2"},
        {kData + "--matches 0", "--matches takes a whole number of at least 1"},
        {kData + "--max-rounds -3", "--max-rounds takes a whole number of at least 1"},
        {kData + "--seed -1", "--seed takes a whole number"},
        {kData + "--apply-tactic maybe", "--apply-tactic takes on or off"},
        {kData + "--move-times yes", "--move-times takes on or off"},
        {kData + "--opposite nobody.omb", "no player file \"nobody.omb\""},
        {kData + "--colour red", "unknown option --colour"},
        {kData + "--seed", "--seed needs a value"},
        {kData + "stray", "unexpected argument \"stray\""},
        {"--data /nonexistent/quenlor", "no data folder"},
    };
    for (const auto& c : cases) {
        const Result r = runSim(c.arguments);
        // Every bad argument must give exit code 2.
        EXPECT_EQ(r.exitCode, 2) << c.arguments;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << "\n" << r.output;
    }
}

TEST(QuenlorSimCommand, HelpNamesEverySeatOption) {
    // Help must exit with code 0, unlike a bad argument.
    const Result r = runSim("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option :
         {"--left", "--me", "--right", "--opposite", "--max-rounds", "--log", "--move-times"}) {
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
    }
}

TEST(QuenlorSimCommand, SeededRunsWriteIdenticalLogsAndReportEveryMatch) {
    const TempDir dir;
    const std::string args =
        kData + "--rule 'Martinican block game' --players 3 --matches 5 --seed 42 --left hiro.omb --log ";
    const Result first = runSim(args + "'" + (dir.path() / "a.jsonl").string() + "'");
    // The second run also passes --apply-tactic=on, so equal logs show that this value behaves as
    // the default does.
    const Result second = runSim(args + "'" + (dir.path() / "b.jsonl").string() + "' --apply-tactic=on");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::string log = ReadBytes(dir.path() / "a.jsonl");
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log, ReadBytes(dir.path() / "b.jsonl"));
    EXPECT_NE(log.find("\"seats\":[\"hiro.omb\","), std::string::npos);
    // Once the run is over, no .part file may be left next to the log.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a.jsonl.part"));
    for (const char* line :
         {"match 1: ", "match 5: ", "seed 42", "wins:", "unfinished:", "matches per second"}) {
        EXPECT_NE(first.output.find(line), std::string::npos) << line << "\n" << first.output;
    }
}

// The expert takes a seat by its file like any player; the turn times name every seat.
TEST(QuenlorSimCommand, SeatsTheExpertAndPrintsTurnTimes) {
    // Two matches of the Draw game are played, with the expert file seated on the left.
    const Result r = runSim(kData + "--rule 'Draw game' --players 2 --matches 2 --seed 3 --left expert.omb "
                                    "--move-times on");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* line : {"match 2: ", "move time:     seat 0: ", "move time:     seat 1: ", "p95"}) {
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    }
}

} // namespace
} // namespace quenlor::testing
