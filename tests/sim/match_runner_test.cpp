// The match runner: seeded runs replay byte for byte; every turn of thousands of seeded matches
// keeps the rules, checked by replaying the log without the engine; the round limit; the runs it
// refuses; and a run leaves the data folder as it found it.
#include "sim/log_checker.h"
#include "sim/log_json.h"
#include "sim/match_runner.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>

namespace quenlor::testing {
namespace {

// Thousands where play is fast; under the sanitizers a match costs some 50 times more, and the
// optimized test run carries the numbers.
#ifdef NDEBUG
constexpr int kMatchesPerConfiguration = 2000;
#else
// This is the count for builds without NDEBUG, which are the sanitizer builds where each match is
// slow.
constexpr int kMatchesPerConfiguration = 40;
#endif

// Each test starts from these defaults and changes only the fields it is about.
SimOptions simOptions(const std::string& rule, int players, int matches, std::uint64_t seed) {
    SimOptions o;
    o.rule = rule;
    o.players = players;
    o.matches = matches;
    o.seed = seed;
    o.dataFolder = QUENLOR_DATA_DIR;
    return o;
}

struct LoggedRun {
    RunOutcome outcome;
    std::string log;
};

// Every line ends with a newline, so two runs can be compared as whole strings and split again
// into lines later.
LoggedRun run(const SimOptions& o) {
    LoggedRun r;
    RunHooks hooks;
    hooks.log = [&r](std::string_view line) {
        r.log += line;
        r.log += '\n';
    };
    r.outcome = RunMatches(o, hooks);
    return r;
}

// The log checked line by line as it is written.
LogChecker::Counts runChecked(const SimOptions& o, std::vector<std::string>& violations) {
    // The checker is given the run's own maxRounds, so a match the runner stops at the limit is
    // expected to be reported as unfinished.
    LogChecker checker(ModelOf(o.rule), o.players, o.seed, o.matches, o.maxRounds);
    RunHooks hooks;
    // Lines are checked as they are written, so the full log is never held in memory.
    hooks.log = [&checker](std::string_view line) { checker.Line(line); };
    const RunOutcome outcome = RunMatches(o, hooks);
    // EXPECT rather than ASSERT, so that Finish still runs and any violations are still reported
    // after a failed run.
    EXPECT_TRUE(outcome.status.ok()) << outcome.status.message();
    checker.Finish();
    violations = checker.Violations();
    return checker.counts();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

struct Configuration {
    const char* rule;
    int players;
    std::uint64_t seed;
    bool applyTactic = true;
};

// The Cuban rule appears only with 4 seats, the only count the runner accepts for it. Seed 108
// repeats the 4-seat Block game with tactics turned off.
const Configuration kConfigurations[] = {
    {"Block game", 2, 101},
    {"Block game", 3, 102},
    {"Block game", 4, 103},
    {"Block game", 4, 108, false},
    {"Cuban block game", 4, 104},
    {"Martinican block game", 2, 105},
    {"Martinican block game", 3, 106},
    {"Martinican block game", 4, 107},
};

// The shipped players, each with its own behaviour for every rule.
SimOptions simOptions(const Configuration& c, int matches) {
    // Four seat files are always given, whatever the number of players.
    SimOptions o = simOptions(c.rule, c.players, matches, c.seed);
    o.seatFiles = {"hiro.omb", "lise.omb", "marta.omb", "ramon.omb"};
    o.applyTactic = c.applyTactic;
    return o;
}

void PrintTo(const Configuration& c, std::ostream* os) {
    *os << c.rule << ", " << c.players << " players, seed " << c.seed
        << (c.applyTactic ? "" : ", no tactics");
}

// Parameter names may only hold letters, digits and underscores, so spaces are removed. For
// example, Block game with 4 seats and no tactics becomes "Blockgame4NoTactics", which keeps it
// distinct from the other 4-seat Block game run.
std::string configurationName(const ::testing::TestParamInfo<Configuration>& info) {
    std::string name = std::string(info.param.rule) + std::to_string(info.param.players) +
                       (info.param.applyTactic ? "" : "NoTactics");
    std::erase(name, ' ');
    return name;
}

// Reproducibility

class SeededRun : public ::testing::TestWithParam<Configuration> {};

TEST_P(SeededRun, SameSeedGivesTheSameLogByteForByteAndAnotherSeedAnotherLog) {
    const Configuration c = GetParam();
    // Three runs of 4 matches each: two with the same seed and one whose seed is one higher.
    const LoggedRun first = run(simOptions(c, 4));
    const LoggedRun again = run(simOptions(c, 4));
    SimOptions otherSeed = simOptions(c, 4);
    otherSeed.seed += 1;
    const LoggedRun other = run(otherSeed);
    ASSERT_TRUE(first.outcome.status.ok()) << first.outcome.status.message();
    ASSERT_FALSE(first.log.empty());
    EXPECT_EQ(first.log, again.log);
    // This guards against a runner that ignores its seed, which would make the equality above
    // prove nothing.
    EXPECT_NE(first.log, other.log);
}

INSTANTIATE_TEST_SUITE_P(Variants, SeededRun, ::testing::ValuesIn(kConfigurations), configurationName);

// The rules on every turn

class SimulatedMatches : public ::testing::TestWithParam<Configuration> {};

TEST_P(SimulatedMatches, KeepTheRulesOnEveryTurnAndEndExactlyAtTheirTargets) {
    const Configuration c = GetParam();
    const SimOptions o = simOptions(c, kMatchesPerConfiguration);
    std::vector<std::string> violations;
    const LogChecker::Counts counts = runChecked(o, violations);
    EXPECT_TRUE(violations.empty()) << c.rule << ", " << c.players << " players, seed " << c.seed << ":\n"
                                    << joined(violations);
    // Under the default round limit, every match must reach its target.
    EXPECT_EQ(counts.finished, kMatchesPerConfiguration);
    // The checks saw the moments that decide rounds, not only easy go-outs.
    EXPECT_GT(counts.knocks, 0);
    EXPECT_GT(counts.blocked, 0);
    // Restarts are only required with more than 2 seats.
    if (ModelOf(c.rule).restartsWhenAllWon && c.players > 2) {
        EXPECT_GT(counts.restarts, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, SimulatedMatches, ::testing::ValuesIn(kConfigurations), configurationName);

// The round limit

TEST(MatchRunner, RoundLimitReportsEveryStoppedMatchAsUnfinished) {
    for (const Configuration& c : kConfigurations) {
        SimOptions o = simOptions(c, 10);
        // With one round allowed, every match that is not won in its first round must be logged as
        // unfinished.
        o.maxRounds = 1;
        std::vector<std::string> violations;
        const LogChecker::Counts counts = runChecked(o, violations);
        EXPECT_TRUE(violations.empty()) << c.rule << " " << c.players << ":\n" << joined(violations);
        // Every match is counted exactly once, as either finished or unfinished.
        EXPECT_EQ(counts.finished + counts.unfinished, 10) << c.rule << " " << c.players;
        EXPECT_GT(counts.unfinished, 0) << c.rule << " " << c.players;
        // Three rounds won are needed to win a Martinican match.
        if (ModelOf(c.rule).scoring == Scoring::RoundsWon) {
            EXPECT_EQ(counts.unfinished, 10);
        }
    }
}

TEST(MatchRunner, SummaryAgreesWithTheLog) {
    // Restarts, finished and unfinished matches together.
    SimOptions o = simOptions("Martinican block game", 3, 30, 11);
    // With a limit of 4 rounds over 30 matches, both restarts and unfinished matches occur, and
    // the test below requires both.
    o.maxRounds = 4;
    const LoggedRun r = run(o);
    ASSERT_TRUE(r.outcome.status.ok());
    std::vector<int> wins(3, 0);
    RunSummary fromLog;
    std::size_t from = 0;
    // The log is split at each newline. Every line ends with one, so no line is missed.
    for (std::size_t to = r.log.find('\n'); to != std::string::npos;
         from = to + 1, to = r.log.find('\n', from)) {
        const Json line = ParseJson(std::string_view(r.log).substr(from, to - from));
        ASSERT_TRUE(line.is_object());
        const std::string& type = Text(*Find(line, "type"));
        // Each comparison adds 1 when it is true and 0 when it is false.
        fromLog.matches += type == "match";
        fromLog.unfinished += type == "unfinished";
        fromLog.rounds += type == "round_end";
        fromLog.restarts += type == "restart";
        if (type == "match_end") {
            for (const Json& w : *Find(line, "winners")) {
                // Winners are seat indexes, so each one adds a win to that seat.
                ++wins[w.get<std::size_t>()];
            }
        }
    }
    // Summarize is given the seat count, which sets the length of its wins vector and lets it be
    // compared with the 3 counts taken from the log.
    const RunSummary summary = Summarize(r.outcome.matches, 3);
    EXPECT_EQ(summary.matches, 30);
    EXPECT_EQ(summary.matches, fromLog.matches);
    EXPECT_EQ(summary.unfinished, fromLog.unfinished);
    EXPECT_GT(summary.unfinished, 0);
    EXPECT_EQ(summary.rounds, fromLog.rounds);
    EXPECT_EQ(summary.restarts, fromLog.restarts);
    EXPECT_GT(summary.restarts, 0);
    EXPECT_EQ(summary.wins, wins);
}

// Runs it refuses

TEST(MatchRunner, RefusesRunsThatCannotStart) {
    const struct {
        const char* what;
        std::function<void(SimOptions&)> change;
        const char* message;
    } cases[] = {
        {"unknown rule", [](SimOptions& o) { o.rule = "Domino poker"; }, "unknown rule \"Domino poker\""},
        {"five players", [](SimOptions& o) { o.players = 5; }, "must be 2, 3 or 4, not 5"},
        {"one player", [](SimOptions& o) { o.players = 1; }, "must be 2, 3 or 4, not 1"},
        {"Cuban with three",
         [](SimOptions& o) {
             o.rule = "Cuban block game";
             o.players = 3;
         },
         "Cuban block game is played by 4 players, not 3"},
        {"no matches", [](SimOptions& o) { o.matches = 0; }, "matches must be at least 1"},
        {"no rounds", [](SimOptions& o) { o.maxRounds = 0; }, "round limit must be at least 1"},
        {"missing player", [](SimOptions& o) { o.seatFiles[2] = "nobody.omb"; },
         "no player file \"nobody.omb\""},
        {"missing data", [](SimOptions& o) { o.dataFolder = "/nonexistent/quenlor"; }, "no data folder"},
    };
    for (const auto& c : cases) {
        // The base options are valid, so each case fails only because of the one field it changes.
        SimOptions o = simOptions("Block game", 3, 1, 1);
        c.change(o);
        const Status checked = CheckSimOptions(o);
        EXPECT_FALSE(checked.ok()) << c.what;
        EXPECT_NE(checked.message().find(c.message), std::string::npos)
            << c.what << ": " << checked.message();
        // A run with refused options must stop before any match, so it must leave neither results
        // nor log lines.
        const LoggedRun r = run(o);
        EXPECT_FALSE(r.outcome.status.ok()) << c.what;
        EXPECT_TRUE(r.outcome.matches.empty() && r.log.empty()) << c.what;
    }
}

TEST(MatchRunner, RuleNamesIgnoreLetterCaseAndTheLogNamesTheRuleAsTheGameDoes) {
    // The rule name is given in mixed letter case.
    const LoggedRun r = run(simOptions("cuban BLOCK game", 4, 1, 3));
    ASSERT_TRUE(r.outcome.status.ok()) << r.outcome.status.message();
    // rfind with position 0 can only match at the very start, so this checks that the log begins
    // with the match line naming the rule.
    EXPECT_EQ(r.log.rfind("{\"type\":\"match\",\"rule\":\"Cuban block game\"", 0), 0u);
}

// Files

// Every file below the folder with its size.
std::map<std::string, std::uintmax_t> listing(const std::filesystem::path& root) {
    // Folders are listed with size 0, so even a new empty folder left in the data makes the two
    // listings differ.
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        files[entry.path().lexically_relative(root).string()] =
            entry.is_regular_file() ? entry.file_size() : 0;
    }
    return files;
}

TEST(MatchRunner, WritesItsStatisticsInAScratchFolderThatItRemovesAndLeavesTheDataAlone) {
    const TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    const std::filesystem::path temp = dir.path() / "tmp";
    std::filesystem::copy(QUENLOR_DATA_DIR, data, std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(temp);
    const std::map<std::string, std::uintmax_t> before = listing(data);
    // The old value is copied out before setenv, which may overwrite the text it points to.
    const char* savedTemp = std::getenv("TMPDIR");
    const std::string saved = savedTemp != nullptr ? savedTemp : "";
    // The scratch location is pointed at a fresh folder inside the test's own temporary folder, so
    // it can be checked for leftovers at the end.
    setenv("TMPDIR", temp.c_str(), 1);

    SimOptions o = simOptions("Block game", 4, 3, 5);
    o.dataFolder = data;
    RunHooks hooks;
    int statisticsSeen = 0;
    // After each match, every scratch folder that holds the statistics file adds one. Three
    // matches each seeing one gives the expected count of 3.
    hooks.matchPlayed = [&](const MatchResult&) {
        for (const auto& scratch : std::filesystem::directory_iterator(temp)) {
            statisticsSeen += std::filesystem::exists(scratch.path() / "games" / "stat" / "Block game.sta");
        }
    };
    const RunOutcome outcome = RunMatches(o, hooks);

    // TMPDIR is restored before any ASSERT, so a failure cannot leave it changed for later tests.
    if (savedTemp != nullptr) {
        setenv("TMPDIR", saved.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    ASSERT_TRUE(outcome.status.ok()) << outcome.status.message();
    EXPECT_EQ(statisticsSeen, 3);
    EXPECT_EQ(listing(data), before);
    // The scratch folders must all be gone once the run is over.
    EXPECT_TRUE(std::filesystem::is_empty(temp));
}

} // namespace
} // namespace quenlor::testing
