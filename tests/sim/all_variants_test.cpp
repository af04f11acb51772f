// Every variant with every number of seats its rule file offers: seeded matches through the match
// runner, each log replayed by a checker that knows only what all the variants share (where every
// domino is, how a laid domino meets its end, when knocks and draws are allowed, when scores may
// move, when a match ends), and the same seed replayed byte for byte.
#include "common/program_path.h"
#include "players/regle_file.h"
#include "sim/line_layout_check.h"
#include "sim/log_fields.h"
#include "sim/log_json.h"
#include "sim/match_runner.h"
#include "variants/variant_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quenlor::testing {
namespace {

// A few matches per configuration; QUENLOR_LONG_SIM asks for many more. Matches are replayed to
// compare logs byte for byte: the generator is seeded once per run, so the first matches of a run
// must be the same whatever the number of matches asked for. The placement check follows no rules
// and plays a run of its own.
#ifdef NDEBUG
constexpr int kMatchesPerConfiguration = 20;
constexpr int kReplayedMatches = 4;
constexpr int kPlacementMatches = 20;
#else
// Under the sanitizers a match costs some 50 times more.
constexpr int kMatchesPerConfiguration = 4;
constexpr int kReplayedMatches = 1;
constexpr int kPlacementMatches = 2;
#endif
constexpr int kLongMatchesPerConfiguration = 500;
// Rounds of the one match with expert seats: enough to see every kind of turn.
constexpr int kExpertRounds = 3;
// Far above the longest match any finishing configuration plays.
constexpr int kRoundLimit = 300;
// Where matches run for hundreds of rounds by design, fewer keep the run short.
constexpr int kShortRoundLimit = 60;

int matchesPerConfiguration() {
    return std::getenv("QUENLOR_LONG_SIM") != nullptr ? kLongMatchesPerConfiguration
                                                      : kMatchesPerConfiguration;
}

// How scores may move on a turn that does not end the round.
enum class PlayScoring {
    Never,        // only when a round is scored
    ByLayer,      // the seat that lays a domino may win points for it
    FivesByLayer, // the same, in multiples of five
};

// What the checker needs to know of each variant, one row per variant.
struct VariantRules {
    const char* name;
    int fewestSeats;
    int mostSeats;
    int highestPip; // 6 for a double-six set, 9 for a double-nine
    int copies;     // of each domino in the set
    // A seat that cannot play draws while the boneyard holds at least this many; 0: never draws.
    std::size_t drawWhileAtLeast;
    // A domino plays on any end showing one of its values, so a knock or a draw can be checked
    // against the hand alone.
    bool plainMatching;
    PlayScoring playScoring;
    int targetTwoSeats; // points, or rounds won in the Martinican block game; 0: none
    int targetMoreSeats;
    int rounds; // a match lasts exactly this many rounds; 0: until the target
    // Matches may run for hundreds of rounds by design, and from this many seats most do: they
    // are stopped sooner and may be reported unfinished. 0: every match ends well within the limit.
    int endlessFromSeats;
};

const VariantRules kVariants[] = {
    {"Block game", 2, 4, 6, 1, 0, true, PlayScoring::Never, 100, 61, 0, 0},
    {"Muggins", 2, 4, 6, 1, 1, true, PlayScoring::FivesByLayer, 250, 200, 0, 3},
    {"Five up", 2, 4, 6, 1, 1, true, PlayScoring::FivesByLayer, 61, 61, 0, 0},
    {"Sniff", 2, 4, 6, 1, 1, true, PlayScoring::FivesByLayer, 250, 200, 0, 0},
    {"All fives", 2, 4, 6, 2, 1, true, PlayScoring::FivesByLayer, 250, 200, 0, 0},
    {"Draw game", 2, 4, 6, 1, 1, true, PlayScoring::Never, 100, 61, 0, 0},
    {"Sebastopol", 2, 4, 6, 1, 0, false, PlayScoring::Never, 60, 60, 0, 0},
    {"Slosh", 2, 4, 6, 1, 0, false, PlayScoring::Never, 0, 0, 6, 0},
    {"Bergen", 2, 4, 6, 1, 3, true, PlayScoring::ByLayer, 15, 10, 0, 0},
    {"Double Bergen", 2, 4, 6, 1, 3, true, PlayScoring::ByLayer, 100, 100, 0, 0},
    {"Seven-Toed Pete", 2, 4, 6, 1, 1, false, PlayScoring::Never, 5, 5, 0, 0},
    {"Cuban block game", 4, 4, 9, 1, 0, true, PlayScoring::Never, 200, 200, 0, 0},
    {"Martinican block game", 2, 4, 6, 1, 0, true, PlayScoring::Never, 3, 3, 0, 0},
    {"Sedma", 4, 4, 6, 1, 0, false, PlayScoring::ByLayer, 61, 61, 0, 0},
};

const VariantRules& rulesOf(std::string_view name) {
    const auto* row = std::find_if(std::begin(kVariants), std::end(kVariants),
                                   [&](const VariantRules& r) { return r.name == name; });
    return row != std::end(kVariants) ? *row : kVariants[0];
}

struct Configuration {
    const VariantRules* rules;
    int seats;
    std::uint64_t seed;
};

std::vector<Configuration> everyConfiguration() {
    std::vector<Configuration> all;
    std::uint64_t seed = 1000;
    for (const VariantRules& rules : kVariants) {
        for (int seats = rules.fewestSeats; seats <= rules.mostSeats; ++seats) {
            all.push_back({&rules, seats, ++seed});
        }
    }
    return all;
}

void PrintTo(const Configuration& c, std::ostream* os) {
    *os << c.rules->name << ", " << c.seats << " seats, seed " << c.seed;
}

std::string configurationName(const ::testing::TestParamInfo<Configuration>& info) {
    std::string name = std::string(info.param.rules->name) + std::to_string(info.param.seats);
    std::erase_if(name, [](char c) { return c == ' ' || c == '-'; });
    return name;
}

// The log replay

using Dom = std::pair<int, int>;

Dom normal(const Dom& d) {
    return {std::max(d.first, d.second), std::min(d.first, d.second)};
}

std::string show(const Dom& d) {
    return std::to_string(d.first) + "-" + std::to_string(d.second);
}

// The value of every end, in order.
std::vector<int> endValues(const Json& v) {
    std::vector<int> values;
    for (const Json& end : array(get(v, "ends"))) {
        const Json& fields = array(end);
        if (fields.size() != 7) {
            throw Malformed{"an end has 7 fields"};
        }
        values.push_back(integer(fields[0]));
    }
    return values;
}

std::string show(const std::vector<int>& list) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        text += (i > 0 ? "," : "") + std::to_string(list[i]);
    }
    return text + "]";
}

