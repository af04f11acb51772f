// What the game loop asks of a web game's session while it plays that game: the local
// player's time limit, the watchdog, the poll, the moves received while the local player
// thought, and the word that the next round may start. The session lives in the web layer.
#pragma once

namespace quenlor {

class WebTurn {
public:
    virtual ~WebTurn() = default;

    virtual void StartTimeLimit() = 0;
    virtual void StopTimeLimit() = 0;
    virtual bool TimeLimitRunning() const = 0;
    virtual void RestartWatchdog() = 0;
    virtual void StartPollingIfStopped() = 0;
    virtual void StopPolling() = 0;
    virtual void StopTimers() = 0;
    virtual void PlayPendingMoves() = 0;
    // "Following round": the server hears that this seat is ready.
    virtual void ReadyToContinue() = 0;
};

} // namespace quenlor
