// The log replay: hands, boneyard, line ends, knocks and scores followed from the log's own lines.
#include "sim/log_checker.h"
#include "sim/log_fields.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace quenlor::testing {
namespace {

// One model per rule, looked up by its name in ModelOf; the deal sizes, scoring, blocked-round,
// opener and restart rules below all read their numbers and switches from the chosen entry.
constexpr RuleModel kModels[] = {
    {"Block game", 28, 7, 5, -1, Scoring::Pips, 100, 61, 0, true, false},
    {"Cuban block game", 55, 10, 10, -1, Scoring::PartnerPips, 200, 200, 0, true, false},
    {"Martinican block game", 28, 7, 7, +1, Scoring::RoundsWon, 3, 3, 6, false, true},
};

// Only doubles up to 6-6 open a round, whatever the set.
constexpr int kHighestOpeningDouble = 6;

using Dom = std::pair<int, int>;

// High value first, so 2-5 and 5-2 both become {5,2}: the deal's census and the hand-versus-laid
// comparison treat a domino alike whichever way it is written.
Dom normal(const Dom& d) {
    return {std::max(d.first, d.second), std::min(d.first, d.second)};
}

// Sum of both values of every domino; an empty hand counts 0.
int pips(const std::vector<Dom>& hand) {
    return std::accumulate(hand.begin(), hand.end(), 0,
                           [](int sum, const Dom& d) { return sum + d.first + d.second; });
}

// Formats a list for messages, e.g. {1,3} as "[1,3]" and an empty list as "[]".
std::string show(const std::vector<int>& list) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        text += (i > 0 ? "," : "") + std::to_string(list[i]);
    }
    return text + "]";
}

// Checks only the shape of pos: two numbers and a direction 0 to 3. A bad shape throws Malformed,
// which Line reports and which stops the rest of that line's checks.
void checkPosition(const Json& v) {
    const Json& pos = array(get(v, "pos"));
    if (pos.size() != 3 || !pos[0].is_number() || !pos[1].is_number() || integer(pos[2]) < 0 ||
        integer(pos[2]) > 3) {
        throw Malformed{"pos is [x, z, direction]"};
    }
}

// The seats holding the lowest pip count, in seat order.
std::vector<int> lowestHands(const std::vector<std::vector<Dom>>& hands) {
    std::vector<int> seats;
    for (int seat = 0; seat < static_cast<int>(hands.size()); ++seat) {
        const int count = pips(hands[static_cast<std::size_t>(seat)]);
        // A strictly lower count starts the list anew, an equal one joins it: counts 5, 3, 3 give
        // {0}, then {1}, then {1, 2}.
        if (seats.empty() || count < pips(hands[static_cast<std::size_t>(seats.front())])) {
            seats = {seat};
        } else if (count == pips(hands[static_cast<std::size_t>(seats.front())])) {
            seats.push_back(seat);
        }
    }
    return seats;
}

// Every seat below players that is not in seats, in seat order: winners {1} among four players
// give {0, 2, 3}.
std::vector<int> others(const std::vector<int>& seats, int players) {
    std::vector<int> rest;
    for (int seat = 0; seat < players; ++seat) {
        if (std::find(seats.begin(), seats.end(), seat) == seats.end()) {
            rest.push_back(seat);
        }
    }
    return rest;
}

} // namespace

const RuleModel& ModelOf(std::string_view rule) {
    for (const RuleModel& model : kModels) {
        if (model.name == rule) {
            return model;
        }
    }
    // A rule not in the table falls back to the first model rather than failing.
    return kModels[0];
}

LogChecker::LogChecker(const RuleModel& model, int players, std::uint64_t seed, int matches, int maxRounds)
    : model_(model), players_(players), seed_(seed), matches_(matches), maxRounds_(maxRounds) {}

void LogChecker::fail(const std::string& why) {
    // The first violations tell the story; thousands of consequences would only hide it.
    if (violations_.size() < 20) {
        violations_.push_back("match " + std::to_string(counts_.matches) + ", log line " +
                              std::to_string(lineNumber_) + ": " + why);
    }
}

