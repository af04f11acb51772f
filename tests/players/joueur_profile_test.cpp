// Player profiles and seat players from a temporary program folder; profile lists and deletion.
#include "players/joueur_profile.h"

#include "common/date_time.h"
#include "common/program_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A rule file with one moment of table talk and one tactic event.
constexpr std::string_view kRuleFile = "Game time:1\r\n"
                                       "Difficulty level:1\r\n"
                                       "Rule number: 1\r\n"
                                       "Set label:  2 x 28\r\n"
                                       "Rule switch:  true\r\n"
                                       "Minimum players:      2\r\n"
                                       "Maximum players:      4\r\n"
                                       "Rule number eight:         0\r\n"
                                       "Rule number nine:          0\r\n"
                                       "\r\n\r\n"
                                       "Hello::0\r\n"
                                       "\r\n\r\n"
                                       "\r\n\r\n"
                                       "Whole game\r\n"
                                       "\r\n";

// Ann's personal behaviour has a Hello reaction that plays hi.wav and, under Whole game, a band
// for hands 1 to 9 with the tactic &double;. The tests read these back as players\Ann
// Folder\hi.wav and "1/9 &double;".
constexpr std::string_view kBehaviourFile = "Ann\r\n\r\n"
                                            "Hello {\r\nhi.wav\r\n}\r\n\r\n"
                                            "\r\n\r\n"
                                            "Whole game\r\nHand:1,9\r\n&double;\r\n}\r\n";

// Each test runs with the program folder pointed at a fresh temporary folder, and the destructor
// points it back at the folder in use before.
class ProfileFolderTest : public ::testing::Test {
protected:
    ProfileFolderTest() { SetProgramFolder(dir_.path()); }
    ~ProfileFolderTest() override { SetProgramFolder(savedFolder_); }

    // Paths here use '/' and name files on disk, while the code under test takes backslash paths
    // relative to the program folder. Parent folders are made as needed, and "x" is the content
    // wherever only existence matters.
    void write(const fs::path& relative, std::string_view bytes = "x") const {
        fs::create_directories((dir_.path() / relative).parent_path());
        testing::WriteBytes(dir_.path() / relative, bytes);
    }

    // Member initializers run before the constructor body, so this captures the folder from before
    // SetProgramFolder changes it.
    const fs::path savedFolder_ = ProgramFolder();
    const testing::TempDir dir_;
};

using JoueurProfileTest = ProfileFolderTest;
using ProfileListTest = ProfileFolderTest;

// Profile fields

TEST_F(JoueurProfileTest, MissingProfileGivesEveryDefault) {
    // No players\nobody.omb exists, so every field takes its default. The three photos and the
    // seat photo all point at the standard player's photo.bmp, and with no games\Block game.def
    // written there is no rule.
    const Joueur player = CreateComputer("players\\nobody.omb", "Block game", true, true, 3);
    EXPECT_EQ(player.name, "Standard Player");
    EXPECT_EQ(player.country, "Unknown");
    EXPECT_EQ(player.directoryName, "Standard Player");
    EXPECT_EQ(player.photoPath, "players\\Standard Player\\photo.bmp");
    EXPECT_EQ(player.leftPhotoPath, "players\\Standard Player\\photo.bmp");
    EXPECT_EQ(player.rightPhotoPath, "players\\Standard Player\\photo.bmp");
    EXPECT_EQ(player.previewPath, "players\\Standard Player\\preview.jpg");
    EXPECT_EQ(player.seatPhoto, "players\\Standard Player\\photo.bmp");
    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(player.author, "Unknown");
    EXPECT_EQ(player.version, "Unknown");
    EXPECT_EQ(player.helloSoundPath, "");
    EXPECT_EQ(player.ruleName, "Block game");
    EXPECT_EQ(player.filePath, "players\\nobody.omb");
    EXPECT_FALSE(player.regle) << "no rule file";
}

