// Dealing, refereeing and relaying one web game.
#include "game_table.h"

#include "wire.h"

#include "engine/control_jeu.h"
#include "engine/paquet.h"
#include "variants/web_move.h"

#include <algorithm>

namespace quenlor::server {
namespace {

// Each seat is dealt seven dominoes from the 28-domino set in Deal, so three seats take 21 and
// four seats take all 28.
constexpr int kPerSeat = 7;
// The limit passed to wire::CleanText for every chat line relayed by Send.
constexpr std::size_t kChatLimit = 200;

// Deal uses this to keep redrawing a first deal until some hand holds a double.
bool HoldsDouble(const std::vector<Domino>& hand) {
    return std::any_of(hand.begin(), hand.end(), [](const Domino& d) { return d.IsDouble(); });
}

} // namespace

// Seat indices follow the order of `players`, and each seat's lastSeen starts at `now`.
// phaseSince_ also starts at `now`, so the ready-to-start limit in Tick counts from construction.
GameTable::GameTable(std::int64_t id, std::string competition, std::vector<std::string> players,
                     std::uint64_t seed, GameLimits limits, Clock::time_point now, bool protectedMode)
    : id_(id), competition_(std::move(competition)), names_(std::move(players)), rng_(seed), limits_(limits),
      protected_(protectedMode), phaseSince_(now) {
    for (const std::string& name : names_) {
        Seat seat;
        seat.nickname = name;
        seat.lastSeen = now;
        seats_.push_back(std::move(seat));
    }
}

// This is a linear search that returns the first matching seat, so with duplicate nicknames the
// later seats are never found.
int GameTable::SeatOf(const std::string& nickname) const {
    for (std::size_t s = 0; s < seats_.size(); ++s) {
        if (seats_[s].nickname == nickname) {
            return static_cast<int>(s);
        }
    }
    return -1;
}

void GameTable::Log(const std::string& line) {
    log_.push_back("game " + std::to_string(id_) + ": " + line);
}

// Swapping empties log_, so each line reaches a caller exactly once.
std::vector<std::string> GameTable::TakeLog() {
    std::vector<std::string> lines;
    lines.swap(log_);
    return lines;
}

// Sequence numbers are per seat and start at 1, because lastSeq starts at 0 and is
// pre-incremented. Protected polls acknowledge against these numbers, so they must only grow.
// `seat` must be a valid index.
void GameTable::Queue(int seat, std::string command) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    s.outbox.push_back(wire::Numbered{++s.lastSeq, std::move(command)});
}

// The sender never receives its own move or chat line, because each client applies those itself.
void GameTable::RelayToOthers(int from, const std::string& command) {
    for (std::size_t s = 0; s < seats_.size(); ++s) {
        if (static_cast<int>(s) != from) {
            Queue(static_cast<int>(s), command);
        }
    }
}

// This runs at most once per round, because Deal resets revealed_. It only applies in protected
// mode and once a game exists.
void GameTable::RevealWhenSettled() {
    if (!protected_ || revealed_ || !game_) {
        return;
    }
    // Once no seat can lay a domino, only knocks remain and the hands decide the round: each
    // client needs them to score a blocked game, and they can no longer help anyone's play.
    if (!game_->roundOver) {
        // A single playable domino in any hand means the round can still change, so nothing is
        // revealed. A round already over skips this check.
        const ControlJeu& control = game_->Controller();
        for (int s = 0; s < game_->playerCount; ++s) {
            for (const Domino& d : game_->players[static_cast<std::size_t>(s)].hand) {
                if (control.CanPlay(d, game_->ends, game_->knocked, s)) {
                    return;
                }
            }
        }
    }
    revealed_ = true;
    // Each seat's full hand goes to every other seat.
    for (int s = 0; s < game_->playerCount; ++s) {
        RelayToOthers(s, wire::ShowCommand(s, game_->players[static_cast<std::size_t>(s)].hand));
    }
}

