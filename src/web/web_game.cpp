// The commands of a web game's poll, played into the local Martinican block game.
#include "web/web_game.h"

#include "engine/vue_jeu.h"
#include "web/web_replies.h"

#include <algorithm>
#include <set>
#include <utility>

namespace quenlor::web {
namespace {

// The double-six set: values 0 to kHighestValue give 7 × 8 / 2 = 28 different dominoes. This
// bounds both the boneyard count and the sum of all counts in a deal.
constexpr int kDominoesInSet = 28;
// The Martinican block game deals seven a seat; the boneyard is never drawn from.
constexpr int kMostInHand = 7;
constexpr int kHighestValue = 6;
// Protected mode writes the dominoes of other seats as -1&-1&.
constexpr int kHiddenValue = -1;
// What a hidden domino is in the local game: a value no end shows, so it never matches.
constexpr int kPlaceholderValue = 7;

// Takes the label by value so it can lower-case its own copy, ASCII letters only. "Martinican
// Block Game" matches, while extra spaces or accented letters do not.
bool isRuleOfWebGames(std::string label) {
    std::transform(label.begin(), label.end(), label.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return label == "martinican block game";
}

// A field read as an int, or nullopt when it is missing or not a number.
std::optional<int> intField(const PollCommand& command, std::size_t index) {
    // An index past the last field is treated like a field that is not a number.
    if (index >= command.fields.size()) {
        return std::nullopt;
    }
    return ParseWebInteger(command.fields[index]);
}

} // namespace

// The view and the options are held by reference and must outlive the game.
WebGame::WebGame(VueHolder& view, const ListeOptions& options, std::string nickname, std::string ruleLabel)
    : view_(view), options_(options), nickname_(std::move(nickname)), ruleLabel_(std::move(ruleLabel)) {}

// Setting failed_ makes Apply refuse every later command, and dropping the pending moves keeps
// none of them for a later ApplyPendingMoves.
CommandOutcome WebGame::fail(std::string message, std::string detail) {
    failed_ = true;
    pending_.clear();
    CommandOutcome outcome;
    outcome.kind = CommandOutcome::Kind::Failed;
    outcome.message = std::move(message);
    outcome.detail = std::move(detail);
    return outcome;
}

// Command names not listed here give a Nothing outcome and leave the game as it is. A give-up is
// reported without marking the game failed.
CommandOutcome WebGame::Apply(const PollCommand& command) {
    if (failed_) {
        return fail(kBadMove, "the game has already ended");
    }
    if (command.name == kStart || command.name == kContinue) {
        return dealt(command, command.name == kStart);
    }
    if (command.name == kPut || command.name == kSulk) {
        return received(command, command.name == kSulk);
    }
    if (command.name == kSendText) {
        return chat(command);
    }
    if (command.name == kGiveUp) {
        CommandOutcome outcome;
        outcome.kind = CommandOutcome::Kind::GiveUp;
        return outcome;
    }
    if (command.name == "SHOW") {
        return reveal(command);
    }
    return {};
}

// Field layout from `at`: the boneyard count and its dominoes, then for each server seat a count
// and its dominoes, then the starter's server seat; each domino takes two value fields. With two
// seats, p_ = 0 and `at` = 5, the fields 0, 1, 6, 6, 1, -1, -1, 1 give an empty boneyard, the
// local double six, one hidden domino for seat 1, and seat 1 to start.
std::optional<WebGame::Deal> WebGame::readDeal(const PollCommand& command, std::size_t at, int seats,
                                               std::string& why) const {
    // Protected mode hides the other seats' dominoes; the local hand is always shown.
    Deal deal;
    deal.seats = seats;
    std::set<std::pair<int, int>> seen;
    int total = 0;
    // `at` is captured by reference, so each call moves past its two fields even when it fails.
    auto readDomino = [&](bool mayBeHidden) -> std::optional<Domino> {
        const auto a = intField(command, at);
        const auto b = intField(command, at + 1);
        at += 2;
        if (!a || !b) {
            why = "a domino is missing";
            return std::nullopt;
        }
        // Hidden dominoes skip the duplicate check, so any number of them can appear. A -1 in the
        // local hand, or a single -1 paired with a real value, is refused as outside the set.
        if (*a == kHiddenValue && *b == kHiddenValue && mayBeHidden) {
            return Domino(kPlaceholderValue, kPlaceholderValue);
        }
        if (*a < 0 || *a > kHighestValue || *b < 0 || *b > kHighestValue) {
            why = "a domino outside the set";
            return std::nullopt;
        }
        // minmax makes 2-5 and 5-2 the same domino.
        if (!seen.insert(std::minmax(*a, *b)).second) {
            why = "a domino dealt twice";
            return std::nullopt;
        }
        return Domino(*a, *b);
    };

    const auto boneyard = intField(command, at++);
    if (!boneyard || *boneyard < 0 || *boneyard > kDominoesInSet) {
        why = "the boneyard's count";
        return std::nullopt;
    }
    total += *boneyard;
    for (int i = 0; i < *boneyard; ++i) {
        if (!readDomino(true)) {
            return std::nullopt;
        }
    }
    for (int s = 0; s < seats; ++s) {
        const auto count = intField(command, at++);
        if (!count || *count < 1 || *count > kMostInHand) {
            why = "a hand's count";
            return std::nullopt;
        }
        total += *count;
        // Checked after each count, so a deal is refused as soon as the running total passes 28.
        // For example, a boneyard of 14 and hands of 7 and 7 reach 28, and a third hand of 1
        // fails.
        if (total > kDominoesInSet) {
            why = "more dominoes than the set holds";
            return std::nullopt;
        }
        // p_ must already be the local player's server seat here; for a START, dealt sets it from
        // the names before calling readDeal.
        const bool own = s == p_;
        std::vector<Domino> hand;
        for (int j = 0; j < *count; ++j) {
            const auto domino = readDomino(!own);
            if (!domino) {
                return std::nullopt;
            }
            hand.push_back(*domino);
        }
        deal.hands.push_back(std::move(hand));
    }
    const auto starter = intField(command, at);
    if (!starter || *starter < 0 || *starter >= seats) {
        why = "the starter";
        return std::nullopt;
    }
    deal.starter = *starter;
    return deal;
}

// START carries two fields per seat after the seat count, and only the first of each pair, the
// name, is read, so the deal begins at field 1 + 2 × seats. CONTINUE has no names, and its deal
// begins at field 1. With four seats, the names sit at fields 1, 3, 5 and 7 and the boneyard count
// at 9.
CommandOutcome WebGame::dealt(const PollCommand& command, bool start) {
    const auto seats = intField(command, 0);
    if (!seats || *seats < kMinWebSeats || *seats > kMaxWebSeats) {
        return fail(kBadDeal, "the number of seats");
    }
    std::size_t at = 1;
    std::vector<std::string> serverNames;
    if (start) {
        for (int s = 0; s < *seats; ++s, at += 2) {
            // Both fields of the pair must exist, so a reply cut off right after a name is
            // refused.
            if (at + 1 >= command.fields.size()) {
                return fail(kBadDeal, "a player's name is missing");
            }
            serverNames.push_back(command.fields[at]);
        }
        // The nickname must match a name exactly, case included; if it appears twice, the first
        // seat is taken.
        const auto me = std::find(serverNames.begin(), serverNames.end(), nickname_);
        if (me == serverNames.end()) {
            return fail(kBadDeal, "the local player is not at the table");
        }
        p_ = static_cast<int>(me - serverNames.begin());
    } else if (!game_) {
        return fail(kBadDeal, "a following round before the first");
    } else if (*seats != n_) {
        return fail(kBadDeal, "the number of seats changed");
    }
    std::string why;
    const std::optional<Deal> deal = readDeal(command, at, *seats, why);
    if (!deal) {
        return fail(kBadDeal, why);
    }

    // The rule is checked only after the deal has been read, so a damaged START reports kBadDeal
    // even for a rule that cannot be played.
    if (start) {
        if (!isRuleOfWebGames(ruleLabel_)) {
            return fail(kRuleNotPlayable, "the competition's rule is " + ruleLabel_);
        }
        n_ = *seats;
        names_.assign(static_cast<std::size_t>(n_), std::string());
        // names_ is indexed by local seat. With n_ = 4 and p_ = 2, server seat 2 lands at local
        // seat 1, and server seat 0 at ((0 − 2 + 1) % 4 + 4) % 4 = 3.
        for (int s = 0; s < n_; ++s) {
            names_[static_cast<std::size_t>(LocalSeatOf(s, n_, p_))] =
                serverNames[static_cast<std::size_t>(s)];
        }
        game_ = Jeu_mbg::CreateWebGame(view_, options_, p_, names_);
        // The sender pointer is copied into the game as it is made, so SetSender must come before
        // this START to reach it.
        game_->sender = sender_;
        game_->NewMatch();
    } else if (game_->restartMatch) {
        game_->NewMatch();
    } else {
        game_->ClearTable();
    }
    // Moves left over from the previous round are dropped.
    pending_.clear();

    game_->Deal();
    // The hands are emptied after Deal and refilled only from the server's hands, mapped from
    // server seats to local seats.
    for (Joueur& player : game_->players) {
        player.ClearHand();
    }
    for (int s = 0; s < n_; ++s) {
        const int seat = LocalSeatOf(s, n_, p_);
        Joueur& player = game_->players[static_cast<std::size_t>(seat)];
        const auto& hand = deal->hands[static_cast<std::size_t>(s)];
        for (std::size_t j = 0; j < hand.size(); ++j) {
            player.ReceiveDomino(hand[j]);
            game_->View().AddToHand(seat, static_cast<int>(j),
                                    game_->handVisible[static_cast<std::size_t>(seat)], hand[j]);
        }
    }
    // nextStarter is set only for following rounds; the first round's starter goes to StartRound
    // alone.
    const int starter = LocalSeatOf(deal->starter, n_, p_);
    if (!start) {
        game_->nextStarter = starter;
    }
    game_->StartRound(starter);
    CommandOutcome outcome;
    outcome.kind = CommandOutcome::Kind::Dealt;
    return outcome;
}

// Fields: the move number and server seat, then, for a laid domino, the hand index, end index and
// side, plus the domino's two values at fields 5 and 6 when present. A knock reads only the first
// two. Hand index, end and side are stored as read, and the move is checked by CheckWebMove only
// when it becomes due.
CommandOutcome WebGame::received(const PollCommand& command, bool knock) {
    if (!game_) {
        return fail(kBadMove, "a move before the game");
    }
    const auto number = intField(command, 0);
    const auto serverSeat = intField(command, 1);
    if (!number || !serverSeat || *serverSeat < 0 || *serverSeat >= n_) {
        return fail(kBadMove, "the move's number or seat");
    }
    PendingMove pending;
    pending.move.knock = knock;
    pending.move.moveNumber = *number;
    pending.move.seat = LocalSeatOf(*serverSeat, n_, p_);
    if (!knock) {
        const auto hand = intField(command, 2);
        const auto end = intField(command, 3);
        const auto side = intField(command, 4);
        if (!hand || !end || !side) {
            return fail(kBadMove, "a field of the move");
        }
        pending.move.handIndex = *hand;
        pending.move.endIndex = *end;
        pending.move.side = *side;
        if (command.fields.size() >= 7) {
            const auto a = intField(command, 5);
            const auto b = intField(command, 6);
            if (!a || !b || *a < 0 || *a > kHighestValue || *b < 0 || *b > kHighestValue) {
                return fail(kBadMove, "the laid domino");
            }
            pending.shown = Domino(*a, *b);
        }
    }
    // The local player's moves are never relayed back; a number already played, or a second
    // move of a seat with the same number, is a replay.
    if (pending.move.seat == 1) {
        return fail(kBadMove, "a move of the local player came back");
    }
    // A number equal to moveCount may still be due, so only smaller ones are refused.
    if (pending.move.moveNumber < game_->moveCount) {
        return fail(kBadMove, "an old move number");
    }
    const bool repeated = std::any_of(pending_.begin(), pending_.end(), [&](const PendingMove& p) {
        return p.move.moveNumber == pending.move.moveNumber && p.move.seat == pending.move.seat;
    });
    if (repeated) {
        return fail(kBadMove, "a move number received twice");
    }
    // The move is stored first and then everything due is played, so MovesIn is returned whether
    // this move was played now or waits for an earlier one.
    pending_.push_back(pending);
    std::string detail;
    if (!ApplyPendingMoves(&detail)) {
        return fail(kBadMove, detail);
    }
    CommandOutcome outcome;
    outcome.kind = CommandOutcome::Kind::MovesIn;
    return outcome;
}

// Public, so it can be called again after the local seat's turn to play what waited. The loop
// stops whenever seat 1 is to play, or the round or match is not in progress.
bool WebGame::ApplyPendingMoves(std::string* detail) {
    if (!game_ || failed_) {
        return false;
    }
    // A knock lays nothing, so the move after it carries the same number; the seat to play
    // tells which of the moves with that number comes first.
    while (game_->currentSeat != 1 && game_->roundStarted && !game_->roundOver && !game_->matchOver) {
        // With moveCount 5 and seat 2 to play, a stored (6, seat 3) waits at least until (5, seat
        // 2) has been found and played.
        const auto next = std::find_if(pending_.begin(), pending_.end(), [&](const PendingMove& p) {
            return p.move.moveNumber == game_->moveCount && p.move.seat == game_->currentSeat;
        });
        if (next == pending_.end()) {
            break;
        }
        const PendingMove due = *next;
        pending_.erase(next);
        auto& hand = game_->players[static_cast<std::size_t>(due.move.seat)].hand;
        // The placeholder at the hand index is replaced by the laid domino before the check, so
        // CheckWebMove sees the real values. An index out of range leaves the hand alone.
        if (due.shown && due.move.handIndex >= 0 && due.move.handIndex < static_cast<int>(hand.size())) {
            hand[static_cast<std::size_t>(due.move.handIndex)] = *due.shown;
        }
        const WebMoveVerdict verdict = CheckWebMove(*game_, due.move.seat, due.move);
        if (verdict != WebMoveVerdict::Ok) {
            failed_ = true;
            pending_.clear();
            if (detail != nullptr) {
                *detail = std::string(VerdictText(verdict));
            }
            return false;
        }
        ApplyWebMove(*game_, due.move);
    }
    // A move whose number has gone by was sent by a seat that was not to play.
    const bool stale = std::any_of(pending_.begin(), pending_.end(), [&](const PendingMove& p) {
        return p.move.moveNumber < game_->moveCount;
    });
    if (stale) {
        failed_ = true;
        pending_.clear();
        if (detail != nullptr) {
            *detail = "a move of a seat that was not to play";
        }
        return false;
    }
    return true;
}

CommandOutcome WebGame::chat(const PollCommand& command) {
    const auto serverSeat = intField(command, 0);
    // A malformed chat line is ignored rather than treated as a failure, and the game goes on.
    if (!serverSeat || command.fields.size() < 2) {
        return {};
    }
    CommandOutcome outcome;
    // One's own line comes back from the server: it is shown already.
    if (!game_ || *serverSeat < 0 || *serverSeat >= n_ || LocalSeatOf(*serverSeat, n_, p_) == 1) {
        return outcome;
    }
    outcome.kind = CommandOutcome::Kind::Chat;
    outcome.chatName = names_[static_cast<std::size_t>(LocalSeatOf(*serverSeat, n_, p_))];
    // The text is passed on exactly as the field holds it.
    outcome.chatText = command.fields[1];
    return outcome;
}

// Fields: server seat, count, then count pairs of values from field 2; a count of 2 reads fields 2
// and 3, then 4 and 5. The local seat cannot be revealed, and the count must equal the hand's
// current size.
CommandOutcome WebGame::reveal(const PollCommand& command) {
    const auto serverSeat = intField(command, 0);
    const auto count = intField(command, 1);
    if (!game_ || !serverSeat || !count || *serverSeat < 0 || *serverSeat >= n_) {
        return fail(kBadMove, "a shown hand without its seat");
    }
    const int seat = LocalSeatOf(*serverSeat, n_, p_);
    auto& hand = game_->players[static_cast<std::size_t>(seat)].hand;
    if (seat == 1 || *count != static_cast<int>(hand.size())) {
        return fail(kBadMove, "a shown hand of another size");
    }
    std::vector<Domino> shown;
    for (int j = 0; j < *count; ++j) {
        const auto a = intField(command, 2 + 2 * static_cast<std::size_t>(j));
        const auto b = intField(command, 3 + 2 * static_cast<std::size_t>(j));
        if (!a || !b || *a < 0 || *a > kHighestValue || *b < 0 || *b > kHighestValue) {
            return fail(kBadMove, "a shown domino");
        }
        shown.emplace_back(*a, *b);
    }
    // The hand is replaced only once every domino has been read, so a bad value leaves it
    // unchanged.
    hand = std::move(shown);
    CommandOutcome outcome;
    outcome.kind = CommandOutcome::Kind::Revealed;
    return outcome;
}

} // namespace quenlor::web
