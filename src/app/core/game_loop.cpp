// The game loop: a new game, one step per tick, the following round, pause and undo.
#include "app/core/game_loop.h"

#include "app/core/result_text.h"
#include "common/date_time.h"
#include "common/interface_texts.h"
#include "engine/saved_game.h"
#include "options/liste_options.h"
#include "players/joueur_profile.h"
#include "variants/expert_player.h"
#include "variants/open_saved_game.h"
#include "variants/variant_table.h"

#include <algorithm>

namespace quenlor {
namespace {

constexpr int kHumanSeat = 1;

// Case-insensitive equality, byte by byte through tolower on unsigned char; the four-iterator
// std::equal is false when the lengths differ, so "Rule" and "Rules" never match.
bool sameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Why the hint's move, in the interface language; the numbers stand between translated words.
std::string HintReasonText(const MoveHint& hint) {
    // The amount is turned to text once: it reads as points for ScoresNow and BetterBy, and as a
    // percentage for WinsRoundOften, where no space comes before "%", so 40 gives "Wins the round
    // in 40% of the likely deals".
    const std::string amount = std::to_string(hint.amount);
    switch (hint.why) {
    case HintReason::EndsRoundWon:
        return Tr("Ends the round in your favour");
    case HintReason::ScoresNow:
        return Tr("Scores") + " " + amount + " " + Tr(hint.amount == 1 ? "point now" : "points now");
    case HintReason::OnlyMove:
        return Tr("Your only move");
    case HintReason::WinsRoundOften:
        return Tr("Wins the round in") + " " + amount + Tr("% of the likely deals");
    case HintReason::DoubleOut:
        return Tr("Gets a double out while it still fits");
    case HintReason::BetterBy:
        break;
    }
    // Reached by BetterBy and by any reason the switch does not return for; an amount of zero or
    // less gets the vague wording instead of "About 0 points better".
    if (hint.amount <= 0) {
        return Tr("Slightly better than the other moves");
    }
    return Tr("About") + " " + amount + " " +
           Tr(hint.amount == 1 ? "point better than the next best move"
                               : "points better than the next best move");
}

} // namespace

GameLoop::GameLoop(ListeOptions& options, VueJeu& view, LoopWindow& window)
    : options_(options), view_(view), window_(window), holder_(view) {}

GameLoop::~GameLoop() {
    // The game unhooks itself from the view, which outlives the loop.
    game_.reset();
}

// New game

bool GameLoop::NouvellePartie() {
    // Each new game starts at the local tick interval, undoing the slower one WebRoundDealt may
    // have set for a web game.
    window_.SetTickInterval(localTickInterval_);
    window_.ShowTitle(options_.rule);
    window_.ShowFollowingRound(false);
    window_.SetTimerRunning(false);
    window_.SetPaused(false);

    // Every seat needs a behaviour profile for the rule.
    for (std::string* file : {&options_.leftPlayerFile, &options_.rightPlayerFile, &options_.meFile,
                              &options_.oppositePlayerFile}) {
        *file = SeatPlayerFile(*file, options_.rule);
    }

    // The old game is released and the web session forgotten before the new game is built, so
    // InWebGame is false for it, and a rule that builds nothing leaves no game behind.
    game_.reset();
    web_ = nullptr;
    game_ = CreateVariant(options_.rule, holder_, options_);
    if (!game_) {
        noGame("Impossible to play this rule. Please download the last version.");
        return false;
    }
    // Clears the previous game's pending undo, countdown and selection before the match begins.
    startGame();
    Jeu& g = *game_;
    g.NewMatch();
    leavingGame = false;
    // Opening remark, deal, then round start, in that order; the message is shown after the deal
    // and again after the start, since each step writes g.message.
    g.Controller().PickOpeningRemark(g.players, g.currentSeat);
    g.Deal();
    window_.ShowMessage(g.message);
    g.StartRound(-1);
    window_.ShowMessage(g.message);
    window_.SetTimerRunning(true);
    window_.SetActionEnabled(LoopAction::SaveAs, true);
    return true;
}

// Per-game reset shared by new, opened and web games; it shows a play time of zero, which OpenGame
// replaces with the saved one.
void GameLoop::startGame() {
    undoRequested = false;
    cpuCountdown = 0;
    view_.moveReady = false;
    view_.pickedIndex = -1;
    refreshActions();
    window_.ShowPlayTime(ElapsedText(0));
}

// Leaves the window with no game: with game_ null, refreshActions turns Undo, Pause and Hint off.
// OpenGame passes an empty notice and returns its status instead.
void GameLoop::noGame(const std::string& notice) {
    game_.reset();
    view_.gameOn = false;
    view_.RebuildScene(false);
    window_.SetTimerRunning(false);
    window_.ShowFollowingRound(false);
    window_.ShowTitle({});
    refreshActions();
    window_.SetActionEnabled(LoopAction::SaveAs, false);
    if (!notice.empty()) {
        window_.ShowNotice(notice);
    }
}

// Undo needs a local, unpaused game with at least two moves; Pause goes off once the match is
// over; with no game all three are off.
void GameLoop::refreshActions() {
    const bool local = game_ && game_->webGame == 0;
    window_.SetActionEnabled(LoopAction::Undo, local && !game_->paused && game_->moveCount >= 2);
    window_.SetActionEnabled(LoopAction::Pause, local && !game_->matchOver);
    window_.SetActionEnabled(LoopAction::Hint, CanHint());
}

void GameLoop::showPlayTime() {
    window_.ShowPlayTime(ElapsedText(game_ ? game_->playTime : 0));
}

// One tick

void GameLoop::Timer1Timer() {
    // Ticks before a round has started do nothing; match end takes priority over round end, and a
    // paused game plays no turn.
    if (!game_ || !game_->roundStarted) {
        return;
    }
    if (game_->matchOver) {
        matchOverStep();
    } else if (game_->roundOver) {
        roundOverStep();
    } else if (!game_->paused) {
        turnStep();
    }
}

// It stops the timer, so it runs once per match end unless the timer is restarted; LeaveWebGame
// also calls it directly. An empty winners list, as a left web game has, shows no result.
void GameLoop::matchOverStep() {
    Jeu& g = *game_;
    if (web_ != nullptr) {
        web_->StopTimers();
    }
    window_.SetActionEnabled(LoopAction::Undo, false);
    window_.SetActionEnabled(LoopAction::Hint, false);
    view_.RefreshScores();
    view_.ShowRoundEnd(g.roundWinners, g.roundLosers, g.matchWinners, g.matchLosers);
    if (!g.matchWinners.empty()) {
        window_.ShowMessage(MatchResultText(g.players, g.matchWinners));
        window_.ShowFollowingRound(false);
        leavingGame = false;
    }
    window_.SetTimerRunning(false);
    window_.SetActionEnabled(LoopAction::Pause, false);
    window_.SetActionEnabled(LoopAction::SaveAs, false);
    // leavingGame comes from LeaveWebGame: the table goes back to its empty state instead of
    // offering Continue, which only a web game gets.
    if (leavingGame) {
        leavingGame = false;
        view_.gameOn = false;
        window_.ShowTitle({});
        view_.RebuildScene(false);
    } else if (InWebGame()) {
        window_.SetActionEnabled(LoopAction::Continue, true);
    }
    if (web_ != nullptr) {
        web_->StopTimers();
    }
}

// Stops the timer, so this runs once per round end; the timer restarts in Button1Click for a local
// game or in WebRoundDealt for a web one.
void GameLoop::roundOverStep() {
    Jeu& g = *game_;
    window_.SetActionEnabled(LoopAction::Undo, false);
    window_.SetActionEnabled(LoopAction::Hint, false);
    window_.SetTimerRunning(false);
    window_.ShowMessage(RoundResultText(g.players, g.roundWinners));
    window_.ShowFollowingRound(true);
    view_.ShowRoundEnd(g.roundWinners, g.roundLosers, g.matchWinners, g.matchLosers);
    // The same time limit holds for "Following round" as for a move; the poll waits for it.
    if (InWebGame()) {
        web_->StartTimeLimit();
        web_->RestartWatchdog();
        web_->StopPolling();
    }
    // With the computer in the human's seat, rounds follow each other without a click.
    const bool computerSeat = g.players.size() > kHumanSeat && g.players[kHumanSeat].kind == kComputer;
    if (computerSeat || (InWebGame() && webAutoPlay_)) {
        Button1Click();
    }
}

// The timer is off for the whole step and switched back on at its end.
void GameLoop::turnStep() {
    if (InWebGame()) {
        webTurnStep();
        return;
    }
    Jeu& g = *game_;
    window_.SetTimerRunning(false);
    window_.SetActionEnabled(LoopAction::Undo, !g.paused && g.moveCount >= 2 && g.webGame == 0);
    // A pending undo from Undo1Click is carried out here, before the turn, so the turn is played
    // on the position taken back.
    if (undoRequested) {
        undoRequested = false;
        takeBack();
    }
    g.UpdatePlayTime();
    showPlayTime();

    const int seat = g.currentSeat;
    const Joueur& player = g.players[static_cast<std::size_t>(seat)];
    const bool computerDriven = player.kind == kComputer || g.autoPlay;
    ControlJeu& control = g.Controller();
    control.PickIdleRemark(g.players);
    // Computer-driven seats wait options_.cpuDelay ticks between moves: with a delay of 2, one
    // tick plays and sets 2, the next two count down to 0, and the fourth plays. Human seats never
    // count down.
    if (computerDriven && cpuCountdown > 0) {
        --cpuCountdown;
    } else {
        cpuCountdown = options_.cpuDelay;
        g.message.clear();
        // lastSeat equal to the human seat marks the later ticks of the human's turn; then the
        // tick waits unless a move is chosen, a knock happened or autoplay is on. The turn's first
        // tick always calls PlayTurn.
        const bool humanWaits = seat == kHumanSeat && g.lastSeat == kHumanSeat &&
                                !(player.kind == kLocalHuman && view_.moveReady) && !g.knockedThisTurn &&
                                !g.autoPlay;
        // A shrinking boneyard is what was drawn: 28 before and 25 after gives "draws 3 dominoes";
        // a growing human hand tells refreshHumanMarks that the human drew.
        const std::size_t boneyardBefore = g.boneyard.dominoes.size();
        const std::size_t humanHandBefore = g.players[kHumanSeat].hand.size();
        if (!humanWaits) {
            g.PlayTurn(std::nullopt);
        }
        std::string text;
        if (g.boneyard.dominoes.size() < boneyardBefore) {
            const std::size_t drawn = boneyardBefore - g.boneyard.dominoes.size();
            text = player.name + " " +
                   (drawn == 1 ? Tr("draws a domino")
                               : Tr("draws") + " " + std::to_string(drawn) + " " + Tr("dominoes"));
        }
        if (!g.message.empty()) {
            text += (text.empty() ? "" : "\n") + g.message;
        }
        // The waiting line is added only when something was said and play goes on.
        if (!text.empty() && !g.roundOver && !g.matchOver) {
            text += "\n" + turnText();
        }
        window_.ShowMessage(text);

        refreshHumanMarks(g.players[kHumanSeat].hand.size() > humanHandBefore);
    }
    speakRemark();
    window_.SetActionEnabled(LoopAction::Hint, CanHint());
    window_.SetTimerRunning(true);
}

// Marks the playable dominoes on the human's turn when none are marked yet or when a draw changed
// the hand.
void GameLoop::refreshHumanMarks(bool humanDrew) {
    Jeu& g = *game_;
    // Not while a domino is being dragged: it keeps the colour of the dragged one.
    if (g.currentSeat == kHumanSeat && (!view_.highlighted || humanDrew) && view_.pickedIndex < 0) {
        view_.HighlightPlayable();
    }
    // Clearing the flag on the human's continuing or knocked turn lets the next call mark again.
    if ((g.knockedThisTurn || g.currentSeat == kHumanSeat) && g.lastSeat == kHumanSeat) {
        view_.highlighted = false;
    }
    // The turn has passed from the human to another seat: the marks come off the table.
    if (g.lastSeat != g.currentSeat && g.lastSeat == kHumanSeat) {
        view_.ClearHighlight();
    }
}

void GameLoop::speakRemark() {
    ControlJeu& control = game_->Controller();
    // The remark is dropped when there is no speaker, no text, or the window spoke it; when Speak
    // returns false it stays for a later tick.
    if (control.speaker < 0 || control.remark.empty() || window_.Speak(control.speaker, control.remark)) {
        control.ClearRemark();
    }
}

std::string GameLoop::turnText() const {
    const Jeu& g = *game_;
    return Tr("We are waiting for") + " " + g.players[static_cast<std::size_t>(g.currentSeat)].name;
}

// Undoes the number of moves UndoCountToSeat gives to reach the human seat again; each undo
// removes from the view the domino counted by the table size before it, and the first failed undo
// stops the loop.
void GameLoop::takeBack() {
    Jeu& g = *game_;
    for (int k = g.UndoCountToSeat(kHumanSeat); k > 0; --k) {
        const int number = static_cast<int>(g.playedDominoes.size());
        if (!g.UndoMove()) {
            break;
        }
        view_.RemoveFromTable(number);
    }
    // A selection made on the position taken back no longer fits.
    view_.moveReady = false;
    view_.pickedIndex = -1;
    g.knockedThisTurn = false;
    // A zero countdown lets the next tick play at once.
    cpuCountdown = 0;
}

// Commands

void GameLoop::Button1Click() {
    // Also called by roundOverStep. In a web game it only reports readiness; the deal comes back
    // through WebRoundDealt.
    if (!game_) {
        return;
    }
    Jeu& g = *game_;
    undoRequested = false;
    window_.ShowFollowingRound(false);
    window_.SetTimerRunning(false);
    // The server deals the next round when every seat is ready ("CONTINUE").
    if (InWebGame()) {
        web_->ReadyToContinue();
        return;
    }
    // restartMatch starts a fresh match rather than just clearing the table; the deal and start
    // then follow in the same order as in NouvellePartie.
    if (g.restartMatch) {
        g.NewMatch();
    } else {
        g.ClearTable();
    }
    g.Deal();
    window_.ShowMessage(g.message);
    g.StartRound(-1);
    window_.ShowMessage(g.message);
    refreshActions();
    window_.SetTimerRunning(true);
}

void GameLoop::Pause1Click() {
    // Web games cannot be paused.
    if (!game_ || game_->webGame != 0) {
        return;
    }
    Jeu& g = *game_;
    if (g.paused) {
        g.EndPause();
    } else {
        g.BeginPause();
        showPlayTime();
    }
    // A drag or selection begun before the pause is dropped with it.
    view_.moveReady = false;
    window_.SetPaused(g.paused);
    refreshActions();
}

void GameLoop::Undo1Click() {
    const Jeu* g = game_.get();
    // Only records the request, which turnStep carries out on the next tick; any condition failing
    // sets it to false, cancelling an earlier request.
    undoRequested = g != nullptr && g->webGame == 0 && !g->paused && g->moveCount >= 2 &&
                    g->moves.size() >= 2 && g->playedDominoes.size() > 1 &&
                    g->UndoCountToSeat(kHumanSeat) > 0;
}

bool GameLoop::CanHint() const {
    const Jeu* g = game_.get();
    // lastSeat equal to the human seat means the human's turn is under way, and no move has been
    // chosen yet.
    return g != nullptr && g->webGame == 0 && g->roundStarted && !g->roundOver && !g->matchOver &&
           !g->paused && !g->autoPlay && g->currentSeat == kHumanSeat && g->lastSeat == kHumanSeat &&
           g->players[kHumanSeat].kind == kLocalHuman && !view_.moveReady;
}

bool GameLoop::HintClick() {
    if (!CanHint()) {
        return false;
    }
    const Jeu& g = *game_;
    // Seeded by the position, so that asking twice gives the same answer.
    const std::optional<MoveHint> hint = HintFor(g, kHumanSeat, 1 + static_cast<std::uint64_t>(g.moveCount));
    if (!hint) {
        window_.ShowMessage(Tr("No domino of yours can be played now."));
        return false;
    }
    view_.ShowHint(hint->handIndex, hint->endIndex);
    const Domino& d = hint->domino;
    // A domino 3-5 gives "Hint: [3-5] " followed by the reason.
    window_.ShowMessage(Tr("Hint:") + " [" + std::to_string(d.first) + "-" + std::to_string(d.second) + "] " +
                        HintReasonText(*hint));
    return true;
}

void GameLoop::KeyTyped(char key) {
    const KeySequence typed = keys_.Type(key);
    // keys_ collects the characters; only a finished sequence acts, and only in a started local
    // game.
    if (typed == KeySequence::None || !game_ || game_->webGame != 0 || !game_->roundStarted) {
        return;
    }
    Jeu& g = *game_;
    if (typed == KeySequence::AutoPlay) {
        // Flipping the knock flag on the human's turn stops turnStep from waiting for a click;
        // autoplay and the seat's kind flip together, so a second sequence undoes both.
        if (g.currentSeat == kHumanSeat && g.lastSeat == kHumanSeat) {
            g.knockedThisTurn = !g.knockedThisTurn;
        }
        g.autoPlay = !g.autoPlay;
        Joueur& human = g.players[kHumanSeat];
        human.kind = human.kind == kLocalHuman ? kComputer : kLocalHuman;
        return;
    }
    // Show or hide the other seats' hands; the human's own stays face up.
    const bool show = !(g.handVisible.empty() || g.handVisible[0]);
    for (std::size_t seat = 0; seat < g.players.size(); ++seat) {
        if (static_cast<int>(seat) == kHumanSeat) {
            continue;
        }
        g.handVisible[seat] = show;
        const std::vector<Domino>& hand = g.players[seat].hand;
        // Each hand is rebuilt in the view: taken off from index 0, then added back in order with
        // the new face.
        for (std::size_t k = 0; k <= hand.size(); ++k) {
            view_.RemoveFromHand(static_cast<int>(seat), 0);
        }
        for (std::size_t k = 0; k < hand.size(); ++k) {
            view_.AddToHand(static_cast<int>(seat), static_cast<int>(k), show, hand[k]);
        }
    }
}

// Leaving a match

bool GameLoop::MatchRunning() const {
    return game_ && game_->roundStarted && !game_->matchOver;
}

Status GameLoop::AbandonMatch() {
    // Returns Ok without logging for a web game or when no match is running.
    if (!MatchRunning() || game_->webGame != 0) {
        return Status::Ok();
    }
    // The flags are set before LogMatch writes the entry.
    game_->abandoned = true;
    game_->lastTick = Now();
    return game_->LogMatch();
}

// Saved games

Status GameLoop::SaveGame(const std::filesystem::path& file) const {
    // CanSave refuses with no game, a finished match or a web game.
    if (!CanSave()) {
        return Status::Error("There is no game to save.");
    }
    return game_->SaveGame(file);
}

Status GameLoop::CheckSavedGame(const std::filesystem::path& file) const {
    // A null rule means the file is unreadable or empty; the name is then matched
    // case-insensitively against the playable variants.
    const std::optional<std::string> rule = GetRegleFromFile(file);
    if (!rule) {
        return Status::Error("The saved game " + file.string() + " cannot be read or is empty.");
    }
    const std::vector<std::string> names = VariantNames();
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return sameName(n, *rule); })) {
        return Status::Error("The saved game " + file.string() + " is a game of \"" + *rule +
                             "\", which this program does not play.");
    }
    // A dry run on a silent view and a copy of the options: whatever would stop the real
    // opening stops it here, while the running game is still untouched.
    VueJeu silent;
    VueHolder holder(silent);
    ListeOptions scratch = options_;
    return OpenSavedGame(file, holder, scratch).status;
}

// The running game is dropped before the file is read, so a failed open leaves no game; a null
// game with an Ok status still returns an error.
Status GameLoop::OpenGame(const std::filesystem::path& file) {
    window_.ShowFollowingRound(false);
    window_.SetTimerRunning(false);
    window_.SetPaused(false);
    game_.reset();
    web_ = nullptr;
    OpenedGame opened = OpenSavedGame(file, holder_, options_);
    if (!opened.game) {
        noGame({});
        return opened.status.ok() ? Status::Error("The saved game could not be opened.") : opened.status;
    }
    game_ = std::move(opened.game);
    leavingGame = false;
    startGame();
    // Replaces the zero play time startGame showed with the saved game's.
    showPlayTime();
    window_.ShowTitle(game_->ruleName);
    window_.SetActionEnabled(LoopAction::SaveAs, true);
    window_.SetTimerRunning(true);
    return Status::Ok();
}

} // namespace quenlor
