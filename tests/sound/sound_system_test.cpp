// The voices and the music against recording channels: which channel plays which file at which
// volume, the mutes, and the music's loop.
#include "app/sound/sound_system.h"
#include "common/program_path.h"
#include "sound/recording_channel.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quenlor {
namespace {

using testing::RecordingChannel;
using Log = std::vector<std::string>;

// Four players each have a hello.wav, and the theme has a music file, all a few bytes long since
// recording channels never read them. Volumes are per thousand and multiply: a voice plays at 750
// × 500 / 1000 = 375 and the music at 750 × 380 / 1000 = 285, the numbers the expected logs carry.
class SoundSystemTest : public ::testing::Test {
protected:
    SoundSystemTest() {
        namespace fs = std::filesystem;
        for (const char* player : {"Ann", "Bob", "Cid", "Dee"}) {
            fs::create_directories(folder.path() / "players" / player);
            testing::WriteBytes(folder.path() / "players" / player / "hello.wav", "RIFF");
        }
        fs::create_directories(folder.path() / "themes" / "sounds");
        testing::WriteBytes(folder.path() / "themes" / "sounds" / "loop.wav", "RIFF");
        SetProgramFolder(folder.path());
        options.masterMute = false;
        options.musicMute = false;
        options.voicesMute = false;
        options.masterVolume = 750;
        options.voicesVolume = 500;
        options.musicVolume = 380;
        options.soundMode = 1;
        options.gameSoundPath = "themes\\sounds\\loop.wav";
        // The SoundSystem owns the five channels the factory makes. channels keeps pointers to
        // them so cases can set their state directly.
        sound = std::make_unique<SoundSystem>(options, [this](SoundChannelEvents&) {
            SoundSystem::Channels made;
            for (int i = 0; i < 5; ++i) {
                auto channel = std::make_unique<RecordingChannel>(i, log, folder.path());
                channels[static_cast<std::size_t>(i)] = channel.get();
                made[static_cast<std::size_t>(i)] = std::move(channel);
            }
            return made;
        });
        sound->save = [this] { ++saves; };
        // The lambda reads the member on every call, so a case changes the drive's presence just
        // by setting cdDrive.
        sound->cdDrivePresent = [this] { return cdDrive; };
    }

    std::string file(const char* player) const {
        return (folder.path() / "players" / player / "hello.wav").string();
    }

