// quenlor-webbot: signs up players through the site, registers them, plays matches against the
// server over its real protocol, and checks that the server recorded every result.
#include "bot.h"

#include <iostream>
#include <mutex>
#include <random>
#include <thread>

namespace {

using namespace quenlor::webbot;

// Printed by --help. The options listed here are the flags the loop in main accepts.
const char* kHelp = R"(quenlor-webbot: plays web games against a quenlor-server.

Usage: quenlor-webbot --site http://HOST:PORT/ [--players N] [--matches M] [--protected] [...]

  --site URL            the server root (site base URL/red/); given again, the players
                        take the servers in turn (servers sharing one database)
  --competition NAME    the competition to play in (default: the first Martinican one)
  --players N           players signed up and seated together, 2 to 4 (default 2)
  --matches M           matches to play one after another (default 1)
  --protected           protected mode: a session token instead of the password, only the
                        player's own hand, numbered replies that are sent again until read
  --poll-ms MS          lobby and game poll interval (default 200)
  --watchdog-seconds S  a game without news for S seconds is given up (default 50, as the
                        desktop client)
  --match-timeout S     a match not over after S seconds fails (default 180)
  --transcript DIR      write every game poll reply to DIR/NICKNAME.txt
  --help                this text

Exits 0 only when every match ended and the server recorded its result with the winners the
players' own games found.
)";

} // namespace

// Exits with 2 on a bad command line, with 1 when a player cannot be set up or any match fails,
// and with 0 otherwise.
int main(int argc, char** argv) {
    BotOptions options;
    std::vector<std::string> sites;
    int players = 2;
    int matches = 1;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            // Takes the following argument as this option's value and advances i past it, so the
            // loop does not read that value as an option.
            const auto next = [&]() -> std::string {
                if (i + 1 >= argc) {
                    throw std::invalid_argument(a + " needs a value");
                }
                return argv[++i];
            };
            if (a == "--help" || a == "-h") {
                std::cout << kHelp;
                return 0;
            } else if (a == "--site") {
                // Every --site is kept. options.site holds the first one, and each player later
                // gets its own site from the list.
                sites.push_back(next());
                options.site = sites.front();
            } else if (a == "--players") {
                // std::stoi throws on text that is not a number or is out of range, and the catch
                // below reports that with exit code 2.
                players = std::stoi(next());
            } else if (a == "--matches") {
                matches = std::stoi(next());
            } else if (a == "--competition") {
                options.competition = next();
            } else if (a == "--protected") {
                options.protectedMode = true;
            } else if (a == "--watchdog-seconds") {
                options.watchdog = std::chrono::seconds(std::stoi(next()));
            } else if (a == "--match-timeout") {
                options.matchTimeout = std::chrono::seconds(std::stoi(next()));
            } else if (a == "--transcript") {
                options.transcript = next();
            } else if (a == "--poll-ms") {
                options.pollInterval = std::chrono::milliseconds(std::stoi(next()));
            } else {
                throw std::invalid_argument("unknown option " + a + " (see --help)");
            }
        }
        if (sites.empty()) {
            throw std::invalid_argument("--site http://HOST:PORT/ is required");
        }
        // Checked only after all arguments are read. A trailing '/' is added so later paths can be
        // appended directly.
        for (std::string& site : sites) {
            if (!ParseUrl(site)) {
                throw std::invalid_argument("not a site address: " + site);
            }
            if (site.back() != '/') {
                site += '/';
            }
        }
        if (players < 2 || players > 4 || matches < 1) {
            throw std::invalid_argument("--players takes 2 to 4, --matches at least 1");
        }
    } catch (const std::exception& e) {
        std::cerr << "quenlor-webbot: " << e.what() << '\n';
        return 2;
    }

    std::mt19937 rng(std::random_device{}());
    const auto token = [&rng](int length) {
        static const char* chars = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        std::string out;
        for (int i = 0; i < length; ++i) {
            out.push_back(chars[rng() % 56]);
        }
        return out;
    };
    // Each run draws a new six-character tag, so the nicknames differ between runs, for example
    // "botAb3xyz-0" and "botAb3xyz-1"; each password is 16 characters drawn the same way.
    const std::string run = token(6);
    std::vector<std::unique_ptr<Bot>> bots;
    for (int i = 0; i < players; ++i) {
        const std::string nickname = "bot" + run + "-" + std::to_string(i);
        BotOptions own = options;
        // Players take the sites in turn: with two sites and three players, players 0 and 2 use
        // the first site and player 1 the second.
        own.site = sites[static_cast<std::size_t>(i) % sites.size()];
        if (!options.transcript.empty()) {
            own.transcript = options.transcript + "/" + nickname + ".txt";
        }
        bots.push_back(std::make_unique<Bot>(own, nickname, token(16)));
        std::string error;
        // Players are set up one after another, and the first failure ends the run before any
        // match is played.
        if (!bots.back()->SignUp(error) || !bots.back()->SignIn(error) ||
            !bots.back()->JoinCompetition(error)) {
            std::cerr << "quenlor-webbot: " << error << '\n';
            return 1;
        }
    }

    int failures = 0;
    for (int m = 1; m <= matches; ++m) {
        std::vector<std::vector<std::string>> winners(bots.size());
        std::vector<std::string> errors(bots.size());
        // Uses char rather than bool because vector<bool> packs its flags into shared words, so
        // the threads' writes would race, while each char is an object of its own.
        std::vector<char> ok(bots.size(), 0);
        std::vector<std::thread> threads;
        for (std::size_t b = 0; b < bots.size(); ++b) {
            // All players play at once, one thread each, so that they can be seated together in
            // the same game.
            threads.emplace_back([&, b] { ok[b] = bots[b]->PlayMatch(winners[b], errors[b]) ? 1 : 0; });
        }
        for (std::thread& t : threads) {
            t.join();
        }
        bool matchOk = true;
        for (std::size_t b = 0; b < bots.size(); ++b) {
            std::vector<std::string> recorded;
            std::string game;
            // Starts from the match's own error, so a player that already failed reports that
            // error; RecordedWinners may replace it.
            std::string error = errors[b];
            if (ok[b] != 0 && !bots[b]->RecordedWinners(recorded, game, error)) {
                ok[b] = 0;
            }
            // The comparison goes element by element, so the same winners in another order count
            // as a mismatch.
            if (ok[b] != 0 && recorded != winners[b]) {
                ok[b] = 0;
                error = "the server recorded other winners in game " + game;
            }
            if (ok[b] == 0) {
                std::cerr << "match " << m << ", " << bots[b]->Nickname() << ": " << error << '\n';
                matchOk = false;
            } else if (b == 0) {
                std::string names;
                for (const std::string& w : recorded) {
                    names += " " + w;
                }
                std::cout << "match " << m << ": game " << game << " won by" << names << std::endl;
            }
        }
        // Counts failed matches, not failed players, and the remaining matches are still played.
        failures += matchOk ? 0 : 1;
    }
    if (failures > 0) {
        std::cerr << "quenlor-webbot: " << failures << " of " << matches << " matches failed\n";
        return 1;
    }
    return 0;
}
