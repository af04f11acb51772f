// What the game loop asks of the window that shows it. The main window fills it in; the loop's
// tests record the calls.
#pragma once

#include <string>

namespace quenlor {

// Continue: a web match has ended with its result; web play may go on.
enum class LoopAction { Undo, Pause, SaveAs, Hint, Continue };

class LoopWindow {
public:
    virtual ~LoopWindow() = default;

    // The message panel over the table: the last action's text (empty texts are never sent).
    virtual void ShowMessage(const std::string& text) = 0;
    // The message window: a notice that stays ten seconds.
    virtual void ShowNotice(const std::string& text) = 0;
    // The loop's timer and its interval.
    virtual void SetTimerRunning(bool running) = 0;
    virtual void SetTickInterval(int milliseconds) = 0;
    virtual void SetActionEnabled(LoopAction action, bool enabled) = 0;
    virtual void SetPaused(bool paused) = 0;
    // The "Following round" button.
    virtual void ShowFollowingRound(bool shown) = 0;
    virtual void ShowPlayTime(const std::string& text) = 0;
    // The rule's name in the toolbar; empty when no game is on.
    virtual void ShowTitle(const std::string& rule) = 0;
    // Table talk: a seat's remark, the path of a voice file below the program folder. False
    // when the sound part did not take it (voices muted, no sound): it stays pending.
    virtual bool Speak(int seat, const std::string& voiceFile) = 0;
};

} // namespace quenlor