void LogChecker::checkKeys(const Json& v, std::initializer_list<std::string_view> keys) {
    const std::vector<std::string> written = Keys(v);
    // The written keys must equal keys in number and order, so a missing, extra or moved field all
    // fail.
    const bool same =
        std::equal(written.begin(), written.end(), keys.begin(), keys.end(),
                   [](const std::string& member, std::string_view key) { return member == key; });
    check(same, [&] {
        std::string all = "fields are not, in this order:";
        for (const std::string_view key : keys) {
            all += " " + std::string(key);
        }
        return all;
    });
}

void LogChecker::Line(std::string_view line) {
    ++lineNumber_;
    line_ = ParseJson(line);
    // A line that is not an object with a type only advances the line number; no replay state
    // changes.
    if (!line_.is_object() || Find(line_, "type") == nullptr) {
        fail("not a JSON object with a type: " + std::string(line));
        return;
    }
    const Json& v = line_;
    const std::string& type = Text(*Find(v, "type"));
    // Each type goes to its handler, which checks the line against the state earlier lines left
    // and then updates that state.
    try {
        if (type == "match") {
            onMatch(v);
        } else if (type == "deal") {
            onDeal(v);
        } else if (type == "redeal") {
            onRedeal(v);
        } else if (type == "open") {
            onOpen(v);
        } else if (type == "turn") {
            onTurn(v);
        } else if (type == "round_end") {
            onRoundEnd(v);
        } else if (type == "match_end") {
            onMatchEnd(v);
        } else if (type == "unfinished") {
            onUnfinished(v);
        } else if (type == "restart") {
            onRestart(v);
        } else {
            fail("unknown type " + type);
        }
    } catch (const Malformed& bad) {
        fail(type + " line: " + bad.why);
    }
}

void LogChecker::Finish() {
    // The line count moves past the last line so that faults found at the end name the line after
    // it.
    ++lineNumber_;
    // Phase Match holds only before the first match and after a match_end or unfinished line, so
    // any other phase means the last match was cut off.
    check(phase_ == Phase::Match, "the log ends inside a match");
    check(counts_.matches == matches_, [&] {
        return "the log holds " + std::to_string(counts_.matches) + " matches, not " +
               std::to_string(matches_);
    });
}

// Matches and deals

void LogChecker::onMatch(const Json& v) {
    checkKeys(v, {"type", "rule", "players", "seed", "match", "seats"});
    check(phase_ == Phase::Match, "a match begins before the last one was reported");
    ++counts_.matches;
    check(Text(get(v, "rule")) == model_.name, "another rule");
    check(integer(v, "players") == players_, "another number of players");
    check(Number(get(v, "seed")) == static_cast<double>(seed_), "another seed");
    check(integer(v, "match") == counts_.matches, "matches are not numbered 1, 2, 3 ...");
    check(array(get(v, "seats")).size() == static_cast<std::size_t>(players_),
          "not one player file per seat");
    // Per-match state starts afresh: zero scores, round 0 so the first deal must be round 1, and
    // nextStarter_ -1 so round 1 has no set first player until its opening.
    scores_.assign(static_cast<std::size_t>(players_), 0);
    roundNumber_ = 0;
    roundsPlayed_ = 0;
    nextStarter_ = -1;
    phase_ = Phase::Deal;
}

