// The game side of a web game, without timers or requests: the commands of the poll build the
// Martinican block game, deal the hands the server sent and feed the other players' moves into
// it in move order. Everything received is checked before it touches the game, so a damaged or
// hostile reply ends the game with a message instead of reading out of bounds.
#pragma once

#include "engine/domino.h"
#include "variants/jeu_mbg.h"
#include "variants/web_move.h"
#include "web/poll_commands.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quenlor {
class ListeOptions;
class VueHolder;
} // namespace quenlor

namespace quenlor::web {

// The server numbers the n seats of a table 0 … n−1; the local player always sits at seat 1.
// `p` is the local player's server number.
constexpr int LocalSeatOf(int serverSeat, int n, int p) {
    return ((serverSeat - p + 1) % n + n) % n;
}
constexpr int ServerSeatOf(int localSeat, int n, int p) {
    return ((localSeat + p - 1) % n + n) % n;
}

// The message when a competition's rule cannot be played on the web.
inline constexpr const char* kRuleNotPlayable =
    "Impossible to play this rule. Please download the last version.";
// Our messages when the server sends what no game can hold.
inline constexpr const char* kBadDeal =
    "The game server dealt dominoes that cannot be played. The game ends.";
inline constexpr const char* kBadMove = "The game server sent a move that cannot be played. The game ends.";

// A move received and not yet played.
struct PendingMove {
    WebMove move;                // seat in local numbering
    std::optional<Domino> shown; // protected mode: the laid domino, unknown until then
};

// What one command did, for the window that shows the game.
struct CommandOutcome {
    enum class Kind {
        Nothing,  // nothing the window shows (an ignored chat line of one's own)
        Dealt,    // "START" or "CONTINUE": a round began (the game may be new)
        MovesIn,  // a move was received (and perhaps played)
        Chat,     // a chat line of another player
        GiveUp,   // "12": the game is given up at once
        Failed,   // the game cannot go on; `message` says why
        Revealed, // protected mode: a seat's hand was shown
    };
    Kind kind = Kind::Nothing;
    std::string message; // Failed: the text for the user
    std::string chatName;
    std::string chatText;
    std::string detail; // Failed: what was wrong, for the log
};

class WebGame {
public:
    // `nickname` finds the local player in "START"; `ruleLabel` is the competition's game.
    WebGame(VueHolder& view, const ListeOptions& options, std::string nickname, std::string ruleLabel);

    // Processes one command of a poll reply. Once a command failed, the game is over for this
    // session and every later command fails too.
    CommandOutcome Apply(const PollCommand& command);

    Jeu_mbg* Game() const { return game_.get(); }
    // The game loop plays the same game; a new "START" replaces it.
    const std::shared_ptr<Jeu_mbg>& SharedGame() const { return game_; }
    // The session sends the local player's moves; set before the first "START".
    void SetSender(WebSender* sender) { sender_ = sender; }

    int SeatCount() const { return n_; }
    int Position() const { return p_; }
    // The local seats' names (seat 1 is the local player); empty before "START".
    const std::vector<std::string>& Names() const { return names_; }
    const std::vector<PendingMove>& Pending() const { return pending_; }
    bool Failed() const { return failed_; }

    // Plays the received moves that are due, in move order, until the local player is to play
    // or a move is missing. False (and the game failed) when a due move is not legal.
    bool ApplyPendingMoves(std::string* detail = nullptr);

private:
    struct Deal {
        int seats = 0;
        std::vector<std::vector<Domino>> hands; // by server seat
        int starter = 0;                        // server seat
    };

    CommandOutcome dealt(const PollCommand& command, bool start);
    CommandOutcome received(const PollCommand& command, bool knock);
    CommandOutcome chat(const PollCommand& command);
    CommandOutcome reveal(const PollCommand& command);
    CommandOutcome fail(std::string message, std::string detail);
    // Reads and checks the deal starting at field `at`; nullopt with `why` when it is impossible.
    std::optional<Deal> readDeal(const PollCommand& command, std::size_t at, int seats,
                                 std::string& why) const;

    VueHolder& view_;
    const ListeOptions& options_;
    std::string nickname_;
    std::string ruleLabel_;
    WebSender* sender_ = nullptr;
    std::shared_ptr<Jeu_mbg> game_;
    int n_ = 0;
    int p_ = 0;
    std::vector<std::string> names_;
    std::vector<PendingMove> pending_;
    bool failed_ = false;
};

} // namespace quenlor::web
