// The proof that the line of play keeps clear: every variant with every number of seats it is
// played by, many seeded matches each (10,000 by default), every laid domino of every log checked
// against the others of its round and the free table area. No match is skipped. Prints one line
// per configuration and exits 1 when any domino overlaps another or leaves the free area.
//
//   quenlor-layout-check [--matches N] [--max-rounds R] [--seed S] [--rule NAME]
//   quenlor-layout-check --log FILE --players N     checks a log quenlor-sim wrote
#include "sim/line_layout_check.h"
#include "sim/match_runner.h"
#include "variants/variant_table.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

using namespace quenlor;

namespace {

int checkLogFile(const std::string& path, int seats) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "cannot read " << path << "\n";
        return 2;
    }
    testing::LineLayoutCheck check(seats);
    for (std::string line; std::getline(in, line);) {
        check.Line(line);
    }
    std::printf("%s: %d dominoes laid: %d overlapping, %d outside the free area\n", path.c_str(),
                check.laid(), check.overlaps(), check.outside());
    for (const std::string& v : check.Violations()) {
        std::printf("    %s\n", v.c_str());
    }
    return check.overlaps() == 0 && check.outside() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    int matches = 10000;
    int maxRounds = 60; // matches of some rules run for hundreds of rounds by design
    std::uint64_t seed = 1;
    std::string onlyRule;
    std::string logFile;
    int logSeats = 4;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--matches") {
            matches = std::atoi(value.c_str());
        } else if (option == "--max-rounds") {
            maxRounds = std::atoi(value.c_str());
        } else if (option == "--seed") {
            seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (option == "--rule") {
            onlyRule = value;
        } else if (option == "--log") {
            logFile = value;
        } else if (option == "--players") {
            logSeats = std::atoi(value.c_str());
        } else {
            std::cerr << "unknown option " << option << "\n";
            return 2;
        }
    }
    if (!logFile.empty()) {
        return checkLogFile(logFile, logSeats);
    }
    bool clean = true;
    for (const std::string& rule : VariantNames()) {
        if (!onlyRule.empty() && rule != onlyRule) {
            continue;
        }
        for (int seats = 2; seats <= 4; ++seats) {
            SimOptions o;
            o.rule = rule;
            o.players = seats;
            o.matches = matches;
            o.seed = seed;
            o.maxRounds = maxRounds;
            o.dataFolder = QUENLOR_DATA_DIR;
            o.seatFiles = {"hiro.omb", "lise.omb", "marta.omb", "ramon.omb"};
            if (!CheckSimOptions(o).ok()) {
                continue; // a seat count the rule is not played by
            }
            testing::LineLayoutCheck check(seats);
            RunHooks hooks;
            hooks.log = [&check](std::string_view line) { check.Line(line); };
            const auto start = std::chrono::steady_clock::now();
            const RunOutcome outcome = RunMatches(o, hooks);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!outcome.status.ok()) {
                std::cerr << rule << ", " << seats << " seats: " << outcome.status.message() << "\n";
                return 1;
            }
            int rounds = 0;
            for (const MatchResult& m : outcome.matches) {
                rounds += m.rounds;
            }
            std::printf("%-22s %d seats: %6zu matches, %8d rounds, %9d dominoes laid: %d overlapping, "
                        "%d outside the free area (%.0f s)\n",
                        rule.c_str(), seats, outcome.matches.size(), rounds, check.laid(), check.overlaps(),
                        check.outside(), seconds);
            for (const std::string& v : check.Violations()) {
                std::printf("    %s\n", v.c_str());
            }
            std::fflush(stdout);
            clean = clean && check.overlaps() == 0 && check.outside() == 0 && check.laid() > 0;
        }
    }
    return clean ? 0 : 1;
}