// Replays one run's log line by line and lists every place where it breaks a rule that all the
// variants share.
class SharedRulesChecker {
public:
    struct Counts {
        int matches = 0;
        int finished = 0;
        int unfinished = 0;
        int rounds = 0;
        int plays = 0;
        int knocks = 0;
        int draws = 0;
        int laidOnAnEnd = 0;   // plays checked against the value of their end
        int drawableDeals = 0; // deals that leave enough in the boneyard to draw
    };

    SharedRulesChecker(const VariantRules& rules, int seats, int maxRounds)
        : rules_(rules), seats_(seats), maxRounds_(maxRounds) {}

    void Line(std::string_view line) {
        ++lineNumber_;
        line_ = ParseJson(line);
        if (!line_.is_object() || Find(line_, "type") == nullptr) {
            fail("not a JSON object with a type");
            return;
        }
        const std::string type = Text(*Find(line_, "type"));
        // A score change on a turn is only allowed when that turn ends the round.
        if (tentative_ && type != "round_end") {
            fail(*tentative_);
        }
        tentative_.reset();
        check(!mustEnd_ || type == "round_end", "a seat went out and the round did not end");
        check(!knockKeptTurn_ || type == "round_end", "a knock keeps the turn in a round that goes on");
        knockKeptTurn_ = false;
        try {
            if (type == "match") {
                onMatch(line_);
            } else if (type == "deal") {
                onDeal(line_);
            } else if (type == "redeal") {
                onRedeal(line_);
            } else if (type == "open") {
                onOpen(line_);
            } else if (type == "turn") {
                onTurn(line_);
            } else if (type == "round_end") {
                onRoundEnd(line_);
            } else if (type == "match_end") {
                onMatchEnd(line_);
            } else if (type == "unfinished") {
                onUnfinished(line_);
            } else if (type == "restart") {
                onRestart(line_);
            } else {
                fail("unknown type " + type);
            }
        } catch (const Malformed& bad) {
            fail(type + " line: " + bad.why);
        }
        if (phase_ == Phase::Round) {
            checkEveryDominoInOnePlace();
        }
    }

    void Finish(int matches) {
        ++lineNumber_;
        check(phase_ == Phase::Match, "the log ends inside a match");
        check(counts_.matches == matches, "the log does not hold every match");
    }

    const std::vector<std::string>& Violations() const { return violations_; }
    const Counts& counts() const { return counts_; }

private:
    enum class Phase { Match, Deal, Round, RoundOver };

    void fail(const std::string& why) {
        // The first violations tell the story; the thousands that follow from them would hide it.
        if (violations_.size() < 20) {
            violations_.push_back("match " + std::to_string(counts_.matches) + ", log line " +
                                  std::to_string(lineNumber_) + ": " + why);
        }
    }
    // `why` is a text, or a function that makes it: hundreds of thousands of checks pass, and only
    // a failing one needs its message.
    template <typename Why>
    void check(bool holds, const Why& why) {
        if (holds) {
            return;
        }
        if constexpr (std::is_invocable_v<Why>) {
            fail(why());
        } else {
            fail(why);
        }
    }

    int target() const { return seats_ == 2 ? rules_.targetTwoSeats : rules_.targetMoreSeats; }
    std::vector<Dom>& hand(int seat) { return hands_[static_cast<std::size_t>(seat)]; }

    int seatOf(const Json& v) {
        const int seat = integer(v, "seat");
        if (seat < 0 || seat >= seats_) {
            throw Malformed{"no such seat"};
        }
        return seat;
    }