void LogChecker::onDeal(const Json& v) {
    checkKeys(v, {"type", "round", "hands", "boneyard", "aside"});
    // A deal follows a match line or a redeal (phase Deal), or a round's end when the match
    // neither reached its target nor has to restart and the round limit still allows one.
    if (phase_ == Phase::RoundOver) {
        check(!matchDue_, "a round is dealt after the match reached its target");
        check(!restartDue_, "a round is dealt where the match had to begin anew");
        check(roundsPlayed_ < maxRounds_, "a round is dealt beyond the round limit");
    } else {
        check(phase_ == Phase::Deal, "a deal in the middle of a round");
    }
    const int round = integer(v, "round");
    // Rounds count up by one; redeal and restart lower roundNumber_ so that the next deal is round
    // 1 again.
    check(round == roundNumber_ + 1, [&] {
        return "deals round " + std::to_string(round) + " after round " + std::to_string(roundNumber_);
    });
    roundNumber_ = round;
    hands_ = hands(get(v, "hands"));
    boneyard_ = dominoes(get(v, "boneyard"));
    const std::vector<Dom> aside = dominoes(get(v, "aside"));
    check(aside.empty(), "the block games set nothing aside");
    check(hands_.size() == static_cast<std::size_t>(players_), "not one hand per seat");
    // Two players receive perSeatTwo dominoes each, three or more perSeatMore.
    const auto perSeat = static_cast<std::size_t>(players_ == 2 ? model_.perSeatTwo : model_.perSeatMore);
    // Counts every written domino, normalised, across hands, boneyard and aside.
    std::map<Dom, int> held;
    for (const std::vector<Dom>& hand : hands_) {
        check(hand.size() == perSeat,
              [&] { return "a hand of " + std::to_string(hand.size()) + " dominoes"; });
        for (const Dom& d : hand) {
            ++held[normal(d)];
        }
    }
    for (const std::vector<Dom>* place : {static_cast<const std::vector<Dom>*>(&boneyard_), &aside}) {
        for (const Dom& d : *place) {
            ++held[normal(d)];
        }
    }
    // Every domino of the set exactly once, and nothing else.
    const int highest = model_.setSize == 55 ? 9 : 6;
    // A set up to 6-6 has 28 dominoes and one up to 9-9 has 55; each must be counted exactly once.
    int distinct = 0;
    for (int a = 0; a <= highest; ++a) {
        for (int b = 0; b <= a; ++b) {
            ++distinct;
            const auto it = held.find({a, b});
            check(it != held.end() && it->second == 1, [&] {
                return "domino " + std::to_string(a) + "-" + std::to_string(b) +
                       " is not in exactly one place";
            });
        }
    }
    // With every set domino found once, any further key in held is a domino outside the set, such
    // as a 7 in a 28 set.
    check(static_cast<int>(held.size()) == distinct, "dominoes from outside the set");

    laidCount_ = 0;
    // End values of -1 mark an empty line, where any domino may be laid and a knock is refused.
    endValues_[0] = endValues_[1] = -1;
    knocked_.assign(static_cast<std::size_t>(players_), false);
    // The match scores at the deal; every turn before the round's last must show exactly these.
    roundScores_ = scores_;
    lastTurnScores_.clear();
    // The first round has no fixed first player until its opening line; later rounds begin with
    // the starter the last round_end named.
    current_ = round == 1 ? -1 : nextStarter_;
    begun_ = false;
    mustEnd_ = false;
    phase_ = Phase::Round;
}

void LogChecker::onRedeal(const Json& v) {
    checkKeys(v, {"type", "round"});
    // Allowed only in round 1 before any play, and only if no hand holds a double up to 6-6;
    // lowering roundNumber_ and returning to phase Deal makes the next deal round 1 again.
    check(phase_ == Phase::Round && !begun_, "a re-deal after play began");
    check(integer(v, "round") == roundNumber_ && roundNumber_ == 1,
          "only a match's first round is dealt again");
    for (const std::vector<Dom>& hand : hands_) {
        for (const Dom& d : hand) {
            // With the 55 set, 7-7, 8-8 and 9-9 do not count, as they cannot open.
            check(d.first != d.second || d.first > kHighestOpeningDouble,
                  "a deal holding a double is dealt again");
        }
    }
    ++counts_.redeals;
    roundNumber_ -= 1;
    phase_ = Phase::Deal;
}

// Play

