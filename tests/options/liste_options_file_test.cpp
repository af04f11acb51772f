// param.ini as the options store reads and writes it: layout, value forms, other content, failures.
#include "options/liste_options.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace quenlor {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

// Puts CR LF after each line, the layout Save writes, so a whole file can be compared byte for
// byte.
std::string crLf(const Lines& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// Splits only on CR LF, so a lone CR or LF stays inside a line. The EXPECT reports any bytes after
// the last CR LF, because a saved file must end with one.
Lines splitCrLf(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// Writes the content as param.ini and loads it through the program directory. The whole
// OptionsLoad is returned so callers can check the options and both statuses.
OptionsLoad loadFile(const TempDir& folder, const std::string& content) {
    WriteBytes(folder.path() / "param.ini", content);
    return ListeOptions::Load(folder.programDirectory() + "param.ini", folder.programDirectory());
}

// Reads back what Load or Save wrote to param.ini and splits it into lines.
Lines savedLines(const TempDir& folder) {
    return splitCrLf(ReadBytes(folder.path() / "param.ini"));
}

// What the first start writes: every key with its read default.
const Lines kReadDefaultFile = {
    "[Game Options]",
    "Rule=Block Game",
    "Player name=Me",
    "Web competition=",
    "Number of players=3",
    "CPU speed=3",
    "Apply tactic=1",
    "Left player file=standard player.omb",
    "Me file=standard player.omb",
    "Right player file=standard player.omb",
    "Player of opposite file=standard player.omb",
    "Game View=2",
    "Previous Game View=1",
    "Display textures=1",
    "Display back ground texture=1",
    "Display table texture=1",
    "Display dominoes texture=1",
    "Switch the light on=1",
    "Display information=1",
    "[Login Parameters]",
    "User 1=",
    "Password 1=",
    "User 2=",
    "Password 2=",
    "User 3=",
    "Password 3=",
    "User 4=",
    "Password 4=",
    "User 5=",
    "Password 5=",
    "Default User=",
    "Default Password=",
    "Is Auto Login=0",
    "Is Remember Password=0",
    "[3D View]",
    "Camera 1 postion x=0",
    "Camera 1 postion y=1.88",
    "Camera 1 postion z=-3.09",
    "Camera 1 angle X=10.02",
    "Camera 1 angle Y=-1.78",
    "Camera 1 name=[CAMERA 1]",
    "Camera 2 postion x=0",
    "Camera 2 postion y=1.88",
    "Camera 2 postion z=-3.09",
    "Camera 2 angle X=10.02",
    "Camera 2 angle Y=-1.78",
    "Camera 2 name=[CAMERA 2]",
    "Camera 3 postion x=0",
    "Camera 3 postion y=1.88",
    "Camera 3 postion z=-3.09",
    "Camera 3 angle X=10.02",
    "Camera 3 angle Y=-1.78",
    "Camera 3 name=[CAMERA 3]",
    "Camera 4 postion x=0",
    "Camera 4 postion y=1.88",
    "Camera 4 postion z=-3.09",
    "Camera 4 angle X=10.02",
    "Camera 4 angle Y=-1.78",
    "Camera 4 name=[CAMERA 4]",
    "Observator index=0",
    "[Sound]",
    "Master sound mute=1",
    "Music mute=1",
    "Voices mute=1",
    "Sound mode=0",
    "CD directory= ",
    "Game sound path=themes\\sounds\\Quenlor Lounge.wav",
    "Display sound form=0",
    "Master volume=750",
    "Voices volume=500",
    "Music volume=380",
    "[General]",
    "Theme file path=Standard Theme.thm",
    "LNG file path=zentorra35_english.lng",
    "Check new version=1",
    "Do not ask parameters=0",
    "Univers language=us",
    "[Network Options]",
    "Play with CPU=1",
    "Surname=",
    "Password=",
    "Be server=1",
    "Is proxy=0",
    "Proxy address=",
    "Proxy port=80",
    "Server port=2032",
    "Is socks proxy=0",
    "Proxy socks address=",
    "Proxy socks port=1080",
    "Is authentification socks=0",
    "Proxy socks login=",
    "Proxy socks password=",
    "Game site=http://127.0.0.1:8080/",
};

// With no param.ini, Load counts the read as fine, fills the read defaults and writes the file at
// once.
TEST(ListeOptionsFileTest, MissingFileGivesReadDefaultsAndIsWrittenComplete) {
    const TempDir folder;
    const auto [options, readStatus, saveStatus] =
        ListeOptions::Load(folder.programDirectory() + "param.ini", folder.programDirectory());
    EXPECT_TRUE(readStatus.ok()) << readStatus.message();
    ASSERT_TRUE(saveStatus.ok()) << saveStatus.message();
    // 22 is the delay that CPU speed 3 gives. The blank drive comes from the default "CD
    // directory= ", whose only character is a blank.
    EXPECT_EQ(options.cpuDelay, 22);
    EXPECT_EQ(options.cdDrive, ' ');
    EXPECT_EQ(options.iniPath, folder.programDirectory() + "param.ini");
    EXPECT_EQ(options.programDirectory, folder.programDirectory());
    // The new file matches kReadDefaultFile byte for byte, so both the order of the sections and
    // the order of keys within each one are fixed.
    EXPECT_EQ(ReadBytes(folder.path() / "param.ini"), crLf(kReadDefaultFile));
}

// One stored-value case: the section and key that are written, the raw text stored, a getter that
// renders the field as text, what that getter returns after Load, and the text Save writes back
// for the key.
struct StoredCase {
    const char* name;
    const char* section;
    const char* key;
    const char* stored;
    std::function<std::string(const ListeOptions&)> field;
    std::string loaded;
    const char* written;
};

std::string number(int value) {
    return std::to_string(value);
}

TEST(ListeOptionsFileTest, StoredValuesLoadAndAreWrittenBackInTheirForms) {
    // Volumes are clamped to 0..1000. Sound mode outside 0..2 becomes 0. Game View 0 and Previous
    // Game View 5 both become 2, although the default for Previous Game View is 1. CD directory
    // keeps only its first character, and a blank stands in when that character is missing or not
    // ASCII. Real numbers accept a decimal comma and are written back with a point and no trailing
    // zeros. Unparsable integers and reals fall back to their read defaults.
    const StoredCase cases[] = {
        {"volume above range", "Sound", "Master volume", "1500",
         [](const ListeOptions& o) { return number(o.masterVolume); }, "1000", "1000"},
        {"volume below range", "Sound", "Music volume", "-5",
         [](const ListeOptions& o) { return number(o.musicVolume); }, "0", "0"},
        {"volume at the top", "Sound", "Voices volume", "1000",
         [](const ListeOptions& o) { return number(o.voicesVolume); }, "1000", "1000"},
        {"sound mode above range", "Sound", "Sound mode", "3",
         [](const ListeOptions& o) { return number(o.soundMode); }, "0", "0"},
        {"sound mode below range", "Sound", "Sound mode", "-1",
         [](const ListeOptions& o) { return number(o.soundMode); }, "0", "0"},
        {"sound mode CD", "Sound", "Sound mode", "2",
         [](const ListeOptions& o) { return number(o.soundMode); }, "2", "2"},
        {"game view out of range", "Game Options", "Game View", "0",
         [](const ListeOptions& o) { return number(o.gameView); }, "2", "2"},
        {"previous game view out of range", "Game Options", "Previous Game View", "5",
         [](const ListeOptions& o) { return number(o.previousGameView); }, "2", "2"},
        {"game view 1 stays", "Game Options", "Game View", "1",
         [](const ListeOptions& o) { return number(o.gameView); }, "1", "1"},
        {"CD directory keeps its first letter", "Sound", "CD directory", "E:\\Music",
         [](const ListeOptions& o) { return std::string(1, o.cdDrive); }, "E", "E"},
        {"empty CD directory is a blank", "Sound", "CD directory", "",
         [](const ListeOptions& o) { return std::string(1, o.cdDrive); }, " ", " "},
        {"CD directory starting outside ASCII is a blank", "Sound", "CD directory", "\xC3\x89:\\Musique",
         [](const ListeOptions& o) { return std::string(1, o.cdDrive); }, " ", " "},
        {"scrambled password", "Network Options", "Password", "134135136",
         [](const ListeOptions& o) { return o.password; }, "abc", "134135136"},
        {"password with a letter", "Network Options", "Password", "134x35136",
         [](const ListeOptions& o) { return o.password; }, "", ""},
        {"password with a short last group", "Login Parameters", "Password 3", "13413",
         [](const ListeOptions& o) { return o.logins[2].password; }, "a\xE8", "134269"},
        {"default account password", "Login Parameters", "Default Password", "134",
         [](const ListeOptions& o) { return o.logins[5].password; }, "a", "134"},
        {"SOCKS password stays plain", "Network Options", "Proxy socks password", "134135136",
         [](const ListeOptions& o) { return o.socksPassword; }, "134135136", "134135136"},
        {"integer that is not one", "Game Options", "Number of players", "three",
         [](const ListeOptions& o) { return number(o.numberOfPlayers); }, "3", "3"},
        {"integer with blanks and sign", "Game Options", "Number of players", " +4 ",
         [](const ListeOptions& o) { return number(o.numberOfPlayers); }, "4", "4"},
        {"empty integer", "Network Options", "Server port", "",
         [](const ListeOptions& o) { return number(o.serverPort); }, "2032", "2032"},
        {"zero flag is false", "Game Options", "Display information", "0",
         [](const ListeOptions& o) { return number(o.displayInformation); }, "0", "0"},
        {"any non-zero integer is true", "Sound", "Display sound form", "-7",
         [](const ListeOptions& o) { return number(o.displaySoundForm); }, "1", "1"},
        {"flag that is no integer", "Sound", "Display sound form", "yes",
         [](const ListeOptions& o) { return number(o.displaySoundForm); }, "0", "0"},
        {"real with a decimal comma", "3D View", "Camera 2 postion y", "2,5",
         [](const ListeOptions& o) { return std::to_string(o.cameras[1].y); }, "2.500000", "2.5"},
        {"real that is no number", "3D View", "Camera 4 angle X", "far",
         [](const ListeOptions& o) { return std::to_string(o.cameras[3].angleX); }, "10.020000", "10.02"},
        {"string kept as it stands", "Game Options", "Player name", "Anne & Bo = 2",
         [](const ListeOptions& o) { return o.playerName; }, "Anne & Bo = 2", "Anne & Bo = 2"},
        {"present but empty string", "Game Options", "Player name", "",
         [](const ListeOptions& o) { return o.playerName; }, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row, so no file carries over from one row to the next.
        const TempDir folder;
        const std::string line = std::string(c.key) + "=" + c.stored;
        const auto [options, readStatus, saveStatus] =
            loadFile(folder, crLf({std::string("[") + c.section + "]", line}));
        ASSERT_TRUE(saveStatus.ok()) << saveStatus.message();
        EXPECT_EQ(c.field(options), c.loaded);

        const Lines saved = savedLines(folder);
        // Save adds every key that is missing, so the line count equals the full default file
        // whichever key was stored.
        EXPECT_EQ(saved.size(), kReadDefaultFile.size());
        const std::string prefix = std::string(c.key) + "=";
        // Keys are found by the "key=" prefix because Save writes no blanks around '='.
        const auto written = std::find_if(saved.begin(), saved.end(),
                                          [&](const std::string& l) { return l.starts_with(prefix); });
        ASSERT_NE(written, saved.end());
        EXPECT_EQ(written->substr(prefix.size()), c.written);
    }
}

TEST(ListeOptionsFileTest, WindowsFileLoadsWithNamesInAnyCase) {
    const TempDir folder;
    const auto [options, readStatus, saveStatus] = loadFile(
        folder, "[game options]\r\nPLAYER NAME=Ren\xE9\r\nrule = Fives \r\n[SOUND]\r\nmaster VOLUME=20\r\n");
    ASSERT_TRUE(saveStatus.ok()) << saveStatus.message();
    EXPECT_EQ(options.playerName, "Ren\xC3\xA9");
    EXPECT_EQ(options.rule, "Fives");
    EXPECT_EQ(options.masterVolume, 20);

    // Keys found under another spelling are updated where they stand, not added a second time.
    const Lines saved = savedLines(folder);
    EXPECT_EQ(saved.size(), kReadDefaultFile.size());
    EXPECT_EQ(saved[0], "[game options]");
    EXPECT_EQ(saved[1], "PLAYER NAME=Ren\xC3\xA9");
    // The key keeps its file spelling "rule", but the blanks around '=' and the value are dropped
    // when the line is rewritten.
    EXPECT_EQ(saved[2], "rule=Fives");
    // [SOUND] matches the store's "Sound" section, so no second header is added and the volume is
    // updated under the spelling found in the file.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "[SOUND]"), 1);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "[Sound]"), 0);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "master VOLUME=20"), 1);
}

// The file on disk gets a section added between Load and Save, and that section survives the Save.
// Save therefore merges into the file as it stands when Save runs, not into the copy read at load.
TEST(ListeOptionsFileTest, SaveKeepsWhatOtherCodePutInTheFile) {
    const TempDir folder;
    const Lines original = {
        "; written by hand", "[Game Options]",      "Rule=Fives", "Window layout=7", "",
        "[Editor]",          "Last file=table.thm",
    };
    const auto loaded = loadFile(folder, crLf(original));
    ASSERT_TRUE(loaded.saveStatus.ok()) << loaded.saveStatus.message();

    // Another part of the program adds a section after the store has loaded.
    const std::string extra = "[Statistics]\r\nLast match=3\r\n";
    WriteBytes(folder.path() / "param.ini", ReadBytes(folder.path() / "param.ini") + extra);
    ASSERT_TRUE(loaded.options.Save().ok());

    const Lines saved = savedLines(folder);
    const auto at = [&](const std::string& line) {
        return std::find(saved.begin(), saved.end(), line) - saved.begin();
    };
    // The Game Options section of kReadDefaultFile holds 18 keys, from Rule to Display
    // information.
    const auto gameOptionKeys = 18;
    // Every line of both hands plus every key of the store but the header and "Rule" already there.
    EXPECT_EQ(saved.size(), original.size() + 2 + kReadDefaultFile.size() - 2);
    EXPECT_EQ(saved[0], "; written by hand");
    EXPECT_EQ(at("Rule=Fives"), 2);
    EXPECT_EQ(at("Window layout=7"), 3);
    // The missing keys of a known section follow its last line, ahead of the blank line.
    EXPECT_EQ(at("Display information=1"), 3 + gameOptionKeys - 1);
    EXPECT_EQ(saved[at("Display information=1") + 1], "");
    EXPECT_EQ(saved[at("[Editor]") + 1], "Last file=table.thm");
    EXPECT_EQ(saved[at("[Statistics]") + 1], "Last match=3");
    // New sections go after the ones already there; the later save adds none.
    EXPECT_LT(at("[Editor]"), at("[Login Parameters]"));
    // The save during Load already ended the file with the store's last key, Game site.
    // [Statistics] was appended after that, and the second Save added nothing, so the two stay
    // next to each other.
    EXPECT_EQ(at("Game site=http://127.0.0.1:8080/"), at("[Statistics]") - 1);
    EXPECT_EQ(saved.back(), "Last match=3");
}

TEST(ListeOptionsFileTest, RelativePathAndFileNameInAnotherCaseAreFound) {
    const TempDir folder;
    WriteBytes(folder.path() / "PARAM.INI", "[Game Options]\r\nRule=Fives\r\n");
    // A relative name is resolved against the program directory, and the file name is matched
    // ignoring case.
    const auto loaded = ListeOptions::Load("param.ini", folder.programDirectory());
    ASSERT_TRUE(loaded.saveStatus.ok()) << loaded.saveStatus.message();
    EXPECT_EQ(loaded.options.rule, "Fives");
    // Save writes back into PARAM.INI as it was found, not into a new lower-case file beside it.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "param.ini"));
    EXPECT_EQ(splitCrLf(ReadBytes(folder.path() / "PARAM.INI")).size(), kReadDefaultFile.size());
}

TEST(ListeOptionsFileTest, UnreadableFileGivesResetDefaultsAndNoSave) {
    const TempDir folder;
    // A folder where the file should be cannot be read or replaced, not even by root.
    std::filesystem::create_directory(folder.path() / "param.ini");
    // A folder named param.ini makes both the read and the save at load fail.
    const auto [options, readStatus, saveStatus] =
        ListeOptions::Load(folder.programDirectory() + "param.ini", folder.programDirectory());
    EXPECT_FALSE(readStatus.ok());
    EXPECT_FALSE(saveStatus.ok());
    // The save error names the file, so a user can tell which path failed.
    EXPECT_NE(saveStatus.message().find("param.ini"), std::string::npos) << saveStatus.message();
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "param.ini"));

    // Build the expected store as a fresh one with the same paths after ResetDefaults. A failed
    // read then yields exactly these reset defaults, not the read defaults.
    ListeOptions expected;
    expected.iniPath = options.iniPath;
    expected.programDirectory = options.programDirectory;
    expected.ResetDefaults();
    EXPECT_EQ(options, expected);
    // Fields the reset leaves alone stay as a new store has them.
    EXPECT_EQ(options.universLanguage, "");
    EXPECT_FALSE(options.displayTableTexture);
}

// One way to break a Save: a step that blocks the target, and the target path relative to the
// folder.
struct WriteFailureCase {
    const char* name;
    std::function<void(const std::filesystem::path& folder)> prepare;
    const char* iniPath; // below the folder
};

TEST(ListeOptionsFileTest, WriteFailureIsReportedAndKeepsTheOldFile) {
    const std::string original = "[Game Options]\r\nRule=Fives\r\n";
    // Each failure also holds for root: no permission bits are involved.
    const WriteFailureCase cases[] = {
        {"path is a folder",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directory(folder / "options.ini");
         },
         "options.ini"},
        {"parent is a regular file",
         [](const std::filesystem::path& folder) { WriteBytes(folder / "plain", "x"); }, "plain/param.ini"},
        // The store writes through a temporary file beside the target; a folder in its way stops the write.
        {"temporary file cannot be made",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directory(folder / "param.ini.tmp");
         },
         "param.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir folder;
        // The load writes a good param.ini first; only after that does prepare set up the
        // obstacle.
        auto options = loadFile(folder, original).options;
        c.prepare(folder.path());
        // This is the snapshot of param.ini before the failing Save, which the last EXPECT
        // compares against.
        const std::string before = ReadBytes(folder.path() / "param.ini");

        options.iniPath = folder.programDirectory() + c.iniPath;
        // The rule is changed so Save has a real edit to write.
        options.rule = "Block Game";
        const Status saved = options.Save();
        EXPECT_FALSE(saved.ok());
        EXPECT_FALSE(saved.message().empty());
        // In the first two cases the target is elsewhere; in the third, param.ini itself is the
        // target. In all three param.ini must keep its bytes.
        EXPECT_EQ(ReadBytes(folder.path() / "param.ini"), before);
    }
}

} // namespace
} // namespace quenlor