// Key names and section names match in any case, and values keep their own case.
TEST_F(JoueurProfileTest, ReadsEveryKeyIgnoringCase) {
    write("players/ann.omb", "[general properties]\r\n"
                             "NAME=Ann Example\r\n"
                             "country = Martinique\r\n"
                             "Directory Name=Ann Folder\r\n"
                             "Photo File Name=front.bmp\r\n"
                             "left photo file name=left.bmp\r\n"
                             "Right Photo File Name=right.bmp\r\n"
                             "Preview File Name=missing.jpg\r\n"
                             "Level=123\r\n"
                             "[EDITION PROPERTIES]\r\n"
                             "author=Someone\r\n"
                             "VERSION=2.1\r\n"
                             "Hello Sound File Path=hi there.wav\r\n");
    // The side photos exist on disk with different case in both the folder and the file name, and
    // are still accepted; the stored path keeps the spelling from the profile. The preview is not
    // on disk and is kept without a check.
    write("players/ann folder/LEFT.BMP");
    write("players/ann folder/right.bmp");
    // The profile path is found in any case, and filePath keeps the spelling passed in. Seat 2
    // picks the right photo, as SeatPhotoFacesTheHuman shows.
    const Joueur player = CreateComputer("PLAYERS\\Ann.OMB", "Block game", false, false, 2);
    EXPECT_EQ(player.name, "Ann Example");
    EXPECT_EQ(player.country, "Martinique");
    EXPECT_EQ(player.directoryName, "Ann Folder");
    EXPECT_EQ(player.photoPath, "players\\Ann Folder\\front.bmp");
    EXPECT_EQ(player.leftPhotoPath, "players\\Ann Folder\\left.bmp") << "found whatever its case on disk";
    EXPECT_EQ(player.rightPhotoPath, "players\\Ann Folder\\right.bmp");
    EXPECT_EQ(player.previewPath, "players\\Ann Folder\\missing.jpg") << "kept though missing";
    EXPECT_EQ(player.seatPhoto, player.rightPhotoPath);
    EXPECT_EQ(player.level, 123);
    EXPECT_EQ(player.author, "Someone");
    EXPECT_EQ(player.version, "2.1");
    EXPECT_EQ(player.helloSoundPath, "hi there.wav");
    EXPECT_EQ(player.filePath, "PLAYERS\\Ann.OMB");
}

TEST_F(JoueurProfileTest, NameIsCutToFifteenCharacters) {
    struct Case {
        std::string written, shown;
    };
    // The cut counts characters, not bytes. The last case keeps 15 characters: "Ångström" (8), a
    // space, and "Ærøskø" (6), although several of them are two-byte UTF-8.
    const Case cases[] = {
        {"Abcdefghijklmnopqrst", "Abcdefghijklmno"},
        {"Abcdefghijklmno", "Abcdefghijklmno"},
        {"Short", "Short"},
        {"", ""},
        {"Ångström Ærøskøbing", "Ångström Ærøskø"},
    };
    for (const Case& c : cases) {
        // Every case rewrites the same profile, so each CreateComputer call reads the current
        // contents.
        write("players/p.omb", "[General Properties]\r\nName=" + c.written + "\r\n");
        EXPECT_EQ(CreateComputer("players\\p.omb", "Block game", false, false, 0).name, c.shown);
    }
}

TEST_F(JoueurProfileTest, LevelThatIsNotAnIntegerIsOne) {
    struct Case {
        std::optional<std::string> written; // nullopt: no Level key
        int level;
    };
    // Level is taken only when the whole value, with spaces trimmed, is an integer in range: " 5 "
    // gives 5, and "-2" and "0" stand. A fraction, trailing letters, a value too large for a
    // 32-bit int, an empty value or a missing key all give 1.
    const Case cases[] = {{"3", 3},   {"-2", -2}, {" 5 ", 5},         {"abc", 1}, {"", 1},
                          {"2.5", 1}, {"4x", 1},  {"99999999999", 1}, {"0", 0},   {std::nullopt, 1}};
    for (const Case& c : cases) {
        write("players/p.omb",
              "[General Properties]\r\n" + (c.written ? "Level=" + *c.written + "\r\n" : ""));
        EXPECT_EQ(CreateComputer("players\\p.omb", "Block game", false, false, 0).level, c.level)
            << c.written.value_or("(missing)");
    }
}

