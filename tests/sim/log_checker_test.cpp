// The log checker finds faults: a real seeded log passes, and each doctored copy of it, with one
// fault a rules bug could cause, is caught with the violation that names the fault.
#include "sim/log_checker.h"
#include "sim/match_runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace quenlor::testing {
namespace {

using Lines = std::vector<std::string>;

struct Source {
    const char* rule;
    int players;
    int matches;
    std::uint64_t seed;
};

// Both sources are kept small, so that the log is short and each doctored copy is quick to check.
// The corruptions below rely on these seeds producing at least one line of each kind they edit.
constexpr Source kBlock{"Block game", 4, 3, 7};
constexpr Source kMartinican{"Martinican block game", 3, 6, 3};

// Each rule's log is built once and cached, keyed by the rule name alone. Callers get a reference
// and copy it before doctoring, so the cached log stays intact for every later corruption. A run
// that logs nothing leaves the entry empty, and the next call runs it again.
const Lines& logOf(const Source& source) {
    static std::map<std::string, Lines> logs;
    Lines& lines = logs[source.rule];
    if (lines.empty()) {
        SimOptions o;
        o.rule = source.rule;
        o.players = source.players;
        o.matches = source.matches;
        o.seed = source.seed;
        o.dataFolder = QUENLOR_DATA_DIR;
        RunHooks hooks;
        // The hook appends to the map entry by reference, which is safe because std::map never
        // moves its elements when other keys are inserted.
        hooks.log = [&lines](std::string_view line) { lines.emplace_back(line); };
        EXPECT_TRUE(RunMatches(o, hooks).status.ok());
    }
    return lines;
}

// The checker is built from the same source that produced the log, so the seat count, seed and
// match count it expects match the run. The limit of 1000 rounds is set far above any round these
// short runs play.
std::vector<std::string> check(const Source& source, const Lines& lines) {
    LogChecker checker(ModelOf(source.rule), source.players, source.seed, source.matches, 1000);
    for (const std::string& line : lines) {
        checker.Line(line);
    }
    checker.Finish();
    return checker.Violations();
}

// A line that is not JSON becomes a null value instead of the discarded marker, so the lookups and
// rewrites below work on an ordinary value.
Json parsed(const std::string& line) {
    const Json v = ParseJson(line);
    return v.is_discarded() ? Json() : v;
}

// The first line from `from` on whose value passes `fits`; lines.size() when none does.
std::size_t find(const Lines& lines, const std::function<bool(const Json&)>& fits, std::size_t from = 0) {
    // The search starts at `from`, so a caller can find the next line of a kind after one it
    // already found, as the early match-end corruption does.
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (fits(parsed(lines[i]))) {
            return i;
        }
    }
    return lines.size();
}

// An empty action matches a line of that type whatever its action is. Text gives an empty string
// for a missing or non-string field, so such a line never matches a named type.
std::function<bool(const Json&)> ofType(const std::string& type, const std::string& action = "") {
    return [type, action](const Json& v) {
        return Text(*Find(v, "type")) == type && (action.empty() || Text(*Find(v, "action")) == action);
    };
}

// The line is parsed into an ordered object and written back with dump, which keeps every other
// field in its order. The only difference in the line is therefore the one made by `change`.
void edit(Lines& lines, std::size_t at, const std::function<void(Json&)>& change) {
    Json v = parsed(lines[at]);
    change(v);
    lines[at] = v.dump();
}

// Element `index` of the array stored under `key`, returned by reference so that a corruption can
// overwrite it in place.
Json& item(Json& v, std::string_view key, std::size_t index) {
    return (*Find(v, key))[index];
}

// `violation` is a fragment of the message the checker should give, not the whole message. A match
// anywhere in any reported violation counts.
struct Corruption {
    const char* fault;
    const Source& source;
    // Doctors the log; false when the log offers no line to doctor.
    std::function<bool(Lines&)> apply;
    const char* violation;
};

