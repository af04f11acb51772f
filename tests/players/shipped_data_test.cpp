// Every file we ship in data/ loads as the game loads it: the rule files, and every player with
// its behaviour file for each rule, its pictures and voices, and a move it chooses at the table.
#include "common/program_path.h"
#include "players/joueur_profile.h"
#include "players/regle_file.h"
#include "players/tactic_chooser.h"
#include "support/game_fixture.h"
#include "variants/jeu_bg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor {
namespace {

namespace fs = std::filesystem;

// What each variant lets the interface offer, and the largest hand a seat can hold in it: the
// largest deal plus every domino it could draw (Bergen sets two aside and never gives out the
// last two; All fives deals 7 of 56 to each of two seats).
struct ShippedRule {
    const char* name;
    int minPlayers;
    int maxPlayers;
    int largestHand;
};
constexpr ShippedRule kRules[] = {
    {"Block game", 2, 4, 7},
    {"Muggins", 2, 4, 21},
    {"Five up", 2, 4, 23},
    {"Sniff", 2, 4, 21},
    {"All fives", 2, 4, 49},
    {"Draw game", 2, 4, 21},
    {"Sebastopol", 2, 4, 7},
    {"Slosh", 2, 4, 6},
    {"Bergen", 2, 4, 18},
    {"Double Bergen", 2, 4, 18},
    {"Seven-Toed Pete", 2, 4, 21},
    {"Cuban block game", 4, 4, 10},
    {"Martinican block game", 2, 4, 7},
    {"Sedma", 4, 4, 7},
};

// The words the move chooser understands. Any other text in a tactic list plays at random, so
// a misspelt word would silently weaken a player.
constexpr std::array<std::string_view, 17> kTacticWords = {
    "&biggestDouble",   "&smallestDouble",   "&biggestDomino", "&smallestDomino", "&onBiggestEnd",
    "&onSmallestEnd",   "&onEndHasMost",     "&onEndHasLeast", "&endHasMost",     "&endHasLeast",
    "&onMostPlayedEnd", "&onLeastPlayedEnd", "&mostPlayedEnd", "&leastPlayedEnd", "&jamGame",
    "&expert",          "&anything;",
};

constexpr int kMoments = 10;

bool IsTacticWord(const std::string& text) {
    return std::find(kTacticWords.begin(), kTacticWords.end(), text) != kTacticWords.end();
}

// What the loader makes of a tactic event when the behaviour file is missing or breaks off.
bool IsFallBack(const EventTactic& event) {
    return event.minHand == 0 && event.maxHand == 48 && !event.tactics.empty() &&
           event.tactics.back().text == "&anything;";
}

bool Covers(const Regle& regle, int handSize) {
    return std::any_of(regle.tacticEvents.begin(), regle.tacticEvents.end(),
                       [&](const EventTactic& e) { return e.minHand <= handSize && handSize <= e.maxHand; });
}

// The first bytes of a file: enough to tell a picture or a sound by its signature. Empty when
// the file cannot be read.
std::string Head(const fs::path& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// A Windows bitmap of 24 bits per pixel, the kind the table's photo frames read.
bool IsBitmap24(const std::string& dataPath) {
    const std::string head = Head(ProgramPath(dataPath), 30);
    return head.size() == 30 && head.starts_with("BM") && head[28] == 24 && head[29] == 0;
}

bool IsJpeg(const std::string& dataPath) {
    return Head(ProgramPath(dataPath), 3) == "\xFF\xD8\xFF";
}

bool IsWave(const std::string& dataPath) {
    const std::string head = Head(ProgramPath(dataPath), 12);
    return head.size() == 12 && head.starts_with("RIFF") && head.substr(8) == "WAVE";
}

class ShippedDataTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        savedProgramFolder_ = ProgramFolder();
        savedCurrentFolder_ = fs::current_path(); // loading makes the program folder current
        SetProgramFolder(QUENLOR_DATA_DIR);
    }
    void TearDown() override {
        SetProgramFolder(savedProgramFolder_);
        fs::current_path(savedCurrentFolder_);
    }

