// The sound player window on Qt's offscreen platform, over recording channels.
#include "app/qt/sound_player_window.h"
#include "app/sound/sound_system.h"
#include "common/program_path.h"
#include "sound/recording_channel.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace quenlor {
namespace {

using testing::RecordingChannel;

// Every test gets a temporary program folder holding one music file, options with all mutes off
// and sound mode 1, and an owner window at a fixed place. Each test then builds its own
// SoundSystem and SoundPlayerWindow over them.
class SoundPlayerWindowTest : public ::testing::Test {
protected:
    SoundPlayerWindowTest() {
        // The options give the music path relative and with backslashes, and SetProgramFolder
        // makes it resolve below the temporary folder. The file holds only a few bytes because the
        // recording channels never read it.
        std::filesystem::create_directories(folder.path() / "themes" / "sounds");
        testing::WriteBytes(folder.path() / "themes" / "sounds" / "loop.wav", "RIFF");
        SetProgramFolder(folder.path());
        options.masterMute = options.musicMute = options.voicesMute = false;
        // Going by the cases below, mode 0 plays nothing, 1 plays the chosen file and 2 plays an
        // audio CD.
        options.soundMode = 1;
        options.gameSoundPath = "themes\\sounds\\loop.wav";
        // A fixed owner geometry lets the start-position test compute where the window must
        // appear.
        owner.setGeometry(100, 100, 800, 600);
    }

    // Without a channel factory the SoundSystem has no channels, which these tests take as no
    // sound device. With one, the factory builds five recording channels that all write to the
    // fixture's log. The SoundSystem owns them, and channels keeps plain pointers that are valid
    // only while that SoundSystem lives.
    std::unique_ptr<SoundSystem> makeSound(bool available) {
        if (!available) {
            return std::make_unique<SoundSystem>(options);
        }
        auto sound = std::make_unique<SoundSystem>(options, [this](SoundChannelEvents&) {
            SoundSystem::Channels made;
            for (int i = 0; i < 5; ++i) {
                auto channel = std::make_unique<RecordingChannel>(i, log, folder.path());
                channels[static_cast<std::size_t>(i)] = channel.get();
                made[static_cast<std::size_t>(i)] = std::move(channel);
            }
            return made;
        });
        sound->save = [this] { ++saves; };
        sound->cdDrivePresent = [] { return true; };
        return sound;
    }

    // Buttons are found by object name, so these names must match the ones the window gives its
    // tool buttons.
    static QToolButton& button(SoundPlayerWindow& w, const char* name) {
        return *w.findChild<QToolButton*>(name);
    }