void LogChecker::lay(int seat, int handIndex, const Dom& laid, int end) {
    std::vector<Dom>& hand = hands_[static_cast<std::size_t>(seat)];
    // An index or end out of range throws Malformed before the hand or the end values are indexed.
    if (handIndex < 0 || handIndex >= static_cast<int>(hand.size()) || (end != 0 && end != 1)) {
        throw Malformed{"no such hand index or end"};
    }
    check(normal(hand[static_cast<std::size_t>(handIndex)]) == normal(laid),
          "the domino laid is not the hand's domino at that index");
    // The laid domino is written with the value meeting the end first, so that value must equal
    // the end's, except on an empty line.
    check(laidCount_ == 0 || laid.first == endValues_[static_cast<std::size_t>(end)], [&] {
        return "illegal domino: its first value " + std::to_string(laid.first) +
               " does not match the end's " + std::to_string(endValues_[static_cast<std::size_t>(end)]);
    });
    hand.erase(hand.begin() + handIndex);
    // The first domino sets both ends: laying 6-6 on end 0 makes the ends 6 and 6; laying 6-2 on
    // end 1 next turns end 1 into 2.
    if (laidCount_ == 0) {
        endValues_[static_cast<std::size_t>(1 - end)] = laid.first;
    }
    endValues_[static_cast<std::size_t>(end)] = laid.second;
    ++laidCount_;
    // Playing withdraws the seat's knock, so all seats count as knocked only when each one's
    // latest turn was a knock.
    knocked_[static_cast<std::size_t>(seat)] = false;
}

void LogChecker::checkEnds(const Json& v) {
    // The line must hold two ends of seven fields; only field 0 is compared with the tracked end
    // value, fields 1 to 3 must be 0 or 1 and field 6 a direction 0 to 3.
    const Json& ends = array(get(v, "ends"));
    if (ends.size() != 2) {
        throw Malformed{"the block games have two ends"};
    }
    for (int e = 0; e < 2; ++e) {
        const Json& end = array(ends[static_cast<std::size_t>(e)]);
        if (end.size() != 7) {
            throw Malformed{"an end has 7 fields"};
        }
        check(integer(end[0]) == endValues_[static_cast<std::size_t>(e)], [&] {
            return "end " + std::to_string(e) + " shows " + std::to_string(integer(end[0])) + " instead of " +
                   std::to_string(endValues_[static_cast<std::size_t>(e)]);
        });
        for (int flag = 1; flag <= 3; ++flag) {
            check(integer(end[static_cast<std::size_t>(flag)]) == 0 ||
                      integer(end[static_cast<std::size_t>(flag)]) == 1,
                  "an end's flags are 0 or 1");
        }
        check(integer(end[6]) >= 0 && integer(end[6]) <= 3, "an end's direction is 0 to 3");
    }
}

void LogChecker::onOpen(const Json& v) {
    checkKeys(v, {"type", "round", "seat", "domino", "end", "pos", "ends", "scores", "next"});
    check(phase_ == Phase::Round && !begun_, "an opening after play began");
    check(integer(v, "round") == 1 && roundNumber_ == 1, "only a match's first round opens with a double");
    int opener = -1;
    int value = -1;
    // Doubles are searched from 6-6 down and seats in order within each double, so the first
    // holder found has the highest double: if nobody holds 6-6 and seat 2 holds 5-5, seat 2 opens
    // with 5.
    for (int d = kHighestOpeningDouble; d >= 0 && opener < 0; --d) {
        for (int seat = 0; seat < players_ && opener < 0; ++seat) {
            const std::vector<Dom>& hand = hands_[static_cast<std::size_t>(seat)];
            if (std::find(hand.begin(), hand.end(), Dom{d, d}) != hand.end()) {
                opener = seat;
                value = d;
            }
        }
    }
    const int seat = integer(v, "seat");
    check(opener >= 0, "an opening in a deal without a double");
    check(seat == opener && domino(get(v, "domino")) == Dom{value, value},
          "the round is not opened by the highest double");
    // The seat is clamped so a wrong seat, already reported above, cannot index outside hands_; a
    // domino missing from that hand gives index hand.size(), which lay rejects as Malformed.
    const std::vector<Dom>& hand = hands_[static_cast<std::size_t>(std::clamp(seat, 0, players_ - 1))];
    const auto at = std::find(hand.begin(), hand.end(), normal(domino(get(v, "domino"))));
    lay(std::clamp(seat, 0, players_ - 1), static_cast<int>(at - hand.begin()), domino(get(v, "domino")),
        integer(v, "end"));
    checkPosition(v);
    checkEnds(v);
    check(integers(v, "scores") == roundScores_, "scores changed by the opening");
    const int next = integer(v, "next");
    check(next == nextSeat(seat), "the seat after the opener does not play next");
    current_ = next;
    // Which seat counts as the round's starter depends on the model; onRoundEnd derives the next
    // round's starter from it.
    roundStarter_ = model_.openerStartsRound ? seat : next;
    begun_ = true;
}

