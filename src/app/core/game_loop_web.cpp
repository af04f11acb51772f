// The game loop's part in a web game: the local seat's turn under the session's time limit,
// the panel's news of moves that arrived with the poll, and taking over and leaving the game.
#include "app/core/game_loop.h"

#include "options/liste_options.h"
#include "players/tactic_chooser.h"

namespace quenlor {
namespace {

constexpr int kHumanSeat = 1;

} // namespace

// A web game's tick: the other seats' moves are played by the session as they arrive; the loop
// plays the local player's and runs the time limit exactly while that player is to play.
void GameLoop::webTurnStep() {
    Jeu& g = *game_;
    window_.SetTimerRunning(false);
    g.UpdatePlayTime();
    showPlayTime();
    g.Controller().PickIdleRemark(g.players);

    if (g.currentSeat == kHumanSeat) {
        if (!web_->TimeLimitRunning()) {
            web_->StartTimeLimit();
        }
        if (webAutoPlay_ && cpuCountdown > 0) {
            --cpuCountdown;
        } else {
            if (webAutoPlay_) {
                cpuCountdown = options_.cpuDelay;
                prepareAutoMove();
            }
            // The turn's first tick always plays (it knocks when nothing fits); later ones only
            // once the player has chosen.
            const bool waits = g.lastSeat == kHumanSeat && !view_.moveReady && !g.knockedThisTurn;
            if (!waits) {
                g.PlayTurn(std::nullopt);
            }
            refreshHumanMarks(false);
        }
    }
    // The local turn is over: the session hears from the server again.
    if ((g.currentSeat != kHumanSeat || g.roundOver) && web_->TimeLimitRunning()) {
        web_->StopTimeLimit();
        web_->RestartWatchdog();
        web_->StartPollingIfStopped();
        web_->PlayPendingMoves();
    }
    showWebProgress();
    speakRemark();
    window_.SetTimerRunning(true);
}

// Moves reach the game between ticks (the poll's replies); the panel tells the latest one.
void GameLoop::showWebProgress() {
    Jeu& g = *game_;
    if (g.moveCount == webMovesShown_ && g.message.empty()) {
        return;
    }
    webMovesShown_ = g.moveCount;
    std::string text = g.message;
    g.message.clear();
    if (!g.roundOver && !g.matchOver) {
        text += (text.empty() ? "" : "\n") + turnText();
    }
    window_.ShowMessage(text);
}

// Lays the computer's choice for the local seat as the player's own click would.
void GameLoop::prepareAutoMove() {
    Jeu& g = *game_;
    view_.moveReady = false;
    const DominoJoue choice = ChooseComputerMove(g);
    if (choice.knock || !choice.domino) {
        return;
    }
    for (int end = 0; end < static_cast<int>(g.ends.size()); ++end) {
        if (g.Controller().CanPlayOnEnd(*choice.domino, end, g.ends, g.knocked, kHumanSeat)) {
            view_.moveHandIndex = choice.handIndex;
            view_.moveEndIndex = end;
            view_.moveReady = true;
            return;
        }
    }
}

// Web games

void GameLoop::AdoptWebGame(std::shared_ptr<Jeu> game, WebTurn* turn) {
    window_.SetTimerRunning(false);
    window_.ShowFollowingRound(false);
    window_.SetPaused(false);
    game_ = std::move(game);
    web_ = turn;
    leavingGame = false;
    startGame();
    window_.SetActionEnabled(LoopAction::SaveAs, false);
}

void GameLoop::WebRoundDealt() {
    if (!InWebGame()) {
        return;
    }
    window_.SetTickInterval(webTickInterval_);
    window_.ShowFollowingRound(false);
    cpuCountdown = options_.cpuDelay;
    view_.moveReady = false;
    view_.pickedIndex = -1;
    view_.highlighted = false;
    webMovesShown_ = game_->moveCount;
    refreshActions();
    window_.SetTimerRunning(true);
}

void GameLoop::LeaveWebGame() {
    if (InWebGame() && !game_->matchOver) {
        web_->StopTimers();
        leavingGame = true;
        if (game_->roundStarted) {
            game_->matchOver = true;
        }
        matchOverStep();
    }
    web_ = nullptr;
}

} // namespace quenlor