    // Hands, line, boneyard and the dominoes set aside hold the set, each domino once per copy.
    void checkEveryDominoInOnePlace() {
        const int size = rules_.highestPip + 1;
        std::vector<int> held(static_cast<std::size_t>(size * size), 0);
        bool outside = false;
        const auto count = [&](const auto& place) {
            for (const Dom& d : place) {
                const Dom n = normal(d);
                if (n.second < 0 || n.first > rules_.highestPip) {
                    outside = true;
                    continue;
                }
                ++held[static_cast<std::size_t>(n.first * size + n.second)];
            }
        };
        for (const std::vector<Dom>& h : hands_) {
            count(h);
        }
        count(line_dominoes_);
        count(boneyard_);
        count(aside_);
        check(!outside, "a domino from outside the set");
        for (int a = 0; a <= rules_.highestPip; ++a) {
            for (int b = 0; b <= a; ++b) {
                const int n = held[static_cast<std::size_t>(a * size + b)];
                check(n == rules_.copies, [&] {
                    return "domino " + show(Dom{a, b}) + " is held " + std::to_string(n) +
                           " times instead of " + std::to_string(rules_.copies);
                });
            }
        }
    }

    // Matches and deals

    void onMatch(const Json& v) {
        check(phase_ == Phase::Match, "a match begins before the last one was reported");
        ++counts_.matches;
        check(Text(get(v, "rule")) == rules_.name, "another rule");
        check(integer(v, "players") == seats_, "another number of seats");
        check(integer(v, "match") == counts_.matches, "matches are not numbered 1, 2, 3 ...");
        scores_.assign(static_cast<std::size_t>(seats_), 0);
        roundNumber_ = 0;
        roundsPlayed_ = 0;
        phase_ = Phase::Deal;
    }

    void onDeal(const Json& v) {
        if (phase_ == Phase::RoundOver) {
            check(!matchDue_, "a round is dealt after the match reached its end");
            check(roundsPlayed_ < maxRounds_, "a round is dealt beyond the round limit");
        } else {
            check(phase_ == Phase::Deal, "a deal in the middle of a round");
        }
        const int round = integer(v, "round");
        check(round == roundNumber_ + 1, [&] {
            return "deals round " + std::to_string(round) + " after round " + std::to_string(roundNumber_);
        });
        roundNumber_ = round;
        hands_ = hands(get(v, "hands"));
        if (hands_.size() != static_cast<std::size_t>(seats_)) {
            throw Malformed{"not one hand per seat"};
        }
        for (const std::vector<Dom>& h : hands_) {
            check(h.size() == hands_.front().size(), "hands of different sizes are dealt");
        }
        const std::vector<Dom> boneyard = dominoes(get(v, "boneyard"));
        boneyard_.assign(boneyard.begin(), boneyard.end());
        aside_ = dominoes(get(v, "aside"));
        if (rules_.drawWhileAtLeast > 0 && boneyard_.size() >= rules_.drawWhileAtLeast) {
            ++counts_.drawableDeals;
        }
        line_dominoes_.clear();
        ends_.clear();
        armsValue_ = -1;
        expectedSeat_ = -1;
        lastWasKnock_ = false;
        knockKeptTurn_ = false;
        lastTurnScores_.reset();
        mustEnd_ = false;
        phase_ = Phase::Round;
    }

    void onRedeal(const Json& v) {
        check(phase_ == Phase::Round && line_dominoes_.empty(), "a deal is dealt again after play began");
        check(integer(v, "round") == roundNumber_, "a re-deal names another round");
        roundNumber_ -= 1;
        phase_ = Phase::Deal;
    }

    // Play

    // Moves the domino from the seat's hand to the line on `end`, after checking that it meets
    // the end as the log says.
    void lay(int seat, int handIndex, const Dom& laid, int end, const Json& v) {
        std::vector<Dom>& h = hand(seat);
        if (handIndex < 0 || handIndex >= static_cast<int>(h.size())) {
            throw Malformed{"no such hand index"};
        }
        check(normal(h[static_cast<std::size_t>(handIndex)]) == normal(laid),
              "the domino laid is not the hand's domino at that index");
        if (!line_dominoes_.empty()) {
            if (end < 0 || (end >= static_cast<int>(ends_.size()) && armsValue_ < 0)) {
                throw Malformed{"no such end"};
            }
            const int value =
                end < static_cast<int>(ends_.size()) ? ends_[static_cast<std::size_t>(end)] : armsValue_;
            check(value != -1, "a domino laid on an end that shows no value");
            if (value != -1) {
                check(laid.first == value, [&] {
                    return show(laid) + " laid with " + std::to_string(laid.first) +
                           " against an end showing " + std::to_string(value);
                });
                ++counts_.laidOnAnEnd;
            }
        }
        h.erase(h.begin() + handIndex);
        line_dominoes_.push_back(laid);
        const std::vector<int> after = endValues(v);
        check(end >= 0 && end < static_cast<int>(after.size()) &&
                  (after[static_cast<std::size_t>(end)] == laid.second ||
                   // The opening double of a four-way spinner: the ends are reordered around it.
                   laid.first == laid.second),
              [&] {
                  return "the end played on does not show the domino's outer value " +
                         std::to_string(laid.second);
              });
        ends_ = after;
        armsValue_ = -1;
        mustEnd_ = h.empty();
    }