void LogChecker::beginRoundIfNeeded(int seat) {
    if (begun_) {
        return;
    }
    // In round 1 begun_ is set only by the opening line, so a turn arriving first fails here;
    // later rounds begin at their first turn.
    check(roundNumber_ > 1, "the first round did not open with its highest double");
    // Later rounds open with a free play by the starter the last round named.
    roundStarter_ = seat;
    begun_ = true;
}

void LogChecker::onTurn(const Json& v) {
    check(phase_ == Phase::Round, "a turn outside a round");
    const int seat = integer(v, "seat");
    if (seat < 0 || seat >= players_) {
        throw Malformed{"no such seat"};
    }
    // current_ is -1 only in round 1 before its opening, where the seat goes unchecked and
    // beginRoundIfNeeded reports the missing opening.
    check(current_ < 0 || seat == current_, [&] {
        return "seat " + std::to_string(seat) + " plays instead of seat " + std::to_string(current_);
    });
    check(!mustEnd_, "a turn after the round had to end");
    beginRoundIfNeeded(seat);
    const std::string& action = Text(get(v, "action"));
    std::vector<Dom>& hand = hands_[static_cast<std::size_t>(seat)];
    if (action == "play") {
        checkKeys(v, {"type", "seat", "action", "hand_index", "domino", "end", "side", "pos", "ends",
                      "scores", "next"});
        const int handIndex = integer(v, "hand_index");
        const Dom laid = domino(get(v, "domino"));
        const int side = integer(v, "side");
        const int end = integer(v, "end");
        // The side checks run only when index and end are in range; otherwise lay below throws
        // Malformed.
        if (handIndex >= 0 && handIndex < static_cast<int>(hand.size()) && (end == 0 || end == 1)) {
            // Side 1: the hand's first value met the end; side 2 otherwise, and always on an empty line.
            const Dom held = hand[static_cast<std::size_t>(handIndex)];
            // With end value 4, holding [4,1] means side 1 and laid [4,1]; holding [1,4] means
            // side 2 and laid [4,1]. On an empty line side is 2, so the held domino is laid
            // reversed.
            check(side == (laidCount_ > 0 && held.first == endValues_[static_cast<std::size_t>(end)] ? 1 : 2),
                  [&] { return "side " + std::to_string(side) + " does not say which value met the end"; });
            check(laid == (side == 1 ? held : Dom{held.second, held.first}),
                  "the domino is not laid as side says");
        }
        lay(seat, handIndex, laid, end);
        checkPosition(v);
        ++counts_.plays;
    } else if (action == "knock") {
        checkKeys(v, {"type", "seat", "action", "ends", "scores", "next"});
        // A knock is valid only when no held domino shows either end value.
        check(laidCount_ > 0, "a knock on an empty line, where anything plays");
        for (const Dom& d : hand) {
            for (const int value : endValues_) {
                check(d.first != value && d.second != value, "knocked holding a playable domino");
            }
        }
        knocked_[static_cast<std::size_t>(seat)] = true;
        ++counts_.knocks;
    } else {
        // An unknown action skips the ends, scores and next checks and leaves current_ as it was.
        fail("a turn of action \"" + action + "\" in a game without drawing");
        return;
    }
    checkEnds(v);
    // The round must end once the seat has emptied its hand or every seat's latest turn is a
    // knock; that turn may carry the round's final scores, kept for round_end, and names the same
    // seat as next.
    mustEnd_ = hand.empty() || std::all_of(knocked_.begin(), knocked_.end(), [](bool k) { return k; });
    const std::vector<int> scores = integers(v, "scores");
    if (mustEnd_) {
        lastTurnScores_ = scores;
    } else {
        check(scores == roundScores_, "scores changed during a round");
    }
    const int next = integer(v, "next");
    check(next == (mustEnd_ ? seat : nextSeat(seat)), [&] { return "next is " + std::to_string(next); });
    current_ = next;
}