const Corruption kCorruptions[] = {
    {"a domino in two places", kBlock,
     [](Lines& l) {
         // The first boneyard domino is replaced by seat 0's first domino. The deal then holds
         // that domino twice and the replaced one nowhere, while every count stays the same.
         edit(l, find(l, ofType("deal")), [](Json& v) { item(v, "boneyard", 0) = item(v, "hands", 0)[0]; });
         return true;
     },
     "is not in exactly one place"},
    {"a short hand", kBlock,
     [](Lines& l) {
         // Seat 0's last domino moves to the boneyard, so the deal still holds the whole set, but
         // that hand is one domino short and has 4.
         edit(l, find(l, ofType("deal")), [](Json& v) {
             Json& hand = item(v, "hands", 0);
             Find(v, "boneyard")->push_back(hand.back());
             hand.erase(hand.size() - 1);
         });
         return true;
     },
     "a hand of 4 dominoes"},
    {"the wrong opener", kBlock,
     [](Lines& l) {
         // The seat becomes 1 if it was 0 and 0 otherwise, so the opener always changes, whichever
         // seat really held the highest double.
         edit(l, find(l, ofType("open")),
              [](Json& v) { *Find(v, "seat") = Find(v, "seat")->get<int>() == 0 ? 1 : 0; });
         return true;
     },
     "not opened by the highest double"},
    {"a deal with a double dealt again", kBlock,
     [](Lines& l) {
         // A redeal line and an exact copy of the first deal are inserted right after it. The log
         // then claims that this deal was thrown in and dealt again unchanged.
         const std::size_t deal = find(l, ofType("deal"));
         const std::string copy = l[deal];
         l.insert(l.begin() + static_cast<std::ptrdiff_t>(deal) + 1,
                  {R"({"type":"redeal","round":1})", copy});
         return true;
     },
     "a deal holding a double is dealt again"},
    {"a knock by a seat that could play", kBlock,
     [](Lines& l) {
         // The play fields are removed and the action is relabelled as a knock. The seat had just
         // played that domino legally, so it is known to hold a playable one.
         edit(l, find(l, ofType("turn", "play")), [](Json& v) {
             for (const char* key : {"hand_index", "domino", "end", "side", "pos"}) {
                 v.erase(key);
             }
             *Find(v, "action") = "knock";
         });
         return true;
     },
     "knocked holding a playable domino"},
    {"a domino that does not match its end", kBlock,
     [](Lines& l) {
         // This looks for a play of a non-double on side 1, so that exchanging the two values
         // produces a different domino to lay on side 2.
         const std::size_t at = find(l, [](const Json& v) {
             if (Text(*Find(v, "type")) != "turn" || Text(*Find(v, "action")) != "play") {
                 return false;
             }
             const Json& d = *Find(v, "domino");
             return Number(*Find(v, "side")) == 1 && Number(d[0]) != Number(d[1]);
         });
         // A log with no such play has nothing to doctor; the test then fails on this entry and
         // asks for a different seed.
         if (at == l.size()) {
             return false;
         }
         edit(l, at, [](Json& v) {
             std::swap(item(v, "domino", 0), item(v, "domino", 1));
             *Find(v, "side") = 2;
         });
         return true;
     },
     "illegal domino"},
    {"scores moving during a round", kBlock,
     [](Lines& l) {
         // Adding 5 to seat 0's running score in the middle of a round breaks the rule that scores
         // only change at a round's end.
         edit(l, find(l, ofType("turn", "play")),
              [](Json& v) { item(v, "scores", 0) = item(v, "scores", 0).get<int>() + 5; });
         return true;
     },
     "scores changed during a round"},
    {"the wrong seat next", kBlock,
     [](Lines& l) {
         // The next seat moves on by one, taken modulo 4 because kBlock seats 4 players.
         edit(l, find(l, ofType("turn", "knock")),
              [](Json& v) { *Find(v, "next") = (Find(v, "next")->get<int>() + 1) % 4; });
         return true;
     },
     "next is"},
    {"a round ended too early", kBlock,
     [](Lines& l) {
         // The line just before the first round_end is removed, so the round is reported as over
         // one turn before it was decided.
         l.erase(l.begin() + static_cast<std::ptrdiff_t>(find(l, ofType("round_end"))) - 1);
         return true;
     },
     "the round ended while nobody was out"},
    {"a round going on after its end", kBlock,
     [](Lines& l) {
         // Without its round_end, the round is still open when the next deal line arrives.
         l.erase(l.begin() + static_cast<std::ptrdiff_t>(find(l, ofType("round_end"))));
         return true;
     },
     "a deal in the middle of a round"},
    {"wrong round scores", kBlock,
     [](Lines& l) {
         // One point is added to seat 0's score in the first round's result, so the reported
         // scores no longer match the score the checker works out.
         edit(l, find(l, ofType("round_end")),
              [](Json& v) { item(v, "scores", 0) = item(v, "scores", 0).get<int>() + 1; });
         return true;
     },
     "scores ["},
    {"the wrong next starter", kBlock,
     [](Lines& l) {
         // The next starter is shifted on by one seat, modulo 4, so it differs from the seat the
         // rules choose.
         edit(l, find(l, ofType("round_end")),
              [](Json& v) { *Find(v, "next_starter") = (Find(v, "next_starter")->get<int>() + 1) % 4; });
         return true;
     },
     "next_starter"},
    {"a match ended before its target", kBlock,
     [](Lines& l) {
         const std::size_t end = find(l, ofType("match_end"));
         const std::size_t early = find(l, ofType("round_end"));
         if (find(l, ofType("round_end"), early + 1) > end) {
             return false; // a one-round match has no earlier round
         }
         // A copy of the match_end line is inserted right after the first round, declaring the
         // match over before any seat could have reached the target.
         l.insert(l.begin() + static_cast<std::ptrdiff_t>(early) + 1, l[end]);
         return true;
     },
     "the match ended before reaching its target"},
    {"a match going on past its target", kBlock,
     [](Lines& l) {
         // With the match_end gone, the next match line arrives while the previous match was never
         // reported as ended.
         l.erase(l.begin() + static_cast<std::ptrdiff_t>(find(l, ofType("match_end"))));
         return true;
     },
     "a match begins before the last one was reported"},
    {"the wrong match winners", kBlock,
     [](Lines& l) {
         // The winners and losers are swapped.
         edit(l, find(l, ofType("match_end")), [](Json& v) { *Find(v, "winners") = *Find(v, "losers"); });
         return true;
     },
     "match winners"},
    {"fields out of order", kBlock,
     [](Lines& l) {
         // Members 3 and 4 of the first knock line change places, so every value is still correct
         // but two fields appear in the wrong order.
         edit(l, find(l, ofType("turn", "knock")), [](Json& v) { v = SwapMembers(v, 3, 4); });
         return true;
     },
     "fields are not, in this order"},
    {"no restart once every seat has won a round", kMartinican,
     [](Lines& l) {
         // The first restart line is dropped, so the next round is dealt as if the match had
         // simply gone on.
         const std::size_t at = find(l, ofType("restart"));
         if (at == l.size()) {
             return false;
         }
         l.erase(l.begin() + static_cast<std::ptrdiff_t>(at));
         return true;
     },
     "a round is dealt where the match had to begin anew"},
    {"a blocked Martinican round won at 6 pips or more", kMartinican,
     [](Lines& l) {
         // This looks for the first Martinican round that ended with no winner, which only a
         // blocked round can do.
         const std::size_t at = find(l, [](const Json& v) {
             return Text(*Find(v, "type")) == "round_end" && Find(v, "winners")->empty();
         });
         if (at == l.size()) {
             return false;
         }
         // The value at scores[0] is appended to the empty winners list, giving a round that had
         // no winner one winner.
         edit(l, at, [](Json& v) { Find(v, "winners")->push_back(item(v, "scores", 0)); });
         return true;
     },
     "winners"},
};

