// The match runner: complete matches between computer players, headless and reproducible from a
// seed, driven the way the main window's loop drives a game, with an optional JSON-lines log.
#pragma once

#include "common/status.h"
#include "sim/match_log.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quenlor {

struct SimOptions {
    std::string rule = "Block game";
    int players = 4;
    int matches = 1;
    std::uint64_t seed = 1;
    // The player file of each seat, a file name in the data folder's players/: seat 0 on the
    // left of seat 1, seat 1 the human's seat (played by the computer), seat 2 on the right,
    // seat 3 opposite. A player without a behaviour file for the rule plays as the standard player.
    std::array<std::string, 4> seatFiles{"standard player.omb", "standard player.omb", "standard player.omb",
                                         "standard player.omb"};
    // The program's data tree (players/, games/). It is only read: see RunMatches.
    std::filesystem::path dataFolder;
    bool applyTactic = true;
    // A match still running after this many rounds (restarts included) is stopped as unfinished.
    int maxRounds = 1000;
};

struct MatchResult {
    int match = 0; // 1 for the run's first match
    bool finished = false;
    std::vector<int> winners; // the match winners; empty when unfinished
    std::vector<int> scores;  // every seat's final score
    int rounds = 0;           // rounds played, those before a restart included
    int restarts = 0;         // times the match began anew with all scores at 0
};

struct RunHooks {
    LogSink log;                                         // may be empty: no log
    std::function<void(const MatchResult&)> matchPlayed; // may be empty
    // The wall time of each turn in milliseconds, by seat (a drawing tick counts as a turn).
    // May be empty: then nothing is timed.
    std::function<void(int seat, double ms)> moveTimed;
};

struct RunOutcome {
    Status status = Status::Ok();
    std::vector<MatchResult> matches;
};

// Whether the options describe a run that can start: a known rule, the rule's number of
// players, existing data folder and player files, positive counts. The message says what is wrong.
Status CheckSimOptions(const SimOptions& options);

// Plays options.matches matches. The random generator is seeded once with options.seed, so the
// same options give the same matches and the same log, byte for byte.
//
// The engine appends every finished match to the rule's statistics log below its program
// folder; so that nothing is written into the data folder, the run plays in a scratch program
// folder that links to the data folder's files and is removed at the end. The program folder
// is restored afterwards; the generator stays in seeded mode. Not for concurrent use: the
// program folder and the generator are program-wide.
RunOutcome RunMatches(const SimOptions& options, const RunHooks& hooks);

// Totals over a run's matches.
struct RunSummary {
    int matches = 0;
    int unfinished = 0;
    int rounds = 0;
    int restarts = 0;
    std::vector<int> wins;             // per seat; a shared win counts for every winner
    std::vector<double> averageScores; // per seat, final scores of finished matches
};

RunSummary Summarize(const std::vector<MatchResult>& matches, int players);

} // namespace quenlor
