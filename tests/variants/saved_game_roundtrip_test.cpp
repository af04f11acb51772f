// Saved games of real variants: the file of an opening, opening a file onto the view, seeded
// matches saved at many points and played on from the file, and the files that open nothing.
#include "variants/open_saved_game.h"

#include "common/date_time.h"
#include "common/text_file.h"
#include "common/text_format.h"
#include "support/block_deck.h"
#include "support/variant_fixture.h"
#include "variants/jeu_bg.h"
#include "variants/variant_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace quenlor {
namespace {

using ::testing::HasSubstr;

// Fixes the clock so the dates written into the file are the same on every run. The file's second
// and fourth lines hold this value.
constexpr double kNow = 39425.875;
// Caps every play-out and every search for a save point, so a match that never ends fails the test
// instead of hanging.
constexpr int kStepLimit = 5000;

// Seat 0 opens with 6-6, so seat 3 plays next; eight dominoes stay in the boneyard.
const std::vector<std::vector<Domino>> kOpeningHands = {
    {Domino(6, 6), Domino(5, 3), Domino(4, 1), Domino(2, 0), Domino(1, 1)},
    {Domino(6, 5), Domino(5, 5), Domino(3, 2), Domino(4, 0), Domino(0, 0)},
    {Domino(6, 4), Domino(5, 4), Domino(3, 3), Domino(2, 1), Domino(6, 0)},
    {Domino(6, 3), Domino(5, 2), Domino(4, 4), Domino(3, 1), Domino(1, 0)},
};

// The exact text saved from kOpeningHands on four seats, one entry per line. Each seat's block
// gives its player path, two counters and its remaining hand as ampersand-separated pips, so seat
// 0 lists four dominoes after laying 6-6. The closing block lists the 8 dominoes no seat was dealt
// (28 − 20).
const std::vector<std::string> kOpeningFile = {
    "Block game",
    " 3.94258750000000E+0004",
    " 0.00000000000000E+0000",
    " 3.94258750000000E+0004",
    "FALSE",
    "FALSE",
    "Block game",
    "4",
    "&",
    "players\\left.omb",
    "0",
    "0",
    "5&3&4&1&2&0&1&1&",
    "&",
    "players\\me.omb",
    "0",
    "0",
    "6&5&5&5&3&2&4&0&0&0&",
    "&",
    "players\\right.omb",
    "0",
    "0",
    "6&4&5&4&3&3&2&1&6&0&",
    "&",
    "players\\opposite.omb",
    "0",
    "0",
    "6&3&5&2&4&4&3&1&1&0&",
    "&",
    "1",
    "3",
    "0",
    "0&0&0&0&",
    "-1",
    "0",
    "FALSE",
    "FALSE",
    "FALSE",
    "FALSE",
    "FALSE",
    "",
    "",
    "",
    "",
    "&",
    "1",
    "6&6&3&0&0&0&",
    "&",
    "2",
    "-0.225&0&2&6&0&1&4&-1&-1&0&0&",
    "0.225&0&0&6&0&1&4&-1&-1&0&0&",
    "&",
    "8",
    "2&2&0&0&0&",
    "3&0&0&0&0&",
    "4&2&0&0&0&",
    "4&3&0&0&0&",
    "5&0&0&0&0&",
    "5&1&0&0&0&",
    "6&1&0&0&0&",
    "6&2&0&0&0&",
};
// Used as lines[kLastSeatLine - 1] to reach that entry by index.
constexpr std::size_t kLastSeatLine = 32; // 1-based line of lastSeat in kOpeningFile

// Gives a domino's pips, direction and formatted table position, so two games compare equal only
// when each domino sits at the same coordinates.
std::string dominoText(const Domino& d) {
    return std::to_string(d.first) + "-" + std::to_string(d.second) + "/" + std::to_string(d.direction) +
           "@" + FormatReal(d.x) + "," + FormatReal(d.z);
}

// Every seat is followed by a space. An empty list gives an empty string, and lists that differ
// only in order read differently.
std::string seatsText(const std::vector<int>& seats) {
    std::string s;
    for (const int seat : seats) {
        s += std::to_string(seat) + " ";
    }
    return s;
}

// The players, the line, the ends, the boneyard and the turn.
std::string Table(const Jeu& g) {
    // Starts with the rule and the seat count, so games of different variants or sizes never
    // compare equal.
    std::string s = g.ruleName + " seats " + std::to_string(g.playerCount) + "\n";
    for (const Joueur& p : g.players) {
        s += p.name + " " + p.filePath + " score " + std::to_string(p.score) + "/" +
             std::to_string(p.roundPoints) + " hand";
        for (const Domino& d : p.hand) {
            s += " " + std::to_string(d.first) + "-" + std::to_string(d.second);
        }
        s += "\n";
    }
    s += "line";
    for (const DominoJoue& m : g.playedDominoes) {
        s += " " + dominoText(*m.domino) + " on " + std::to_string(m.endIndex);
    }
    s += "\nends";
    for (const Extremite& e : g.ends) {
        s += " [" + FormatReal(e.x) + "," + FormatReal(e.z) + " d" + std::to_string(e.direction) + " v" +
             std::to_string(e.value) + " i" + std::to_string(e.lastIndex) + " r" +
             std::to_string(e.runLength) + "/" + std::to_string(e.runLimit) + " " +
             std::to_string(e.openedOnDouble) + std::to_string(e.lastIsDouble) +
             std::to_string(e.notCounted) + std::to_string(e.spareFlag) + "]";
    }
    s += "\nboneyard";
    for (const Domino& d : g.boneyard.dominoes) {
        s += " " + dominoText(d);
    }
    return s + "\nseat " + std::to_string(g.currentSeat) + "\n";
}

// Everything of the game that the file carries or that play depends on, for comparing two games.
std::string Position(const Jeu& g) {
    // Extends Table with the round counters, the knocked seats, every game flag and the winner and
    // loser lists. Games whose Position strings are equal count as the same position in every
    // comparison below.
    std::string s = Table(g) + "round " + std::to_string(g.roundNumber) + " last " +
                    std::to_string(g.lastSeat) + " next " + std::to_string(g.nextStarter) + " starter " +
                    std::to_string(g.roundStarter) + " knocked";
    for (const bool k : g.knocked) {
        s += k ? " 1" : " 0";
    }
    s += "\nflags " + std::to_string(g.roundOver) + std::to_string(g.matchOver) +
         std::to_string(g.doublesInLine) + std::to_string(g.pendingSeen) + std::to_string(g.pendingFlag) +
         std::to_string(g.humanOpens) + std::to_string(g.knockedThisTurn) + std::to_string(g.restartMatch);
    s += "\nmatch " + seatsText(g.matchWinners) + "/ " + seatsText(g.matchLosers) + " round " +
         seatsText(g.roundWinners) + "/ " + seatsText(g.roundLosers) + "\n";
    return s;
}

// One tick of the main loop: a turn, or the next round once one is over.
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

// Plays to the end of the match, one line per tick.
std::vector<std::string> PlayOut(Jeu& g) {
    std::vector<std::string> transcript;
    // Stops when the match ends or after kStepLimit steps, whichever comes first.
    for (int step = 0; step < kStepLimit && !g.matchOver; ++step) {
        Step(g);
        std::string scores;
        for (const Joueur& p : g.players) {
            scores += " " + std::to_string(p.score);
        }
        // Each line holds the message, every score, the seat to play and whether the round just
        // ended. This is enough to show the first step where two matches part ways.
        transcript.push_back(g.message + " |" + scores + " | seat " + std::to_string(g.currentSeat) +
                             (g.roundOver ? " round over" : ""));
    }
    return transcript;
}

// Fixes the clock and every player file name, so saved files are predictable byte for byte.
// Opening uses its own view, holder and options, kept apart from those that built the saved game.
class SavedGameVariantTest : public testing::VariantFixture<Jeu_bg> {
protected:
    void SetUp() override {
        VariantFixture::SetUp();
        SetNowForTesting(kNow);
        options.leftPlayerFile = "left.omb";
        options.meFile = "me.omb";
        options.rightPlayerFile = "right.omb";
        options.oppositePlayerFile = "opposite.omb";
        openOptions.playerName = options.playerName;
    }
    void TearDown() override {
        // Restores the real clock so later tests are not held at kNow.
        ClearNowForTesting();
        VariantFixture::TearDown();
    }

