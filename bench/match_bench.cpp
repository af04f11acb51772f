// Whole matches per second through the match runner: each block game with each number of seats
// it is played by, every player following its tactics; without a log, and once with one.
#include "sim/match_runner.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace quenlor;

// Enough matches per iteration that the run's set-up (scratch folder, option check) stays small.
constexpr int kMatchesPerIteration = 100;

void BM_Matches(benchmark::State& state, const char* rule, int players, bool withLog) {
    SimOptions o;
    o.rule = rule;
    o.players = players;
    o.matches = kMatchesPerIteration;
    o.dataFolder = QUENLOR_DATA_DIR;
    RunHooks hooks;
    std::size_t logBytes = 0;
    if (withLog) {
        hooks.log = [&logBytes](std::string_view line) { logBytes += line.size() + 1; };
    }
    std::int64_t matches = 0;
    std::int64_t rounds = 0;
    for (auto _ : state) {
        const RunOutcome outcome = RunMatches(o, hooks);
        if (!outcome.status) {
            state.SkipWithError(outcome.status.message().c_str());
            return;
        }
        matches += static_cast<std::int64_t>(outcome.matches.size());
        for (const MatchResult& m : outcome.matches) {
            rounds += m.rounds;
        }
        benchmark::DoNotOptimize(logBytes);
    }
    state.counters["matches/s"] =
        benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
    state.counters["rounds/match"] =
        static_cast<double>(rounds) / static_cast<double>(std::max<std::int64_t>(matches, 1));
}

BENCHMARK_CAPTURE(BM_Matches, BlockGame2, "Block game", 2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Matches, BlockGame3, "Block game", 3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Matches, BlockGame4, "Block game", 4, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Matches, CubanBlockGame4, "Cuban block game", 4, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Matches, MartinicanBlockGame2, "Martinican block game", 2, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Matches, MartinicanBlockGame3, "Martinican block game", 3, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Matches, MartinicanBlockGame4, "Martinican block game", 4, false)
    ->Unit(benchmark::kMillisecond);
// What writing the log costs on top of play.
BENCHMARK_CAPTURE(BM_Matches, BlockGame4WithLog, "Block game", 4, true)->Unit(benchmark::kMillisecond);

} // namespace
