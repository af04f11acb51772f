// The voices and the music: four voice channels, one per seat, and the music channel that
// loops. Plain C++ over SoundChannel, so the rules of who plays what at which volume are
// tested against recording channels.
#pragma once

#include "app/core/sound_output.h"
#include "app/sound/sound_channel.h"
#include "options/liste_options.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace quenlor {

enum class ListenResult {
    Ignored, // no sound device, or sound or music muted
    Plays,
    Invalid, // "This file doesn't correspond to a valid sound"
};

class SoundSystem : public SoundOutput, public SoundChannelEvents {
public:
    static constexpr int kVoiceChannels = 4;
    static constexpr int kMusicChannel = 4; // MP4
    // A music source that ends sooner than this after it started is not restarted: an empty
    // or broken file would otherwise restart in a tight loop.
    static constexpr long long kShortestLoopMilliseconds = 1000;

    using Channels = std::array<std::unique_ptr<SoundChannel>, 5>;
    // `makeChannels` makes MP0..MP3 then MP4, which report to this object.
    SoundSystem(ListeOptions& options, const std::function<Channels(SoundChannelEvents&)>& makeChannels);
    // No sound device: everything is silent.
    explicit SoundSystem(ListeOptions& options);

    bool Available() const { return available_; }
    // The program-wide "sound on" flag: the inverse of the master mute.
    bool SoundOn() const { return !options_.masterMute; }

    // Voices
    void EmetSon(int seat, const std::string& voiceFile) override;
    // EmetSon that tells whether the remark was taken (played or dropped); false while voices
    // cannot be heard, so that a game keeps its remark pending.
    bool Speak(int seat, const std::string& voiceFile);
    void StopVoices();
    void StopAll() override;

    // Volumes: truncation of (voices or music) × master / 1000
    int VoiceVolume() const;
    int MusicVolume() const;
    void ApplyVolumes();

    // Music, by "Sound mode"
    bool MusicPlay();
    void MusicStop();
    void MusicPause();
    void MusicPrevious();
    void MusicNext();
    void MusicEject();
    bool MusicPlaying() const;
    // Plays `path` (below the program folder) on the music channel to check it.
    ListenResult Listen(const std::string& path);
    // True when the last start of the music found no source (no file, no CD drive) or failed.
    bool MusicFailed() const { return musicFailed_; }

    // Mutes. The master mute saves the options through `save`.
    void SetMasterMute(bool muted);
    void SetMusicMute(bool muted);
    void SetVoicesMute(bool muted);

    // Called after anything that changes what the sound player shows.
    std::function<void()> changed;
    // Saves the options store (the master mute is saved at once).
    std::function<void()> save;
    // Where an audio CD is read; replaced by tests.
    std::function<bool()> cdDrivePresent;

    // SoundChannelEvents
    void ChannelEnded(int channel, long long playedMilliseconds) override;
    void ChannelFailed(int channel) override;

private:
    bool voicesHeard() const;
    bool musicHeard() const;
    bool startMusic(const std::string& source);
    void notify();

    ListeOptions& options_;
    Channels channels_;
    bool available_ = false;
    bool musicFailed_ = false;
};

} // namespace quenlor
