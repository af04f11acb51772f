// A load run of the game server: thousands of simulated players, in real time on one thread (one
// core), at the desktop client's intervals: in the lobby a messages request every second and a
// keep-alive every five; at a table a poll every two seconds, a move on the first poll at which
// it is the player's turn, "ready to continue" and the end report as the client sends them. The
// requests go straight to the server's handler (the HTTP layer is measured by
// quenlor-server-polls). Reported: reply times (from the moment a request was due, so that a
// server falling behind shows), and moves that some seat never received.
//
//   quenlor-server-load [--players N] [--seconds S]
#include "accounts.h"
#include "game_server.h"
#include "http_client.h"
#include "storage.h"

#include "engine/control_jeu.h"
#include "players/tactic_chooser.h"
#include "variants/jeu_mbg.h"
#include "variants/web_move.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <queue>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace quenlor;
using Clock = std::chrono::steady_clock;

// Splits a command's fields on '&' into numbers while keeping positions aligned: a field stoi
// cannot read becomes -1, so "2&bob&5" gives {2, -1, 5}.
std::vector<int> Numbers(const std::string& fields) {
    std::vector<int> out;
    std::stringstream in(fields);
    for (std::string f; std::getline(in, f, '&');) {
        try {
            out.push_back(std::stoi(f));
        } catch (const std::exception&) {
            out.push_back(-1); // a name
        }
    }
    return out;
}

// The game of one table as the server sees it (server seat s is seat s here), rebuilt from
// the deal its players receive; the players choose their moves from it.
struct Table {
    // view is declared before holder, which is built from it, so it exists when holder is
    // constructed.
    VueJeu view;
    VueHolder holder{view};
    ListeOptions options;
    // Null until the first START reaches any of the table's players.
    std::unique_ptr<Jeu_mbg> game;
    // Compared with each player's seenDeals so that only the first player to see a deal rebuilds
    // the game; the others at the table reuse it.
    int deals = 0;          // deals applied
    // Together with a player's ownSent and received, it tells whether that player has been told
    // every move the others made.
    long sent = 0;          // moves accepted from its players
    bool cancelled = false; // its moves may rightly never arrive
};

struct Player {
    std::string name;
    // A player goes Connect, Lobby, Seated, Playing, and back to Connect when a match ends or its
    // table is cancelled.
    enum class State { Connect, Lobby, Seated, Playing, Done } state = State::Connect;
    int table = 0;
    int seat = -1;
    int seenDeals = 0;
    // Lobby polls counted; every fifth one is a keep-alive instead of a messages request.
    int ticks = 0;
    // Sequence number sent as viop; it is raised before each move is sent.
    int counter = 0;
    bool continueSent = false;
    long received = 0; // moves of the others received at this table
    long ownSent = 0;
};

} // namespace