TEST_F(JoueurProfileTest, SidePhotosFallBackToTheFrontPhoto) {
    struct Case {
        std::string leftValue;
        std::vector<std::string> filesInFolder;
        std::string leftPath;
    };
    // A side photo is used only when a file of that name, matched in any case, is in the profile's
    // folder, and the written spelling is kept. Otherwise the front photo path stands in, even
    // when the front photo itself is absent. An empty value or a subfolder name also falls back.
    const Case cases[] = {
        {"left.bmp", {"front.bmp", "left.bmp"}, "players\\Dir\\left.bmp"},
        {"left.bmp", {"front.bmp"}, "players\\Dir\\front.bmp"},
        {"left.bmp", {}, "players\\Dir\\front.bmp"},
        {"Left.BMP", {"left.bmp"}, "players\\Dir\\Left.BMP"},
        {"", {"front.bmp"}, "players\\Dir\\front.bmp"},
        {"sub", {"sub/x"}, "players\\Dir\\front.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftValue);
        fs::remove_all(dir_.path() / "players");
        write("players/p.omb", "[General Properties]\r\nDirectory Name=Dir\r\nPhoto File Name=front.bmp\r\n"
                               "Left Photo File Name=" +
                                   c.leftValue + "\r\nRight Photo File Name=" + c.leftValue + "\r\n");
        for (const std::string& file : c.filesInFolder) {
            write("players/Dir/" + file);
        }
        // Seat 0 shows the left photo, and both side keys carry the same value here, so all three
        // fields must agree.
        const Joueur left = CreateComputer("players\\p.omb", "Block game", false, false, 0);
        EXPECT_EQ(left.leftPhotoPath, c.leftPath);
        EXPECT_EQ(left.rightPhotoPath, c.leftPath);
        EXPECT_EQ(left.seatPhoto, c.leftPath);
    }
}

TEST_F(JoueurProfileTest, SeatPhotoFacesTheHuman) {
    write("players/p.omb", "[General Properties]\r\nDirectory Name=Dir\r\nPhoto File Name=front.bmp\r\n"
                           "Left Photo File Name=left.bmp\r\nRight Photo File Name=right.bmp\r\n");
    write("players/Dir/left.bmp");
    write("players/Dir/right.bmp");
    // Seat 0 gets the left photo, seat 1 none, seat 2 the right photo and seat 3 the front photo.
    // Computer and local players share this mapping, while web players never get a seat photo.
    const std::string expected[] = {"players\\Dir\\left.bmp", "", "players\\Dir\\right.bmp",
                                    "players\\Dir\\front.bmp"};
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(CreateComputer("players\\p.omb", "Block game", false, false, seat).seatPhoto,
                  expected[seat])
            << "seat " << seat;
        EXPECT_EQ(CreateLocal("Me", "Block game", false, false, seat, "players\\p.omb").seatPhoto,
                  expected[seat])
            << "seat " << seat;
        EXPECT_EQ(CreateWeb("players\\p.omb", "Block game", 0, seat, "Web").seatPhoto, "") << "seat " << seat;
    }
}

// Seat players