// Ends of rounds and matches

void LogChecker::onRoundEnd(const Json& v) {
    checkKeys(v, {"type", "round", "winners", "losers", "scores", "hands", "next_starter"});
    check(phase_ == Phase::Round, "a round ends that was not being played");
    check(mustEnd_, "the round ended while nobody was out and not everyone had knocked");
    check(integer(v, "round") == roundNumber_, "the round ends under another number");
    // The hands written at the end must equal those the replay left after every lay.
    check(hands(get(v, "hands")) == hands_, "the hands at the end are not those left by the play");

    const auto out = std::find_if(hands_.begin(), hands_.end(), [](const auto& h) { return h.empty(); });
    // A round is blocked when no hand is empty; then the lowest pip counts win, unless the model
    // sets a positive limit and that count reaches it, when nobody wins or loses.
    const bool blocked = out == hands_.end();
    std::vector<int> winners;
    std::vector<int> scores = scores_;
    int nextStarter = 0;
    if (!blocked) {
        winners = {static_cast<int>(out - hands_.begin())};
    } else {
        ++counts_.blocked;
        winners = lowestHands(hands_);
        if (model_.blockedWinBelow > 0 &&
            pips(hands_[static_cast<std::size_t>(winners.front())]) >= model_.blockedWinBelow) {
            winners.clear();
        }
    }
    std::vector<int> losers = winners.empty() ? std::vector<int>{} : others(winners, players_);
    // Counting rounds won, each winner gains one and the first winner starts next, or the same
    // starter again when nobody won.
    if (model_.scoring == Scoring::RoundsWon) {
        for (const int w : winners) {
            ++scores[static_cast<std::size_t>(w)];
        }
        nextStarter = winners.empty() ? roundStarter_ : winners.front();
    } else {
        // Counting pips, only a sole winner scores: the others' pips less its own. A winner
        // holding 3 with others at 10, 5 and 8 gains 10+5+8-3 = 20. A tie scores nobody.
        if (winners.size() == 1) {
            const int w = winners.front();
            int gain = -pips(hands_[static_cast<std::size_t>(w)]);
            for (int seat = 0; seat < players_; ++seat) {
                gain += seat == w ? 0 : pips(hands_[static_cast<std::size_t>(seat)]);
            }
            scores[static_cast<std::size_t>(w)] += gain;
            if (model_.scoring == Scoring::PartnerPips) {
                // With partner scoring the seat two places on takes the winner's total, e.g. seat
                // 3 for winner seat 1 among four.
                scores[static_cast<std::size_t>((w + 2) % players_)] = scores[static_cast<std::size_t>(w)];
            }
        }
        // In pip scoring the start passes to the seat after this round's starter, whoever won.
        nextStarter = nextSeat(roundStarter_);
    }
    check(integers(v, "winners") == winners,
          [&] { return "winners " + show(integers(v, "winners")) + ", expected " + show(winners); });
    check(integers(v, "losers") == losers,
          [&] { return "losers " + show(integers(v, "losers")) + ", expected " + show(losers); });
    check(integers(v, "scores") == scores,
          [&] { return "scores " + show(integers(v, "scores")) + ", expected " + show(scores); });
    // The last turn's scores, kept when the round had to end, must equal the recomputed scores of
    // the end.
    check(lastTurnScores_ == scores, "the round's last turn shows other scores than its end");
    check(integer(v, "next_starter") == nextStarter, [&] {
        return "next_starter " + std::to_string(integer(v, "next_starter")) + ", expected " +
               std::to_string(nextStarter);
    });
    scores_ = scores;
    nextStarter_ = nextStarter;
    roundWinners_ = winners;
    ++roundsPlayed_;
    ++counts_.rounds;
    // Counting rounds won, the match is due when a winner of this round reaches the target
    // exactly; otherwise when any score reaches or passes it.
    if (model_.scoring == Scoring::RoundsWon) {
        matchDue_ = std::any_of(winners.begin(), winners.end(),
                                [&](int w) { return scores_[static_cast<std::size_t>(w)] == target(); });
    } else {
        matchDue_ = std::any_of(scores_.begin(), scores_.end(), [&](int s) { return s >= target(); });
    }
    // A restart is due in models that restart once every seat has won at least one round and
    // nobody has reached the target.
    restartDue_ = model_.restartsWhenAllWon && !matchDue_ &&
                  std::all_of(scores_.begin(), scores_.end(), [](int s) { return s > 0; });
    phase_ = Phase::RoundOver;
}