    // Writes CR LF after every line, the same layout SaveGame produces.
    void WriteFile(const std::vector<std::string>& lines) { testing::WriteBytes(file, JoinLinesCrLf(lines)); }

    // Opens the file on a view and options of its own, as the window does after releasing its game.
    OpenedGame Open() { return OpenSavedGame(file, openHolder, openOptions); }

    std::filesystem::path file = programFolder() / "saved.gme";
    testing::RecordingView openView;
    VueHolder openHolder{openView};
    ListeOptions openOptions;
};

TEST_F(SavedGameVariantTest, FileOfAFourSeatOpening) {
    // Seat 0 opens with 6-6 from this deal, and the game is saved at once, before any other turn.
    Start(4, {testing::DeckFor(kOpeningHands)});
    ASSERT_TRUE(game->SaveGame(file).ok());
    const std::optional<TextFile> saved = ReadTextFile(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(testing::ReadBytes(file), JoinLinesCrLf(kOpeningFile)); // CR LF after every line
    // Line by line, for a readable failure.
    ASSERT_EQ(saved->lines.size(), kOpeningFile.size());
    for (std::size_t i = 0; i < kOpeningFile.size(); ++i) {
        // Failures give 1-based line numbers, the same counting as kLastSeatLine.
        EXPECT_EQ(saved->lines[i], kOpeningFile[i]) << "line " << i + 1;
    }
}

TEST_F(SavedGameVariantTest, OpeningPutsTheFilesPositionOnTheView) {
    struct Case {
        std::string lastSeat;
        bool clearsHighlight;
    };
    // The file is opened twice, once with lastSeat 0 and once with 1. Only the second ends the
    // view's calls with ClearHighlight.
    for (const Case& c : {Case{"0", false}, Case{"1", true}}) {
        std::vector<std::string> lines = kOpeningFile;
        lines[kLastSeatLine - 1] = c.lastSeat;
        WriteFile(lines);
        openOptions.numberOfPlayers = 4;
        openView.calls.clear();
        const OpenedGame opened = Open();
        ASSERT_TRUE(opened.game) << opened.status.message();
        const Jeu& g = *opened.game;
        EXPECT_TRUE(g.roundStarted);
        EXPECT_FALSE(g.roundOver);
        EXPECT_EQ(g.message, "");
        // After opening, only seat 1's hand is shown face up.
        EXPECT_EQ(g.handVisible, (std::vector<bool>{false, true, false, false}));
        EXPECT_EQ(g.players[1].name, "Me");
        EXPECT_EQ(openOptions.rule, "Block game");

        // What follows the table's last rebuild: the line numbered from 1, every hand with only
        // seat 1 face up, the scores.
        const auto rebuild = std::find(openView.calls.rbegin(), openView.calls.rend(), "Rebuild(0)");
        ASSERT_NE(rebuild, openView.calls.rend());
        const std::vector<std::string> shown(rebuild.base(), openView.calls.end());
        std::vector<std::string> expected = {"Put(6-6,1)"};
        for (std::size_t seat = 0; seat < kOpeningHands.size(); ++seat) {
            const std::vector<Domino>& dealt = kOpeningHands[seat];
            const std::size_t skip = seat == 0 ? 1 : 0; // the opener laid its first domino
            for (std::size_t j = skip; j < dealt.size(); ++j) {
                // Hand positions are renumbered from 0 after the skip, so seat 0's 5-3 becomes
                // Add(0,0,down,5-3).
                expected.push_back("Add(" + std::to_string(seat) + "," + std::to_string(j - skip) + "," +
                                   (seat == 1 ? "up" : "down") + "," + std::to_string(dealt[j].first) + "-" +
                                   std::to_string(dealt[j].second) + ")");
            }
        }
        expected.push_back("Scores");
        if (c.clearsHighlight) {
            expected.push_back("ClearHighlight");
        }
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(SavedGameVariantTest, UndoAfterOpeningReturnsToTheFileNotToTheDealBeforeIt) {
    // Scores that no fresh deal has, so that a record of that deal cannot pass for the file's.
    std::vector<std::string> lines = kOpeningFile;
    // Index 10 is the entry after seat 0's player path and index 25 the entry after seat 3's, the
    // same slot as the score entry damaged in FilesThatOpenNothing.
    lines[10] = "12";
    lines[25] = "9";
    WriteFile(lines);
    openOptions.numberOfPlayers = 4;
    const OpenedGame opened = Open();
    ASSERT_TRUE(opened.game) << opened.status.message();
    Jeu& g = *opened.game;
    const std::string loaded = Position(g);
    // An undo with nothing played since opening must leave the loaded position unchanged.
    g.UndoMove();
    EXPECT_EQ(Position(g), loaded);

    // Seat 3 can only lay 6-3, which goes back to its hand as it was dealt.
    const std::string table = Table(g);
    g.PlayTurn(std::nullopt);
    // Seat 3's only domino that matches the 6s is 6-3, so exactly one domino joins the line.
    ASSERT_EQ(g.playedDominoes.size(), 2u);
    g.UndoMove();
    EXPECT_EQ(Table(g), table);
    g.PlayTurn(std::nullopt);
    EXPECT_EQ(g.playedDominoes.size(), 2u);
    // Replaying after the undo makes the same move, and play passes from seat 3 to seat 2.
    EXPECT_EQ(g.currentSeat, 2);
}

// Each case plays a seeded match to a step count, a round end, or the first finished round that
// calls for a new match, and saves there. The original and the reopened game then play on under
// the same new seed and must give identical transcripts.
TEST_F(SavedGameVariantTest, SeededMatchesPlayOnFromTheFileAsIfNeverSaved) {
    enum class At { Step, RoundEnd, Restart };
    struct Case {
        const char* rule;
        int seats;
        std::uint64_t seed;
        At at;
        int n; // the step, or the round end counted from 1
    };
    const Case cases[] = {
        {"Block game", 4, 11, At::Step, 0},
        {"Block game", 4, 11, At::Step, 9},
        {"Block game", 4, 11, At::RoundEnd, 1},
        {"Block game", 4, 12, At::Step, 57},
        {"Block game", 3, 13, At::Step, 21},
        {"Block game", 2, 14, At::RoundEnd, 2},
        {"Cuban block game", 4, 21, At::Step, 0},
        {"Cuban block game", 4, 21, At::Step, 31},
        {"Cuban block game", 4, 22, At::RoundEnd, 1},
        {"Martinican block game", 4, 31, At::Step, 5},
        {"Martinican block game", 4, 31, At::RoundEnd, 2},
        {"Martinican block game", 3, 32, At::Step, 44},
        {"Martinican block game", 2, 33, At::Restart, 1},
    };
    constexpr std::uint64_t kSeedAfterSaving = 99;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " seats " + std::to_string(c.seats) + " seed " +
                     std::to_string(c.seed) + " at " + std::to_string(c.n));
        // The uninterrupted match, played up to the save point.
        SetRandomSeed(c.seed);
        options.numberOfPlayers = c.seats;
        const std::unique_ptr<Jeu> played = CreateVariant(c.rule, holder, options);
        ASSERT_TRUE(played);
        // Seat 1 is set to a computer here and again after reopening, so both games play it the
        // same way.
        played->players[1].kind = kComputer;
        played->NewMatch();
        played->Deal();
        played->StartRound(-1);
        int steps = 0;
        int roundEnds = 0;
        // With At::Step and n = 0, the game is saved right after StartRound, before any step.
        // RoundEnd counts the steps that leave a round over, which happens once per round because
        // the next step starts a new one.
        const auto reached = [&] {
            switch (c.at) {
            case At::Step:
                return steps == c.n;
            case At::RoundEnd:
                return played->roundOver && roundEnds == c.n;
            case At::Restart:
                return played->roundOver && played->restartMatch;
            }
            return false;
        };
        // Stops at the save point, at the end of the match, or at kStepLimit. The assertion below
        // tells these cases apart.
        while (!reached() && !played->matchOver && steps < kStepLimit) {
            Step(*played);
            ++steps;
            roundEnds += played->roundOver ? 1 : 0;
        }
        ASSERT_TRUE(reached()) << "the match ended before the save point";
        ASSERT_TRUE(played->SaveGame(file).ok());
        const std::string atSave = Position(*played);
        // Reseeding both games with the same value before play-out makes every random choice after
        // the save identical, so any difference must come from the file.
        SetRandomSeed(kSeedAfterSaving);
        const std::vector<std::string> uninterrupted = PlayOut(*played);

        // Always asks for four players. The file's own seat count has to win, which
        // GameIsBuiltForTheFilesPlayers checks directly.
        openOptions.numberOfPlayers = 4;
        const OpenedGame opened = Open();
        ASSERT_TRUE(opened.game) << opened.status.message();
        Jeu& reopened = *opened.game;
        reopened.players[1].kind = kComputer;
        EXPECT_EQ(Position(reopened), atSave);
        // Nothing before the loaded position can be taken back.
        reopened.UndoMove();
        EXPECT_EQ(Position(reopened), atSave);

        SetRandomSeed(kSeedAfterSaving);
        // The full transcripts must match first, then the final positions.
        EXPECT_EQ(PlayOut(reopened), uninterrupted);
        EXPECT_EQ(Position(reopened), Position(*played));
    }
}

TEST_F(SavedGameVariantTest, GameIsBuiltForTheFilesPlayers) {
    options.numberOfPlayers = 3;
    const std::unique_ptr<Jeu> threeSeats = CreateVariant("Block game", holder, options);
    threeSeats->NewMatch();
    threeSeats->Deal();
    threeSeats->StartRound(-1);
    ASSERT_TRUE(threeSeats->SaveGame(file).ok());

    openOptions.numberOfPlayers = 4;
    const OpenedGame opened = Open();
    ASSERT_TRUE(opened.game) << opened.status.message();
    // A three-seat file opens with three seats even though four were asked for, and the opening
    // rewrites the options to 3.
    EXPECT_EQ(opened.game->playerCount, 3);
    EXPECT_EQ(opened.game->players.size(), 3u);
    EXPECT_EQ(Position(*opened.game), Position(*threeSeats));
    EXPECT_EQ(openOptions.numberOfPlayers, 3);

    // A variant that always seats four cannot take three players: nothing opens and the
    // options stay as they were.
    const std::vector<std::string> lines = ReadTextFile(file)->lines;
    std::vector<std::string> cuban = lines;
    // Indices 0 and 6 both hold the rule name, so both are switched.
    cuban[0] = cuban[6] = "Cuban block game";
    WriteFile(cuban);
    openOptions.numberOfPlayers = 4;
    openOptions.rule = "Block game";
    const OpenedGame refused = Open();
    EXPECT_FALSE(refused.game);
    // The refusal message names the file's 3 players.
    EXPECT_THAT(refused.status.message(), HasSubstr("3 players"));
    EXPECT_EQ(openOptions.numberOfPlayers, 4);
    EXPECT_EQ(openOptions.rule, "Block game");
}

TEST_F(SavedGameVariantTest, FilesThatOpenNothing) {
    std::vector<std::string> unknown = kOpeningFile;
    unknown[0] = unknown[6] = "Tiddlywinks";
    std::vector<std::string> damaged = kOpeningFile;
    damaged[15] = "1O"; // a letter in seat 1's score
    const struct {
        const char* name;
        std::optional<std::vector<std::string>> lines; // none: no file at all
        const char* says;
    } cases[] = {
        {"unknown rule", unknown, "Tiddlywinks"},
        {"damaged file", damaged, "line 16"},
        {"cut short", std::vector<std::string>(kOpeningFile.begin(), kOpeningFile.begin() + 20), "line 21"},
        {"empty file", std::vector<std::string>(), "saved.gme"},
        {"no file", std::nullopt, "saved.gme"},
    };
    for (const auto& c : cases) {
        // The file is removed first so the no-file case finds nothing and no earlier case leaves a
        // file behind.
        std::filesystem::remove(file);
        if (c.lines) {
            WriteFile(*c.lines);
        }
        openOptions.numberOfPlayers = 2;
        openOptions.rule = "Block game";
        openView.calls.clear();
        const OpenedGame opened = Open();
        EXPECT_FALSE(opened.game) << c.name;
        EXPECT_FALSE(opened.status.ok()) << c.name;
        EXPECT_THAT(opened.status.message(), HasSubstr(c.says)) << c.name;
        EXPECT_TRUE(openView.calls.empty()) << c.name << ": nothing may be built";
        EXPECT_FALSE(openView.controller) << c.name;
        EXPECT_EQ(openOptions.numberOfPlayers, 2) << c.name;
        EXPECT_EQ(openOptions.rule, "Block game") << c.name;
    }
}

// A two-letter extension, an empty one after a trailing dot, or none at all gets .gme appended,
// while a three-letter one is kept. A dot in a folder name does not count as an extension.
TEST(SaveExtensionTest, ShortExtensionsGetGme) {
    const std::pair<const char*, const char*> cases[] = {
        {"game", "game.gme"},
        {"game.sav", "game.sav"},
        {"game.ab", "game.ab.gme"},
        {"a.b.gme", "a.b.gme"},
        {"game.", "game..gme"},
        {"saves.d/game", "saves.d/game.gme"},
        {"/home/me/x.gme", "/home/me/x.gme"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(WithSaveExtension(name), expected) << name;
    }
}

} // namespace
} // namespace quenlor