    testing::TempDir folder;
    ListeOptions options;
    Log log;
    std::array<RecordingChannel*, 5> channels{};
    std::unique_ptr<SoundSystem> sound;
    int saves = 0;
    bool cdDrive = true;
};

// Voices

struct VoiceCase {
    // The options and before functions run ahead of Speak to adjust the options and the channels;
    // taken is the result Speak must return.
    const char* name;
    std::function<void(ListeOptions&)> options;
    std::function<void(std::array<RecordingChannel*, 5>&, const std::string& folder)> before;
    int seat;
    std::string path;
    Log expected;
    bool taken; // false: the remark stays pending
};

// Seat n speaks on channel n. A still-playing channel is left alone for seats 0 and 1 but cut off
// for seats 2 and 3. Mutes and an empty path leave the remark pending. A missing file, a folder, a
// file already held by another channel, or a seat outside 0 to 3 drops the remark unplayed. A path
// in other letter case still finds the file and logs its on-disk spelling.
TEST_F(SoundSystemTest, EachSeatSpeaksInItsOwnChannelByTheRules) {
    const auto none = [](ListeOptions&) {};
    const auto idle = [](std::array<RecordingChannel*, 5>&, const std::string&) {};
    // busy(seat) leaves that seat's channel playing another player's file, so the Speak that
    // follows meets an occupied channel.
    const auto busy = [](int seat) {
        return [seat](std::array<RecordingChannel*, 5>& c, const std::string& folder) {
            c[static_cast<std::size_t>(seat)]->Hold(folder + "/players/Cid/hello.wav", true);
        };
    };
    const std::vector<VoiceCase> cases = {
        {"seat 0", none, idle, 0, "players\\Ann\\hello.wav", {"MP0 play players/Ann/hello.wav 375"}, true},
        {"seat 1", none, idle, 1, "players\\Bob\\hello.wav", {"MP1 play players/Bob/hello.wav 375"}, true},
        {"seat 2", none, idle, 2, "players\\Cid\\hello.wav", {"MP2 play players/Cid/hello.wav 375"}, true},
        {"seat 3", none, idle, 3, "players\\Dee\\hello.wav", {"MP3 play players/Dee/hello.wav 375"}, true},
        {"letter case of a Windows path",
         none,
         idle,
         0,
         "PLAYERS\\ann\\Hello.WAV",
         {"MP0 play players/Ann/hello.wav 375"},
         true},
        {"master mute keeps the remark",
         [](ListeOptions& o) { o.masterMute = true; },
         idle,
         0,
         "players\\Ann\\hello.wav",
         {},
         false},
        {"voices mute keeps the remark",
         [](ListeOptions& o) { o.voicesMute = true; },
         idle,
         0,
         "players\\Ann\\hello.wav",
         {},
         false},
        {"music mute does not silence voices",
         [](ListeOptions& o) { o.musicMute = true; },
         idle,
         2,
         "players\\Cid\\hello.wav",
         {"MP2 play players/Cid/hello.wav 375"},
         true},
        {"no remark", none, idle, 0, "", {}, false},
        {"missing file is dropped", none, idle, 0, "players\\Ann\\gone.wav", {}, true},
        {"a folder is not a sound", none, idle, 0, "players\\Ann", {}, true},
        {"seat 0 finishes its sentence", none, busy(0), 0, "players\\Ann\\hello.wav", {}, true},
        {"seat 1 finishes its sentence", none, busy(1), 1, "players\\Bob\\hello.wav", {}, true},
        {"seat 2 is interrupted",
         none,
         busy(2),
         2,
         "players\\Ann\\hello.wav",
         {"MP2 play players/Ann/hello.wav 375"},
         true},
        {"seat 3 is interrupted",
         none,
         busy(3),
         3,
         "players\\Ann\\hello.wav",
         {"MP3 play players/Ann/hello.wav 375"},
         true},
        {"same file held by another channel",
         none,
         [](std::array<RecordingChannel*, 5>& c, const std::string& folder) {
             c[2]->Hold(folder + "/players/Ann/hello.wav", false);
         },
         0,
         "players\\Ann\\hello.wav",
         {},
         true},
        {"seat out of range", none, idle, 4, "players\\Ann\\hello.wav", {}, true},
        {"negative seat", none, idle, -1, "players\\Ann\\hello.wav", {}, true},
        {"volume product truncates",
         [](ListeOptions& o) {
             // 333 × 999 = 332667, and dividing by 1000 keeps 332, as the expected volume shows.
             o.masterVolume = 333;
             o.voicesVolume = 999;
         },
         idle,
         1,
         "players\\Bob\\hello.wav",
         {"MP1 play players/Bob/hello.wav 332"},
         true},
        {"full volume",
         [](ListeOptions& o) { o.masterVolume = o.voicesVolume = 1000; },
         idle,
         1,
         "players\\Bob\\hello.wav",
         {"MP1 play players/Bob/hello.wav 1000"},
         true},
    };
    // Each case starts from the fixture's options and idle channels. Hold resets the channels
    // without writing to the log, so no case leaks into the next.
    const ListeOptions start = options;
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        options = start;
        for (RecordingChannel* channel : channels) {
            channel->Hold("", false);
        }
        c.options(options);
        // The folder is passed so that a held source is the absolute path under the temporary
        // folder, the form in which Play receives files.
        c.before(channels, folder.path().string());
        log.clear();
        EXPECT_EQ(sound->Speak(c.seat, c.path), c.taken);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(SoundSystemTest, WithoutASoundDeviceNothingPlaysAndRemarksStayPending) {
    // Built without a channel factory, this SoundSystem has no channels: every play request fails
    // or is ignored, yet the mute still reaches the options. The fixture's own channels stay
    // untouched, so the log stays empty.
    SoundSystem silent(options);
    EXPECT_FALSE(silent.Available());
    EXPECT_FALSE(silent.Speak(0, "players\\Ann\\hello.wav"));
    EXPECT_FALSE(silent.MusicPlay());
    EXPECT_EQ(silent.Listen("themes\\sounds\\loop.wav"), ListenResult::Ignored);
    silent.StopAll();
    silent.SetMasterMute(true);
    EXPECT_TRUE(options.masterMute);
    EXPECT_TRUE(log.empty());
}

TEST_F(SoundSystemTest, VolumesFollowTheProductOfMasterAndChannel) {
    // Channels 0 to 3 carry voices at 375, and channel 4 carries the music at 285.
    sound->ApplyVolumes();
    EXPECT_EQ(
        log, (Log{"MP0 volume 375", "MP1 volume 375", "MP2 volume 375", "MP3 volume 375", "MP4 volume 285"}));
}

// Music

struct MusicCase {
    // started is MusicPlay's result and failed is what MusicFailed reports afterwards. Having
    // nothing to play in mode 0 counts as neither.
    const char* name;
    int mode;
    std::string path;
    bool cdDrive;
    bool opens;
    Log expected;
    bool started;
    bool failed;
};

TEST_F(SoundSystemTest, MusicPlaysBySoundMode) {
    const std::vector<MusicCase> cases = {
        {"a sound file",
         1,
         "themes\\sounds\\loop.wav",
         true,
         true,
         {"MP4 play themes/sounds/loop.wav 285"},
         true,
         false},
        {"a missing file", 1, "themes\\sounds\\gone.wav", true, true, {}, false, true},
        {"no file chosen", 1, "", true, true, {}, false, true},
        {"a file the channel cannot open",
         1,
         "themes\\sounds\\loop.wav",
         true,
         false,
         {"MP4 play themes/sounds/loop.wav 285"},
         false,
         true},
        {"nothing to play", 0, "themes\\sounds\\loop.wav", true, true, {}, false, false},
        {"an audio CD", 2, "", true, true, {"MP4 play cdda:// 285"}, true, false},
        {"no CD drive", 2, "", false, true, {}, false, true},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.name);
        options.soundMode = c.mode;
        options.gameSoundPath = c.path;
        cdDrive = c.cdDrive;
        channels[4]->Hold("", false);
        // opens decides whether the recording channel's Play succeeds. Channel 4 is set idle first
        // so each case starts from a stopped music channel.
        channels[4]->opens = c.opens;
        log.clear();
        EXPECT_EQ(sound->MusicPlay(), c.started);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(sound->MusicFailed(), c.failed);
    }
}

struct LoopCase {
    const char* name;
    // played is the number of milliseconds the ending run lasted, as passed to ChannelEnded.
    long long played;
    bool musicMuted;
    Log expected;
};

// A finished run restarts the music only if it lasted at least kShortestLoopMilliseconds and the
// music is still unmuted. A run exactly that long restarts; one millisecond less stops.
TEST_F(SoundSystemTest, MusicLoopsButNeverInATightLoop) {
    const std::vector<LoopCase> cases = {
        {"a full play restarts", 72000, false, {"MP4 play themes/sounds/loop.wav 285"}},
        {"a long enough play restarts",
         SoundSystem::kShortestLoopMilliseconds,
         false,
         {"MP4 play themes/sounds/loop.wav 285"}},
        {"an empty file stops", 0, false, {}},
        {"a broken file stops", SoundSystem::kShortestLoopMilliseconds - 1, false, {}},
        {"muted in the meantime", 72000, true, {}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        options.musicMute = false;
        ASSERT_TRUE(sound->MusicPlay());
        // Setting the mute straight in the options, without SetMusicMute, logs no stop, so the log
        // shows only what ChannelEnded does.
        options.musicMute = c.musicMuted;
        log.clear();
        // The channel is marked stopped, as after a finished run, before the end is reported.
        channels[4]->playing = false;
        sound->ChannelEnded(SoundSystem::kMusicChannel, c.played);
        EXPECT_EQ(log, c.expected);
    }
}

// A hundred zero-length ends in a row must restart nothing; the music is marked failed instead of
// looping on a file that ends at once.
TEST_F(SoundSystemTest, AShortMusicFileEndingAgainAndAgainIsNotRestarted) {
    ASSERT_TRUE(sound->MusicPlay());
    log.clear();
    for (int i = 0; i < 100; ++i) {
        channels[4]->playing = false;
        sound->ChannelEnded(SoundSystem::kMusicChannel, 0);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(sound->MusicFailed());
}

TEST_F(SoundSystemTest, AFailingMusicStopsAndAVoiceEndingChangesNothing) {
    ASSERT_TRUE(sound->MusicPlay());
    ASSERT_TRUE(sound->Speak(0, "players\\Ann\\hello.wav"));
    log.clear();
    // Channel 0 carries a voice, so its end and its failure touch no channel.
    sound->ChannelEnded(0, 5000);
    sound->ChannelFailed(0);
    EXPECT_TRUE(log.empty());
    // A failure on the music channel stops it once, and the end reported afterwards logs nothing
    // more.
    sound->ChannelFailed(SoundSystem::kMusicChannel);
    sound->ChannelEnded(SoundSystem::kMusicChannel, 0);
    EXPECT_EQ(log, (Log{"MP4 stop"}));
    EXPECT_TRUE(sound->MusicFailed());
}

// Mutes

struct MuteCase {
    const char* name;
    std::function<void(SoundSystem&)> act;
    Log expected;
    // saves counts the calls the action makes to the save hook.
    int saves;
};

// With voices on channels 0 and 2 and the music on 4, each mute stops only what it silences, in
// channel order, and idle channels 1 and 3 get no stop. Each mute change saves once, even an
// unmute that restarts nothing, while StopAll saves nothing.
TEST_F(SoundSystemTest, MutesStopWhatTheySilenceAndSave) {
    const std::vector<MuteCase> cases = {
        {"master mute",
         [](SoundSystem& s) { s.SetMasterMute(true); },
         {"MP0 stop", "MP2 stop", "MP4 stop"},
         1},
        {"master unmute restarts nothing", [](SoundSystem& s) { s.SetMasterMute(false); }, {}, 1},
        {"voices mute", [](SoundSystem& s) { s.SetVoicesMute(true); }, {"MP0 stop", "MP2 stop"}, 1},
        {"music mute", [](SoundSystem& s) { s.SetMusicMute(true); }, {"MP4 stop"}, 1},
        {"stop all at the end", [](SoundSystem& s) { s.StopAll(); }, {"MP0 stop", "MP2 stop", "MP4 stop"}, 0},
    };
    for (const MuteCase& c : cases) {
        SCOPED_TRACE(c.name);
        options.masterMute = options.voicesMute = options.musicMute = false;
        for (RecordingChannel* channel : channels) {
            channel->Hold("", false);
        }
        ASSERT_TRUE(sound->Speak(0, "players\\Ann\\hello.wav"));
        ASSERT_TRUE(sound->Speak(2, "players\\Cid\\hello.wav"));
        ASSERT_TRUE(sound->MusicPlay());
        log.clear();
        saves = 0;
        c.act(*sound);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(saves, c.saves);
    }
    // After the cases the master mute is set for good, and SoundOn then reports the sound off.
    sound->SetMasterMute(true);
    EXPECT_TRUE(options.masterMute);
    EXPECT_FALSE(sound->SoundOn());
}

// Listening to a music file from the options

struct ListenCase {
    const char* name;
    std::function<void(ListeOptions&)> options;
    std::string path;
    // decodes sets what the recording channel's Confirm returns.
    bool decodes;
    ListenResult expected;
    Log log;
};

// Listen plays the file on the music channel at the music volume, then asks the channel to confirm
// it decodes; a refusal stops the channel and gives Invalid. A missing file is Invalid without any
// play, and a master or music mute gives Ignored with nothing logged.
TEST_F(SoundSystemTest, ListenTellsWhetherAFilePlays) {
    const auto none = [](ListeOptions&) {};
    const std::vector<ListenCase> cases = {
        {"a good file",
         none,
         "themes\\sounds\\loop.wav",
         true,
         ListenResult::Plays,
         {"MP4 play themes/sounds/loop.wav 285"}},
        {"an undecodable file",
         none,
         "themes\\sounds\\loop.wav",
         false,
         ListenResult::Invalid,
         {"MP4 play themes/sounds/loop.wav 285", "MP4 stop"}},
        {"a missing file", none, "themes\\sounds\\gone.wav", true, ListenResult::Invalid, {}},
        {"sound muted",
         [](ListeOptions& o) { o.masterMute = true; },
         "themes\\sounds\\loop.wav",
         true,
         ListenResult::Ignored,
         {}},
        {"music muted",
         [](ListeOptions& o) { o.musicMute = true; },
         "themes\\sounds\\loop.wav",
         true,
         ListenResult::Ignored,
         {}},
    };
    for (const ListenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The mutes are cleared before each case's own options run, since an earlier case may have
        // set one.
        options.masterMute = options.musicMute = false;
        c.options(options);
        channels[4]->Hold("", false);
        channels[4]->decodes = c.decodes;
        log.clear();
        EXPECT_EQ(sound->Listen(c.path), c.expected);
        EXPECT_EQ(log, c.log);
    }
}

} // namespace
} // namespace quenlor
