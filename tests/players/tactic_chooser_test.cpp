// The tactic move chooser: each criterion word, the choice of tactic list, random picks and
// their weights, and the completion that keeps computer seats from stalling.
#include "players/tactic_chooser.h"

#include "common/random.h"
#include "support/game_fixture.h"
#include "variants/jeu_bg.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quenlor {
namespace {

using Names = std::set<std::string>;

std::string NameOf(const Domino& d) {
    return std::to_string(d.first) + "-" + std::to_string(d.second);
}

// "6-1" for a chosen domino as the hand holds it, "knock", or "none" for a run without a pick.
std::string NameOf(const DominoJoue& move) {
    if (move.knock) {
        return "knock";
    }
    return move.domino ? NameOf(*move.domino) : "none";
}

double Share(const std::map<std::string, int>& counts, const std::string& name, int runs) {
    return static_cast<double>(counts.at(name)) / runs;
}

struct Band {
    int minHand;
    int maxHand;
    std::vector<std::string> tactics;
};

Regle ProfileWith(const std::vector<Band>& bands) {
    Regle profile;
    for (const Band& band : bands) {
        EventTactic event{"event", band.minHand, band.maxHand, {}};
        for (const std::string& text : band.tactics) {
            event.tactics.push_back({text, ""});
        }
        profile.tacticEvents.push_back(event);
    }
    return profile;
}

using Chooser = DominoJoue (*)(const Jeu&);

class TacticChooserTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        view.controller = std::make_unique<ControlJeu_bg>();
        SetRandomSeed(1234);
    }
    void TearDown() override { ClearRandomSeed(); }

    Joueur& Player() { return game->players[static_cast<std::size_t>(game->currentSeat)]; }

    // The seat to play on ends p and q with this hand and one tactic list for every hand size.
    void Arrange(int p, int q, const std::vector<Domino>& hand, const std::vector<std::string>& tactics,
                 int seat = 0) {
        game->ends[0].value = p;
        game->ends[1].value = q;
        game->currentSeat = seat;
        Player().hand = hand;
        Player().SetRegle(ProfileWith({{0, 48, tactics}}));
    }

    // Counts the results of many runs from the fixture's seed.
    std::map<std::string, int> Tally(Chooser choose, int runs) {
        std::map<std::string, int> counts;
        for (int i = 0; i < runs; ++i) {
            ++counts[NameOf(choose(*game))];
        }
        return counts;
    }

    // Every result the chooser gives in enough runs to meet each of a few candidates.
    Names Outcomes(Chooser choose = ChooseTacticMove) {
        Names names;
        for (const auto& [name, count] : Tally(choose, 200)) {
            names.insert(name);
        }
        return names;
    }
};

struct Case {
    const char* what;
    int p;
    int q;
    std::vector<Domino> hand;
    std::vector<std::string> tactics;
    Names outcomes;
    int setSize = 28;
};

std::vector<Domino> NineSuit(int count) {
    std::vector<Domino> hand;
    for (int v = 0; v < count; ++v) {
        hand.emplace_back(9, v);
    }
    return hand;
}

using D = Domino;