void LogChecker::onMatchEnd(const Json& v) {
    checkKeys(v, {"type", "winners", "losers", "scores", "rounds"});
    check(phase_ == Phase::RoundOver, "a match ends outside the end of a round");
    check(matchDue_, "the match ended before reaching its target");
    std::vector<int> winners;
    std::vector<int> losers;
    // Counting rounds won, the winners are this round's winners at the target and the losers all
    // seats below it; otherwise every seat tied at the highest score wins and the rest lose.
    if (model_.scoring == Scoring::RoundsWon) {
        for (const int w : roundWinners_) {
            if (scores_[static_cast<std::size_t>(w)] == target()) {
                winners.push_back(w);
            }
        }
        for (int seat = 0; seat < players_; ++seat) {
            if (scores_[static_cast<std::size_t>(seat)] < target()) {
                losers.push_back(seat);
            }
        }
    } else {
        const int best = *std::max_element(scores_.begin(), scores_.end());
        for (int seat = 0; seat < players_; ++seat) {
            (scores_[static_cast<std::size_t>(seat)] == best ? winners : losers).push_back(seat);
        }
    }
    check(integers(v, "winners") == winners,
          [&] { return "match winners " + show(integers(v, "winners")) + ", expected " + show(winners); });
    check(integers(v, "losers") == losers,
          [&] { return "match losers " + show(integers(v, "losers")) + ", expected " + show(losers); });
    check(integers(v, "scores") == scores_, "final scores differ from the last round's");
    // roundNumber_ begins again at 1 after a restart or redeal, whereas roundsPlayed_, which the
    // round limit uses, counts every round of the match.
    check(integer(v, "rounds") == roundNumber_, "rounds is not the game's round number");
    ++counts_.finished;
    phase_ = Phase::Match;
}

void LogChecker::onUnfinished(const Json& v) {
    checkKeys(v, {"type", "scores", "rounds"});
    check(phase_ == Phase::RoundOver, "a match is stopped outside the end of a round");
    check(!matchDue_, "a match that reached its target is reported unfinished");
    // Only a match stopped exactly at the round limit may be reported unfinished.
    check(roundsPlayed_ == maxRounds_, [&] {
        return "a match is stopped after " + std::to_string(roundsPlayed_) + " rounds, not at the limit";
    });
    check(integers(v, "scores") == scores_, "scores differ from the last round's");
    check(integer(v, "rounds") == roundNumber_, "rounds is not the game's round number");
    ++counts_.unfinished;
    phase_ = Phase::Match;
}

void LogChecker::onRestart(const Json& v) {
    checkKeys(v, {"type", "round"});
    check(phase_ == Phase::RoundOver && restartDue_, "a restart before every seat had won a round");
    check(roundsPlayed_ < maxRounds_, "a restart beyond the round limit");
    check(integer(v, "round") == roundNumber_, "a restart names another round");
    // Scores and round numbering begin again, yet roundsPlayed_ is kept so the round limit spans
    // restarts; the next deal is round 1 and must again open with a double.
    scores_.assign(static_cast<std::size_t>(players_), 0);
    roundNumber_ = 0;
    nextStarter_ = -1;
    restartDue_ = false;
    ++counts_.restarts;
    phase_ = Phase::Deal;
}

} // namespace quenlor::testing