void GameTable::Deal(bool first) {
    const int n = static_cast<int>(seats_.size());
    std::vector<std::vector<Domino>> hands;
    // A first round is opened by the highest double, so its deal must hold one.
    do {
        std::vector<Domino> set = Paquet(28).dominoes;
        std::shuffle(set.begin(), set.end(), rng_);
        hands.assign(static_cast<std::size_t>(n), {});
        for (int k = 0; k < kPerSeat; ++k) {
            for (int s = 0; s < n; ++s) {
                hands[static_cast<std::size_t>(s)].push_back(set[static_cast<std::size_t>(k * n + s)]);
            }
        }
    } while (first && std::none_of(hands.begin(), hands.end(), HoldsDouble));

    // This is read before phase_ becomes Playing below, so it is true only for the table's first
    // deal. A match restarted by ReadyToContinue deals with first true but opening false, so its
    // clients receive "CONTINUE".
    const bool opening = phase_ == Phase::WaitingForSeats;
    int starter = 0;
    // The game is created once. A restarted match calls NewMatch, and any other round only clears
    // the table.
    if (!game_) {
        game_ = Jeu_mbg::CreateWebGame(holder_, options_, 1, names_);
        game_->NewMatch();
    } else if (game_->restartMatch) {
        game_->NewMatch();
    } else {
        game_->ClearTable();
    }
    // A negative nextStarter falls back to seat 0.
    starter = game_->nextStarter >= 0 ? game_->nextStarter : 0;
    game_->Deal();
    // The hands that Deal put in the game are replaced with the server's own shuffle, so the game
    // referees exactly the dominoes sent to the clients.
    for (int s = 0; s < n; ++s) {
        Joueur& player = game_->players[static_cast<std::size_t>(s)];
        player.ClearHand();
        for (const Domino& d : hands[static_cast<std::size_t>(s)]) {
            player.ReceiveDomino(d);
        }
    }
    if (first) {
        // The search runs from double six downward, and `found` stops both loops. For example, if
        // no hand holds 6-6 and seats 1 and 3 both hold 5-5, seat 1 starts. The deal above
        // guarantees a double, so a starter is always found.
        for (int v = 6, found = 0; v >= 0 && found == 0; --v) {
            for (int s = 0; s < n && found == 0; ++s) {
                const auto& hand = hands[static_cast<std::size_t>(s)];
                if (std::any_of(hand.begin(), hand.end(),
                                [v](const Domino& d) { return d.first == v && d.second == v; })) {
                    starter = s;
                    found = 1;
                }
            }
        }
    }
    if (!opening) {
        game_->nextStarter = starter; // as the clients do on "CONTINUE"
    }
    game_->StartRound(starter);

    // The opening double is on the table already, so a protected seat may see it.
    std::optional<Domino> openingDouble;
    if (first && !game_->playedDominoes.empty()) {
        openingDouble = game_->playedDominoes.front().domino;
    }
    for (int s = 0; s < n; ++s) {
        std::vector<std::vector<Domino>> shown = hands;
        // Every domino in another seat's hand is hidden, except the one matching the opening
        // double. For example, after seat 2 opens with 6-6, the other seats still see 6-6 among
        // seat 2's dominoes.
        if (protected_) {
            for (int other = 0; other < n; ++other) {
                if (other == s) {
                    continue;
                }
                for (Domino& d : shown[static_cast<std::size_t>(other)]) {
                    const bool onTable = openingDouble && openingDouble->IsDouble() && d.IsDouble() &&
                                         d.first == openingDouble->first;
                    if (!onTable) {
                        d = Domino(wire::kHiddenPips, wire::kHiddenPips);
                    }
                }
            }
        }
        Queue(s, opening ? wire::DealCommand("START", names_, shown, starter)
                         : wire::DealCommand("CONTINUE", {}, shown, starter));
        // The continue flags are reset here so that ReadyToContinue counts only answers given
        // after this deal.
        seats_[static_cast<std::size_t>(s)].readyToContinue = false;
    }
    revealed_ = false;
    phase_ = Phase::Playing;
    Log("round " + std::to_string(game_->roundNumber) + " dealt, seat " + std::to_string(game_->currentSeat) +
        " to play");
}

