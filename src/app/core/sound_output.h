// The sound part as the game window sees it: one voice channel per seat. The silent output
// drops every remark, so the game plays the same with sound off or without a sound device.
#pragma once

#include <string>

namespace quenlor {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays a seat's remark (a voice file below the program folder) in that seat's channel.
    virtual void EmetSon(int seat, const std::string& voiceFile) = 0;
    virtual void StopAll() = 0;
};

class SilentSound : public SoundOutput {
public:
    void EmetSon(int seat, const std::string& voiceFile) override {
        (void)seat;
        (void)voiceFile;
    }
    void StopAll() override {}
};

} // namespace quenlor
