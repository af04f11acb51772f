// The lobby of every competition: who is connected and in which state (free, linked to a table
// that is being set, busy playing), the silence timeout, the messages waiting for each player,
// and the matchmaking that seats free players at a table.
#pragma once

#include "storage.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace quenlor::server {

class Lobby {
public:
    using Clock = std::chrono::steady_clock;
    enum class State { Free, Linked, Busy };

    // A player who left a table early waits this long before connecting again.
    static constexpr std::chrono::seconds kRejoinDelay{60};

    // False when the player left a game less than a minute ago. A protected session is seated
    // only with protected ones, so that no exact-mode client receives its hand.
    bool Connect(const std::string& nickname, const std::string& competition, Clock::time_point now,
                 bool protectedMode = false);
    // Players at a table stay until the table ends.
    void Disconnect(const std::string& nickname);
    // True when the player is connected; notes the sign of life.
    bool Touch(const std::string& nickname, Clock::time_point now);
    // Players and standings listed in one reply at most (the asking player always among them).
    static constexpr std::size_t kListLimit = 200;
    // "*01:" or "*03:" with the players and opponents lists of the player's competition.
    std::string Lists(const std::string& tag, const std::string& nickname,
                      const std::vector<Standing>& standings, bool showDisplayNames) const;
    // "*05:" with the messages waiting for the player. Exact mode: they are then gone. Protected
    // mode: each carries its number in its fifth field and stays until a poll acknowledges it.
    std::string TakeMessages(const std::string& nickname, std::int64_t ack = 0);
    bool IsProtected(const std::string& nickname) const;

    // Groups of free players of the competition to seat at a table: a full table at once, a
    // smaller one (of at least `minSeats`) once its first player has waited `gather`.
    struct Group {
        std::vector<std::string> players;
        bool protectedMode = false;
    };
    std::vector<Group> Gather(const Competition& competition, std::chrono::seconds gather,
                              Clock::time_point now);
    // The player is linked to the table and gets the "you are seated" message.
    void Seat(const std::string& nickname, std::int64_t game);
    void SetBusy(const std::string& nickname);
    // The table ended; a player who left it early cannot come back at once.
    void LeaveTable(const std::string& nickname, bool early, Clock::time_point now);
    // Free players silent for longer than `silence` are disconnected.
    void Sweep(Clock::time_point now, std::chrono::seconds silence);

    std::size_t Size() const { return sessions_.size(); }

    // The whole lobby as text and back, for server processes that share it through their
    // database. Times are kept as counts of the clock, which those processes share.
    std::string Save() const;
    void Load(const std::string& text);

private:
    struct Session {
        std::string nickname;
        std::string competition;
        State state = State::Free;
        bool protectedMode = false;
        std::int64_t lastSeq = 0;
        Clock::time_point lastSeen;
        Clock::time_point freeSince;
        std::deque<std::pair<std::int64_t, std::vector<std::string>>> messages; // numbered records
        std::int64_t game = 0;
    };
    std::map<std::string, Session> sessions_; // by nickname ignoring case
    std::map<std::string, Clock::time_point> leftEarly_;
};

} // namespace quenlor::server
