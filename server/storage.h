// What the server keeps across restarts: accounts, competitions with their registrations, and
// the results of games with the clients' own end reports. One interface, several back ends.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quenlor::server {

struct Account {
    std::string nickname; // as its owner typed it
    std::string passwordHash;
};

struct Competition {
    std::string name;
    std::string rule = "Martinican block game";
    int minSeats = 2;
    int maxSeats = 4;
    int opensAtMinute = 0; // minutes after midnight, local time; open all day when 0 and 1440
    int closesAtMinute = 1440;
    bool showDisplayNames = false;
    bool protectedOnly = false; // only clients in protected mode may play in it
};

struct GameResult {
    std::int64_t id = 0;
    std::string competition;
    std::vector<std::string> players; // in server seat order
    std::vector<int> scores;
    std::vector<std::string> winners;
    std::string status; // "finished" or "cancelled"
    std::string reason; // why a game was cancelled
};

// What another server process needs to build a table it did not seat.
struct TableSetup {
    std::int64_t id = 0;
    std::string competition;
    std::vector<std::string> players;
    std::uint64_t seed = 0;
    bool protectedMode = false;
    std::int64_t createdMs = 0; // on the shared clock (milliseconds since the epoch)
};

// One input of a table, as every server process replays it: kind 'R' ready to start, 'P' poll
// (`number` = acknowledgement), 'S' send (`number` = message counter, `body` = message),
// 'C' ready to continue, 'Q' quit, 'T' time limits.
struct TableEvent {
    std::int64_t seq = 0;
    char kind = 'T';
    int seat = -1;
    std::int64_t number = 0;
    std::string body;
    std::int64_t atMs = 0;
};

struct Standing {
    std::string nickname;
    int played = 0;
    int won = 0;
};

class Storage {
public:
    virtual ~Storage() = default;

    // False when the nickname is taken, letter case aside.
    virtual bool CreateAccount(const Account& account) = 0;
    virtual std::optional<Account> FindAccount(const std::string& nickname) = 0;

    // Session tokens of protected mode, kept only as digests; `expires` and `now` in seconds
    // since the epoch. A save also forgets the tokens that expired.
    virtual void SaveToken(const std::string& digest, const std::string& nickname, std::int64_t expires) = 0;
    // The nickname (as stored) the token was given to, while it is valid.
    virtual std::optional<std::string> FindToken(const std::string& digest, std::int64_t now) = 0;
    // Signing out: the token is no longer valid.
    virtual void DeleteToken(const std::string& digest) = 0;

    // Creates the competition or replaces the one of that name.
    virtual void SaveCompetition(const Competition& competition) = 0;
    virtual std::vector<Competition> Competitions() = 0;
    virtual void Register(const std::string& competition, const std::string& nickname) = 0;
    virtual bool IsRegistered(const std::string& competition, const std::string& nickname) = 0;

    // A new game id, its players recorded.
    virtual std::int64_t BeginGame(const std::string& competition,
                                   const std::vector<std::string>& players) = 0;
    // True when this call ended the game (it was still being played).
    virtual bool EndGame(const GameResult& result) = 0;
    // A client's END or QUIT report, kept for audit only.
    virtual void RecordReport(std::int64_t game, const std::string& nickname, const std::string& report) = 0;
    // The latest ended games a player sat in, newest first.
    virtual std::vector<GameResult> ResultsOf(const std::string& nickname, int limit) = 0;
    virtual std::vector<Standing> Standings(const std::string& competition) = 0;

    // Several server processes on one database share the lobby and the tables through it; a
    // single process (SQLite) keeps them in memory and has none of what follows.
    virtual bool Shared() const { return false; }
    // Holds `key` against every other process (0 the lobby, a game id its table) until Unlock,
    // which the same thread calls.
    virtual void Lock(std::int64_t key) { (void)key; }
    virtual void Unlock(std::int64_t key) { (void)key; }
    virtual void SaveTableSetup(const TableSetup& setup) { (void)setup; }
    virtual std::optional<TableSetup> FindTableSetup(std::int64_t game) {
        (void)game;
        return std::nullopt;
    }
    // The player's latest game; 0 when none.
    virtual std::int64_t LatestGameOf(const std::string& nickname) {
        (void)nickname;
        return 0;
    }
    virtual std::vector<TableEvent> TableEvents(std::int64_t game, std::int64_t after) {
        (void)game;
        (void)after;
        return {};
    }
    virtual void AddTableEvent(std::int64_t game, const TableEvent& event) {
        (void)game;
        (void)event;
    }
    // The lobby as its last writer left it: a version and its saved text (0 and empty at first).
    virtual std::pair<std::int64_t, std::string> LobbyState() { return {0, {}}; }
    virtual void SaveLobbyState(std::int64_t version, const std::string& state) {
        (void)version;
        (void)state;
    }
};

// "sqlite:PATH" or "postgresql://…"; any other kind of address fills `error` and gives nothing.
std::unique_ptr<Storage> OpenStorage(const std::string& address, std::string& error);
std::unique_ptr<Storage> OpenPostgresStorage(const std::string& address, std::string& error);

} // namespace quenlor::server
