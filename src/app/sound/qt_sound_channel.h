// The channels on Qt Multimedia: one player and one audio output each.
#pragma once

#include "app/sound/sound_channel.h"

#include <QAudioOutput>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QObject>

#include <array>
#include <memory>

namespace quenlor {

class QtSoundChannel : public QObject, public SoundChannel {
    Q_OBJECT

public:
    QtSoundChannel(int index, SoundChannelEvents& events);
    ~QtSoundChannel() override;

    bool Play(const std::string& source, int volume) override;
    bool Confirm() override;
    void SetVolume(int volume) override;
    void Pause() override;
    void Stop() override;
    void Previous() override;
    void Next() override;
    void Eject() override;
    bool Playing() const override;
    std::string Source() const override { return source_; }

private:
    void playTrack();

    int index_;
    SoundChannelEvents& events_;
    QMediaPlayer player_;
    QAudioOutput output_;
    QElapsedTimer played_;
    std::string source_;
    int track_ = 1; // of an audio CD
    // What the decoder said of the source since the last Play.
    bool loaded_ = false;
    bool failed_ = false;
};

// True when the system has an audio output; a recording device is not needed.
bool SoundDevicePresent();

// MP0..MP3 and MP4.
std::array<std::unique_ptr<SoundChannel>, 5> MakeQtChannels(SoundChannelEvents& events);

} // namespace quenlor