// The message after << is only evaluated when the expectation fails, so front() is never reached
// on an empty list.
TEST(LogChecker, PassesARealLog) {
    for (const Source* source : {&kBlock, &kMartinican}) {
        const std::vector<std::string> violations = check(*source, logOf(*source));
        EXPECT_TRUE(violations.empty()) << source->rule << ": " << violations.front();
    }
}

TEST(LogChecker, CatchesEachFault) {
    // Each corruption works on its own copy of the cached log, so no two faults ever combine in
    // one check.
    for (const Corruption& c : kCorruptions) {
        Lines lines = logOf(c.source);
        // ASSERT stops the whole test at the first corruption that finds nothing to doctor.
        ASSERT_TRUE(c.apply(lines)) << c.fault << ": the seeded log has no line to doctor; pick another seed";
        const std::vector<std::string> violations = check(c.source, lines);
        // The test passes when any reported violation contains the expected fragment. Other
        // violations that the same fault sets off are allowed.
        const bool named = std::any_of(violations.begin(), violations.end(), [&](const std::string& v) {
            return v.find(c.violation) != std::string::npos;
        });
        EXPECT_TRUE(named) << c.fault << ": expected \"" << c.violation << "\", got "
                           << (violations.empty() ? "nothing" : violations.front());
    }
}

} // namespace
} // namespace quenlor::testing