    // Scores on a line that lays `seat`'s domino, or on a knock or opening (`seat` -1: nobody
    // may score).
    void checkScores(const Json& v, int seat) {
        const std::vector<int> scores = integers(v, "scores");
        if (scores.size() != static_cast<std::size_t>(seats_)) {
            throw Malformed{"not one score per seat"};
        }
        std::string why;
        for (int s = 0; s < seats_; ++s) {
            const int gain = scores[static_cast<std::size_t>(s)] - scores_[static_cast<std::size_t>(s)];
            if (gain == 0) {
                continue;
            }
            const bool layer = s == seat && rules_.playScoring != PlayScoring::Never;
            const bool allowed =
                layer && gain > 0 && (rules_.playScoring != PlayScoring::FivesByLayer || gain % 5 == 0);
            if (!allowed && why.empty()) {
                why = "seat " + std::to_string(s) + "'s score moves by " + std::to_string(gain) +
                      " on a turn that does not end the round: " + show(scores_) + " -> " + show(scores);
            }
        }
        if (!why.empty()) {
            tentative_ = why;
        }
        scores_ = scores;
        lastTurnScores_ = scores;
    }

    void onOpen(const Json& v) {
        check(phase_ == Phase::Round && line_dominoes_.empty(), "an opening after play began");
        const int seat = seatOf(v);
        const Dom laid = domino(get(v, "domino"));
        const std::vector<Dom>& h = hand(seat);
        const auto at =
            std::find_if(h.begin(), h.end(), [&](const Dom& d) { return normal(d) == normal(laid); });
        if (at == h.end()) {
            throw Malformed{"the opener does not hold " + show(laid)};
        }
        lay(seat, static_cast<int>(at - h.begin()), laid, integer(v, "end"), v);
        // A four-way opening double opens its two cross ends after the line that lays it.
        armsValue_ = laid.first == laid.second ? laid.first : -1;
        checkScores(v, seat);
        expectedSeat_ = integer(v, "next");
        lastWasKnock_ = false;
    }

    // Whether `ends` are the ends known before, or those and the opening double's cross ends.
    bool sameEnds(const std::vector<int>& ends) const {
        if (armsValue_ < 0) {
            return ends == ends_;
        }
        return ends.size() >= ends_.size() &&
               std::all_of(ends.begin(), ends.end(), [&](int value) { return value == armsValue_; });
    }

    // Whether `h` holds a domino showing the value of some end.
    bool holdsAMatch(const std::vector<Dom>& h) const {
        return std::any_of(h.begin(), h.end(), [&](const Dom& d) {
            return std::any_of(ends_.begin(), ends_.end(), [&](int value) {
                return value != -1 && (d.first == value || d.second == value);
            });
        });
    }

    void onTurn(const Json& v) {
        check(phase_ == Phase::Round, "a turn outside a round");
        const int seat = seatOf(v);
        check(expectedSeat_ < 0 || seat == expectedSeat_, [&] {
            return "seat " + std::to_string(seat) + " plays instead of seat " + std::to_string(expectedSeat_);
        });
        const std::string& action = Text(get(v, "action"));
        if (action == "draw") {
            onDraw(v, seat);
            return;
        }
        if (action == "play") {
            const int handIndex = integer(v, "hand_index");
            const Dom laid = domino(get(v, "domino"));
            const int side = integer(v, "side");
            const std::vector<Dom>& h = hand(seat);
            if (handIndex >= 0 && handIndex < static_cast<int>(h.size())) {
                const Dom held = h[static_cast<std::size_t>(handIndex)];
                check(laid == (side == 1 ? held : Dom{held.second, held.first}),
                      "the domino is not laid as its side says");
            }
            check(!line_dominoes_.empty() || side == 2, "side 1 on an empty line");
            lay(seat, handIndex, laid, integer(v, "end"), v);
            checkScores(v, seat);
            ++counts_.plays;
            lastWasKnock_ = false;
        } else if (action == "knock") {
            // A knock changes nothing on the table.
            const std::vector<int> ends = endValues(v);
            check(ends_.empty() || sameEnds(ends), "the ends change on a knock");
            ends_ = ends;
            armsValue_ = -1;
            // A knock is a pass: a seat that may still draw draws instead, and says so by its
            // draw line alone.
            check(rules_.drawWhileAtLeast == 0 || boneyard_.size() < rules_.drawWhileAtLeast, [&] {
                return "a seat knocks without drawing while the boneyard holds " +
                       std::to_string(boneyard_.size());
            });
            if (rules_.plainMatching) {
                check(!line_dominoes_.empty(), "a knock on an empty line, where anything plays");
                check(!holdsAMatch(hand(seat)), "a seat knocks holding a domino that matches an end");
            }
            checkScores(v, -1);
            ++counts_.knocks;
            lastWasKnock_ = true;
            // Only the knock that blocks the round leaves the turn where it is.
            knockKeptTurn_ = integer(v, "next") == seat;
        } else {
            throw Malformed{"unknown action " + action};
        }
        expectedSeat_ = integer(v, "next");
    }

