// The rules of the voices and the music over five channels.
#include "app/sound/sound_system.h"

#include "common/program_path.h"

#include <filesystem>
#include <system_error>

namespace quenlor {
namespace {

constexpr int kMaxVolume = 1000;
constexpr const char* kAudioCd = "cdda://";

bool isFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Either device path existing counts as a drive; a failed check counts as none.
bool anyCdDrive() {
    std::error_code error;
    return std::filesystem::exists("/dev/cdrom", error) || std::filesystem::exists("/dev/sr0", error);
}

} // namespace

// Channels are made with this object as their event sink; a null factory leaves all five slots
// empty.
SoundSystem::SoundSystem(ListeOptions& options,
                         const std::function<Channels(SoundChannelEvents&)>& makeChannels)
    : cdDrivePresent(anyCdDrive), options_(options) {
    if (makeChannels) {
        channels_ = makeChannels(*this);
    }
    // Available only when every slot holds a channel, so each later method guarded by available_
    // indexes channels_ without a null test.
    available_ = true;
    for (const auto& channel : channels_) {
        available_ = available_ && channel != nullptr;
    }
}

SoundSystem::SoundSystem(ListeOptions& options) : SoundSystem(options, nullptr) {}

bool SoundSystem::voicesHeard() const {
    return available_ && !options_.masterMute && !options_.voicesMute;
}

bool SoundSystem::musicHeard() const {
    return available_ && !options_.masterMute && !options_.musicMute;
}

void SoundSystem::notify() {
    if (changed) {
        changed();
    }
}

// Voices

void SoundSystem::EmetSon(int seat, const std::string& voiceFile) {
    Speak(seat, voiceFile);
}

bool SoundSystem::Speak(int seat, const std::string& voiceFile) {
    // The only false result: muted voices or no device keep the remark pending; every later return
    // means the remark was taken, played or dropped.
    if (!voicesHeard() || voiceFile.empty()) {
        return false;
    }
    // A seat outside 0..3 is dropped, not retried.
    if (seat < 0 || seat >= kVoiceChannels) {
        return true;
    }
    const std::string file = ProgramPath(voiceFile).string();
    SoundChannel& channel = *channels_[static_cast<std::size_t>(seat)];
    // Seats 0 and 1 finish their sentence; a new remark of seats 2 and 3 replaces theirs.
    if (!isFile(file) || (seat <= 1 && channel.Playing())) {
        return true;
    }
    // A file that another seat still holds is dropped rather than spoken twice at once.
    for (int other = 0; other < kVoiceChannels; ++other) {
        if (other != seat && channels_[static_cast<std::size_t>(other)]->Source() == file) {
            return true;
        }
    }
    // A file that cannot be decoded is skipped quietly: nothing interrupts the game.
    channel.Play(file, VoiceVolume());
    return true;
}

void SoundSystem::StopVoices() {
    if (!available_) {
        return;
    }
    for (int seat = 0; seat < kVoiceChannels; ++seat) {
        SoundChannel& channel = *channels_[static_cast<std::size_t>(seat)];
        if (channel.Playing()) {
            channel.Stop();
        }
    }
}

void SoundSystem::StopAll() {
    StopVoices();
    MusicStop();
}

// Volumes

int SoundSystem::VoiceVolume() const {
    // Integer arithmetic truncates: voices 999 and master 999 give 998001 / 1000 = 998; master 0
    // silences every voice.
    return options_.voicesVolume * options_.masterVolume / kMaxVolume;
}

int SoundSystem::MusicVolume() const {
    return options_.musicVolume * options_.masterVolume / kMaxVolume;
}

void SoundSystem::ApplyVolumes() {
    if (!available_) {
        return;
    }
    for (int seat = 0; seat < kVoiceChannels; ++seat) {
        channels_[static_cast<std::size_t>(seat)]->SetVolume(VoiceVolume());
    }
    channels_[kMusicChannel]->SetVolume(MusicVolume());
}

// Music

bool SoundSystem::startMusic(const std::string& source) {
    // Callers check available_ first. A failed open sets the failure flag, and every start
    // notifies, so the sound player can show either outcome.
    musicFailed_ = !channels_[kMusicChannel]->Play(source, MusicVolume());
    notify();
    return !musicFailed_;
}

bool SoundSystem::MusicPlay() {
    if (!available_) {
        return false;
    }
    // A failure belongs to the last start only.
    musicFailed_ = false;
    // Mode 1 plays the game sound file and mode 2 the audio CD; any other mode returns false
    // without a failure or a notification.
    switch (options_.soundMode) {
    case 1: {
        const std::filesystem::path file = ProgramPath(options_.gameSoundPath);
        if (options_.gameSoundPath.empty() || !isFile(file)) {
            musicFailed_ = true;
            notify();
            return false;
        }
        return startMusic(file.string());
    }
    // An empty cdDrivePresent is treated as no drive.
    case 2:
        // No drive: the mode fails quietly and the sound player says so.
        if (!cdDrivePresent || !cdDrivePresent()) {
            musicFailed_ = true;
            notify();
            return false;
        }
        return startMusic(kAudioCd);
    default:
        return false;
    }
}

void SoundSystem::MusicStop() {
    if (!available_) {
        return;
    }
    SoundChannel& music = *channels_[kMusicChannel];
    // A paused channel is not playing yet still holds its source, so it is closed too.
    if (music.Playing() || !music.Source().empty()) {
        music.Stop();
    }
    notify();
}

void SoundSystem::MusicPause() {
    if (available_) {
        channels_[kMusicChannel]->Pause();
        notify();
    }
}

void SoundSystem::MusicPrevious() {
    if (available_) {
        channels_[kMusicChannel]->Previous();
        notify();
    }
}

void SoundSystem::MusicNext() {
    if (available_) {
        channels_[kMusicChannel]->Next();
        notify();
    }
}

void SoundSystem::MusicEject() {
    if (available_) {
        channels_[kMusicChannel]->Eject();
        notify();
    }
}

bool SoundSystem::MusicPlaying() const {
    return available_ && channels_[kMusicChannel]->Playing();
}

ListenResult SoundSystem::Listen(const std::string& path) {
    if (!musicHeard()) {
        return ListenResult::Ignored;
    }
    const std::filesystem::path file = ProgramPath(path);
    // An empty or missing path returns Invalid without touching the failure flag; a failed open
    // has already set it in startMusic.
    if (path.empty() || !isFile(file) || !startMusic(file.string())) {
        return ListenResult::Invalid;
    }
    // Confirm waits for the decoder: a source that opened but does not play is closed and marked
    // failed.
    if (!channels_[kMusicChannel]->Confirm()) {
        channels_[kMusicChannel]->Stop();
        musicFailed_ = true;
        notify();
        return ListenResult::Invalid;
    }
    return ListenResult::Plays;
}

// Mutes

void SoundSystem::SetMasterMute(bool muted) {
    options_.masterMute = muted;
    // Muting stops what is heard at once; unmuting only clears the flag and restarts nothing.
    if (muted) {
        StopVoices();
        MusicStop();
    }
    if (save) {
        save();
    }
    notify();
}

void SoundSystem::SetMusicMute(bool muted) {
    options_.musicMute = muted;
    if (muted) {
        MusicStop();
    }
    if (save) {
        save();
    }
    notify();
}

void SoundSystem::SetVoicesMute(bool muted) {
    options_.voicesMute = muted;
    if (muted) {
        StopVoices();
    }
    if (save) {
        save();
    }
    notify();
}

// What the channels report

void SoundSystem::ChannelEnded(int channel, long long playedMilliseconds) {
    // Only the music channel loops; ends reported by voice channels are ignored.
    if (channel != kMusicChannel || !available_) {
        return;
    }
    SoundChannel& music = *channels_[kMusicChannel];
    const std::string source = music.Source();
    // Example: a source ending after 400 ms is marked failed and not restarted; one ending after
    // 5000 ms restarts at the current music volume, unless the channel closed or music is muted,
    // which ends the loop with the flag cleared.
    if (playedMilliseconds < kShortestLoopMilliseconds || source.empty() || !musicHeard()) {
        musicFailed_ = playedMilliseconds < kShortestLoopMilliseconds;
        notify();
        return;
    }
    startMusic(source);
}

void SoundSystem::ChannelFailed(int channel) {
    if (channel == kMusicChannel && available_) {
        musicFailed_ = true;
        // Stopping closes the channel, so a later ChannelEnded finds no source and cannot restart
        // it.
        channels_[kMusicChannel]->Stop();
        notify();
    }
}

} // namespace quenlor
