// Replays the match runner's log line by line against a model of the block games written from
// their rules alone, without the engine, and lists every place where the log breaks a rule.
#pragma once

#include "sim/log_json.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quenlor::testing {

enum class Scoring {
    Pips,        // a single round winner scores the other hands' pips minus its own
    PartnerPips, // as Pips, and the winner's partner (seat + 2) is given the same score
    RoundsWon,   // every round winner scores 1
};

struct RuleModel {
    const char* name;
    int setSize;
    int perSeatTwo; // dominoes dealt to each seat with 2 seats
    int perSeatMore;
    int step; // the seat after s is s + step, wrapped
    Scoring scoring;
    int targetTwo; // the match target with 2 seats (points or rounds won)
    int targetMore;
    int blockedWinBelow;     // a blocked round is only won by a hand under this count; 0: always
    bool openerStartsRound;  // else the seat after the opener counts as the round's starter
    bool restartsWhenAllWon; // once every seat has won a round the match begins anew
};

const RuleModel& ModelOf(std::string_view rule);

class LogChecker {
public:
    LogChecker(const RuleModel& model, int players, std::uint64_t seed, int matches, int maxRounds);

    void Line(std::string_view line);
    // After the last line: every match must be complete.
    void Finish();

    const std::vector<std::string>& Violations() const { return violations_; }

    struct Counts {
        int matches = 0;
        int finished = 0;
        int unfinished = 0;
        int rounds = 0;
        int redeals = 0;
        int restarts = 0;
        int plays = 0;
        int knocks = 0;
        int blocked = 0; // rounds ended with every seat knocked
    };
    const Counts& counts() const { return counts_; }

private:
    using Dom = std::pair<int, int>;
    enum class Phase { Match, Deal, Round, RoundOver };

    void fail(const std::string& why);
    // `why` is a text, or a function that makes it: hundreds of thousands of checks pass, and
    // only a failing one needs its message.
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

    void onMatch(const Json& v);
    void onDeal(const Json& v);
    void onRedeal(const Json& v);
    void onOpen(const Json& v);
    void onTurn(const Json& v);
    void onRoundEnd(const Json& v);
    void onMatchEnd(const Json& v);
    void onUnfinished(const Json& v);
    void onRestart(const Json& v);

    // Lays hand domino `handIndex` of `seat` on `end` after checking it is legal there.
    void lay(int seat, int handIndex, const Dom& laid, int end);
    void checkEnds(const Json& v);
    void checkKeys(const Json& v, std::initializer_list<std::string_view> keys);
    void beginRoundIfNeeded(int seat);
    int nextSeat(int seat) const { return ((seat + model_.step) % players_ + players_) % players_; }
    int target() const { return players_ == 2 ? model_.targetTwo : model_.targetMore; }

    const RuleModel& model_;
    const int players_;
    const std::uint64_t seed_;
    const int matches_;
    const int maxRounds_;
    std::vector<std::string> violations_;
    Counts counts_;
    int lineNumber_ = 0;
    Json line_; // the line being checked, its storage kept for the next
    Phase phase_ = Phase::Match;

    // The match
    std::vector<int> scores_;
    int roundNumber_ = 0; // as the game counts: from 1 again after a restart
    int roundsPlayed_ = 0;
    int nextStarter_ = -1;
    bool matchDue_ = false;
    bool restartDue_ = false;
    std::vector<int> roundWinners_;

    // The round
    std::vector<std::vector<Dom>> hands_;
    std::vector<Dom> boneyard_;
    int laidCount_ = 0;
    std::array<int, 2> endValues_{-1, -1};
    std::vector<bool> knocked_;
    std::vector<int> roundScores_;
    std::vector<int> lastTurnScores_;
    int current_ = -1;
    int roundStarter_ = 0;
    bool begun_ = false;
    bool mustEnd_ = false;
};

} // namespace quenlor::testing
