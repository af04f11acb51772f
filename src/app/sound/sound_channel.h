// One media channel as the sound part sees it: a player with its own volume. The Qt channel
// plays through Qt Multimedia; tests put a recording fake in its place.
#pragma once

#include <string>

namespace quenlor {

class SoundChannel {
public:
    virtual ~SoundChannel() = default;

    // Opens `source` (a file path, or "cdda://" for an audio CD) and plays it at `volume`
    // (0..1000). The volume is set before the sound starts, so nothing is heard at an old level.
    // False when the source cannot even be opened.
    virtual bool Play(const std::string& source, int volume) = 0;
    // Waits briefly for the decoder: true once the sound really plays.
    virtual bool Confirm() = 0;
    virtual void SetVolume(int volume) = 0;
    virtual void Pause() = 0;
    // Stops and closes: the channel no longer holds its source.
    virtual void Stop() = 0;
    virtual void Previous() = 0;
    virtual void Next() = 0;
    virtual void Eject() = 0;

    virtual bool Playing() const = 0;
    // The source the channel holds; empty once closed.
    virtual std::string Source() const = 0;
};

// What a channel reports to the sound part.
class SoundChannelEvents {
public:
    virtual ~SoundChannelEvents() = default;
    // The source played to its end after `playedMilliseconds` of playing.
    virtual void ChannelEnded(int channel, long long playedMilliseconds) = 0;
    // The source could not be decoded or the device failed.
    virtual void ChannelFailed(int channel) = 0;
};

} // namespace quenlor
