// Deals of the hidden dominoes: every count as the seat sees it, and what a seat's passes rule out.
#include "search/hidden_deal.h"

#include "variants/jeu_bg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace quenlor {
namespace {

using Pair = std::pair<int, int>;

// Puts the larger pip first, so 2-6 and 6-2 both become (6, 2) and a domino counts the same
// however it is turned.
Pair Key(const Domino& d) {
    return {std::max(d.first, d.second), std::min(d.first, d.second)};
}

// A pass by seat 1 while the ends showed first and second: drew true means it drew from the
// boneyard, false that it knocked, and neither end is marked knocked.
SeenPass Pass(int first, int second, bool drew) {
    SeenPass p;
    p.seat = 1;
    p.drew = drew;
    p.ends.assign(2, Extremite());
    p.ends[0].value = first;
    p.ends[1].value = second;
    p.knocked = {false, false};
    return p;
}

// Seat 0 holds seven dominoes and sees 6-6 on the line; seat 1 holds five; fifteen are in the
// boneyard.
SeatView ViewWith(const std::vector<SeenPass>& passes) {
    SeatView v;
    v.ruleName = "Block game";
    v.seat = 0;
    v.playerCount = 2;
    v.setSize = 28;
    v.hand = {Domino(0, 0), Domino(1, 0), Domino(2, 1), Domino(4, 2),
              Domino(6, 1), Domino(6, 2), Domino(4, 4)};
    DominoJoue laid;
    laid.domino = Domino(6, 6);
    // Only 6-6 is laid, so 28 - 7 in hand - 1 laid leaves 20 unseen, exactly seat 1's five plus
    // the fifteen in the boneyard.
    v.played = {laid};
    v.handCounts = {7, 5};
    v.boneyardCount = 15;
    v.passes = passes;
    return v;
}

// Counts the dominoes showing none of the values; with {3, 5}, 6-2 counts and 3-1 does not.
int Avoiding(const std::vector<Domino>& hand, std::initializer_list<int> values) {
    return static_cast<int>(std::count_if(hand.begin(), hand.end(), [&](const Domino& d) {
        return std::none_of(values.begin(), values.end(), [&](int v) { return d.Shows(v); });
    }));
}

TEST(HiddenDeal, KeepsTheCountsAndHonoursWhatThePassesRuleOut) {
    const struct {
        const char* what;
        std::vector<SeenPass> passes;
        int avoidThreeAndFive; // at least this many of seat 1's five avoid 3 and 5
        int avoidSix;          // and this many avoid 6
    } cases[] = {
        {"no pass", {}, 0, 0},
        {"knocked on 3 and 5", {Pass(3, 5, false)}, 5, 0},
        {"drew once on 3 and 5", {Pass(3, 5, true)}, 4, 0},
        {"drew on 3 and 5, then knocked on 6", {Pass(3, 5, true), Pass(6, 6, false)}, 4, 5},
        {"knocked on 6, then drew twice on 3 and 5",
         {Pass(6, 6, false), Pass(3, 5, true), Pass(3, 5, true)},
         3,
         3},
    };
    const ControlJeu_bg control;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SeatView view = ViewWith(c.passes);
        std::map<Pair, int> unseen;
        for (const Domino& d : UnseenDominoes(view)) {
            ++unseen[Key(d)];
        }
        // Twenty distinct keys means every unseen domino appears once in a 28 set.
        ASSERT_EQ(unseen.size(), 20u);
        // Forty seeds give forty deals, and each one must keep the counts and honour the passes.
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            SearchRandom rng(seed);
            const HiddenDeal deal = SampleHiddenDeal(view, control, rng);
            ASSERT_EQ(deal.hands.size(), 2u);
            EXPECT_EQ(deal.hands[0].size(), 7u);
            ASSERT_EQ(deal.hands[1].size(), 5u);
            EXPECT_EQ(deal.boneyard.size(), 15u);
            EXPECT_TRUE(deal.aside.empty());
            std::map<Pair, int> dealt;
            // Seat 0's own hand is known, so only seat 1's hand and the boneyard are redealt.
            for (const auto* part : {&deal.hands[1], &deal.boneyard}) {
                for (const Domino& d : *part) {
                    ++dealt[Key(d)];
                }
            }
            // The same multiset of keys: no unseen domino is lost, doubled or invented.
            EXPECT_EQ(dealt, unseen);
            // The case numbers are lower bounds, so a deal that avoids 3 and 5 in more dominoes by
            // chance still passes.
            EXPECT_GE(Avoiding(deal.hands[1], {3, 5}), c.avoidThreeAndFive);
            EXPECT_GE(Avoiding(deal.hands[1], {6}), c.avoidSix);
        }
    }
}

// The same starting number deals the same hidden hands.
TEST(HiddenDeal, IsTheSeedsAlone) {
    const SeatView view = ViewWith({Pass(3, 5, false)});
    const ControlJeu_bg control;
    SearchRandom a(9);
    SearchRandom b(9);
    const HiddenDeal first = SampleHiddenDeal(view, control, a);
    const HiddenDeal second = SampleHiddenDeal(view, control, b);
    // Keys keep their order, so the deals must match domino by domino, not just in their contents.
    const auto keys = [](const std::vector<Domino>& ds) {
        std::vector<Pair> k;
        for (const Domino& d : ds) {
            k.push_back(Key(d));
        }
        return k;
    };
    EXPECT_EQ(keys(first.hands[1]), keys(second.hands[1]));
    EXPECT_EQ(keys(first.boneyard), keys(second.boneyard));
}

} // namespace
} // namespace quenlor
