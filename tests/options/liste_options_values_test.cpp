// Values the store derives or puts in place itself: CPU delay, built-in defaults, camera presets.
#include "options/liste_options.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace quenlor {
namespace {

using testing::TempDir;
using testing::WriteBytes;

// Loads param.ini from the folder, or the read defaults when there is none, and keeps only the
// options.
ListeOptions loadReadDefaults(const TempDir& folder) {
    return ListeOptions::Load(folder.programDirectory() + "param.ini", folder.programDirectory()).options;
}

struct DelayCase {
    const char* storedSpeed;
    int cpuDelay;
};

// Every pair fits a delay of 30 minus 2.5 per speed step, cut toward zero: 3 gives 22.5, then 22,
// and 13 gives -2.5, then -2. An unparsable speed takes the default 3. The lowest int speed would
// overflow, so the delay is capped at INT_MAX.
TEST(ListeOptionsValuesTest, CpuDelayFollowsTheStoredSpeed) {
    const DelayCase cases[] = {
        {"0", 30},    {"3", 22},
        {"8", 10},    {"12", 0},
        {"13", -2},                             // truncation goes towards zero
        {"fast", 22}, {"-2147483648", INT_MAX}, // no overflow whatever the file holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedSpeed);
        const TempDir folder;
        WriteBytes(folder.path() / "param.ini", std::string("[Game Options]\r\nCPU speed=") + c.storedSpeed);
        EXPECT_EQ(loadReadDefaults(folder).cpuDelay, c.cpuDelay);
    }
}

struct ResetCase {
    const char* name;
    std::function<std::string(const ListeOptions&)> field;
    std::string readDefault;
    std::string reset;
};

std::string number(int value) {
    return std::to_string(value);
}

// The first nine rows differ between the values Load fills for a missing file and the values
// ResetDefaults sets. The last four are the same in both.
TEST(ListeOptionsValuesTest, ResetDefaultsDiffersFromReadDefaultsWhereIntended) {
    const ResetCase cases[] = {
        {"language file", [](const ListeOptions& o) { return o.languageFile; }, "zentorra35_english.lng",
         "zentorra30_english.lng"},
        {"server port", [](const ListeOptions& o) { return number(o.serverPort); }, "2032", "2320"},
        {"game view", [](const ListeOptions& o) { return number(o.gameView); }, "2", "1"},
        {"display textures", [](const ListeOptions& o) { return number(o.displayTextures); }, "1", "0"},
        {"display sound form", [](const ListeOptions& o) { return number(o.displaySoundForm); }, "0", "1"},
        {"player name", [](const ListeOptions& o) { return o.playerName; }, "Me", ""},
        {"do not ask parameters", [](const ListeOptions& o) { return number(o.doNotAskParameters); }, "0",
         "1"},
        {"be server", [](const ListeOptions& o) { return number(o.beServer); }, "1", "0"},
        {"camera position", [](const ListeOptions& o) { return std::to_string(o.cameras[2].z); }, "-3.090000",
         "-2.760000"},
        {"rule", [](const ListeOptions& o) { return o.rule; }, "Block Game", "Block Game"},
        {"previous game view", [](const ListeOptions& o) { return number(o.previousGameView); }, "1", "1"},
        {"master volume", [](const ListeOptions& o) { return number(o.masterVolume); }, "750", "750"},
        {"cpu delay", [](const ListeOptions& o) { return number(o.cpuDelay); }, "22", "22"},
    };
    const TempDir folder;
    const ListeOptions readDefaults = loadReadDefaults(folder);
    // The reset starts from a copy of the read defaults, so any value that differs was set by
    // ResetDefaults.
    ListeOptions reset = readDefaults;
    reset.ResetDefaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.field(readDefaults), c.readDefault);
        EXPECT_EQ(c.field(reset), c.reset);
    }
}

