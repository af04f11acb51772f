// A window for the game loop that records what the loop asks it to show.
#pragma once

#include "app/core/loop_window.h"
#include "support/recording_view.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quenlor::testing {

// Keeps each call from the game loop in public fields for tests to read. The lists keep order and
// repeats; the other fields hold only the latest value.
class RecordingWindow : public LoopWindow {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }
    void SetTimerRunning(bool running) override { timerRunning = running; }
    void SetTickInterval(int milliseconds) override { tickInterval = milliseconds; }
    void SetActionEnabled(LoopAction action, bool enabled) override { enabled_[action] = enabled; }
    void SetPaused(bool value) override { paused = value; }
    void ShowFollowingRound(bool shown) override { followingRound = shown; }
    void ShowPlayTime(const std::string& text) override { playTime = text; }
    void ShowTitle(const std::string& rule) override { title = rule; }
    // Records "seat:file" and answers with takesRemarks, so a test can make the window decline to
    // speak.
    bool Speak(int seat, const std::string& voiceFile) override {
        spoken.push_back(std::to_string(seat) + ":" + voiceFile);
        return takesRemarks;
    }

    // An action never set reads as disabled, the same as one set to false.
    bool Enabled(LoopAction action) const {
        const auto it = enabled_.find(action);
        return it != enabled_.end() && it->second;
    }

    std::vector<std::string> messages;
    std::vector<std::string> notices;
    std::vector<std::string> spoken;
    bool takesRemarks = true;
    bool timerRunning = false;
    int tickInterval = 0;
    bool paused = false;
    bool followingRound = false;
    std::string playTime;
    std::string title;

private:
    std::map<LoopAction, bool> enabled_;
};

// The recording view, with the calls the loop makes itself.
class LoopView : public RecordingView {
public:
    // Records the number as "Unput(n)" in calls, in order with the other calls.
    void RemoveFromTable(int number) override { calls.push_back("Unput(" + std::to_string(number) + ")"); }
    void ShowRoundEnd(const std::vector<int>&, const std::vector<int>&, const std::vector<int>&,
                      const std::vector<int>&) override {
        calls.push_back("RoundEnd");
    }
    // Logs the hint in calls and also keeps the pair for direct checks.
    void ShowHint(int handIndex, int endIndex) override {
        calls.push_back("Hint(" + std::to_string(handIndex) + "," + std::to_string(endIndex) + ")");
        hint = {handIndex, endIndex};
    }

    // {-1, -1} until the loop asks for a hint; afterwards it holds the last one shown.
    std::pair<int, int> hint{-1, -1};
};

} // namespace quenlor::testing
