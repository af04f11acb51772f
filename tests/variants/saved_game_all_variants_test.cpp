// Saved games of every variant with every number of seats it supports: seeded matches between
// computer seats saved after some turns, right after a draw and at the end of a round, opened
// into a fresh game that must hold everything the file holds, and played on tick by tick beside
// the match that was never interrupted.
#include "variants/open_saved_game.h"

#include "common/date_time.h"
#include "common/text_format.h"
#include "support/variant_fixture.h"
#include "variants/variant_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace quenlor {
namespace {

constexpr double kNow = 39425.875;
// Muggins with three or four seats plays hundreds of rounds; every other match ends far sooner.
constexpr int kTickLimit = 800;
constexpr std::uint64_t kSeedAfterSaving = 77;

// The seats each variant is played with, as its rule file offers them.
struct SeatRange {
    const char* name;
    int fewest;
    int most;
    bool draws; // a seat that cannot play may draw from the boneyard
};

const SeatRange kVariants[] = {
    {"Block game", 2, 4, false},
    {"Muggins", 2, 4, true},
    {"Five up", 2, 4, true},
    {"Sniff", 2, 4, true},
    {"All fives", 2, 4, true},
    {"Draw game", 2, 4, true},
    {"Sebastopol", 2, 4, false},
    {"Slosh", 2, 4, false},
    {"Bergen", 2, 4, true},
    {"Double Bergen", 2, 4, true},
    {"Seven-Toed Pete", 2, 4, true},
    {"Cuban block game", 4, 4, false},
    {"Martinican block game", 2, 4, false},
    {"Sedma", 4, 4, false},
};

struct Configuration {
    const SeatRange* variant;
    int seats;
    std::uint64_t seed;
};

std::vector<Configuration> everyConfiguration() {
    std::vector<Configuration> all;
    std::uint64_t seed = 300;
    for (const SeatRange& variant : kVariants) {
        for (int seats = variant.fewest; seats <= variant.most; ++seats) {
            all.push_back({&variant, seats, ++seed});
        }
    }
    return all;
}

void PrintTo(const Configuration& c, std::ostream* os) {
    *os << c.variant->name << ", " << c.seats << " seats, seed " << c.seed;
}

std::string configurationName(const ::testing::TestParamInfo<Configuration>& info) {
    std::string name = std::string(info.param.variant->name) + std::to_string(info.param.seats);
    std::erase_if(name, [](char c) { return c == ' ' || c == '-'; });
    return name;
}

// Where a match is saved.
enum class At {
    Turns,    // `ticks` ticks into the first round from `round` on that lasts that long
    Draw,     // right after the first draw of round `round` or later
    RoundEnd, // as round `round` is over
};

struct SavePoint {
    const char* what;
    At at;
    int round;
    int ticks;
};

const SavePoint kSavePoints[] = {
    {"the opening", At::Turns, 1, 0},
    {"turns into the first round", At::Turns, 1, 6},
    {"right after a draw", At::Draw, 1, 0},
    {"the end of the first round", At::RoundEnd, 1, 0},
    {"turns into the second round", At::Turns, 2, 3},
};

// Everything a saved file holds, as text

// Table coordinates to a billionth: the file keeps 15 significant digits, so a position worked out
// from a loaded end may differ from the uninterrupted game's in the last bits of the double.
std::string real(double value) {
    return FormatReal(std::round(value * 1e9) / 1e9 + 0.0); // + 0.0: no "-0"
}

std::string seats(const std::vector<int>& list) {
    std::string s;
    for (const int seat : list) {
        s += " " + std::to_string(seat);
    }
    return s;
}

std::string flag(bool value) {
    return value ? "1" : "0";
}

std::string FileFields(const Jeu& g) {
    std::string s = g.ruleName + " round " + std::to_string(g.roundNumber) + " over " + flag(g.roundOver) +
                    flag(g.matchOver) + "\n";
    for (const Joueur& p : g.players) {
        s += p.filePath + " score " + std::to_string(p.score) + " round points " +
             std::to_string(p.roundPoints) + " hand";
        for (const Domino& d : p.hand) {
            s += " " + std::to_string(d.first) + "-" + std::to_string(d.second);
        }
        s += "\n";
    }
    s += "seat " + std::to_string(g.currentSeat) + " last " + std::to_string(g.lastSeat) + " knocked";
    for (const bool k : g.knocked) {
        s += k ? " 1" : " 0";
    }
    s += " next starter " + std::to_string(g.nextStarter) + " starter " + std::to_string(g.roundStarter) +
         "\nflags doublesInLine " + flag(g.doublesInLine) + " pendingSeen " + flag(g.pendingSeen) +
         " pendingFlag " + flag(g.pendingFlag) + " humanOpens " + flag(g.humanOpens) + " knockedThisTurn " +
         flag(g.knockedThisTurn) + "\nmatch" + seats(g.matchWinners) + " /" + seats(g.matchLosers) +
         " round" + seats(g.roundWinners) + " /" + seats(g.roundLosers) + "\nline";
    for (const DominoJoue& m : g.playedDominoes) {
        const Domino d = m.domino.value_or(Domino());
        s += " " + std::to_string(d.first) + "-" + std::to_string(d.second) + "/" +
             std::to_string(d.direction) + "@" + real(d.x) + "," + real(d.z) + " on " +
             std::to_string(m.endIndex);
    }
    s += "\nends";
    for (const Extremite& e : g.ends) {
        s += " [" + real(e.x) + "," + real(e.z) + " d" + std::to_string(e.direction) + " v" +
             std::to_string(e.value) + " i" + std::to_string(e.lastIndex) + " r" +
             std::to_string(e.runLength) + "/" + std::to_string(e.runLimit) + " " + flag(e.openedOnDouble) +
             flag(e.lastIsDouble) + flag(e.notCounted) + flag(e.spareFlag) + "]";
    }
    s += "\nboneyard";
    for (const Domino& d : g.boneyard.dominoes) {
        s += " " + std::to_string(d.first) + "-" + std::to_string(d.second) + "/" +
             std::to_string(d.direction) + "@" + real(d.x) + "," + real(d.z);
    }
    return s + "\n";
}

// One tick of the main loop between computer seats: the next round once one is over, else a turn.
void Step(Jeu& g) {
    if (g.roundOver) {
        if (g.restartMatch) {
            g.NewMatch();
        } else {
            g.ClearTable();
        }
        g.Deal();
        g.StartRound(-1);
    } else {
        g.PlayTurn(std::nullopt);
    }
}

// What a tick changes, in short: the move it reports, the turn, the scores, the sizes of the
// hands, line and boneyard; and every field once a round is over.
std::string TickState(const Jeu& g) {
    std::string s = g.message + " | round " + std::to_string(g.roundNumber) + " seat " +
                    std::to_string(g.currentSeat) + " over " + flag(g.roundOver) + flag(g.matchOver) +
                    " restart " + flag(g.restartMatch) + " pending " + flag(g.pendingFlag) + " scores";
    for (const Joueur& p : g.players) {
        s += " " + std::to_string(p.score) + "/" + std::to_string(p.hand.size());
    }
    s += " line " + std::to_string(g.playedDominoes.size()) + " ends " + std::to_string(g.ends.size()) +
         " boneyard " + std::to_string(g.boneyard.dominoes.size());
    return g.roundOver ? s + "\n" + FileFields(g) : s;
}

// The state after every tick to the end of the match, or to the tick limit.
std::vector<std::string> PlayOut(Jeu& g) {
    std::vector<std::string> ticks;
    for (int tick = 0; tick < kTickLimit && !g.matchOver; ++tick) {
        Step(g);
        ticks.push_back(TickState(g));
    }
    return ticks;
}

// The first tick where two play-outs differ, for a readable failure; empty when they agree.
std::string FirstDifference(const std::vector<std::string>& resumed,
                            const std::vector<std::string>& uninterrupted) {
    const std::size_t common = std::min(resumed.size(), uninterrupted.size());
    for (std::size_t tick = 0; tick < common; ++tick) {
        if (resumed[tick] != uninterrupted[tick]) {
            return "tick " + std::to_string(tick + 1) + " differs:\nresumed:\n" + resumed[tick] +
                   "\nuninterrupted:\n" + uninterrupted[tick];
        }
    }
    if (resumed.size() != uninterrupted.size()) {
        return "the resumed match lasts " + std::to_string(resumed.size()) +
               " ticks, the uninterrupted one " + std::to_string(uninterrupted.size());
    }
    return {};
}

void makeAllComputers(Jeu& g) {
    for (Joueur& p : g.players) {
        p.kind = kComputer;
    }
}

class SavedGameAllVariantsTest : public testing::VariantFixture<Jeu> {
protected:
    void SetUp() override {
        VariantFixture::SetUp();
        SetNowForTesting(kNow);
        openOptions.playerName = options.playerName;
    }
    void TearDown() override {
        ClearNowForTesting();
        VariantFixture::TearDown();
    }

