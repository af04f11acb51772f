// What the server keeps across restarts: accounts, competitions with their registrations, and
// the results of games with the clients' own end reports. One interface, several back ends.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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

    // Creates the competition or replaces the one of that name.
    virtual void SaveCompetition(const Competition& competition) = 0;
    virtual std::vector<Competition> Competitions() = 0;
    virtual void Register(const std::string& competition, const std::string& nickname) = 0;
    virtual bool IsRegistered(const std::string& competition, const std::string& nickname) = 0;

    // A new game id, its players recorded.
    virtual std::int64_t BeginGame(const std::string& competition,
                                   const std::vector<std::string>& players) = 0;
    virtual void EndGame(const GameResult& result) = 0;
    // A client's END or QUIT report, kept for audit only.
    virtual void RecordReport(std::int64_t game, const std::string& nickname, const std::string& report) = 0;
    // The latest ended games a player sat in, newest first.
    virtual std::vector<GameResult> ResultsOf(const std::string& nickname, int limit) = 0;
    virtual std::vector<Standing> Standings(const std::string& competition) = 0;
};

// "sqlite:PATH"; any other kind of address fills `error` and gives nothing.
std::unique_ptr<Storage> OpenStorage(const std::string& address, std::string& error);

} // namespace quenlor::server