    // File names of the shipped profiles, players\*.omb, sorted.
    static std::vector<std::string> ProfileFiles() {
        std::vector<std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(ProgramPath("players"))) {
            if (entry.is_regular_file() && entry.path().extension() == ".omb") {
                files.push_back(entry.path().filename().string());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

private:
    fs::path savedProgramFolder_;
    fs::path savedCurrentFolder_;
};

TEST_F(ShippedDataTest, EveryRuleFileLoadsWithItsMomentsPhasesAndPlayerCounts) {
    std::vector<std::string> shipped;
    for (const fs::directory_entry& entry : fs::directory_iterator(ProgramPath("games"))) {
        if (entry.is_regular_file() && entry.path().extension() == ".def") {
            shipped.push_back(entry.path().stem().string());
        }
    }
    std::sort(shipped.begin(), shipped.end());
    std::vector<std::string> expected;
    for (const ShippedRule& rule : kRules) {
        expected.emplace_back(rule.name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shipped, expected);

    for (const ShippedRule& rule : kRules) {
        SCOPED_TRACE(rule.name);
        Regle regle = CreateRegle(rule.name);
        ASSERT_TRUE(LoadRule(regle));
        EXPECT_GE(regle.oralEvents.size(), static_cast<std::size_t>(kMoments));
        EXPECT_FALSE(regle.tacticEvents.empty());
        EXPECT_EQ(regle.minPlayers, rule.minPlayers);
        EXPECT_EQ(regle.maxPlayers, rule.maxPlayers);
        EXPECT_TRUE(1 <= regle.minPlayers && regle.minPlayers <= regle.maxPlayers && regle.maxPlayers <= 4);
        EXPECT_TRUE(1 <= regle.gameTime && regle.gameTime <= 5) << regle.gameTime;
        EXPECT_TRUE(1 <= regle.difficulty && regle.difficulty <= 5) << regle.difficulty;
        EXPECT_FALSE(regle.setLabel.empty());
        for (const std::string_view word : kTacticWords) {
            EXPECT_TRUE(std::any_of(regle.tacticCatalogue.begin(), regle.tacticCatalogue.end(),
                                    [&](const Tactic& t) { return t.text == word && !t.note.empty(); }))
                << "catalogue lacks " << word;
        }
    }
}

TEST_F(ShippedDataTest, EveryPlayerHasItsBehaviourPicturesAndVoicesForEveryRule) {
    const std::vector<std::string> profiles = ProfileFiles();
    ASSERT_GE(profiles.size(), 6u) << "the standard player and at least five opponents";
    EXPECT_NE(std::find(profiles.begin(), profiles.end(), "standard player.omb"), profiles.end());
    EXPECT_EQ(ListAllProfiles().size(), profiles.size());

    std::set<std::string> names;
    for (const std::string& file : profiles) {
        SCOPED_TRACE(file);
        const Joueur profile = CreateComputer("players\\" + file, "Block game", false, false, 0);
        // A profile that was not read gets the defaults, and with them the standard player's name.
        EXPECT_TRUE(names.insert(profile.name).second) << "name " << profile.name << " seen twice";
        EXPECT_FALSE(profile.name.empty());
        EXPECT_LE(profile.name.size(), 15u);
        EXPECT_NE(profile.country, "Unknown");
        EXPECT_TRUE(0 <= profile.level && profile.level <= 4) << profile.level;
        EXPECT_TRUE(IsBitmap24(profile.photoPath)) << profile.photoPath;
        EXPECT_TRUE(IsBitmap24(profile.leftPhotoPath)) << profile.leftPhotoPath;
        EXPECT_TRUE(IsBitmap24(profile.rightPhotoPath)) << profile.rightPhotoPath;
        // Side photos that are missing fall back to the front photo; each seat has its own.
        EXPECT_NE(profile.leftPhotoPath, profile.photoPath);
        EXPECT_NE(profile.rightPhotoPath, profile.photoPath);
        EXPECT_TRUE(IsJpeg(profile.previewPath)) << profile.previewPath;
        EXPECT_FALSE(profile.helloSoundPath.empty());
        EXPECT_TRUE(IsWave("players\\" + profile.directoryName + "\\" + profile.helloSoundPath))
            << profile.helloSoundPath;

        for (const ShippedRule& rule : kRules) {
            SCOPED_TRACE(rule.name);
            const Joueur player = CreateComputer("players\\" + file, rule.name, true, true, 0);
            ASSERT_TRUE(player.regle.has_value());
            const Regle& regle = *player.regle;
            EXPECT_TRUE(fs::is_regular_file(
                ProgramPath("players\\" + player.directoryName + "\\" + std::string(rule.name) + ".def")));

            for (const EventTactic& event : regle.tacticEvents) {
                EXPECT_FALSE(IsFallBack(event)) << event.name << " has the loader's fall-back tactics";
                EXPECT_FALSE(event.tactics.empty()) << event.name;
                for (const Tactic& tactic : event.tactics) {
                    EXPECT_TRUE(IsTacticWord(tactic.text)) << event.name << ": " << tactic.text;
                }
            }
            for (int handSize = 0; handSize <= rule.largestHand; ++handSize) {
                EXPECT_TRUE(Covers(regle, handSize)) << "no tactic for a hand of " << handSize;
            }

            ASSERT_GE(regle.oralEvents.size(), static_cast<std::size_t>(kMoments));
            for (int moment = 0; moment < kMoments; ++moment) {
                const EventOral& event = regle.oralEvents[static_cast<std::size_t>(moment)];
                EXPECT_FALSE(event.reactions.empty()) << "nothing to say at " << event.name;
                for (const ReactionOrale& reaction : event.reactions) {
                    EXPECT_TRUE(IsWave(reaction.soundPath)) << reaction.soundPath;
                }
            }
        }
    }
}

TEST_F(ShippedDataTest, EveryPlayerChoosesALegalBlockGameMove) {
    view.controller = std::make_unique<ControlJeu_bg>();
    // The line: 6-6 opened, 6-2 on one side and 3-6 on the other, so the ends show 3 and 2.
    Lay(3, Domino(6, 6), 0);
    Lay(2, Domino(6, 2), 1);
    Lay(0, Domino(3, 6), 0);
    ASSERT_EQ(game->ends[0].value, 3);
    ASSERT_EQ(game->ends[1].value, 2);

    // The playable dominoes come first, so every hand size from 1 to 7 has a choice to make;
    // 3-2 matches both ends, 3-1 and 2-4 one of them.
    const std::vector<Domino> dominoes = {Domino(3, 1), Domino(5, 5), Domino(2, 4), Domino(0, 0),
                                          Domino(3, 2), Domino(6, 1), Domino(4, 4)};
    const std::vector<Domino> nothingToPlay = {Domino(5, 5), Domino(0, 0), Domino(6, 1), Domino(4, 4),
                                               Domino(5, 1)};

    for (const std::string& file : ProfileFiles()) {
        SCOPED_TRACE(file);
        Joueur& player = game->players[0];
        player = CreateComputer("players\\" + file, "Block game", true, true, 0);
        ASSERT_TRUE(player.regle.has_value());
        game->currentSeat = 0;

        for (std::size_t size = 1; size <= dominoes.size(); ++size) {
            SCOPED_TRACE("hand of " + std::to_string(size));
            player.hand.assign(dominoes.begin(), dominoes.begin() + static_cast<std::ptrdiff_t>(size));
            const DominoJoue move = ChooseComputerMove(*game);
            EXPECT_FALSE(move.knock);
            ASSERT_TRUE(move.domino.has_value());
            ASSERT_TRUE(0 <= move.handIndex && move.handIndex < static_cast<int>(size));
            const Domino& held = player.hand[static_cast<std::size_t>(move.handIndex)];
            EXPECT_EQ(move.domino->first, held.first);
            EXPECT_EQ(move.domino->second, held.second);
            EXPECT_TRUE(game->Controller().CanPlay(held, game->ends, game->knocked, 0))
                << held.first << "-" << held.second;
            EXPECT_EQ(move.seat, 0);
        }

        player.hand = nothingToPlay;
        const DominoJoue knock = ChooseComputerMove(*game);
        EXPECT_TRUE(knock.knock);
        EXPECT_FALSE(knock.domino.has_value());
    }
}

} // namespace
} // namespace quenlor