int main(int argc, char** argv) {
    int count = 10000;
    double seconds = 120;
    // Options are read in pairs; an unknown one is ignored, and a value stoi or stod cannot read
    // throws.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--players") {
            count = std::stoi(argv[i + 1]);
        } else if (a == "--seconds") {
            seconds = std::stod(argv[i + 1]);
        }
    }
    // A scratch folder named after the process id, removed when the run completes.
    const auto folder =
        std::filesystem::temp_directory_path() / ("quenlor-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string error;
    const auto storage = server::OpenStorage("sqlite:" + (folder / "load.db").string(), error);
    if (!storage) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    server::Competition open;
    open.name = "Open";
    storage->SaveCompetition(open);
    server::Accounts accounts(*storage, true);
    server::ServerConfig config;
    config.requestsPerSecond = 0;
    server::GameServer server(*storage, accounts, config);

    std::vector<Player> players(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        players[static_cast<std::size_t>(i)].name = "load" + std::to_string(i);
        accounts.SignUp(players[static_cast<std::size_t>(i)].name, "secret1");
        storage->Register("Open", players[static_cast<std::size_t>(i)].name);
    }
    std::map<int, Table> tables;
    std::vector<double> replyMs;
    long requests = 0;

    using Event = std::pair<Clock::time_point, int>; // when, which player (-1: the server's tick)
    // std::greater makes this a min-heap, so the earliest event comes out first; at equal times
    // the server tick (-1) precedes the players.
    std::priority_queue<Event, std::vector<Event>, std::greater<>> due;
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        // Players arrive over the first ten seconds.
        due.emplace(start + std::chrono::milliseconds(static_cast<long>(i) * 10000 / count), i);
    }
    due.emplace(start, -1);
    // Reply time runs from when the request was due, not from when it was sent, so time spent
    // waiting behind other events counts too.
    const auto call = [&](Player& p, const std::string& query, Clock::time_point when) {
        const std::string target = query + "&wsurnom=" + p.name + "&wpassword=secret1";
        const std::string body = server.Handle(server::ParseTarget(target)).body;
        replyMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - when).count());
        ++requests;
        return body;
    };

    // Every event is queued again after it runs, so the loop ends on the time limit; an event that
    // is already late runs at once.
    while (!due.empty() && Clock::now() - start < std::chrono::duration<double>(seconds)) {
        const auto [when, who] = due.top();
        due.pop();
        if (when > Clock::now()) {
            std::this_thread::sleep_until(when);
        }
        if (who < 0) {
            server.Tick();
            // The next tick is scheduled from the due time rather than from now, so ticks do not
            // drift when the loop falls behind.
            due.emplace(when + std::chrono::seconds(1), -1);
            continue;
        }
        Player& p = players[static_cast<std::size_t>(who)];
        auto next = when + std::chrono::seconds(1);
        if (p.state == Player::State::Connect) {
            // Only a reply starting "*01:" counts as connected; otherwise the player tries again a
            // second later.
            if (call(p, "/game/page0.php?req=01&wnomcomp=Open&iop=1", when).rfind("*01:", 0) == 0) {
                p.state = Player::State::Lobby;
            }
        } else if (p.state == Player::State::Lobby) {
            if (++p.ticks % 5 == 0) {
                call(p, "/game/page0.php?req=07&iop=1", when);
            } else {
                const std::string m = call(p, "/game/page0.php?req=5&iop=1", when);
                // A seat message in the lobby means the player was put at a table.
                const std::size_t seated = m.find("[5;");
                if (seated != std::string::npos) {
                    // [5;sender;text;game id;;rule]
                    p.table = std::stoi(m.substr(m.find(';', m.find(';', seated + 3) + 1) + 1));
                    p.state = Player::State::Seated;
                }
            }
        } else if (p.state == Player::State::Seated) {
            // Joins the table and says it is ready; the per-table counts are reset because a
            // player may reach several tables in one run.
            call(p, "/game/page0.php?req=02&iop=1", when);
            call(p, "/game/play.php?req=READY_TOSTART&iop=1", when);
            p.state = Player::State::Playing;
            p.seenDeals = 0;
            p.received = 0;
            p.ownSent = 0;
            p.seat = -1;
            p.continueSent = false;
            next = when + std::chrono::seconds(2);
        } else if (p.state == Player::State::Playing) {
            next = when + std::chrono::seconds(2);
            Table& t = tables[p.table];
            const std::string reply =
                call(p, "/game/play.php?req=03&wnomcomp=Open&viop=" + std::to_string(p.counter), when);
            // A "*rj:" reply means the table was dropped; marking it keeps its undelivered moves
            // out of the lost count.
            if (reply.rfind("*rj:", 0) == 0) {
                t.cancelled = true;
                p.state = Player::State::Connect;
                due.emplace(next, who);
                continue;
            }
            // Commands: the deal rebuilds the table's game once; moves only count.
            for (std::size_t at = 0; at < reply.size();) {
                // A command runs from at to the earliest known command name after its colon: in
                // "PUT:3&1&0&0&1&SULK:4&2&" the first is PUT with the fields "3&1&0&0&1&".
                const std::size_t colon = reply.find(':', at);
                if (colon == std::string::npos) {
                    break;
                }
                std::size_t end = reply.size();
                for (const char* name : {"START:", "CONTINUE:", "PUT:", "SULK:", "SEND-TEXT:"}) {
                    const std::size_t n = reply.find(name, colon + 1);
                    end = std::min(end, n == std::string::npos ? reply.size() : n);
                }
                const std::string command = reply.substr(at, colon - at);
                const std::vector<int> v = Numbers(reply.substr(colon + 1, end - colon - 1));
                // Moves are only counted here; the table's game already holds them, because the
                // sender applied them.
                if (command == "PUT" || command == "SULK") {
                    ++p.received;
                } else if ((command == "START" || command == "CONTINUE") && ++p.seenDeals > t.deals) {
                    p.continueSent = false;
                    // The first field is the seat count n.
                    const int n = v.at(0);
                    std::size_t k = 1;
                    if (command == "START") {
                        // START carries two fields per seat after the count; the first of each
                        // pair is the seat's name, and the second is skipped.
                        std::vector<std::string> names;
                        std::stringstream fields(reply.substr(colon + 1));
                        std::string f;
                        std::getline(fields, f, '&');
                        for (int s = 0; s < n; ++s) {
                            std::getline(fields, f, '&');
                            names.push_back(f);
                            std::getline(fields, f, '&');
                        }
                        t.game = Jeu_mbg::CreateWebGame(t.holder, t.options, 1, names);
                        t.game->NewMatch();
                        k += 2 * static_cast<std::size_t>(n);
                    } else if (t.game->restartMatch) {
                        t.game->NewMatch();
                    } else {
                        t.game->ClearTable();
                    }
                    // Skips one more field before the hands.
                    k += 1;
                    // Deal is followed by overwriting every hand with the one in the message, so
                    // the rebuilt game holds the server's deal; each hand is a size h followed by
                    // h pairs of spots.
                    t.game->Deal();
                    for (int s = 0; s < n; ++s) {
                        Joueur& j = t.game->players[static_cast<std::size_t>(s)];
                        j.ClearHand();
                        const int h = v.at(k++);
                        for (int d = 0; d < h; ++d, k += 2) {
                            j.ReceiveDomino(Domino(v.at(k), v.at(k + 1)));
                        }
                    }
                    if (command == "CONTINUE") {
                        // After the hands, CONTINUE's next field is the starter, which StartRound
                        // also receives.
                        t.game->nextStarter = v.at(k);
                    }
                    t.game->StartRound(v.at(k));
                    t.deals += 1;
                } else if (command == "START" || command == "CONTINUE") {
                    p.continueSent = false;
                }
                at = end;
            }
            if (!t.game) {
                due.emplace(next, who);
                continue;
            }
            // The seat is found by name once per table and stays -1 if no player matches.
            if (p.seat < 0) {
                for (int s = 0; s < t.game->playerCount; ++s) {
                    if (t.game->players[static_cast<std::size_t>(s)].name == p.name) {
                        p.seat = s;
                    }
                }
            }
            Jeu_mbg& g = *t.game;
            // t.sent - p.ownSent is the count of the others' moves; with sent 10, ownSent 3 and
            // received 6, one move is still on its way, so the player waits.
            if (p.received < t.sent - p.ownSent) {
                // The table's game is ahead of what this player was told: it waits, as a client does.
            } else if (g.matchOver) {
                // Reports the end and goes back to the connect flow to be seated again.
                call(p, "/game/play.php?req=END&wnomcomp=Open&wres=5&iop=1", when);
                p.state = Player::State::Connect;
                p.seat = -1;
            } else if (g.roundOver && !p.continueSent && p.seenDeals == t.deals) {
                call(p, "/game/play.php?req=READY_CONTINUE&wnomcomp=Open&iop=1", when);
                p.continueSent = true;
            } else if (!g.roundOver && g.currentSeat == p.seat && p.seenDeals == t.deals) {
                WebMove move;
                move.seat = p.seat;
                move.moveNumber = g.moveCount;
                // A knock unless some end takes the chosen domino.
                move.knock = true;
                const DominoJoue choice = ChooseComputerMove(g);
                // The first end the controller accepts is used; side is 1 when the end's value
                // equals the domino's first spots, else 2.
                for (int e = 0; !choice.knock && choice.domino && e < static_cast<int>(g.ends.size()); ++e) {
                    if (g.Controller().CanPlayOnEnd(*choice.domino, e, g.ends, g.knocked, p.seat)) {
                        move.knock = false;
                        move.handIndex = choice.handIndex;
                        move.endIndex = e;
                        move.side = g.ends[static_cast<std::size_t>(e)].value == choice.domino->first ? 1 : 2;
                        break;
                    }
                }
                // A move the check rejects is neither applied nor sent; the player tries again on
                // the next poll.
                if (CheckWebMove(g, p.seat, move) == WebMoveVerdict::Ok) {
                    const std::string head =
                        std::to_string(move.moveNumber) + "&" + std::to_string(p.seat) + "&";
                    const std::string text = move.knock ? "SULK:" + head
                                                        : "PUT:" + head + std::to_string(move.handIndex) +
                                                              "&" + std::to_string(move.endIndex) + "&" +
                                                              std::to_string(move.side) + "&";
                    // Applied to the shared game before sending, so the other players at the table
                    // see it without replaying it.
                    ApplyWebMove(g, move);
                    call(p,
                         "/game/play.php?req=04&wnomcomp=Open&iop=1&wmess=" + webbot::EscapeMessage(text) +
                             "&viop=" + std::to_string(++p.counter),
                         when);
                    t.sent += 1;
                    p.ownSent += 1;
                }
            }
        }
        due.emplace(next, who);
    }

    std::sort(replyMs.begin(), replyMs.end());
    const auto at = [&](double q) {
        // Nearest rank rounding down: with 1,001 replies, p99 is index 990 and max is the last.
        return replyMs.empty() ? 0.0 : replyMs[static_cast<std::size_t>(q * (replyMs.size() - 1))];
    };
    // What is still queued for the players at a table is collected, outside the timing; any move
    // a player was never given is lost.
    long lost = 0;
    long moves = 0;
    for (const auto& [id, t] : tables) {
        moves += t.sent;
    }
    // After the timed loop, each player still at a live table polls once more, and every PUT or
    // SULK in the reply counts as received.
    for (Player& p : players) {
        if (p.state != Player::State::Playing || tables[p.table].cancelled) {
            continue;
        }
        const std::string reply =
            server
                .Handle(server::ParseTarget("/game/play.php?req=03&wsurnom=" + p.name + "&wpassword=secret1"))
                .body;
        for (const char* name : {"PUT:", "SULK:"}) {
            for (std::size_t at = reply.find(name); at != std::string::npos; at = reply.find(name, at + 1)) {
                ++p.received;
            }
        }
        // Lost moves are the others' accepted moves that this player never got, clamped at zero.
        lost += std::max<long>(0, tables[p.table].sent - p.ownSent - p.received);
    }
    int cancelled = 0;
    for (const auto& [id, t] : tables) {
        cancelled += t.cancelled ? 1 : 0;
    }
    // The rate divides by the requested duration, not the time the loop actually ran.
    std::printf("players %d, %.0f s, %ld requests (%.0f/s)\n", count, seconds, requests, requests / seconds);
    std::printf("reply time ms: p50 %.3f  p90 %.3f  p99 %.3f  max %.3f\n", at(0.5), at(0.9), at(0.99),
                at(1.0));
    std::printf("tables %zu (%d cancelled), moves %ld, lost moves %ld\n", tables.size(), cancelled, moves,
                lost);
    std::filesystem::remove_all(folder);
    return 0;
}
