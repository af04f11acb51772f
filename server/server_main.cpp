// quenlor-server: the game server, and its administration commands.
#include "accounts.h"
#include "content/content_pack.h"
#include "game_server.h"
#include "http_server.h"
#include "storage.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace quenlor::server;

// Printed for --help on stdout, and on stderr when an admin or pack command line is malformed.
const char* kHelp = R"(quenlor-server: the game server of Quenlor Series web play.

Usage:
  quenlor-server [options]
  quenlor-server admin --db ADDRESS add-competition NAME [--seats MIN-MAX] [--hours HH:MM-HH:MM]
                                            [--protected]
  quenlor-server admin --db ADDRESS list-competitions
  quenlor-server pack DATA CONTENT      pack the download archives of a program data folder into
                                        a content folder

Options:
  --listen ADDRESS:PORT   where to listen (default 127.0.0.1:8080; port 0 picks a free one)
  --db ADDRESS            sqlite:PATH (default sqlite:quenlor-server.db)
  --public-url URL        the server's address as clients reach it (default http://LISTEN/)
  --open-competition      create the competition "Open" (Martinican block game, 2 to 4
                          players, open at all hours) when it is missing
  --content FOLDER        files served under files/ (photos, downloads)
  --build-content DATA    pack the download archives of the data folder DATA into the
                          content folder before starting (as "pack" does)
  --threads N             I/O threads (default: one per core)
  --gather-seconds N      wait before seating fewer players than a full table (default 3)
  --rate-limit N          requests per second from one address (default 100; 0: no limit)
  --help                  this text

The site base is URL/red/, the content base URL/files/, the competition server URL/game/.
)";

// Splits text at the first separator into two integers a and b. With clock set, each half must be
// HH:MM and becomes minutes since midnight, so "08:30-17:00" gives 510 and 1020. Returns false
// when the separator or a colon is missing or a number cannot be read, and a may already be
// written when b fails.
bool ParseRange(const std::string& text, char separator, int& a, int& b, bool clock) {
    const std::size_t cut = text.find(separator);
    if (cut == std::string::npos) {
        return false;
    }
    const auto value = [clock](const std::string& part, int& out) {
        try {
            if (!clock) {
                out = std::stoi(part);
                return true;
            }
            const std::size_t colon = part.find(':');
            if (colon == std::string::npos) {
                return false;
            }
            out = std::stoi(part.substr(0, colon)) * 60 + std::stoi(part.substr(colon + 1));
            // Only the total is range-checked: "24:00" gives 1440 and passes, while "25:00" gives
            // 1500 and fails.
            return out >= 0 && out <= 1440;
        } catch (const std::exception&) {
            return false;
        }
    };
    return value(text.substr(0, cut), a) && value(text.substr(cut + 1), b);
}

// --db is taken wherever it appears, before or after the subcommand. Returns 0 on success, 1 when
// storage cannot be opened and 2 for bad usage.
int Admin(const std::vector<std::string>& args) {
    std::string db = "sqlite:quenlor-server.db";
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A --db that is the last word has no value, so it falls into rest like any other word.
        if (args[i] == "--db" && i + 1 < args.size()) {
            db = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    std::string error;
    const auto storage = OpenStorage(db, error);
    if (!storage) {
        std::cerr << "quenlor-server: " << error << '\n';
        return 1;
    }
    // Any words after list-competitions are ignored.
    if (!rest.empty() && rest[0] == "list-competitions") {
        for (const Competition& c : storage->Competitions()) {
            std::cout << c.name << " | " << c.rule << " | " << c.minSeats << "-" << c.maxSeats << " players"
                      << (c.protectedOnly ? " | protected mode only" : "") << "\n";
        }
        return 0;
    }
    if (rest.size() >= 2 && rest[0] == "add-competition") {
        Competition c;
        c.name = rest[1];
        if (c.name.empty() || c.name.size() > 40 || c.name.find_first_of(";]*&") != std::string::npos) {
            std::cerr << "quenlor-server: a competition name has 1 to 40 characters, none of ; ] * &\n";
            return 2;
        }
        // Every option except --protected consumes the word after it, which is why i is advanced
        // again at the bottom. For "--seats 2-3 --protected", "2-3" is read as the value and the
        // loop moves on to "--protected".
        for (std::size_t i = 2; i < rest.size(); ++i) {
            if (rest[i] == "--protected") {
                c.protectedOnly = true; // only clients in protected mode may connect
                continue;
            }
            const bool hasValue = i + 1 < rest.size();
            // --seats needs a range within 2..4 whose minimum is not above its maximum. --hours
            // needs two clock times, but their order is not checked. An unknown word or an option
            // with no value rejects the whole command. Options left out keep whatever a default
            // Competition holds.
            const bool ok =
                hasValue &&
                ((rest[i] == "--seats" && ParseRange(rest[i + 1], '-', c.minSeats, c.maxSeats, false) &&
                  c.minSeats >= 2 && c.maxSeats <= 4 && c.minSeats <= c.maxSeats) ||
                 (rest[i] == "--hours" &&
                  ParseRange(rest[i + 1], '-', c.opensAtMinute, c.closesAtMinute, true)));
            if (!ok) {
                std::cerr << "quenlor-server: bad option " << rest[i] << '\n';
                return 2;
            }
            ++i;
        }
        // Reached only after every option parsed, so a rejected command stores nothing.
        storage->SaveCompetition(c);
        std::cout << "competition " << c.name << " saved\n";
        return 0;
    }
    std::cerr << kHelp;
    return 2;
}

// Players, sceneries, language files and textures as the download pages offer them.
bool Pack(const std::filesystem::path& data, const std::filesystem::path& content, bool listArchives) {
    // Notes go to stderr whether or not packing succeeded. Only report.ok decides the result, so
    // notes by themselves do not make the command fail.
    const quenlor::content::PackReport report = quenlor::content::PackContent(data, content);
    for (const std::string& note : report.notes) {
        std::cerr << "quenlor-server: " << note << '\n';
    }
    // The pack command prints each archive's path under the content folder with its size on
    // stdout. --build-content passes false and only logs a count.
    if (listArchives) {
        for (const quenlor::content::PackedArchive& a : report.archives) {
            std::cout
                << (content / std::string(quenlor::content::InfoOf(a.kind).baseFolder) / a.fileName).string()
                << " " << a.size << " bytes\n";
        }
    } else {
        std::clog << "packed " << report.archives.size() << " archives into " << content.string()
                  << std::endl;
    }
    return report.ok;
}

} // namespace