    testing::TempDir folder;
    ListeOptions options;
    std::vector<std::string> log;
    // Index 4 is the channel the music plays on, as the held "music" source and the "MP4 stop"
    // entries show.
    std::array<RecordingChannel*, 5> channels{};
    int saves = 0;
    QMainWindow owner;
    QAction toggle{"Sound Player"};
};

struct StateCase {
    const char* name;
    bool available;
    bool masterMute;
    int soundMode;
    bool playing;
    // Play, Pause, Stop, Previous, Next, Eject, Mute enabled; then Play shown
    std::vector<bool> enabled;
    bool playShown;
};

// Eject is enabled only for an audio CD. When muted or with nothing to play, only Mute stays
// enabled, and without a sound device even Mute is disabled.
TEST_F(SoundPlayerWindowTest, ButtonsAreEnabledByTheSoundState) {
    const std::vector<StateCase> cases = {
        {"file, stopped", true, false, 1, false, {true, true, false, false, false, false, true}, true},
        {"file, playing", true, false, 1, true, {true, true, true, true, true, false, true}, false},
        {"audio CD, playing", true, false, 2, true, {true, true, true, true, true, true, true}, false},
        {"nothing to play", true, false, 0, false, {false, false, false, false, false, false, true}, true},
        {"muted", true, true, 2, false, {false, false, false, false, false, false, true}, true},
        {"no sound device", false, false, 2, false, {false, false, false, false, false, false, false}, true},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        options.masterMute = c.masterMute;
        options.soundMode = c.soundMode;
        std::unique_ptr<SoundSystem> sound = makeSound(c.available);
        SoundPlayerWindow window(&owner, *sound, options, toggle);
        if (c.playing) {
            // Hold marks the music channel playing without calling Play, so nothing is logged and
            // the window is not told. RefreshButtons below then reads the new state.
            channels[4]->Hold("music", true);
        }
        window.RefreshButtons();
        std::vector<bool> enabled;
        for (const char* name : {"Play", "Pause", "Stop", "Previous", "Next", "Eject", "Mute"}) {
            enabled.push_back(button(window, name).isEnabled());
        }
        EXPECT_EQ(enabled, c.enabled);
        // Play and Pause share one place: whichever is shown, the other is hidden.
        EXPECT_EQ(!button(window, "Play").isHidden(), c.playShown);
        EXPECT_EQ(!button(window, "Pause").isHidden(), !c.playShown);
    }
}

// The click stops only the channels that are playing, here voice channel 0 and music channel 4,
// and saves. Unmuting saves again but starts nothing.
TEST_F(SoundPlayerWindowTest, TheMuteToggleStopsEverythingAndSaves) {
    std::unique_ptr<SoundSystem> sound = makeSound(true);
    SoundPlayerWindow window(&owner, *sound, options, toggle);
    window.Start();
    channels[0]->Hold("voice", true);
    // Start has already played the chosen file on channel 4, since no mute is set and the mode is
    // 1.
    ASSERT_TRUE(sound->MusicPlaying());
    log.clear();
    button(window, "Mute").click();
    EXPECT_TRUE(options.masterMute);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"MP0 stop", "MP4 stop"}));
    EXPECT_EQ(button(window, "Mute").toolTip(), "Sound off");
    button(window, "Mute").click();
    EXPECT_FALSE(options.masterMute);
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(sound->MusicPlaying()) << "the music does not restart by itself";
    EXPECT_EQ(button(window, "Mute").toolTip(), "Sound on");
}

TEST_F(SoundPlayerWindowTest, ShownBesideTheOwnerAndTheActionFollows) {
    options.displaySoundForm = true;
    options.musicMute = true;
    std::unique_ptr<SoundSystem> sound = makeSound(true);
    SoundPlayerWindow window(&owner, *sound, options, toggle);
    window.Start();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_FALSE(sound->MusicPlaying()) << "music mute keeps the music off at start";
    const QRect frame = owner.frameGeometry();
    // The window sits 10 pixels inside the owner frame's right edge and 50 below its top. With a
    // frame starting at x 100 and 800 wide, and a window 300 wide, x is 100 + 800 - 300 - 10 =
    // 590.
    EXPECT_EQ(window.pos(), QPoint(frame.left() + frame.width() - window.width() - 10, frame.top() + 50));
    // Triggering the action hides the window and unchecks the action, so the two stay in step.
    toggle.trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(toggle.isChecked());
}

TEST_F(SoundPlayerWindowTest, WithoutASoundDeviceTheWindowStaysHiddenAndSaysSo) {
    options.displaySoundForm = true;
    std::unique_ptr<SoundSystem> sound = makeSound(false);
    SoundPlayerWindow window(&owner, *sound, options, toggle);
    window.Start();
    // Start keeps the window hidden even though displaySoundForm asks for it, while the action
    // stays enabled so the window can still be opened.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.StatusText(), "No sound device: the program plays silently.");
    EXPECT_TRUE(toggle.isEnabled());
}

TEST_F(SoundPlayerWindowTest, AMissingMusicFileIsReported) {
    options.gameSoundPath = "themes\\sounds\\gone.wav";
    std::unique_ptr<SoundSystem> sound = makeSound(true);
    SoundPlayerWindow window(&owner, *sound, options, toggle);
    window.PlayClick();
    EXPECT_EQ(window.StatusText(), "This file doesn't correspond to a valid sound");
    options.soundMode = 2;
    // Replaces the drive stub that makeSound set, so mode 2 now finds no drive.
    sound->cdDrivePresent = [] { return false; };
    window.PlayClick();
    EXPECT_EQ(window.StatusText(), "No audio CD can be played.");
}

} // namespace
} // namespace quenlor

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Widgets need a QApplication before any is built. It is created after InitGoogleTest so that
    // Google Test removes its own flags from argv first.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