    void onDraw(const Json& v, int seat) {
        check(rules_.drawWhileAtLeast > 0, "a draw in a variant without drawing");
        check(boneyard_.size() >= std::max<std::size_t>(rules_.drawWhileAtLeast, 1),
              [&] { return "a draw while the boneyard holds only " + std::to_string(boneyard_.size()); });
        if (rules_.plainMatching && !line_dominoes_.empty()) {
            check(!holdsAMatch(hand(seat)), "a seat draws holding a domino that matches an end");
        }
        const Dom drawn = domino(get(v, "domino"));
        if (boneyard_.empty()) {
            throw Malformed{"a draw from an empty boneyard"};
        }
        check(drawn == boneyard_.front(), [&] {
            return "drew " + show(drawn) + " instead of the boneyard's first domino " +
                   show(boneyard_.front());
        });
        boneyard_.pop_front();
        hand(seat).push_back(drawn);
        lastWasKnock_ = false;
        ++counts_.draws;
        check(integer(v, "next") == seat, "a seat that drew does not keep the turn");
        expectedSeat_ = integer(v, "next");
    }

    // Ends of rounds and matches

    void onRoundEnd(const Json& v) {
        check(phase_ == Phase::Round, "a round ends that was not being played");
        check(integer(v, "round") == roundNumber_, "the round ends under another number");
        const bool out = std::any_of(hands_.begin(), hands_.end(), [](const auto& h) { return h.empty(); });
        check(out || lastWasKnock_, "the round ended while nobody was out, right after no knock");
        check(hands(get(v, "hands")) == hands_, "the hands at the end are not those left by the play");
        const std::vector<int> scores = integers(v, "scores");
        check(lastTurnScores_ && *lastTurnScores_ == scores,
              "the round's last turn shows other scores than its end");
        std::set<int> seen;
        for (const char* key : {"winners", "losers"}) {
            for (const int seat : integers(v, key)) {
                check(seat >= 0 && seat < seats_ && seen.insert(seat).second,
                      "winners and losers are not distinct seats");
            }
        }
        scores_ = scores;
        mustEnd_ = false;
        ++roundsPlayed_;
        ++counts_.rounds;
        if (rules_.rounds > 0) {
            matchDue_ = roundNumber_ >= rules_.rounds;
        } else {
            matchDue_ = std::any_of(scores_.begin(), scores_.end(), [&](int s) { return s >= target(); });
        }
        phase_ = Phase::RoundOver;
    }

    void onMatchEnd(const Json& v) {
        check(phase_ == Phase::RoundOver, "a match ends outside the end of a round");
        check(matchDue_, [&] {
            return "the match ended before reaching its end: scores " + show(scores_) + ", round " +
                   std::to_string(roundNumber_);
        });
        check(integers(v, "scores") == scores_, "final scores differ from the last round's");
        check(integer(v, "rounds") == roundNumber_, "rounds is not the game's round number");
        const std::vector<int> winners = integers(v, "winners");
        check(!winners.empty(), "a finished match without a winner");
        const int best = *std::max_element(scores_.begin(), scores_.end());
        std::vector<int> highest;
        for (int seat = 0; seat < seats_; ++seat) {
            if (scores_[static_cast<std::size_t>(seat)] == best) {
                highest.push_back(seat);
            }
        }
        check(winners == highest,
              [&] { return "winners " + show(winners) + " are not the highest scores " + show(scores_); });
        check(rules_.rounds > 0 || best >= target(), "the winner is below the target");
        ++counts_.finished;
        phase_ = Phase::Match;
    }

    void onUnfinished(const Json& v) {
        check(phase_ == Phase::RoundOver, "a match is stopped outside the end of a round");
        check(!matchDue_, "a match that reached its end is reported unfinished");
        check(roundsPlayed_ == maxRounds_, "a match is stopped before the round limit");
        check(integers(v, "scores") == scores_, "scores differ from the last round's");
        ++counts_.unfinished;
        phase_ = Phase::Match;
    }

    void onRestart(const Json& v) {
        check(phase_ == Phase::RoundOver && !matchDue_, "a match begins anew after reaching its end");
        check(roundsPlayed_ < maxRounds_, "a restart beyond the round limit");
        check(integer(v, "round") == roundNumber_, "a restart names another round");
        scores_.assign(static_cast<std::size_t>(seats_), 0);
        roundNumber_ = 0;
        phase_ = Phase::Deal;
    }

    const VariantRules& rules_;
    const int seats_;
    const int maxRounds_;
    std::vector<std::string> violations_;
    Counts counts_;
    int lineNumber_ = 0;
    Json line_; // the line being checked, its storage kept for the next
    Phase phase_ = Phase::Match;
    std::optional<std::string> tentative_;

    // The match
    std::vector<int> scores_;
    int roundNumber_ = 0;
    int roundsPlayed_ = 0;
    bool matchDue_ = false;