TEST_F(JoueurProfileTest, EachCreatorSetsItsKindAndFlags) {
    write("players/p.omb", "[General Properties]\r\nName=Profile Name\r\n");
    // The boolean arguments do not map onto applyTactic and skipBehaviour: the computer gets both
    // false from (true, false), and the local player gets both true from (false, true). The third
    // argument governs whether behaviour is loaded, as the behaviour test shows.
    const Joueur computer = CreateComputer("players\\p.omb", "Block game", true, false, 3);
    EXPECT_EQ(computer.kind, kComputer);
    EXPECT_FALSE(computer.applyTactic);
    EXPECT_FALSE(computer.skipBehaviour);
    EXPECT_EQ(computer.seat, 3);
    EXPECT_EQ(computer.name, "Profile Name");

    const Joueur local =
        CreateLocal("A rather long local name", "Block game", false, true, 1, "players\\p.omb");
    EXPECT_EQ(local.kind, kLocalHuman);
    EXPECT_EQ(local.name, "A rather long local name") << "the local name is never cut";
    EXPECT_TRUE(local.applyTactic);
    EXPECT_TRUE(local.skipBehaviour);
    EXPECT_EQ(local.filePath, "players\\p.omb");
    EXPECT_EQ(local.ruleName, "Block game");

    const Joueur web = CreateWeb("players\\p.omb", "Block game", 5, 2, "Web Name");
    EXPECT_EQ(web.kind, kWebPlayer);
    EXPECT_FALSE(web.applyTactic);
    EXPECT_FALSE(web.skipBehaviour);
    EXPECT_EQ(web.serverIndex, 5);
    EXPECT_EQ(web.seat, 2);
    EXPECT_EQ(web.filePath, "players\\p.omb");
    EXPECT_EQ(web.ruleName, "Block game");
}

TEST_F(JoueurProfileTest, WebNameLosesOnlyItsDelimiters) {
    struct Case {
        std::string webName, shown;
    };
    // Only '*', ';', ']' and '&' are removed; '[', spaces and non-ASCII letters stay, and there is
    // no length cut. So "[Bob] & co;" becomes "[Bob  co", keeping both spaces that surrounded the
    // '&'.
    const Case cases[] = {
        {"a*b;c]d&e", "abcde"},
        {"[Bob] & co;", "[Bob  co"},
        {"Zoë*", "Zoë"},
        {"***", ""},
        {"A very long web player name", "A very long web player name"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CreateWeb("players\\p.omb", "Block game", 0, 0, c.webName).name, c.shown) << c.webName;
    }
}

TEST_F(JoueurProfileTest, BehaviourComesFromTheRuleAndThePlayersFolder) {
    write("players/ann.omb", "[General Properties]\r\nDirectory Name=Ann Folder\r\n");
    write("players/nobody.omb", "[General Properties]\r\nDirectory Name=Nobody\r\n");
    write("games/Block game.def", kRuleFile);
    write("games/Broken.def", "Game time:never\r\n");
    write("players/ANN FOLDER/block game.def", kBehaviourFile);
    write("players/ANN FOLDER/Broken.def", kBehaviourFile);

    const auto sounds = [](const Joueur& player) {
        Names paths;
        for (const auto& reaction : player.Reactions(0)) {
            paths.push_back(reaction.soundPath);
        }
        return paths;
    };
    const auto firstBand = [](const Joueur& player) {
        // at() throws when the list is empty, so a missing band fails the test instead of reading
        // out of range.
        const auto& event = player.regle->tacticEvents.at(0);
        return std::to_string(event.minHand) + "/" + std::to_string(event.maxHand) + " " +
               event.tactics.at(0).text;
    };

    const Joueur computer = CreateComputer("players\\ann.omb", "Block game", true, true, 0);
    ASSERT_TRUE(computer.regle);
    EXPECT_EQ(sounds(computer), Names{"players\\Ann Folder\\hi.wav"});
    EXPECT_EQ(firstBand(computer), "1/9 &double;");

    const Joueur local = CreateLocal("Me", "Block game", true, true, 1, "players\\ann.omb");
    ASSERT_TRUE(local.regle);
    EXPECT_EQ(sounds(local), Names{"players\\Ann Folder\\hi.wav"});

    const Joueur web = CreateWeb("players\\ann.omb", "Block game", 0, 0, "Ann");
    ASSERT_TRUE(web.regle) << "web players always get their behaviour";
    EXPECT_EQ(sounds(web), Names{"players\\Ann Folder\\hi.wav"});

    // Without a personal file, the rule file alone still gives behaviour: there are no sounds, and
    // the first band runs from 0 to 48 with &anything;, although neither file lists a band.
    const Joueur withoutFile = CreateComputer("players\\nobody.omb", "Block game", true, true, 0);
    ASSERT_TRUE(withoutFile.regle);
    EXPECT_TRUE(sounds(withoutFile).empty());
    EXPECT_EQ(firstBand(withoutFile), "0/48 &anything;");

    // There is no behaviour when the third argument is false, nor when the rule file fails to
    // parse, and this holds for web players too.
    EXPECT_FALSE(CreateComputer("players\\ann.omb", "Block game", false, true, 0).regle);
    EXPECT_FALSE(CreateComputer("players\\ann.omb", "Broken", true, true, 0).regle);
    EXPECT_FALSE(CreateWeb("players\\ann.omb", "Broken", 0, 0, "Ann").regle);
}

