// quenlor-sim: plays complete matches between computer players from the data folder, headless and
// reproducibly from a seed; prints each match's result and a summary, and can write a JSON-lines log.
#include "common/program_path.h"
#include "sim/match_runner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using namespace quenlor;
namespace fs = std::filesystem;

// Exit codes as the help text states them: 2 when an argument is bad or the options fail their
// check, 1 when the run or the log fails.
constexpr int kBadArguments = 2;
constexpr int kRunFailed = 1;

constexpr const char* kHelp = R"(Usage: quenlor-sim [options]

Plays complete matches between computer players, headless and reproducibly from a seed, and
prints each match's result and a summary. The human's seat (seat 1) is played by the computer.

Options (also written --option=value):
  --rule NAME            the rule to play (default "Block game"); letter case does not matter
  --players N            number of seats, 2 to 4 (default 4; the Cuban block game is played by 4)
  --matches M            number of matches (default 1)
  --seed S               seed of the random generator, a whole number (default: drawn at random
                         and printed); the same seed gives the same matches and the same log
  --left FILE            player of seat 0, on the left of seat 1
  --me FILE              player of seat 1, the human's seat
  --right FILE           player of seat 2, on the right of seat 1
  --opposite FILE        player of seat 3, opposite seat 1
                         FILE is a player file in the data folder's players/, e.g. "hiro.omb"
                         (default "standard player.omb"); a player without a behaviour file for
                         the rule plays as the standard player
  --data DIR             data folder holding players/ and games/ (default: this program's folder).
                         It is only read: the run plays in a scratch folder that it removes.
  --apply-tactic on|off  whether the players follow their tactic lists (default on)
  --log FILE             writes every match as JSON lines to FILE (format: docs/match-log.md)
  --move-times on|off    prints each seat's turn times (median, 95th and 99th percentile, most)
                         after the summary (default off)
  --max-rounds R         stops a match still running after R rounds, restarts included, and
                         reports it as unfinished (default 1000)
  --help                 shows this help

Exit status: 0 when the matches were played, 1 when the run or the log failed, 2 for a bad argument.
)";

// What parseArguments fills in. seedGiven tells main whether it must draw a seed itself, and an
// empty logPath means no log is written.
struct Arguments {
    SimOptions options;
    bool seedGiven = false;
    std::optional<fs::path> logPath;
    bool moveTimes = false;
    bool help = false;
};

template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Empty when the arguments are good; otherwise what is wrong.
std::string parseArguments(int argc, char** argv, Arguments& args) {
    // The options parsed here land straight in args.options, on top of the defaults and the data
    // folder that main has already set.
    SimOptions& o = args.options;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::optional<std::string> value;
        // Only arguments starting with "--" are split, and at the first '=', so "--log=a=b" gives
        // the value "a=b". "-h=x" is not split.
        if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // Help is recognised before any value is read, so it never takes the next argument.
        // "--help=x" also counts as help, because the name was cut at '='.
        if (name == "--help" || name == "-h") {
            args.help = true;
            continue;
        }
        // The next argument is taken as the value even if it starts with "--", so "--rule
        // --players" names a rule "--players". A bare word at the very end is reported as
        // unexpected. A bare word with a word after it takes that word as its value and then fails
        // as an unknown option.
        if (!value) {
            if (i + 1 >= argc) {
                return name.rfind("--", 0) == 0 ? name + " needs a value"
                                                : "unexpected argument \"" + name + "\"";
            }
            value = argv[++i];
        }
        const std::string& v = *value;
        // Shared check for --matches and --max-rounds. It returns an error text, or an empty
        // string after storing the number. For example, "--matches 0" fails with "at least 1".
        const auto count = [&](int& target, int lowest) -> std::string {
            const std::optional<int> n = parseNumber<int>(v);
            if (!n || *n < lowest) {
                return name + " takes a whole number of at least " + std::to_string(lowest) + ", not \"" + v +
                       "\"";
            }
            target = *n;
            return {};
        };
        std::string error;
        if (name == "--rule") {
            o.rule = v;
        } else if (name == "--players") {
            // The range is the rule's to check.
            const std::optional<int> n = parseNumber<int>(v);
            if (!n) {
                error = "--players takes a whole number, not \"" + v + "\"";
            }
            o.players = n.value_or(0);
        } else if (name == "--matches") {
            error = count(o.matches, 1);
        } else if (name == "--max-rounds") {
            error = count(o.maxRounds, 1);
        } else if (name == "--seed") {
            const std::optional<std::uint64_t> seed = parseNumber<std::uint64_t>(v);
            if (!seed) {
                error = "--seed takes a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
            }
            o.seed = seed.value_or(0);
            args.seedGiven = true;
        } else if (name == "--left" || name == "--me" || name == "--right" || name == "--opposite") {
            // Maps each seat option to its index in seatFiles: left 0, me 1, right 2, opposite 3.
            const int seat = name == "--left" ? 0 : name == "--me" ? 1 : name == "--right" ? 2 : 3;
            o.seatFiles[static_cast<std::size_t>(seat)] = v;
        } else if (name == "--data") {
            o.dataFolder = v;
        } else if (name == "--apply-tactic") {
            if (v != "on" && v != "off") {
                error = "--apply-tactic takes on or off, not \"" + v + "\"";
            }
            o.applyTactic = v == "on";
        } else if (name == "--log") {
            args.logPath = fs::path(v);
        } else if (name == "--move-times") {
            if (v != "on" && v != "off") {
                error = "--move-times takes on or off, not \"" + v + "\"";
            }
            args.moveTimes = v == "on";
        } else {
            error = "unknown option " + name;
        }
        // Parsing stops at the first bad argument, so later arguments are not looked at. "--help
        // --bogus" therefore reports the error rather than showing the help.
        if (!error.empty()) {
            return error;
        }
    }
    return {};
}