    // The round
    std::vector<std::vector<Dom>> hands_;
    std::vector<Dom> line_dominoes_;
    std::deque<Dom> boneyard_;
    std::vector<Dom> aside_;
    std::vector<int> ends_; // empty until the log first shows the ends of this round
    int armsValue_ = -1;    // the value of cross ends the log has not shown yet
    std::optional<std::vector<int>> lastTurnScores_;
    int expectedSeat_ = -1;
    bool lastWasKnock_ = false;
    bool knockKeptTurn_ = false; // a knock named its own seat to play next
    bool mustEnd_ = false;
};

bool mayStayUnfinished(const Configuration& c) {
    return c.rules->endlessFromSeats > 0;
}

bool mostlyUnfinished(const Configuration& c) {
    return mayStayUnfinished(c) && c.seats >= c.rules->endlessFromSeats;
}

SimOptions simOptions(const Configuration& c, int matches, std::uint64_t seed) {
    SimOptions o;
    o.rule = c.rules->name;
    o.players = c.seats;
    o.matches = matches;
    o.seed = seed;
    o.dataFolder = QUENLOR_DATA_DIR;
    o.seatFiles = {"hiro.omb", "lise.omb", "marta.omb", "ramon.omb"};
    o.maxRounds = mostlyUnfinished(c) ? kShortRoundLimit : kRoundLimit;
    return o;
}

// The log of the run's first `matches` matches.
std::string logOf(const SimOptions& o) {
    std::string log;
    RunHooks hooks;
    hooks.log = [&log](std::string_view line) {
        log += line;
        log += '\n';
    };
    const RunOutcome outcome = RunMatches(o, hooks);
    EXPECT_TRUE(outcome.status.ok()) << outcome.status.message();
    return log;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The checker finds faults: a real log passes, and each copy doctored with one fault a rules bug
// could cause is caught with the violation that names it.

using Lines = std::vector<std::string>;

// A drawing variant whose rounds end both ways, seeded so that every doctoring finds its line.
const Configuration kDoctored{&rulesOf("Five up"), 2, 41};
constexpr int kDoctoredMatches = 2;

Lines doctoredSource() {
    Lines lines;
    RunHooks hooks;
    hooks.log = [&lines](std::string_view line) { lines.emplace_back(line); };
    EXPECT_TRUE(RunMatches(simOptions(kDoctored, kDoctoredMatches, kDoctored.seed), hooks).status.ok());
    return lines;
}

std::vector<std::string> violationsOf(const Lines& lines) {
    SharedRulesChecker checker(*kDoctored.rules, kDoctored.seats, kRoundLimit);
    for (const std::string& line : lines) {
        checker.Line(line);
    }
    checker.Finish(kDoctoredMatches);
    return checker.Violations();
}

Json parsed(const std::string& line) {
    const Json v = ParseJson(line);
    return v.is_discarded() ? Json() : v;
}

bool isTurn(const Json& v, std::string_view action) {
    const Json* type = Find(v, "type");
    const Json* a = Find(v, "action");
    return type != nullptr && Text(*type) == "turn" && a != nullptr && Text(*a) == action;
}

// The first line from the second on that `fits`, with the line before it; lines.size() when none.
std::size_t find(const Lines& lines, const std::function<bool(const Json& line, const Json& before)>& fits) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (fits(parsed(lines[i]), parsed(lines[i - 1]))) {
            return i;
        }
    }
    return lines.size();
}

void swapValues(Json& d) {
    std::swap(d[0], d[1]);
}

struct Doctoring {
    const char* fault;
    const char* caughtAs;
    // Doctors the log; false when it has no line to doctor.
    std::function<bool(Lines&)> apply;
};