// A saved game reloads its players; a rule that no longer loads must not leave the old one.
TEST_F(JoueurProfileTest, ReloadForAnotherRuleDropsThePreviousBehaviour) {
    write("games/Block game.def", kRuleFile);
    Joueur player = CreateComputer("players\\p.omb", "Block game", true, true, 0);
    ASSERT_TRUE(player.regle);
    // No games\Muggins.def exists, so regle is cleared while ruleName still takes the new value.
    LoadProfile(player, "players\\p.omb", "Muggins");
    EXPECT_FALSE(player.regle);
    EXPECT_EQ(player.ruleName, "Muggins");
}

// Profile lists

TEST_F(ProfileListTest, ListsUpperCaseBaseNamesInSortedOrder) {
    write("players/Old Timer.omb");
    write("players/Old Timer/Block game.def");
    write("players/anna.omb");
    write("players/ANNA/block GAME.DEF");
    write("players/zed.omb");
    write("players/Jos\xC3\xA9.OMB");
    write("players/Jos\xC3\xA9/Muggins.def");
    write("players/readme.txt");
    write("players/.omb");
    fs::create_directories(dir_.path() / "players" / "Folder.omb");

    // ListProfiles keeps only .omb profiles whose folder, found in any case, holds the rule's .def
    // in any case. Names come back upper-cased and sorted, so zed, which has no folder, is left
    // out.
    EXPECT_EQ(ListProfiles("Block game"), (Names{"ANNA", "OLD TIMER"}));
    EXPECT_EQ(ListProfiles("Muggins"), Names{"JOS\xC3\xA9"});
    EXPECT_EQ(ListProfiles("Sedma"), Names{});
    const Names all = ListAllProfiles();
    // ListAllProfiles needs no folder but skips other extensions, the bare ".omb" and a folder
    // named like a profile. Upper-casing leaves the bytes of é unchanged.
    EXPECT_EQ(all, (Names{"ANNA", "JOS\xC3\xA9", "OLD TIMER", "ZED"}));
    for (const std::string& entry : all) {
        // ProgramPath finds the file on disk for each upper-cased name, whatever its case there.
        EXPECT_TRUE(fs::is_regular_file(ProgramPath("players\\" + entry + ".omb"))) << entry;
    }
}

TEST_F(ProfileListTest, ListsNothingWithoutPlayersFolder) {
    // A missing players folder is not an error; it just gives an empty list.
    EXPECT_TRUE(ListAllProfiles().empty());
    EXPECT_TRUE(ListProfiles("Block game").empty());
}

TEST_F(ProfileListTest, SeatPlayerFileFallsBackToTheStandardPlayer) {
    write("players/Old Timer.omb");
    write("players/old timer/BLOCK GAME.def");
    write("players/zed.omb");
    struct Case {
        std::string option, rule, seatFile;
    };
    // The option is returned as written when its profile exists and its folder holds the rule's
    // .def, both matched in any case. A rule without a .def, a profile without a folder or an
    // empty option gives "standard player.omb".
    const Case cases[] = {
        {"Old Timer.omb", "Block game", "Old Timer.omb"},    {"OLD TIMER.OMB", "block game", "OLD TIMER.OMB"},
        {"Old Timer.omb", "Muggins", "standard player.omb"}, {"zed.omb", "Block game", "standard player.omb"},
        {"", "Block game", "standard player.omb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SeatPlayerFile(c.option, c.rule), c.seatFile) << c.option << " / " << c.rule;
    }
}

// Deleting a profile

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied because setenv may overwrite the string that getenv returned. A null
    // value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    // A variable that was absent before is removed again rather than left empty.
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }

private:
    void set(const char* value) const {
        if (value != nullptr) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }

    // This pointer is not owned, so the caller's string must outlive this object, as the literals
    // passed here do.
    const char* name_;
    std::optional<std::string> old_;
};

class ProfileDeleteTest : public ProfileFolderTest {
protected:
    ProfileDeleteTest() {
        // A fixed clock makes the DeletionDate in each .trashinfo match the one that trashInfo
        // writes.
        SetNowForTesting(EncodeDateTime({2024, 5, 6, 7, 8, 9, 0}));
        // The profile folder differs in case from the .omb name, so deletion must match the two in
        // any case.
        write("players/Old Timer.omb", "[General Properties]\r\n");
        write("players/old timer/hi.wav", "voice");
        write("players/zed.omb");
    }
    // The base destructor runs after this one and restores the program folder.
    ~ProfileDeleteTest() override { ClearNowForTesting(); }

    Names playersLeft() const {
        Names names;
        for (const auto& entry : fs::directory_iterator(dir_.path() / "players")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Builds the expected .trashinfo text: the absolute, normalized original path with each space
    // written as %20, followed by the fixed date. The search restarts each time, and "%20" holds
    // no space, so the loop ends.
    std::string trashInfo(const fs::path& original) const {
        std::string path = (dir_.path() / original).lexically_normal().string();
        for (std::size_t at; (at = path.find(' ')) != std::string::npos;) {
            path.replace(at, 1, "%20");
        }
        return "[Trash Info]\nPath=" + path + "\nDeletionDate=2024-05-06T07:08:09\n";
    }
};

// Both the .omb file and its folder go to $XDG_DATA_HOME/Trash/files under their own names, each
// with an info entry. The Trash folder is created with owner-only permissions.
TEST_F(ProfileDeleteTest, MovesFileAndFolderToTheTrash) {
    const std::string dataHome = (dir_.path() / "data home").string();
    const ScopedEnv xdg("XDG_DATA_HOME", dataHome.c_str());
    EXPECT_TRUE(DeleteProfile("OLD TIMER").ok());

    EXPECT_EQ(playersLeft(), Names{"zed.omb"});
    const fs::path trash = dir_.path() / "data home" / "Trash";
    EXPECT_EQ(testing::ReadBytes(trash / "files" / "Old Timer.omb"), "[General Properties]\r\n");
    EXPECT_EQ(testing::ReadBytes(trash / "files" / "old timer" / "hi.wav"), "voice");
    EXPECT_EQ(testing::ReadBytes(trash / "info" / "Old Timer.omb.trashinfo"),
              trashInfo("players/Old Timer.omb"));
    EXPECT_EQ(testing::ReadBytes(trash / "info" / "old timer.trashinfo"), trashInfo("players/old timer"));
    EXPECT_EQ(fs::status(trash).permissions() & fs::perms::all, fs::perms::owner_all);
}

// Names already used in files or info get a ".2" suffix. A file in files without an info entry
// still blocks "old timer", so the folder becomes "old timer.2", and nothing is left in info for
// the skipped name.
TEST_F(ProfileDeleteTest, KeepsWhatTheTrashAlreadyHolds) {
    const std::string dataHome = (dir_.path() / "data home").string();
    const ScopedEnv xdg("XDG_DATA_HOME", dataHome.c_str());
    const fs::path trash = dir_.path() / "data home" / "Trash";
    write("data home/Trash/files/Old Timer.omb", "earlier");
    write("data home/Trash/info/Old Timer.omb.trashinfo", "earlier info");
    write("data home/Trash/files/old timer", "stray file without info");

    EXPECT_TRUE(DeleteProfile("Old Timer").ok());
    EXPECT_EQ(playersLeft(), Names{"zed.omb"});
    EXPECT_EQ(testing::ReadBytes(trash / "files" / "Old Timer.omb"), "earlier");
    EXPECT_EQ(testing::ReadBytes(trash / "info" / "Old Timer.omb.trashinfo"), "earlier info");
    EXPECT_EQ(testing::ReadBytes(trash / "files" / "old timer"), "stray file without info");
    EXPECT_EQ(testing::ReadBytes(trash / "files" / "Old Timer.omb.2"), "[General Properties]\r\n");
    EXPECT_EQ(testing::ReadBytes(trash / "info" / "Old Timer.omb.2.trashinfo"),
              trashInfo("players/Old Timer.omb"));
    EXPECT_EQ(testing::ReadBytes(trash / "files" / "old timer.2" / "hi.wav"), "voice");
    EXPECT_FALSE(fs::exists(trash / "info" / "old timer.trashinfo")) << "a name not taken is given back";
}

TEST_F(ProfileDeleteTest, FindsTheTrashThroughHomeWhenDataHomeIsUnsetOrRelative) {
    const std::string home = (dir_.path() / "home").string();
    const ScopedEnv homeVariable("HOME", home.c_str());
    // An unset XDG_DATA_HOME and a relative one both fall back to $HOME/.local/share/Trash; each
    // pass recreates the profile folder and then removes home. "zed folder" has no .omb file, so a
    // folder alone is enough to delete.
    for (const char* dataHome : {static_cast<const char*>(nullptr), "relative/data"}) {
        write("players/zed folder/x.wav");
        const ScopedEnv xdg("XDG_DATA_HOME", dataHome);
        EXPECT_TRUE(DeleteProfile("zed folder").ok());
        EXPECT_TRUE(fs::exists(dir_.path() / "home" / ".local" / "share" / "Trash" / "files" / "zed folder"))
            << (dataHome != nullptr ? dataHome : "(unset)");
        fs::remove_all(dir_.path() / "home");
    }
}

TEST_F(ProfileDeleteTest, DeletesOutrightWithoutUsableTrash) {
    write("not a folder");
    const std::string blocked = (dir_.path() / "not a folder").string();
    struct Case {
        const char* dataHome;
        const char* home;
    };
    // The trash is unusable when XDG_DATA_HOME names a regular file, when both variables are
    // unset, or when HOME is relative and XDG_DATA_HOME is unset. The profile is then removed
    // outright, and the call still reports success.
    const Case cases[] = {{blocked.c_str(), nullptr}, {nullptr, nullptr}, {nullptr, "relative"}};
    for (const Case& c : cases) {
        write("players/Old Timer.omb");
        write("players/old timer/hi.wav");
        const ScopedEnv xdg("XDG_DATA_HOME", c.dataHome);
        const ScopedEnv homeVariable("HOME", c.home);
        EXPECT_TRUE(DeleteProfile("old timer").ok());
        EXPECT_EQ(playersLeft(), Names{"zed.omb"});
    }
}

TEST_F(ProfileDeleteTest, RefusesNamesThatReachOutsideTheProfile) {
    const std::string dataHome = (dir_.path() / "data home").string();
    const ScopedEnv xdg("XDG_DATA_HOME", dataHome.c_str());
    // Empty names, dot names and names holding a separator or a .. step are refused. No profile
    // file is touched and no trash is created.
    for (const std::string name : {"", ".", "..", "old timer/hi.wav", "..\\players", "x\\..\\..\\players"}) {
        EXPECT_FALSE(DeleteProfile(name).ok()) << name;
    }
    EXPECT_EQ(playersLeft(), (Names{"Old Timer.omb", "old timer", "zed.omb"}));
    EXPECT_FALSE(fs::exists(dir_.path() / "data home"));
}

} // namespace
} // namespace quenlor