// Joins seat numbers for a sentence: {1} gives "1", {0, 2} gives "0 and 2", and {0, 2, 3} gives
// "0, 2 and 3".
std::string seatList(const std::vector<int>& seats) {
    std::string text;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == seats.size() ? " and " : ", ") + std::to_string(seats[i]);
    }
    return text;
}

// Prints one line per match, for example "match 3: seats 0 and 2 won after 5 rounds (1 restart);
// scores 120 40 120 60".
void printMatch(const MatchResult& m) {
    std::string line = "match " + std::to_string(m.match) + ": ";
    if (m.finished) {
        line += (m.winners.size() == 1 ? "seat " : "seats ") + seatList(m.winners) + " won";
    } else {
        line += "unfinished";
    }
    line += " after " + std::to_string(m.rounds) + (m.rounds == 1 ? " round" : " rounds");
    if (m.restarts > 0) {
        line += " (" + std::to_string(m.restarts) + (m.restarts == 1 ? " restart)" : " restarts)");
    }
    line += "; scores";
    for (const int score : m.scores) {
        line += " " + std::to_string(score);
    }
    std::cout << line << '\n';
}

// The seed is printed even when it was drawn at random, so a run can be repeated with --seed. The
// per-seat wins can add up to more than the number of matches, because a shared win counts for
// each winner.
void printSummary(const Arguments& args, const RunSummary& s, double seconds) {
    const SimOptions& o = args.options;
    std::printf("\n%s, %d players, %d matches, seed %llu\n", o.rule.c_str(), o.players, s.matches,
                static_cast<unsigned long long>(o.seed));
    std::printf("wins:          ");
    for (std::size_t seat = 0; seat < s.wins.size(); ++seat) {
        std::printf("%sseat %zu %d", seat > 0 ? ", " : "", seat, s.wins[seat]);
    }
    std::printf("  (a shared win counts for every winner)\n");
    std::printf("rounds:        %d (%.2f a match)", s.rounds, static_cast<double>(s.rounds) / s.matches);
    if (s.restarts > 0) {
        std::printf(", %d restarts", s.restarts);
    }
    std::printf("\n");
    std::printf("average score: ");
    for (std::size_t seat = 0; seat < s.averageScores.size(); ++seat) {
        std::printf("%sseat %zu %.2f", seat > 0 ? ", " : "", seat, s.averageScores[seat]);
    }
    std::printf("  (finished matches)\n");
    std::printf("unfinished:    %d\n", s.unfinished);
    std::printf("speed:         %.1f matches per second (%.2f s)\n", seconds > 0 ? s.matches / seconds : 0.0,
                seconds);
}