const Doctoring kDoctorings[] = {
    {"a domino laid with the value that does not meet its end", "against an end showing",
     [](Lines& lines) {
         const std::size_t at = find(lines, [](const Json& v, const Json& before) {
             const Json* d = Find(v, "domino");
             return isTurn(v, "play") && !isTurn(before, "draw") && Find(before, "ends") != nullptr &&
                    Number((*d)[0]) != Number((*d)[1]);
         });
         if (at == lines.size()) {
             return false;
         }
         Json v = parsed(lines[at]);
         swapValues(*Find(v, "domino"));
         *Find(v, "side") = 3 - Find(v, "side")->get<int>();
         lines[at] = v.dump();
         return true;
     }},
    {"a draw that is not the boneyard's first domino", "instead of the boneyard's first domino",
     [](Lines& lines) {
         const std::size_t at = find(lines, [](const Json& v, const Json&) {
             const Json* d = Find(v, "domino");
             return isTurn(v, "draw") && Number((*d)[0]) != Number((*d)[1]);
         });
         if (at == lines.size()) {
             return false;
         }
         Json v = parsed(lines[at]);
         swapValues(*Find(v, "domino"));
         lines[at] = v.dump();
         return true;
     }},
    {"a knock instead of a draw", "knocks without drawing",
     [](Lines& lines) {
         const std::size_t at = find(lines, [](const Json& v, const Json& before) {
             return isTurn(v, "draw") && Find(before, "ends") != nullptr;
         });
         if (at == lines.size()) {
             return false;
         }
         Json knock = parsed(lines[at - 1]);
         const Json drawn = parsed(lines[at]);
         knock = Json{{"type", *Find(drawn, "type")},     {"seat", *Find(drawn, "seat")},
                      {"action", *Find(drawn, "action")}, {"ends", *Find(knock, "ends")},
                      {"scores", *Find(knock, "scores")}, {"next", *Find(drawn, "next")}};
         *Find(knock, "action") = "knock";
         lines[at] = knock.dump();
         return true;
     }},
    {"a drawing tick also logged as a knock", "a knock keeps the turn",
     [](Lines& lines) {
         const std::size_t at = find(lines, [](const Json& v, const Json& before) {
             return isTurn(v, "play") && isTurn(before, "draw");
         });
         if (at == lines.size()) {
             return false;
         }
         // The knock line the log once wrote after each draw: the table as it stood, the same
         // seat next.
         std::size_t table = at - 1;
         while (table > 0 && Find(parsed(lines[table]), "ends") == nullptr) {
             --table;
         }
         const Json before = parsed(lines[table]);
         const Json drawn = parsed(lines[at - 1]);
         Json knock = drawn;
         knock = Json{{"type", *Find(drawn, "type")},      {"seat", *Find(drawn, "seat")},
                      {"action", *Find(drawn, "action")},  {"ends", *Find(before, "ends")},
                      {"scores", *Find(before, "scores")}, {"next", *Find(drawn, "seat")}};
         *Find(knock, "action") = "knock";
         lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), knock.dump());
         return true;
     }},
    {"points won on a knock", "score moves by 5",
     [](Lines& lines) {
         const std::size_t at = find(lines, [](const Json& v, const Json&) { return isTurn(v, "knock"); });
         if (at == lines.size() || Text(*Find(parsed(lines[at + 1]), "type")) == "round_end") {
             return false;
         }
         Json v = parsed(lines[at]);
         (*Find(v, "scores"))[0] = (*Find(v, "scores"))[0].get<int>() + 5;
         lines[at] = v.dump();
         return true;
     }},
    {"a domino missing from the deal", "is held 0 times",
     [](Lines& lines) {
         Json v = parsed(lines[1]);
         Json& boneyard = *Find(v, "boneyard");
         if (boneyard.empty()) {
             return false;
         }
         boneyard.erase(boneyard.size() - 1);
         lines[1] = v.dump();
         return true;
     }},
    {"a seat that plays out of turn", "plays instead of seat",
     [](Lines& lines) {
         const std::size_t at = find(lines, [](const Json& v, const Json& before) {
             return isTurn(v, "play") && isTurn(before, "play");
         });
         if (at == lines.size()) {
             return false;
         }
         Json v = parsed(lines[at]);
         *Find(v, "seat") = 1 - Find(v, "seat")->get<int>();
         lines[at] = v.dump();
         return true;
     }},
    {"a match that ends before its target", "ended before reaching its end",
     [](Lines& lines) {
         const std::size_t at =
             find(lines, [](const Json& v, const Json&) { return Text(*Find(v, "type")) == "round_end"; });
         if (at == lines.size() || Text(*Find(parsed(lines[at + 1]), "type")) == "match_end") {
             return false;
         }
         lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                      R"({"type":"match_end","winners":[0],"losers":[1],"scores":[0,0],"rounds":1})");
         return true;
     }},
};

TEST(AllVariantsChecker, PassesARealLogAndCatchesEachDoctoredFault) {
    const Lines source = doctoredSource();
    ASSERT_FALSE(source.empty());
    EXPECT_TRUE(violationsOf(source).empty()) << joined(violationsOf(source));
    for (const Doctoring& d : kDoctorings) {
        Lines lines = source;
        ASSERT_TRUE(d.apply(lines)) << d.fault << ": the seeded log has no line to doctor; pick another seed";
        const std::vector<std::string> violations = violationsOf(lines);
        EXPECT_TRUE(
            std::any_of(violations.begin(), violations.end(),
                        [&](const std::string& v) { return v.find(d.caughtAs) != std::string::npos; }))
            << d.fault << " is not caught as \"" << d.caughtAs << "\":\n"
            << joined(violations);
    }
}

// The table above and the program agree

TEST(AllVariantsTable, HoldsEveryVariantWithItsRuleFilesSeatsAndSet) {
    const std::filesystem::path saved = ProgramFolder();
    SetProgramFolder(QUENLOR_DATA_DIR);
    std::vector<std::string> names;
    for (const VariantRules& rules : kVariants) {
        names.emplace_back(rules.name);
        Regle rule = CreateRegle(rules.name);
        ASSERT_TRUE(LoadRule(rule)) << rules.name;
        EXPECT_EQ(rule.minPlayers, rules.fewestSeats) << rules.name;
        EXPECT_EQ(rule.maxPlayers, rules.mostSeats) << rules.name;
        const int distinct = (rules.highestPip + 1) * (rules.highestPip + 2) / 2;
        EXPECT_EQ(rule.ruleNumber9, distinct * rules.copies) << rules.name << ": dominoes in the set";
        // A rule file offers no seat count its variant cannot seat.
        for (int seats = rules.fewestSeats; seats <= rules.mostSeats; ++seats) {
            SimOptions o;
            o.rule = rules.name;
            o.players = seats;
            o.dataFolder = QUENLOR_DATA_DIR;
            EXPECT_TRUE(CheckSimOptions(o).ok())
                << rules.name << " " << seats << ": " << CheckSimOptions(o).message();
        }
    }
    SetProgramFolder(saved);
    std::vector<std::string> registered = VariantNames();
    std::sort(names.begin(), names.end());
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(names, registered);
}

