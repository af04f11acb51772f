// A channel that writes what it is asked to do into a shared log, for the sound part's tests.
#pragma once

#include "app/sound/sound_channel.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quenlor::testing {

class RecordingChannel : public SoundChannel {
public:
    RecordingChannel(int index, std::vector<std::string>& log, std::filesystem::path folder)
        : index_(index), log_(log), folder_(std::move(folder)) {}

    bool Play(const std::string& source, int volume) override {
        write("play " + shown(source) + " " + std::to_string(volume));
        if (!opens) {
            return false;
        }
        source_ = source;
        playing = true;
        return true;
    }
    bool Confirm() override { return decodes; }
    void SetVolume(int volume) override { write("volume " + std::to_string(volume)); }
    void Pause() override {
        playing = false;
        write("pause");
    }
    void Stop() override {
        playing = false;
        source_.clear();
        write("stop");
    }
    void Previous() override { write("previous"); }
    void Next() override { write("next"); }
    void Eject() override { write("eject"); }
    bool Playing() const override { return playing; }
    std::string Source() const override { return source_; }

    // Puts the channel in a state without logging it.
    void Hold(const std::string& source, bool isPlaying) {
        source_ = source;
        playing = isPlaying;
    }

    bool playing = false;
    bool opens = true;   // Play succeeds
    bool decodes = true; // Confirm succeeds

private:
    void write(const std::string& what) { log_.push_back("MP" + std::to_string(index_) + " " + what); }
    // Paths below the test's program folder are logged relative to it.
    std::string shown(const std::string& source) const {
        const std::string prefix = folder_.string() + "/";
        return source.rfind(prefix, 0) == 0 ? source.substr(prefix.size()) : source;
    }

    int index_;
    std::vector<std::string>& log_;
    std::filesystem::path folder_;
    std::string source_;
};

} // namespace quenlor::testing
