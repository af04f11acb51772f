// Game polls per second of quenlor-server against a bare Beast responder, side by side in one
// run. Both listen on loopback with one I/O thread; the same client threads send each the same
// kind of request the desktop client sends (HTTP/1.0, a new connection for every request),
// in alternating rounds, so that the machine's other load falls on both alike.
//
//   quenlor-server-polls [--seconds S] [--rounds R] [--clients C]
#include "accounts.h"
#include "game_server.h"
#include "http_client.h"
#include "http_server.h"
#include "storage.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace quenlor;
using Clock = std::chrono::steady_clock;

// Requests answered per second by `site` when `clients` threads fetch `target` for `seconds`.
double Rate(const std::string& target, int clients, double seconds) {
    const auto url = webbot::ParseUrl(target);
    std::atomic<long> answered{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            while (!stop) {
                const webbot::HttpResult r = webbot::Fetch(*url);
                if (r.ok && r.status == 200) {
                    ++answered;
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (std::thread& t : threads) {
        t.join();
    }
    return static_cast<double>(answered) / seconds;
}

struct Running {
    std::unique_ptr<server::HttpServer> http;
    std::thread thread;
    ~Running() {
        if (http) {
            http->Stop();
        }
        if (thread.joinable()) {
            thread.join();
        }
    }
};

void Start(Running& r, server::Handler handler) {
    server::ListenOptions listen;
    listen.port = 0;
    listen.threads = 1;
    r.http = std::make_unique<server::HttpServer>(listen, std::move(handler));
    std::string error;
    if (!r.http->Open(error)) {
        std::fprintf(stderr, "cannot listen: %s\n", error.c_str());
        std::exit(1);
    }
    r.thread = std::thread([&r] { r.http->Run(); });
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    int rounds = 3;
    int clients = 4;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds") {
            seconds = std::stod(argv[i + 1]);
        } else if (a == "--rounds") {
            rounds = std::stoi(argv[i + 1]);
        } else if (a == "--clients") {
            clients = std::stoi(argv[i + 1]);
        }
    }

    // The bare responder: the same request parsing and reply framing, a constant body.
    Running bare;
    Start(bare, [](const server::Request&) { return server::Reply::Text(""); });

    // The real server, with two players seated at a table and their deal delivered: every
    // further poll is the ordinary one of a game waiting for a move.
    const auto folder =
        std::filesystem::temp_directory_path() / ("quenlor-polls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string error;
    const auto storage = server::OpenStorage("sqlite:" + (folder / "bench.db").string(), error);
    if (!storage) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    server::Competition duel;
    duel.name = "Duel";
    duel.minSeats = 2;
    duel.maxSeats = 2;
    storage->SaveCompetition(duel);
    server::Accounts accounts(*storage);
    server::ServerConfig config;
    config.requestsPerSecond = 0;
    server::GameServer game(*storage, accounts, config);
    const auto call = [&game](const std::string& target) {
        return game.Handle(server::ParseTarget(target)).body;
    };
    for (const std::string name : {"Ann", "Bob"}) {
        accounts.SignUp(name, "secret1");
        storage->Register("Duel", name);
        call("/game/page0.php?req=01&wsurnom=" + name + "&wpassword=secret1&wnomcomp=Duel");
    }
    game.Tick();
    for (const std::string name : {"Ann", "Bob"}) {
        call("/game/play.php?req=READY_TOSTART&wsurnom=" + name + "&wpassword=secret1");
        call("/game/play.php?req=03&wsurnom=" + name + "&wpassword=secret1");
    }
    Running real;
    Start(real, [&game](const server::Request& r) { return game.Handle(r); });

    const std::string poll = "/game/play.php?req=03&wsurnom=Ann&wpassword=secret1&wnomcomp=Duel&wadIP=0.0.0.0"
                             "&wport=8000&iop=12345&viop=0";
    const std::string bareUrl = "http://127.0.0.1:" + std::to_string(bare.http->Port()) + poll;
    const std::string realUrl = "http://127.0.0.1:" + std::to_string(real.http->Port()) + poll;
    std::vector<double> ratios;
    std::printf("%-6s %14s %14s %7s\n", "round", "bare polls/s", "server polls/s", "ratio");
    for (int round = 1; round <= rounds; ++round) {
        const double b = Rate(bareUrl, clients, seconds);
        const double s = Rate(realUrl, clients, seconds);
        ratios.push_back(s / b);
        std::printf("%-6d %14.0f %14.0f %7.2f\n", round, b, s, s / b);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("median ratio %.2f (goal: at least 0.80)\n", ratios[ratios.size() / 2]);
    std::filesystem::remove_all(folder);
    return 0;
}