// Every configuration

class LoggedMatches : public ::testing::TestWithParam<Configuration> {};

TEST_P(LoggedMatches, KeepTheRulesEveryVariantSharesAndReplayByteForByte) {
    const Configuration c = GetParam();
    const int matches = matchesPerConfiguration();
    const SimOptions o = simOptions(c, matches, c.seed);

    SharedRulesChecker checker(*c.rules, c.seats, o.maxRounds);
    // The first matches' log, kept to compare with a second run.
    std::string firstMatches;
    RunHooks hooks;
    hooks.log = [&](std::string_view line) {
        checker.Line(line);
        if (checker.counts().matches <= kReplayedMatches) {
            firstMatches += line;
            firstMatches += '\n';
        }
    };
    const RunOutcome outcome = RunMatches(o, hooks);
    ASSERT_TRUE(outcome.status.ok()) << outcome.status.message();
    checker.Finish(matches);
    const SharedRulesChecker::Counts& n = checker.counts();
    EXPECT_TRUE(checker.Violations().empty()) << joined(checker.Violations());

    EXPECT_EQ(n.finished + n.unfinished, matches);
    if (!mayStayUnfinished(c)) {
        EXPECT_EQ(n.unfinished, 0) << "matches outlasted " << o.maxRounds << " rounds";
    } else if (!mostlyUnfinished(c)) {
        EXPECT_GT(n.finished, n.unfinished);
    }
    // The checks saw play, seats that could not play and, where a deal leaves a boneyard to draw
    // from, draws. With two sets to draw from, a seat may never pass in a whole run.
    EXPECT_GT(n.laidOnAnEnd, 0);
    EXPECT_GT(n.knocks + n.draws, 0);
    if (n.drawableDeals > 0) {
        EXPECT_GT(n.draws, 0);
    } else {
        EXPECT_GT(n.knocks, 0);
    }
    std::cout << "[ checked  ] " << c.rules->name << ", " << c.seats << " seats: " << n.matches
              << " matches (" << n.finished << " finished, " << n.unfinished << " unfinished), " << n.rounds
              << " rounds, " << n.plays << " plays, " << n.knocks << " knocks, " << n.draws << " draws\n";

    // The same seed gives the same first matches, byte for byte; another seed other matches.
    const int replayed = std::min(matches, kReplayedMatches);
    EXPECT_EQ(logOf(simOptions(c, replayed, c.seed)), firstMatches);
    EXPECT_NE(logOf(simOptions(c, replayed, c.seed + 500)), firstMatches);
}

// Seats that move by the searcher lay only what the rules allow, on the ends they allow, in
// every variant: the searcher names its end, which the move step keeps. A few rounds suffice.
TEST_P(LoggedMatches, KeepTheRulesWithExpertSeats) {
    const Configuration c = GetParam();
    SimOptions o = simOptions(c, 1, c.seed);
    o.seatFiles = {"expert.omb", "lise.omb", "expert.omb", "ramon.omb"};
    o.maxRounds = kExpertRounds;
    SharedRulesChecker checker(*c.rules, c.seats, o.maxRounds);
    RunHooks hooks;
    hooks.log = [&checker](std::string_view line) { checker.Line(line); };
    ASSERT_TRUE(RunMatches(o, hooks).status.ok());
    checker.Finish(1);
    EXPECT_GT(checker.counts().laidOnAnEnd, 0);
    EXPECT_TRUE(checker.Violations().empty()) << joined(checker.Violations());
}

// No domino lies on or across another of its round, and none leaves the free table area. A
// long end once wound back over its own start (the Draw game with two seats, seed 1016: in round
// 9 of match 1, 6-6 landed on 4-4), spinner arms ran into the line and long lines hung off the
// table; scripts/layout-check runs the same check over 10,000 matches of each configuration.
TEST_P(LoggedMatches, LayEveryDominoOnAPlaceOfItsOwnOnTheFreeTable) {
    const Configuration c = GetParam();
    const int matches = std::min(matchesPerConfiguration(), kPlacementMatches);
    LineLayoutCheck check(c.seats);
    RunHooks hooks;
    hooks.log = [&check](std::string_view line) { check.Line(line); };
    ASSERT_TRUE(RunMatches(simOptions(c, matches, c.seed), hooks).status.ok());
    EXPECT_GT(check.laid(), 0);
    EXPECT_EQ(check.overlaps(), 0) << joined(check.Violations());
    EXPECT_EQ(check.outside(), 0) << joined(check.Violations());
}

INSTANTIATE_TEST_SUITE_P(AllVariants, LoggedMatches, ::testing::ValuesIn(everyConfiguration()),
                         configurationName);

} // namespace
} // namespace quenlor::testing