// The value below which `share` of the sorted times fall (nearest rank).
double percentile(const std::vector<double>& sorted, double share) {
    // Nearest rank. With 10 times, share 0.95 gives rank ceil(9.5) = 10, which is index 9, and
    // share 0.5 gives rank 5, which is index 4. The rank is clamped to the range 1 to size, so the
    // vector must not be empty; printMoveTimes skips empty seats.
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

void printMoveTimes(std::vector<std::vector<double>>& times) {
    for (std::size_t seat = 0; seat < times.size(); ++seat) {
        std::vector<double>& t = times[seat];
        if (t.empty()) {
            continue;
        }
        // Sorting in place is what lets percentile read ranks directly and lets back() be the
        // slowest turn.
        std::sort(t.begin(), t.end());
        std::printf(
            "move time:     seat %zu: %zu turns, median %.3f ms, p95 %.3f ms, p99 %.3f ms, most %.3f ms\n",
            seat, t.size(), percentile(t, 0.5), percentile(t, 0.95), percentile(t, 0.99), t.back());
    }
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    // Set before parsing so that --data can override it.
    args.options.dataFolder = ExecutableFolder(argv[0]);
    if (const std::string error = parseArguments(argc, argv, args); !error.empty()) {
        std::cerr << "quenlor-sim: " << error << " (see --help)\n";
        return kBadArguments;
    }
    if (args.help) {
        std::cout << kHelp;
        return 0;
    }
    // Two 32-bit draws from std::random_device fill the high and low halves of the 64-bit seed.
    if (!args.seedGiven) {
        args.options.seed =
            (static_cast<std::uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
    }
    // Options that parsed can still be rejected here, for example a player count the rule does not
    // allow. This is reported as a bad argument, exit 2.
    if (const Status valid = CheckSimOptions(args.options); !valid) {
        std::cerr << "quenlor-sim: " << valid.message() << '\n';
        return kBadArguments;
    }

    // The log is written beside its final place and moved there once complete, so a failed run
    // never leaves half a log in place of an earlier one.
    std::ofstream log;
    // For example, "run.jsonl" is written first as "run.jsonl.part". trunc discards any part file
    // left by an earlier run.
    fs::path partial;
    RunHooks hooks;
    if (args.logPath) {
        partial = *args.logPath;
        partial += ".part";
        log.open(partial, std::ios::binary | std::ios::trunc);
        if (!log) {
            std::cerr << "quenlor-sim: cannot write " << partial.string() << '\n';
            return kRunFailed;
        }
        // The hook holds log by reference, which holds because log lives until main returns, after
        // RunMatches.
        hooks.log = [&log](std::string_view line) { log << line << '\n'; };
    }
    // The per-match lines come through this hook from inside the run, while the summary is printed
    // here after RunMatches returns.
    hooks.matchPlayed = printMatch;
    // One list per seat, indexed by the seat number the hook receives. The lists are made even
    // when timing is off; they then stay empty and printMoveTimes prints nothing.
    std::vector<std::vector<double>> moveTimes(static_cast<std::size_t>(args.options.players));
    if (args.moveTimes) {
        hooks.moveTimed = [&moveTimes](int seat, double ms) {
            moveTimes[static_cast<std::size_t>(seat)].push_back(ms);
        };
    }

    // Only RunMatches is timed. Parsing, opening the log and the final rename are left out of the
    // speed figure.
    const auto start = std::chrono::steady_clock::now();
    const RunOutcome outcome = RunMatches(args.options, hooks);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // On failure the log is not moved, so any earlier log at the final path stays as it was.
    if (!outcome.status) {
        std::cerr << "quenlor-sim: " << outcome.status.message() << '\n';
        return kRunFailed;
    }
    printSummary(args, Summarize(outcome.matches, args.options.players), seconds);
    printMoveTimes(moveTimes);

    if (args.logPath) {
        // Closing flushes the stream. fail() then catches a write or flush error from any point in
        // the run. The rename runs only when the stream did not fail, and it replaces any existing
        // file at the final path; its error code is tested through the comma expression.
        log.close();
        std::error_code ec;
        if (log.fail() || (fs::rename(partial, *args.logPath, ec), ec)) {
            std::cerr << "quenlor-sim: cannot write " << args.logPath->string() << '\n';
            // Cleanup after a failed write or rename. Its own error is written into ec and not
            // checked.
            fs::remove(partial, ec);
            return kRunFailed;
        }
    }
    return 0;
}
