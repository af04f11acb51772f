// The server's requests: the site base ("request.php", "getLastVersion.php", site pages), the
// competition server ("page0.php" lobby, "play.php" games) and the content base. One lock
// guards the lobby and the tables; password hashing and storage run outside it.
#pragma once

#include "accounts.h"
#include "game_table.h"
#include "http_types.h"
#include "lobby.h"
#include "storage.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>

namespace quenlor::server {

struct ServerConfig {
    std::string publicUrl = "http://127.0.0.1:8080/"; // ends with '/'
    std::chrono::seconds gather{3};                   // wait before seating fewer than a full table
    std::chrono::seconds lobbySilence{30};
    std::chrono::seconds keepEndedTable{120};
    GameLimits limits;
    std::filesystem::path contentFolder; // served under "files/"; none when empty
    int requestsPerSecond = 100;         // per client address; 0 for no limit
    std::string version = "2.3.0";
};

class GameServer {
public:
    using Clock = std::chrono::steady_clock;
    GameServer(Storage& storage, Accounts& accounts, ServerConfig config);

    Reply Handle(const Request& request);
    // Time limits of tables and the lobby, matchmaking; called about once a second.
    void Tick();

private:
    Reply CompetitionRequest(const Request& request);
    Reply LobbyRequest(const Request& request);
    Reply PlayRequest(const Request& request);
    Reply SitePage(const Request& request);
    Reply SignUp(const Request& request);
    Reply SignedUp(const Request& request);
    Reply RegisterForCompetition(const Request& request);
    Reply Content(const std::string& path);
    // The download pages list the content base's archives as links the client recognises.
    Reply DownloadList(const std::string& opt);
    Reply Download(const Request& request);

    bool WithinRate(const std::string& peer, Clock::time_point now);
    std::optional<std::string> Authenticate(const Request& request);
    std::optional<Competition> FindCompetition(const std::string& name);
    static bool OpenNow(const Competition& competition);
    // Seats gathered players (lock held).
    void Matchmake(const Competition& competition, Clock::time_point now);
    // Stores results of tables that just ended and writes their log (lock held).
    void Settle(GameTable& table, Clock::time_point now);

    // Several processes on one database (Storage::Shared) share the lobby as saved text and each
    // table as its list of inputs, which every process replays into its own copy; their clock
    // is then the wall clock, which they share.
    Clock::time_point Now() const;
    static std::int64_t Millis(Clock::time_point t);
    static Clock::time_point FromMillis(std::int64_t ms);
    // Holds the lobby for this request against the other processes, up to date; saved on release.
    class SharedLobby {
    public:
        explicit SharedLobby(GameServer& server);
        ~SharedLobby();
        SharedLobby(const SharedLobby&) = delete;
        SharedLobby& operator=(const SharedLobby&) = delete;

    private:
        GameServer& server_;
    };
    // Holds one table against the other processes (nothing for game 0 or a single process).
    class SharedLock {
    public:
        SharedLock(GameServer& server, std::int64_t game);
        ~SharedLock();
        SharedLock(const SharedLock&) = delete;
        SharedLock& operator=(const SharedLock&) = delete;

    private:
        GameServer& server_;
        std::int64_t game_;
    };
    // The table brought up to date with every input stored so far; none when unknown (lock held).
    GameTable* SyncTable(std::int64_t game);
    // Stores the input (shared) and plays it on the table; a poll's reply.
    std::string RecordEvent(GameTable& table, TableEvent event, Clock::time_point now);
    static std::string ApplyEvent(GameTable& table, const TableEvent& event, Clock::time_point at);

    Storage& storage_;
    bool shared_;
    std::int64_t lobbyVersion_ = 0;
    // The lobby as last loaded or saved, so that a request that changed nothing writes nothing.
    std::string lobbyText_;
    std::map<std::int64_t, std::int64_t> applied_; // game -> last input played here
    Accounts& accounts_;
    ServerConfig config_;

    std::mutex mutex_;
    Lobby lobby_;
    std::map<std::int64_t, std::unique_ptr<GameTable>> tables_;
    std::map<std::int64_t, Clock::time_point> endedAt_;
    std::map<std::string, std::int64_t> tableOf_; // nickname as stored -> its latest table
    std::mt19937_64 seeds_{std::random_device{}()};

    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    std::mutex rateMutex_;
    std::map<std::string, Bucket> buckets_;
};

} // namespace quenlor::server