// Only the last seat to become ready triggers the deal. Calls after the deal just refresh
// lastSeen.
void GameTable::ReadyToStart(int seat, Clock::time_point now) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    s.lastSeen = now;
    s.readyToStart = true;
    if (phase_ == Phase::WaitingForSeats &&
        std::all_of(seats_.begin(), seats_.end(), [](const Seat& x) { return x.readyToStart; })) {
        Deal(true);
        // The turn clock starts at the deal, not at construction.
        turnSince_ = now;
    }
}

std::string GameTable::Poll(int seat, Clock::time_point now, std::int64_t ack) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    s.lastSeen = now;
    // After Cancel has cleared every outbox, each poll returns only the cancellation code.
    if (phase_ == Phase::Cancelled) {
        return "*rj:cn";
    }
    // Commands stay queued until acknowledged. For example, with an outbox holding 3, 4 and 5, ack
    // 4 drops 3 and 4 and resends 5 until a later ack covers it.
    if (protected_) {
        while (!s.outbox.empty() && s.outbox.front().seq <= ack) {
            s.outbox.pop_front();
        }
        return wire::ProtectedPoll(s.outbox);
    }
    // In exact mode the outbox is emptied as it is read, so any command in a lost reply is gone.
    std::string reply;
    for (const wire::Numbered& entry : s.outbox) {
        reply += entry.command;
    }
    s.outbox.clear();
    return reply;
}

void GameTable::Send(int seat, int counter, const std::string& message, Clock::time_point now) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    s.lastSeen = now;
    // The counter is recorded before parsing. A resend of a message that was ignored or rejected
    // is therefore ignored too.
    if (!s.counters.insert(counter).second) {
        return; // a resent message: its first copy was handled
    }
    const wire::Command command = wire::ParseCommand(wire::UnescapeMessage(message));
    if (command.name == "SEND-TEXT") {
        // A chat line claiming another seat, or arriving after the game ended, is dropped without
        // cancelling the game. A non-numeric seat field also fails the comparison.
        if (command.fields.size() < 2 || wire::ToInt(command.fields[0]) != seat || Over()) {
            return;
        }
        RelayToOthers(seat, "SEND-TEXT:" + std::to_string(seat) + "&" +
                                wire::CleanText(command.fields[1], kChatLimit) + "&");
        return;
    }
    if (command.name != "PUT" && command.name != "SULK") {
        return; // unknown commands are ignored, as the client ignores them
    }
    if (Over()) {
        return;
    }
    const bool knock = command.name == "SULK";
    // A PUT needs five numbers: move number, seat, hand index, end index and side. A SULK needs
    // two. Parsing stops at the first non-integer field, so a missing or bad field cancels the
    // game and blames the sender.
    const std::size_t needed = knock ? 2 : 5;
    std::vector<int> numbers;
    for (std::size_t i = 0; i < needed && i < command.fields.size(); ++i) {
        const std::optional<int> value = wire::ToInt(command.fields[i]);
        if (!value) {
            break;
        }
        numbers.push_back(*value);
    }
    if (numbers.size() < needed) {
        Cancel("seat " + std::to_string(seat) + " sent a malformed " + command.name, seat);
        return;
    }
    WebMove move;
    move.knock = knock;
    move.moveNumber = numbers[0];
    move.seat = numbers[1];
    if (!knock) {
        move.handIndex = numbers[2];
        move.endIndex = numbers[3];
        move.side = numbers[4];
    }
    // A move sent before the first deal or during RoundOver yields GameNotLive, which cancels the
    // game like any illegal move.
    const WebMoveVerdict verdict =
        game_ && phase_ == Phase::Playing ? CheckWebMove(*game_, seat, move) : WebMoveVerdict::GameNotLive;
    if (verdict != WebMoveVerdict::Ok) {
        Cancel("seat " + std::to_string(seat) + " (" + s.nickname + "): " + std::string(VerdictText(verdict)),
               seat);
        return;
    }
    std::optional<Domino> laid;
    // Other seats cannot see the sender's hand in protected mode, so the relayed command carries
    // the domino. It is read before ApplyWebMove changes the game.
    if (protected_ && !move.knock) {
        laid = game_->players[static_cast<std::size_t>(seat)].hand[static_cast<std::size_t>(move.handIndex)];
    }
    ApplyWebMove(*game_, move);
    RelayToOthers(seat, wire::MoveCommand(move, laid));
    AfterMove(now);
    // The reveal check runs after AfterMove, so a move that ends the round reveals the hands at
    // once.
    RevealWhenSettled();
}

