// The game loop of the main window as a plain class: it builds a new game from the options,
// plays one step per tick of the window's timer, starts the following round, pauses, takes
// moves back, and opens and saves games. The window shows what it asks through LoopWindow.
#pragma once

#include "app/core/key_sequences.h"
#include "app/core/loop_window.h"
#include "app/core/web_turn.h"
#include "common/status.h"
#include "engine/jeu.h"

#include <filesystem>
#include <memory>
#include <string>

namespace quenlor {

class ListeOptions;

class GameLoop {
public:
    // The options store, the view and the window outlive the loop.
    GameLoop(ListeOptions& options, VueJeu& view, LoopWindow& window);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // Commands
    // Builds and starts a game of the "Rule" option; false when the rule builds no game.
    bool NouvellePartie();
    // One tick of the timer.
    void Timer1Timer();
    // "Following round".
    void Button1Click();
    void Pause1Click();
    void Undo1Click();
    // Whether the human may ask for a hint: a local game waiting for the human's move.
    bool CanHint() const;
    // Marks the domino and end the searcher would play for the human, with its reason in the
    // message panel; false when there is nothing to suggest.
    bool HintClick();
    // A typed character, for the hidden key sequences.
    void KeyTyped(char key);

    // Whether a match is being played and not over: leaving it needs the user's word.
    bool MatchRunning() const;
    // Records the running match as abandoned in the statistics log (nothing for other states).
    Status AbandonMatch();

    // Web games
    // The loop plays the game a web session built; `turn` is that session, which outlives the
    // game's stay in the loop (until LeaveWebGame or the next local game).
    void AdoptWebGame(std::shared_ptr<Jeu> game, WebTurn* turn);
    // The session dealt a round (the first one too): play resumes.
    void WebRoundDealt();
    // The web game ends without a result (an opponent gone, the time limit, leaving): the loop
    // stops, and the table goes back to its empty state.
    void LeaveWebGame();
    bool InWebGame() const { return game_ && game_->webGame != 0 && web_ != nullptr; }
    // The computer chooses the local player's moves in web games (demonstrations and tests).
    void SetWebAutoPlay(bool on) { webAutoPlay_ = on; }
    // The interval of a web game's ticks; 1200 ms unless a demonstration asks for another.
    void SetWebTickInterval(int milliseconds) { webTickInterval_ = milliseconds; }
    // Web games are built on the loop's view.
    VueHolder& Holder() { return holder_; }

    // Saved games
    bool CanSave() const { return game_ && !game_->matchOver && game_->webGame == 0; }
    Status SaveGame(const std::filesystem::path& file) const;
    // Reads and checks the file without touching the running game; what OpenGame would fail on.
    Status CheckSavedGame(const std::filesystem::path& file) const;
    // Replaces the running game (after AbandonMatch where needed) by the saved one.
    Status OpenGame(const std::filesystem::path& file);

    // The interval of a local game's ticks; 500 ms unless a demonstration or test asks for
    // another.
    void SetLocalTickInterval(int milliseconds) { localTickInterval_ = milliseconds; }

    Jeu* Game() const { return game_.get(); }

    int cpuCountdown = 0;
    bool undoRequested = false;
    bool leavingGame = false;

private:
    void startGame();
    void matchOverStep();
    void roundOverStep();
    void turnStep();
    void webTurnStep();
    void showWebProgress();
    void prepareAutoMove();
    void refreshHumanMarks(bool humanDrew);
    void speakRemark();
    void takeBack();
    void refreshActions();
    void showPlayTime();
    void noGame(const std::string& notice);
    std::string turnText() const;

    ListeOptions& options_;
    VueJeu& view_;
    LoopWindow& window_;
    VueHolder holder_;
    // Shared with the web session that builds a web game; a local game is the loop's alone.
    std::shared_ptr<Jeu> game_;
    WebTurn* web_ = nullptr;
    bool webAutoPlay_ = false;
    // Web games tick slower: the other seats' moves arrive with the poll, every two seconds.
    int webTickInterval_ = 1200;
    int webMovesShown_ = 0;
    KeySequenceWatcher keys_;
    int localTickInterval_ = 500;
};

} // namespace quenlor