int main(int argc, char** argv) {
    // A closed output (a log pipe whose reader went away) must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    // admin and pack are recognised only as the first word. Any other first word is read as a
    // server option.
    if (!args.empty() && args[0] == "admin") {
        return Admin(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    if (!args.empty() && args[0] == "pack") {
        // Exactly DATA and CONTENT must follow. The exit code is 0 when the report is ok and 1
        // otherwise.
        if (args.size() != 3) {
            std::cerr << kHelp;
            return 2;
        }
        return Pack(args[1], args[2], true) ? 0 : 1;
    }
    ListenOptions listen;
    ServerConfig config;
    std::string db = "sqlite:quenlor-server.db";
    std::string publicUrl;
    bool openCompetition = false;
    std::string packFrom;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Takes the following word as the option's value and moves i past it. When the option
            // is the last word it throws, which ends in exit code 2 like any other bad option.
            const auto next = [&]() -> std::string {
                if (i + 1 >= args.size()) {
                    throw std::invalid_argument(a + " needs a value");
                }
                return args[++i];
            };
            if (a == "--help" || a == "-h") {
                std::cout << kHelp;
                return 0;
            } else if (a == "--listen") {
                const std::string value = next();
                // rfind puts the port after the last colon, so the address keeps any earlier
                // colons. Port 0 is accepted and the listener picks one.
                const std::size_t colon = value.rfind(':');
                if (colon == std::string::npos) {
                    throw std::invalid_argument("--listen takes ADDRESS:PORT");
                }
                listen.address = value.substr(0, colon);
                const int port = std::stoi(value.substr(colon + 1));
                if (port < 0 || port > 65535) {
                    throw std::invalid_argument("no such port: " + value);
                }
                listen.port = static_cast<unsigned short>(port);
            } else if (a == "--db") {
                db = next();
            } else if (a == "--public-url") {
                publicUrl = next();
            } else if (a == "--open-competition") {
                openCompetition = true;
            } else if (a == "--content") {
                config.contentFolder = next();
            } else if (a == "--build-content") {
                packFrom = next();
            } else if (a == "--threads") {
                // A non-number here makes std::stoi throw, and the catch below turns that into
                // exit code 2.
                listen.threads = std::stoi(next());
            } else if (a == "--gather-seconds") {
                config.gather = std::chrono::seconds(std::stoi(next()));
            } else if (a == "--rate-limit") {
                config.requestsPerSecond = std::stoi(next());
            } else {
                throw std::invalid_argument("unknown option " + a + " (see --help)");
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "quenlor-server: " << e.what() << '\n';
        return 2;
    }

    // Packing runs before the database is opened, so a failed pack exits with 1 without touching
    // storage.
    if (!packFrom.empty()) {
        if (config.contentFolder.empty()) {
            std::cerr << "quenlor-server: --build-content needs --content FOLDER\n";
            return 2;
        }
        if (!Pack(packFrom, config.contentFolder, false)) {
            return 1;
        }
    }
    std::string error;
    const auto storage = OpenStorage(db, error);
    if (!storage) {
        std::cerr << "quenlor-server: " << error << '\n';
        return 1;
    }
    // "Open" is created only when no competition has exactly that name, so an existing one keeps
    // its settings. A new one has the fields of a default Competition.
    if (openCompetition) {
        bool present = false;
        for (const Competition& c : storage->Competitions()) {
            present = present || c.name == "Open";
        }
        if (!present) {
            Competition open;
            open.name = "Open";
            storage->SaveCompetition(open);
        }
    }
    Accounts accounts(*storage);
    // game is still empty here. Both the tick and the request handler capture it by reference and
    // call through it, so it must exist before Run begins serving.
    std::unique_ptr<GameServer> game;
    listen.tick = [&game] { game->Tick(); };
    HttpServer http(listen, [&game](const Request& r) { return game->Handle(r); });
    // Open comes before the GameServer is built because the default public URL needs the port
    // actually bound. With port 0, that port is known only after Open.
    if (!http.Open(error)) {
        std::cerr << "quenlor-server: " << error << '\n';
        return 1;
    }
    config.publicUrl =
        publicUrl.empty() ? "http://" + listen.address + ":" + std::to_string(http.Port()) + "/" : publicUrl;
    // Site pages append paths such as "red/" and "files/" directly to this URL, so it must end in
    // '/'.
    if (config.publicUrl.back() != '/') {
        config.publicUrl += '/';
    }
    game = std::make_unique<GameServer>(*storage, accounts, config);
    // The address actually bound first: tests and scripts read it from this line.
    std::cout << "listening on http://" << listen.address << ":" << http.Port() << "/" << std::endl;
    std::clog << "clients reach it at " << config.publicUrl << std::endl;
    // Serves requests until Run returns, then the process exits with 0.
    http.Run();
    return 0;
}