TEST_F(TacticChooserTest, CriterionWords) {
    const std::string any = "&anything;";
    // clang-format off
    const Case cases[] = {
        {"biggest double", 6, 2, {D(6, 6), D(2, 2), D(6, 1)}, {"&biggestDouble"}, {"6-6"}},
        {"0-0 is a double too", 0, 3, {D(3, 1), D(0, 0)}, {"&biggestDouble"}, {"0-0"}},
        {"an unplayable double is no candidate", 6, 2, {D(6, 1), D(5, 5), D(2, 0)},
         {"&biggestDouble", "&biggestDomino", any}, {"6-1"}},
        {"smallest double", 6, 2, {D(6, 6), D(2, 2), D(6, 1)}, {"&smallestDouble"}, {"2-2"}},
        {"6-6 is still small", 7, 6, {D(7, 7), D(6, 6)}, {"&smallestDouble"}, {"6-6"}},
        {"7-7 to 9-9 are never small", 9, 7, {D(7, 3), D(9, 9), D(7, 7)},
         {"&smallestDouble", "&biggestDomino", any}, {"9-9"}, 55},
        {"a pick ends the list", 6, 2, {D(6, 6), D(2, 2)}, {"&biggestDouble", "&smallestDouble"}, {"6-6"}},
        {"biggest domino", 6, 2, {D(6, 6), D(2, 2), D(6, 1)}, {"&biggestDomino", any}, {"6-6"}},
        {"biggest domino keeps ties", 6, 2, {D(6, 1), D(2, 0), D(5, 2)}, {"&biggestDomino", any},
         {"6-1", "5-2"}},
        {"smallest domino keeps ties", 6, 2, {D(6, 5), D(6, 0), D(4, 2)}, {"&smallestDomino", any},
         {"6-0", "4-2"}},
        {"a sum of 13 is still small", 9, 8, {D(9, 5), D(9, 4), D(8, 6)}, {"&smallestDomino", any},
         {"9-4"}, 55},
        {"every sum above 13: no pick", 9, 8, {D(9, 5), D(8, 7), D(9, 9), D(1, 0)},
         {"&smallestDomino", any}, {"none"}, 55},
        {"on the biggest end", 6, 2, {D(6, 1), D(2, 3), D(6, 2)}, {"&onBiggestEnd", any}, {"6-1", "6-2"}},
        {"biggest end second", 2, 6, {D(6, 1), D(2, 3), D(6, 2)}, {"&onBiggestEnd", any}, {"6-1", "6-2"}},
        {"nothing on the biggest end: skip", 6, 2, {D(2, 3), D(2, 1)}, {"&onBiggestEnd", any},
         {"2-3", "2-1"}},
        {"on the smallest end", 6, 2, {D(6, 1), D(2, 3), D(6, 2)}, {"&onSmallestEnd", any}, {"2-3", "6-2"}},
        {"smallest end first", 2, 6, {D(6, 1), D(2, 3), D(6, 2)}, {"&onSmallestEnd", any}, {"2-3", "6-2"}},
        {"nothing on the smallest end: skip", 6, 2, {D(6, 1), D(6, 3)}, {"&onSmallestEnd", any},
         {"6-1", "6-3"}},
        {"equal ends keep all (biggest)", 4, 4, {D(4, 1), D(4, 4), D(6, 4), D(5, 5)}, {"&onBiggestEnd", any},
         {"4-1", "4-4", "6-4"}},
        {"equal ends keep all (smallest)", 4, 4, {D(4, 1), D(4, 4), D(6, 4), D(5, 5)},
         {"&onSmallestEnd", any}, {"4-1", "4-4", "6-4"}},
        {"end with most: first", 6, 2, {D(6, 1), D(6, 3), D(2, 4)}, {"&onEndHasMost", any}, {"6-1", "6-3"}},
        {"end with most: second", 6, 2, {D(2, 1), D(2, 3), D(6, 4)}, {"&onEndHasMost", any}, {"2-1", "2-3"}},
        {"end with least: second", 6, 2, {D(6, 1), D(6, 3), D(2, 4)}, {"&onEndHasLeast", any}, {"2-4"}},
        {"end with least: first", 6, 2, {D(2, 1), D(2, 3), D(6, 4)}, {"&onEndHasLeast", any}, {"6-4"}},
        {"all on the first end: least empties", 6, 2, {D(6, 1), D(6, 3), D(5, 5)}, {"&onEndHasLeast", any},
         {"none"}},
        {"all on the second end: least keeps the empty first group", 6, 2, {D(2, 1), D(2, 3)},
         {"&onEndHasLeast", any}, {"none"}},
        {"opening line: least empties", -1, -1, {D(6, 1), D(2, 3)}, {"&onEndHasLeast", any}, {"none"}},
        // 6-6 and 6-1 share with two hand dominoes each, 2-0 with three (0-4 and 0-5 are not
        // playable). Counting pips instead of dominoes would tie 6-6 with 2-0.
        {"hand sharing most", 6, 2, {D(6, 6), D(6, 1), D(2, 0), D(0, 4), D(0, 5)}, {"&endHasMost", any},
         {"2-0"}},
        {"hand sharing least", 6, 2, {D(6, 6), D(6, 1), D(2, 0), D(0, 4), D(0, 5)}, {"&endHasLeast", any},
         {"6-6", "6-1"}},
        {"a count of 8 is still least", 9, 9, NineSuit(8), {"&endHasLeast", "&biggestDomino", any},
         {"9-7"}, 55},
        {"every count above 8: no pick", 9, 9, NineSuit(10), {"&endHasLeast", any}, {"none"}, 55},
        {"jam the game", 3, 5, {D(3, 1), D(5, 2), D(5, 3)}, {"&jamGame", any}, {"5-3"}},
        {"jam with the pips turned", 3, 5, {D(3, 5), D(5, 2)}, {"&jamGame", any}, {"3-5"}},
        {"jam on equal ends", 4, 4, {D(4, 1), D(4, 4)}, {"&jamGame", any}, {"4-4"}},
        {"nothing jams: skip", 3, 5, {D(3, 1), D(5, 2)}, {"&jamGame", any}, {"3-1", "5-2"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(c.p, c.q, c.hand, c.tactics);
        game->boneyard = Paquet(c.setSize);
        EXPECT_EQ(Outcomes(), c.outcomes);
    }
}

TEST_F(TacticChooserTest, ListMechanics) {
    const std::vector<Domino> hand{D(6, 6), D(2, 2), D(6, 1), D(5, 5)};
    const Names playable{"6-6", "2-2", "6-1"};
    const struct {
        const char* what;
        std::vector<std::string> tactics;
        Names outcomes;
    } cases[] = {
        {"any other text picks at random", {"&anything;"}, playable},
        {"words are case-sensitive", {"&BiggestDouble"}, playable},
        {"a list that only narrows ends without a pick", {"&biggestDomino"}, {"none"}},
        {"an empty list ends without a pick", {}, {"none"}},
        {"a skip passes on to the next entry", {"&jamGame", "&smallestDouble"}, {"2-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(6, 2, hand, c.tactics);
        EXPECT_EQ(Outcomes(), c.outcomes);
    }
}

TEST_F(TacticChooserTest, TheLastMatchingBandWins) {
    // Hand of six; each list makes a different pick.
    const std::vector<std::string> big{"&biggestDouble"};
    const std::vector<std::string> small{"&smallestDouble"};
    const struct {
        const char* what;
        std::vector<Band> bands;
        std::string chosen;
    } cases[] = {
        {"1-7 then 5-7", {{1, 7, big}, {5, 7, small}}, "2-2"},
        {"5-7 then 1-7", {{5, 7, small}, {1, 7, big}}, "6-6"},
        {"bands include their bounds", {{0, 48, big}, {6, 6, small}}, "2-2"},
        {"above the band", {{0, 48, big}, {0, 5, small}}, "6-6"},
        {"below the band", {{0, 48, big}, {7, 9, small}}, "6-6"},
        {"no band matches: the first event", {{1, 3, big}, {8, 9, small}}, "6-6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(6, 2, {D(6, 6), D(2, 2), D(6, 1), D(0, 0), D(3, 4), D(4, 5)}, {});
        Player().SetRegle(ProfileWith(c.bands));
        EXPECT_EQ(NameOf(ChooseTacticMove(*game)), c.chosen);
    }
}

// "&expert" hands the choice to the searcher only from the list that applies, with the tactics
// on; the chooser itself passes over the word.
TEST_F(TacticChooserTest, ExpertWordAsksForTheSearcherFromTheSelectedListOnly) {
    const std::vector<std::string> expert{"&expert", "&biggestDouble"};
    const std::vector<std::string> plain{"&smallestDouble"};
    const struct {
        const char* what;
        std::vector<Band> bands;
        bool applyTactic;
        bool asks;
        std::string chosen; // by the tactic chooser alone
    } cases[] = {
        {"in the selected list", {{0, 48, expert}}, true, true, "6-6"},
        {"in a list for other hand sizes", {{0, 48, expert}, {6, 6, plain}}, true, false, "2-2"},
        {"tactics off", {{0, 48, expert}}, false, false, ""},
        {"not in any list", {{0, 48, plain}}, true, false, "2-2"},
        {"letter case counts", {{0, 48, {"&Expert", "&biggestDouble"}}}, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(6, 2, {D(6, 6), D(2, 2), D(6, 1), D(0, 0), D(3, 4), D(4, 5)}, {});
        Player().SetRegle(ProfileWith(c.bands));
        Player().applyTactic = c.applyTactic;
        EXPECT_EQ(AsksForExpert(*game), c.asks);
        if (!c.chosen.empty()) {
            EXPECT_EQ(NameOf(ChooseTacticMove(*game)), c.chosen);
        }
    }
}

// Lays a line for seat 3 and gives seat 0 the hand to play on it.
TEST_F(TacticChooserTest, PlayedDominoCriteria) {
    struct Line {
        Domino domino;
        int endIndex;
    };
    // Both lines end in 5 and 3. Line 5 [5-5] 5-2 2-3 3: two laid dominoes touch 5, one
    // touches 3. Line 5 4-5 [4-4] 4-3 3: one laid domino touches each end.
    const std::vector<Line> twoOnFive{{D(5, 5), 0}, {D(5, 2), 1}, {D(2, 3), 1}};
    const std::vector<Line> oneEach{{D(4, 4), 0}, {D(4, 5), 0}, {D(4, 3), 1}};
    const std::vector<Domino> hand{D(5, 1), D(3, 4), D(5, 3), D(3, 3)};
    // Sharing with the first line: 5-1 two, 3-4 one, 3-3 one (2-3 counts once). Within the
    // hand it would be the other way round: 3-4 shares with 3-3 and 4-6, 5-1 with nothing.
    const std::vector<Domino> sharing{D(5, 1), D(3, 4), D(3, 3), D(4, 6)};
    const std::vector<Domino> oneOnEach{D(5, 1), D(3, 2)};
    const std::string any = "&anything;";
    const struct {
        const char* what;
        std::vector<Line> line;
        std::vector<Domino> hand;
        std::vector<std::string> tactics;
        Names outcomes;
    } cases[] = {
        {"most played end", twoOnFive, hand, {"&onMostPlayedEnd", any}, {"5-1", "5-3"}},
        {"least played end", twoOnFive, hand, {"&onLeastPlayedEnd", any}, {"3-4", "5-3", "3-3"}},
        {"equal counts: most takes the second end", oneEach, oneOnEach, {"&onMostPlayedEnd", any}, {"3-2"}},
        {"equal counts: least takes the second end", oneEach, oneOnEach, {"&onLeastPlayedEnd", any}, {"3-2"}},
        {"shares most with the line", twoOnFive, sharing, {"&mostPlayedEnd", any}, {"5-1"}},
        {"shares least with the line", twoOnFive, sharing, {"&leastPlayedEnd", any}, {"3-4", "3-3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Seat(4);
        for (const Line& laid : c.line) {
            Lay(3, laid.domino, laid.endIndex);
        }
        ASSERT_EQ(game->ends[0].value, 5);
        ASSERT_EQ(game->ends[1].value, 3);
        Arrange(5, 3, c.hand, c.tactics);
        EXPECT_EQ(Outcomes(), c.outcomes);
    }
}

TEST_F(TacticChooserTest, OpeningLineTouchesNoEnd) {
    // Both ends at -1: every domino is playable and none touches an end value.
    const struct {
        std::vector<std::string> tactics;
        Names outcomes;
    } cases[] = {
        {{"&onMostPlayedEnd", "&biggestDouble"}, {"6-6"}},
        {{"&onBiggestEnd", "&smallestDouble"}, {"1-1"}},
        {{"&onEndHasMost", "&anything;"}, {"6-6", "1-1", "4-3"}},
        {{"&jamGame", "&biggestDomino", "&anything;"}, {"6-6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tactics.front());
        Arrange(-1, -1, {D(6, 6), D(1, 1), D(4, 3)}, c.tactics);
        EXPECT_EQ(Outcomes(), c.outcomes);
    }
}

TEST_F(TacticChooserTest, TiesGoToTheFirstOrLastCandidateAsEachWordSays) {
    // Two-set games hold a domino twice; the hand index tells which copy was taken.
    const struct {
        int p;
        int q;
        std::vector<Domino> hand;
        std::string word;
        int handIndex;
    } cases[] = {
        {6, 2, {D(6, 1), D(6, 6), D(6, 6)}, "&biggestDouble", 1},
        {6, 2, {D(6, 1), D(2, 2), D(2, 2)}, "&smallestDouble", 1},
        {3, 5, {D(5, 3), D(3, 5), D(3, 1)}, "&jamGame", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        Arrange(c.p, c.q, c.hand, {c.word, "&anything;"});
        EXPECT_EQ(ChooseTacticMove(*game).handIndex, c.handIndex);
    }
}

TEST_F(TacticChooserTest, EqualEndGroupsWeighADominoOnBothEndsTwice) {
    // Ends 6 and 2: 6-2 fits both, 6-1 only the first, 2-3 only the second. The groups are
    // [6-2, 6-1] and [6-2, 2-3], so the list becomes 6-2, 6-1, 6-2, 2-3.
    for (const char* word : {"&onEndHasMost", "&onEndHasLeast"}) {
        SCOPED_TRACE(word);
        Arrange(6, 2, {D(6, 2), D(6, 1), D(2, 3)}, {word, "&anything;"});
        const int runs = 8000;
        const auto counts = Tally(ChooseTacticMove, runs);
        EXPECT_NEAR(Share(counts, "6-2", runs), 0.5, 0.03);
        EXPECT_NEAR(Share(counts, "6-1", runs), 0.25, 0.03);
        EXPECT_NEAR(Share(counts, "2-3", runs), 0.25, 0.03);
    }
    // A later narrowing keeps both copies, and the copies of the one jam domino become one.
    Arrange(6, 2, {D(6, 2), D(6, 1), D(2, 3)}, {"&onEndHasMost", "&jamGame", "&anything;"});
    EXPECT_EQ(Outcomes(), Names{"6-2"});
    Arrange(6, 2, {D(6, 2), D(6, 1), D(2, 3)}, {"&onEndHasMost", "&biggestDomino", "&anything;"});
    EXPECT_EQ(Outcomes(), Names{"6-2"});
}

TEST_F(TacticChooserTest, RandomPlayWithoutTactics) {
    // Each way of playing without tactics must still pick uniformly among playable dominoes.
    const struct {
        const char* what;
        void (*prepare)(Joueur&);
    } cases[] = {
        {"apply tactic off", [](Joueur& p) { p.applyTactic = false; }},
        {"no behaviour profile", [](Joueur& p) { p.regle.reset(); }},
        {"a profile without tactic events", [](Joueur& p) { p.SetRegle(Regle()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With tactics on, this list would pick 6-6 at once.
        Arrange(6, 2, {D(6, 6), D(5, 5), D(2, 2), D(6, 1)}, {"&biggestDouble"});
        c.prepare(Player());
        const int runs = 6000;
        const auto counts = Tally(ChooseTacticMove, runs);
        ASSERT_EQ(counts.size(), 3u);
        for (const char* name : {"6-6", "2-2", "6-1"}) {
            EXPECT_NEAR(Share(counts, name, runs), 1.0 / 3, 0.03) << name;
        }
        Player().hand = {D(5, 5), D(3, 4)};
        EXPECT_EQ(NameOf(ChooseTacticMove(*game)), "knock");
    }
}

TEST_F(TacticChooserTest, ApplyTacticOffMakesEveryEntryARandomPick) {
    // A narrowing list that would end without a pick picks at its first entry instead.
    Arrange(6, 2, {D(6, 6), D(2, 2), D(6, 1)}, {"&biggestDomino"});
    Player().applyTactic = false;
    EXPECT_EQ(Outcomes(), (Names{"6-6", "2-2", "6-1"}));
}

TEST_F(TacticChooserTest, TheVariantsControllerDecidesWhatIsPlayable) {
    // A controller that takes doubles only, whatever the ends show.
    struct DoublesOnly : ControlJeu_bg {
        bool CanPlay(const Domino& d, const std::vector<Extremite>&, const std::vector<bool>&,
                     int) const override {
            return d.IsDouble();
        }
    };
    view.controller = std::make_unique<DoublesOnly>();
    Arrange(6, 2, {D(6, 1), D(3, 3), D(2, 4), D(0, 0)}, {"&anything;"});
    EXPECT_EQ(Outcomes(), (Names{"3-3", "0-0"}));
}

TEST_F(TacticChooserTest, ResultRecordsTheChoiceAndLeavesTheHand) {
    Arrange(6, 2, {D(5, 5), D(2, 2), D(6, 6), D(6, 1)}, {"&biggestDouble"}, 3);
    Player().hand[2].x = 0.5; // the result is a copy of the hand's own domino

    const DominoJoue move = ChooseTacticMove(*game);
    ASSERT_TRUE(move.domino.has_value());
    EXPECT_EQ(NameOf(move), "6-6");
    EXPECT_DOUBLE_EQ(move.domino->x, 0.5);
    EXPECT_EQ(move.handIndex, 2);
    EXPECT_EQ(move.seat, 3);
    EXPECT_FALSE(move.knock);
    EXPECT_FALSE(move.waiting);
    EXPECT_EQ(Player().hand.size(), 4u);

    Player().hand = {D(5, 5), D(3, 4)};
    const DominoJoue knock = ChooseTacticMove(*game);
    EXPECT_TRUE(knock.knock);
    EXPECT_FALSE(knock.domino.has_value());
    EXPECT_EQ(knock.seat, 3);
    EXPECT_FALSE(knock.waiting);

    // A seat the game does not have holds nothing to play.
    game->currentSeat = 4;
    EXPECT_TRUE(ChooseComputerMove(*game).knock);
}

TEST_F(TacticChooserTest, ComputerMoveNeverStalls) {
    const struct {
        const char* what;
        std::vector<Domino> hand;
        std::vector<std::string> tactics;
        Names outcomes;
    } cases[] = {
        // The completion draws from every playable domino, not from what the list left.
        {"a list that only narrows",
         {D(6, 6), D(2, 2), D(6, 1), D(5, 5)},
         {"&biggestDomino"},
         {"6-6", "2-2", "6-1"}},
        {"a list that empties the candidates",
         {D(6, 1), D(6, 3), D(5, 5)},
         {"&onEndHasLeast", "&anything;"},
         {"6-1", "6-3"}},
        {"an empty list", {D(6, 1), D(2, 3)}, {}, {"6-1", "2-3"}},
        {"a pick stays as it is", {D(6, 6), D(2, 2), D(6, 1)}, {"&smallestDouble"}, {"2-2"}},
        {"a knock stays a knock", {D(5, 5), D(3, 4)}, {"&anything;"}, {"knock"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arrange(6, 2, c.hand, c.tactics);
        EXPECT_EQ(Outcomes(ChooseComputerMove), c.outcomes);
        const DominoJoue move = ChooseComputerMove(*game);
        if (move.domino) { // the completed move names its domino's place in the hand
            EXPECT_EQ(NameOf(move), NameOf(Player().hand[static_cast<std::size_t>(move.handIndex)]));
        }
    }
}

TEST_F(TacticChooserTest, SeededRunsReplay) {
    Arrange(6, 2, {D(6, 2), D(6, 1), D(2, 3), D(2, 2), D(6, 0)}, {"&onEndHasMost", "&anything;"});
    const auto run = [&] {
        SetRandomSeed(99);
        std::vector<int> picks;
        for (int i = 0; i < 50; ++i) {
            picks.push_back(ChooseTacticMove(*game).handIndex);
            picks.push_back(ChooseComputerMove(*game).handIndex);
        }
        return picks;
    };
    const std::vector<int> first = run();
    EXPECT_EQ(run(), first);
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 1u); // the runs did draw
}

} // namespace
} // namespace quenlor