void GameTable::AfterMove(Clock::time_point now) {
    turnSince_ = now;
    // The end of a match takes precedence over the end of a round, and Finished needs no
    // phaseSince_.
    if (game_->matchOver) {
        phase_ = Phase::Finished;
        Log("match over");
    } else if (game_->roundOver) {
        phase_ = Phase::RoundOver;
        phaseSince_ = now;
    }
}

void GameTable::ReadyToContinue(int seat, Clock::time_point now) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    s.lastSeen = now;
    // A ready sent outside RoundOver is not remembered.
    if (phase_ != Phase::RoundOver) {
        return;
    }
    s.readyToContinue = true;
    if (std::all_of(seats_.begin(), seats_.end(), [](const Seat& x) { return x.readyToContinue; })) {
        // After a finished match, the restart deals as a first round again, needing a double and
        // starting with the highest one.
        Deal(game_->restartMatch);
        turnSince_ = now;
    }
}

void GameTable::Quit(int seat, Clock::time_point now) {
    seats_[static_cast<std::size_t>(seat)].lastSeen = now;
    // Quitting an ended game only refreshes lastSeen. Otherwise the quitting seat is blamed.
    if (!Over()) {
        Cancel("seat " + std::to_string(seat) + " left the game", seat);
    }
}

void GameTable::Cancel(const std::string& reason, int offender) {
    phase_ = Phase::Cancelled;
    cancelReason_ = reason;
    offender_ = offender;
    // Pending commands are discarded, so clients learn only of the cancellation from Poll.
    for (Seat& seat : seats_) {
        seat.outbox.clear();
    }
    Log("cancelled: " + reason);
}

void GameTable::Tick(Clock::time_point now) {
    if (Over()) {
        return;
    }
    // While waiting for seats, only the ready-to-start limit applies, and no one is blamed.
    if (phase_ == Phase::WaitingForSeats) {
        if (now - phaseSince_ > limits_.readyToStart) {
            Cancel("not every seat came to the table", -1);
        }
        return;
    }
    // Silence is checked in both Playing and RoundOver. The first silent seat in seat order is
    // blamed, and each Tick cancels at most once.
    for (std::size_t s = 0; s < seats_.size(); ++s) {
        if (now - seats_[s].lastSeen > limits_.silence) {
            Cancel("seat " + std::to_string(s) + " went silent", static_cast<int>(s));
            return;
        }
    }
    // The turn clock restarts with every move, so with a 45 s turn limit, a move at t and nothing
    // by t+46 s cancels the game and blames the seat to play.
    if (phase_ == Phase::Playing && now - turnSince_ > limits_.turn) {
        Cancel("seat " + std::to_string(game_->currentSeat) + " ran out of time", game_->currentSeat);
    } else if (phase_ == Phase::RoundOver && now - phaseSince_ > limits_.roundOver) {
        // The first seat in seat order that has not confirmed is blamed.
        for (std::size_t s = 0; s < seats_.size(); ++s) {
            if (!seats_[s].readyToContinue) {
                Cancel("seat " + std::to_string(s) + " did not continue", static_cast<int>(s));
                return;
            }
        }
    }
}

GameResult GameTable::Result() const {
    GameResult result;
    result.id = id_;
    result.competition = competition_;
    result.players = names_;
    // Scores stay empty when no round was ever dealt.
    if (game_) {
        for (const Joueur& p : game_->players) {
            result.scores.push_back(p.score);
        }
    }
    // Winners are mapped from the game's seat indices to names. Every phase other than Finished,
    // including one still in play, is reported as cancelled with cancelReason_.
    if (phase_ == Phase::Finished) {
        result.status = "finished";
        for (const int w : game_->matchWinners) {
            result.winners.push_back(names_[static_cast<std::size_t>(w)]);
        }
    } else {
        result.status = "cancelled";
        result.reason = cancelReason_;
    }
    return result;
}

} // namespace quenlor::server