    // A new seeded match of the variant, every seat played by the computer.
    std::unique_ptr<Jeu> NewMatch(const Configuration& c) {
        SetRandomSeed(c.seed);
        options.numberOfPlayers = c.seats;
        std::unique_ptr<Jeu> g = CreateVariant(c.variant->name, holder, options);
        if (g) {
            makeAllComputers(*g);
            g->NewMatch();
            g->Deal();
            g->StartRound(-1);
        }
        return g;
    }

    // Plays to the save point; false when the match ended first.
    static bool PlayTo(Jeu& g, const SavePoint& point) {
        int ticksInRound = 0;
        for (int tick = 0; tick < kTickLimit && !g.matchOver; ++tick) {
            const bool inRound = g.roundNumber >= point.round;
            switch (point.at) {
            case At::Turns:
                if (g.roundNumber >= point.round && !g.roundOver && ticksInRound == point.ticks) {
                    return true;
                }
                break;
            case At::RoundEnd:
                if (g.roundNumber == point.round && g.roundOver) {
                    return true;
                }
                break;
            case At::Draw:
                break;
            }
            const bool turn = !g.roundOver;
            const std::size_t boneyardBefore = g.boneyard.dominoes.size();
            const int roundBefore = g.roundNumber;
            Step(g);
            ticksInRound = g.roundNumber == roundBefore ? ticksInRound + 1 : 0;
            if (point.at == At::Draw && inRound && turn && !g.roundOver &&
                g.boneyard.dominoes.size() < boneyardBefore) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path file = programFolder() / "all variants.gme";
    std::filesystem::path again = programFolder() / "saved again.gme";
    testing::RecordingView openView;
    VueHolder openHolder{openView};
    ListeOptions openOptions;
};

TEST_F(SavedGameAllVariantsTest, TableHoldsEveryRegisteredVariantWithTheSeatsItBuilds) {
    std::vector<std::string> names;
    for (const SeatRange& variant : kVariants) {
        names.emplace_back(variant.name);
        for (int count = 2; count <= 4; ++count) {
            options.numberOfPlayers = count;
            const std::unique_ptr<Jeu> g = CreateVariant(variant.name, holder, options);
            ASSERT_TRUE(g) << variant.name;
            // A game with fixed seats builds them whatever the option says.
            const int expected = count >= variant.fewest && count <= variant.most ? count : variant.most;
            EXPECT_EQ(g->playerCount, expected) << variant.name << " asked for " << count;
        }
    }
    std::vector<std::string> registered = VariantNames();
    std::sort(names.begin(), names.end());
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(names, registered);
}

class SavedMatches : public SavedGameAllVariantsTest, public ::testing::WithParamInterface<Configuration> {};

TEST_P(SavedMatches, OpenWithEverySavedFieldAndPlayOnAsIfNeverSaved) {
    const Configuration c = GetParam();
    int saved = 0;
    for (const SavePoint& point : kSavePoints) {
        SCOPED_TRACE(std::string("saved at ") + point.what);
        std::unique_ptr<Jeu> played = NewMatch(c);
        ASSERT_TRUE(played);
        ASSERT_EQ(played->playerCount, c.seats);
        if (point.at == At::Draw && (!c.variant->draws || played->boneyard.dominoes.empty())) {
            continue; // no draw in this variant, or nothing left to draw after the deal
        }
        ASSERT_TRUE(PlayTo(*played, point)) << "the match ended before the save point";
        ASSERT_TRUE(played->SaveGame(file).ok());
        ++saved;
        const std::string atSave = FileFields(*played);
        SetRandomSeed(kSeedAfterSaving);
        const std::vector<std::string> uninterrupted = PlayOut(*played);

        // Opened on options that name another number of players: the file decides.
        openOptions.numberOfPlayers = c.seats == 4 ? 2 : 4;
        const OpenedGame opened = OpenSavedGame(file, openHolder, openOptions);
        ASSERT_TRUE(opened.game) << opened.status.message();
        Jeu& reopened = *opened.game;
        EXPECT_EQ(reopened.playerCount, c.seats);
        makeAllComputers(reopened);
        EXPECT_EQ(FileFields(reopened), atSave);
        // Saved again at once, the game writes the same file byte for byte.
        ASSERT_TRUE(reopened.SaveGame(again).ok());
        EXPECT_EQ(testing::ReadBytes(again), testing::ReadBytes(file));

        SetRandomSeed(kSeedAfterSaving);
        const std::vector<std::string> resumed = PlayOut(reopened);
        EXPECT_EQ(FirstDifference(resumed, uninterrupted), "");
        EXPECT_EQ(reopened.matchOver, played->matchOver);
        EXPECT_EQ(reopened.matchWinners, played->matchWinners);
        EXPECT_EQ(FileFields(reopened), FileFields(*played));
    }
    EXPECT_GE(saved, 4);
}

INSTANTIATE_TEST_SUITE_P(AllVariants, SavedMatches, ::testing::ValuesIn(everyConfiguration()),
                         configurationName);

} // namespace
} // namespace quenlor