// Every field is set away from both kinds of default. A compare can then tell whether a field was
// reset, kept or lost.
ListeOptions everyFieldChanged() {
    ListeOptions o;
    o.programDirectory = "/opt/game/";
    o.iniPath = "/opt/game/param.ini";
    o.playerName = "Zoe";
    o.languageFile = "fr.lng";
    o.themeFile = "Beach.thm";
    o.leftPlayerFile = "left.omb";
    o.rightPlayerFile = "right.omb";
    o.meFile = "me.omb";
    o.oppositePlayerFile = "opposite.omb";
    o.checkNewVersion = 0;
    o.playWithCpu = 0;
    o.surname = "zozo";
    o.password = "pw";
    o.socksAuthentication = true;
    o.socksLogin = "sl";
    o.socksPassword = "sp";
    o.useProxy = true;
    o.useSocksProxy = true;
    o.proxyAddress = "proxy";
    o.socksAddress = "socks";
    o.serverPort = 1;
    o.proxyPort = 2;
    o.socksPort = 3;
    o.beServer = 4;
    o.applyTactic = false;
    o.cpuSpeed = 8;
    o.displayInformation = false;
    o.cpuDelay = 10;
    o.masterMute = false;
    o.musicMute = false;
    o.voicesMute = false;
    o.soundMode = 2;
    o.cdDrive = 'D';
    o.displaySoundForm = false;
    o.gameSoundPath = "music\\theme.mid";
    // Each camera gets its own x and name, so a camera written to the wrong slot shows in the
    // compare.
    for (int i = 0; i < 4; ++i) {
        o.cameras[i] = Observateur{0.5 * i, 1.25, -2.5, 90.5, -0.125, "view " + std::to_string(i)};
    }
    o.observerIndex = 3;
    o.doNotAskParameters = 0;
    o.universLanguage = "fr";
    o.displayTextures = true;
    o.displayBackgroundTexture = false;
    o.displayTableTexture = false;
    o.displayDominoesTexture = false;
    o.masterVolume = 1;
    o.voicesVolume = 2;
    o.musicVolume = 3;
    for (int i = 0; i < 6; ++i) {
        o.logins[i] = LoginParameter{"user" + std::to_string(i), "secret" + std::to_string(i)};
    }
    o.autoLogin = true;
    o.rememberPassword = true;
    o.charset = 238;
    o.switchLightOn = false;
    o.rule = "Fives";
    o.webCompetition = "Cup";
    o.gameView = 2;
    o.previousGameView = 2;
    o.numberOfPlayers = 4;
    return o;
}

TEST(ListeOptionsValuesTest, ResetDefaultsLeavesTextureFlagsMusicDriveAndWebLanguage) {
    const ListeOptions before = everyFieldChanged();
    ListeOptions after = before;
    after.ResetDefaults();

    // Copying back only the fields ResetDefaults must keep means the equality holds only if it
    // keeps those fields, while the lines below show the rest were reset.
    ListeOptions expected = after;
    expected.displayBackgroundTexture = before.displayBackgroundTexture;
    expected.displayTableTexture = before.displayTableTexture;
    expected.displayDominoesTexture = before.displayDominoesTexture;
    expected.gameSoundPath = before.gameSoundPath;
    expected.cdDrive = before.cdDrive;
    expected.universLanguage = before.universLanguage;
    expected.charset = before.charset;
    expected.programDirectory = before.programDirectory;
    expected.iniPath = before.iniPath;
    EXPECT_EQ(after, expected);

    // Everything else is reset: the accounts and the cameras among them.
    EXPECT_EQ(after.logins[5], LoginParameter{});
    EXPECT_EQ(after.cameras[0], (Observateur{0, 1.7, -2.76, 160, 0.02, "[CAMERA 1]"}));
    EXPECT_EQ(after.cameras[3].name, "[CAMERA 4]");
    EXPECT_EQ(after.numberOfPlayers, 3);
    EXPECT_EQ(after.soundMode, 0);
    EXPECT_TRUE(after.masterMute && after.musicMute && after.voicesMute);
}

struct PresetCase {
    int gameView;
    int index;
    Observateur expected;
};

// Views 1 and 2 have their own presets. Any other view leaves the camera as it was, and only the
// given index may change.
TEST(ListeOptionsValuesTest, CameraPresetDependsOnTheGameView) {
    const Observateur untouched{9, 9, 9, 9, 9, "mine"};
    const PresetCase cases[] = {
        {1, 0, {0, 1.7, -2.76, 160, 0.02, "[CAMERA 1]"}},
        {2, 2, {0, 1.79, -3.39, 15.02, -1.79, "[CAMERA 3]"}},
        {3, 1, untouched},
        {0, 3, untouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.gameView) + ", camera " + std::to_string(c.index));
        ListeOptions options;
        // Every camera starts as "untouched", so a change to any camera other than the given index
        // shows up.
        options.cameras.fill(untouched);
        options.gameView = c.gameView;
        options.ResetCameraPreset(c.index);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(options.cameras[i], i == c.index ? c.expected : untouched);
        }
    }
}

TEST(ListeOptionsValuesTest, CameraIndexOutsideTheFourChangesNothing) {
    ListeOptions options;
    options.gameView = 1;
    const ListeOptions before = options;
    // -1 and 4 lie just outside indexes 0..3, and neither may change any field.
    options.ResetCameraPreset(-1);
    options.ResetCameraPreset(4);
    EXPECT_EQ(options, before);
}

TEST(ListeOptionsValuesTest, EveryStoredFieldSurvivesSaveAndLoad) {
    const TempDir folder;
    ListeOptions saved = everyFieldChanged();
    saved.programDirectory = folder.programDirectory();
    saved.iniPath = folder.programDirectory() + "param.ini";
    // The store is saved into a folder with no param.ini, then loaded back from the same path.
    ASSERT_TRUE(saved.Save().ok());

    const auto loaded = ListeOptions::Load(saved.iniPath, saved.programDirectory);
    ASSERT_TRUE(loaded.saveStatus.ok()) << loaded.saveStatus.message();
    // The character set belongs to the language file and is never stored.
    ListeOptions expected = saved;
    expected.charset = 0;
    EXPECT_EQ(loaded.options, expected);
}

} // namespace
} // namespace quenlor
