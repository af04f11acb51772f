// One web game at the server: it deals, keeps its own Martinican block game, referees and
// relays every move, runs the time limits, and decides the result from its own game.
#pragma once

#include "storage.h"
#include "wire.h"

#include "engine/vue_jeu.h"
#include "options/liste_options.h"
#include "variants/jeu_mbg.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace quenlor::server {

struct GameLimits {
    std::chrono::seconds readyToStart{60}; // from seating to the last "ready to start"
    std::chrono::seconds turn{45};         // the client gives up after 30 s itself
    std::chrono::seconds silence{40};      // no poll from a seat
    std::chrono::seconds roundOver{60};    // from the end of a round to the last "ready to continue"
};

class GameTable {
public:
    using Clock = std::chrono::steady_clock;
    enum class Phase { WaitingForSeats, Playing, RoundOver, Finished, Cancelled };

    // In protected mode each seat is sent only its own hand, other dominoes as they are played
    // or once nothing can change them, and every command carries a number that polls acknowledge.
    GameTable(std::int64_t id, std::string competition, std::vector<std::string> players, std::uint64_t seed,
              GameLimits limits, Clock::time_point now, bool protectedMode = false);

    std::int64_t Id() const { return id_; }
    Phase CurrentPhase() const { return phase_; }
    bool Over() const { return phase_ == Phase::Finished || phase_ == Phase::Cancelled; }
    bool Protected() const { return protected_; }
    const std::vector<std::string>& Players() const { return names_; }
    // -1 when the nickname has no seat here.
    int SeatOf(const std::string& nickname) const;
    // The server's own game; none before the first deal.
    const Jeu_mbg* Game() const { return game_.get(); }

    void ReadyToStart(int seat, Clock::time_point now);
    // Exact mode: the commands queued for the seat since its last poll, delivered once.
    // Protected mode: every command after `ack`, until a later poll acknowledges it.
    std::string Poll(int seat, Clock::time_point now, std::int64_t ack = 0);
    // A message of the seat with its message counter: a move, a knock or a chat line.
    void Send(int seat, int counter, const std::string& message, Clock::time_point now);
    void ReadyToContinue(int seat, Clock::time_point now);
    void Quit(int seat, Clock::time_point now);
    void Tick(Clock::time_point now);

    GameResult Result() const;
    // The seat whose move, silence or departure cancelled the game; -1 when none.
    int Offender() const { return offender_; }
    // Lines for the server's log since the last call (never passwords or tokens).
    std::vector<std::string> TakeLog();

private:
    struct Seat {
        std::string nickname;
        bool readyToStart = false;
        bool readyToContinue = false;
        std::deque<wire::Numbered> outbox;
        std::int64_t lastSeq = 0;
        std::set<int> counters; // message counters already received
        Clock::time_point lastSeen;
    };

    void Deal(bool first);
    void AfterMove(Clock::time_point now);
    void Cancel(const std::string& reason, int offender);
    void Queue(int seat, std::string command);
    void RelayToOthers(int from, const std::string& command);
    // Protected mode: every hand to the other seats once no seat can play any more.
    void RevealWhenSettled();
    void Log(const std::string& line);

    std::int64_t id_;
    std::string competition_;
    std::vector<std::string> names_;
    std::vector<Seat> seats_;
    std::mt19937_64 rng_;
    GameLimits limits_;
    bool protected_;
    bool revealed_ = false; // this round's hands were shown
    Phase phase_ = Phase::WaitingForSeats;
    Clock::time_point phaseSince_;
    Clock::time_point turnSince_;
    std::string cancelReason_;
    int offender_ = -1;
    std::vector<std::string> log_;

    VueJeu view_;
    VueHolder holder_{view_};
    ListeOptions options_;
    std::unique_ptr<Jeu_mbg> game_;
};

} // namespace quenlor::server
