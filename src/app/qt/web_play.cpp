// Web play in the game window.
#include "app/qt/web_play.h"

#include "app/core/web_turn.h"
#include "app/qt/browser_window.h"
#include "app/qt/lobby_window.h"
#include "app/qt/main_window.h"
#include "app/qt/message_window.h"
#include "app/qt/sign_in_dialog.h"
#include "app/qt/site_browser.h"
#include "app/qt/start_menu_panel.h"
#include "app/qt/user_dialogs.h"
#include "app/qt/web_chat_window.h"
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "web/http_client_config.h"

#include <QPushButton>
#include <QTimer>

#include <iostream>

namespace quenlor {

// The loop's view of the session.
class WebPlay::SessionTurn : public WebTurn {
public:
    // Forwards each call unchanged to the session it refers to, so the session must outlive it.
    // endSession keeps this rule by resetting turn_ before session_.
    explicit SessionTurn(web::WebGameSession& session) : session_(session) {}
    void StartTimeLimit() override { session_.StartTimeLimit(); }
    void StopTimeLimit() override { session_.StopTimeLimit(); }
    bool TimeLimitRunning() const override { return session_.TimeLimitRunning(); }
    void RestartWatchdog() override { session_.RestartWatchdog(); }
    void StartPollingIfStopped() override { session_.StartPollingIfStopped(); }
    void StopPolling() override { session_.StopPolling(); }
    void StopTimers() override { session_.StopTimers(); }
    void PlayPendingMoves() override { session_.PlayPendingMoves(); }
    void ReadyToContinue() override { session_.ReadyToContinue(); }

private:
    web::WebGameSession& session_;
};

WebPlay::WebPlay(MainWindow& window, ListeOptions& options, web::WebEndpoints site)
    : QObject(&window), window_(window), options_(options), lobby_(options, std::move(site)) {
    // The lobby window, the chat window and the button are created with the main window as parent,
    // so it destroys them.
    lobbyWindow_ = new LobbyWindow(lobby_, &window);
    chat_ = new WebChatWindow(&window);
    // The button sits on the central widget and stays hidden until a round is dealt. PlaceButton
    // puts it in the lower left corner.
    bitBtn1_ = new QPushButton(QString::fromStdString(Tr("Send a message")), window.centralWidget());
    bitBtn1_->setObjectName("BitBtn1");
    bitBtn1_->hide();

    // The lobby has closed when it seats the user; the game starts once its dialogs are gone.
    connect(
        lobbyWindow_, &LobbyWindow::Seated, this,
        [this](const web::SeatedAt& seat) { DemarrerPartieWeb(seat); }, Qt::QueuedConnection);
    // Page requests from the lobby reach the site's browser window only when one exists; otherwise
    // they are dropped.
    connect(lobbyWindow_, &LobbyWindow::OpenPage, this, [](const QString& url, const QString& home) {
        if (BrowserWindow* browser = SiteBrowser()) {
            browser->OpenPage(url, home);
        }
    });
    connect(lobbyWindow_, &LobbyWindow::Message, this,
            [this](const QString& text) { window_.ShowNotice(text.toStdString()); });
    // sendingOwnLine_ is set only for the length of SendChat. If the session reports the player's
    // own line through ChatLine during that call, the line is added without opening the chat
    // window.
    connect(chat_, &WebChatWindow::Send, this, [this](const QString& text) {
        if (session_) {
            sendingOwnLine_ = true;
            session_->SendChat(text.toStdString());
            sendingOwnLine_ = false;
        }
    });
    connect(bitBtn1_, &QPushButton::clicked, this, &WebPlay::ShowChat);
}

WebPlay::~WebPlay() {
    // Ending the session here makes the loop let go of it before it is destroyed.
    endSession();
}

void WebPlay::SetAutoPlay(bool on) {
    autoPlay_ = on;
    // The game loop gets the same flag. The tick interval set next goes from 1200 ms, used for a
    // person, to kAutoPlayTick, 300 ms.
    window_.Loop().SetWebAutoPlay(on);
    // Nobody waits for a person: the demonstration keeps a brisker pace.
    window_.Loop().SetWebTickInterval(on ? kAutoPlayTick : 1200);
}

bool WebPlay::InGame() const {
    // Every condition must hold: a session not yet left, the loop in a web game with a game
    // present, and a match that is not over. A finished match counts as not in game, so "Continue"
    // can start again.
    return session_ && !session_->Left() && window_.Loop().InWebGame() && window_.Loop().Game() != nullptr &&
           !window_.Loop().Game()->matchOver;
}

// Entering the web mode

void WebPlay::StartWebmode1Execute() {
    GameLoop& loop = window_.Loop();
    // While a web game runs the command does nothing, so a second click cannot restart it.
    if (InGame()) {
        return;
    }
    // A running local match is abandoned only after the player answers Yes. Auto-play skips the
    // question.
    if (loop.MatchRunning() && !autoPlay_ &&
        !window_.Dialogs().AskYesNo(
            &window_, "Quenlor Series",
            QString::fromStdString(Tr("Do you really want to stop the current game?")))) {
        return;
    }
    // If the abandon cannot be logged, the message is shown but entering web mode still goes on.
    const Status logged = loop.AbandonMatch();
    if (!logged) {
        window_.ShowNotice(logged.message());
    }
    // Any earlier session is ended and the local timer stopped before the lobby opens, so nothing
    // from the last game keeps running.
    endSession();
    window_.Timer1().stop();
    window_.ShowFollowingRound(false);
    bitBtn1_->hide();
    // The title takes the lobby's current competition name when there is one.
    if (const cCompetition* current = lobby_.CurrentCompetition()) {
        options_.rule = current->name;
    }
    window_.ShowTitle(options_.rule);
    window_.View().RebuildScene(false);
    window_.MenuPanel().hide();
    webActions();
    // Every request of web play goes through the proxies of the options as they are now.
    web::ConfigureHttpClient(options_);

    // The dialog lives on the stack only for the length of exec. signIn_ points at it meanwhile so
    // AccountCreated can fill it, and is set back to null before the dialog goes.
    SignInDialog dialog(options_, lobby_, lobbyWindow_, &window_);
    if (autoPlay_) {
        // In auto-play the sign-in button is pressed 300 ms later, once exec's event loop is
        // running, and autoConnect starts watching the lobby.
        QTimer::singleShot(300, &dialog, [&dialog] { dialog.SignInClick(); });
        autoConnect();
    }
    signIn_ = &dialog;
    dialog.exec();
    signIn_ = nullptr;
    // If there is no session when the dialog returns, the menu goes back to local play. If there
    // is one, the web actions set above stay.
    if (!session_) {
        localActions();
    }
}

// Connects as soon as the lobby shows a competition it can connect to.
void WebPlay::autoConnect() {
    // The timer is owned by this object and checks every 300 ms. It deletes itself once a session
    // exists or the lobby has left NotConnected.
    auto* timer = new QTimer(this);
    timer->setInterval(300);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        if (session_ || lobby_.State() != web::LobbyState::NotConnected) {
            timer->deleteLater();
            return;
        }
        // It connects only while the lobby window is on screen and offers a connection, then
        // redraws the window with the new state.
        if (lobbyWindow_->isVisible() && lobby_.ConnectEnabled()) {
            lobby_.Connect();
            lobbyWindow_->Refresh();
        }
    });
    timer->start();
}

void WebPlay::DemarrerPartieWeb(const web::SeatedAt& seat) {
    window_.MenuPanel().hide();
    // Any earlier session is ended first, so only one session and one SessionTurn exist at a time.
    endSession();
    // Chat is allowed only when the competition's number1 is 0. The same flag goes into the setup
    // and later decides whether the message button is enabled.
    chatAllowed_ = seat.competition.number1 == 0;
    options_.rule = seat.competition.name;
    window_.ShowTitle(options_.rule);
    window_.ShowFollowingRound(false);
    window_.Timer1().stop();
    bitBtn1_->hide();
    chat_->Clear();
    webActions();
    // Continue is shown but stays disabled until MatchEnded enables it.
    window_.Action("Continue1")->setVisible(true);
    window_.Action("Continue1")->setEnabled(false);

    web::WebGameSetup setup;
    setup.site = lobby_.Site();
    setup.values = seat.values;
    setup.ruleLabel = seat.competition.gameLabel;
    setup.chatAllowed = chatAllowed_;
    // A token in the seat's values switches the game to protected mode.
    setup.protectedMode = seat.values.token.has_value();
    if (autoPlay_) {
        // Auto-play polls every kAutoPlayPoll, 500 ms. Otherwise the setup keeps its own interval.
        setup.pollInterval = std::chrono::milliseconds(kAutoPlayPoll);
    }
    setup.programFolder = ProgramFolder();
    // Reset for each game, so auto-play greets the table once per game.
    greeted_ = false;
    // The session gets this object as its host, so its reports come back through ShowMessage,
    // GameBuilt, RoundDealt and the other host methods. turn_ wraps the session for the loop
    // before Start runs.
    session_ = std::make_unique<web::WebGameSession>(window_.Loop().Holder(), options_, *this, setup);
    turn_ = std::make_unique<SessionTurn>(*session_);
    session_->Start(mainCounter_);
}

// Leaving

void WebPlay::QuitPartieWeb() {
    if (lobbyWindow_->isVisible()) {
        // Any open lobby is closed first. The server hears of the exit only if a session exists,
        // but the menu returns to local play either way.
        lobbyWindow_->reject();
    }
    if (session_) {
        session_->Quit(mainCounter_);
    }
    localActions();
}

void WebPlay::QuitWhileClosing() {
    // A session that was already left is not quit a second time. Here the server is told first and
    // the lobby is closed afterwards.
    if (session_ && !session_->Left()) {
        session_->QuitWhileClosing(mainCounter_);
    }
    if (lobbyWindow_->isVisible()) {
        lobbyWindow_->reject();
    }
}

void WebPlay::endSession() {
    // The loop lets go of the session before it goes.
    window_.Loop().LeaveWebGame();
    // turn_ is reset before session_ because turn_ holds a reference to the session.
    turn_.reset();
    session_.reset();
}

void WebPlay::MatchEnded() {
    if (const Jeu* game = window_.Loop().Game()) {
        std::string winners;
        // The names of the winning seats are joined with ", ", so seats 0 and 2 give "name0,
        // name2".
        for (const int seat : game->matchWinners) {
            winners += (winners.empty() ? "" : ", ") + game->players[static_cast<std::size_t>(seat)].name;
        }
        std::cerr << "quenlor: the web match is over, won by " << winners << "\n";
    }
    bitBtn1_->hide();
    localActions();
    // Continue is visible and enabled so the player can enter web mode again. InGame is false now
    // that the match is over.
    window_.Action("Continue1")->setVisible(true);
    window_.Action("Continue1")->setEnabled(true);
}

void WebPlay::webActions() {
    // These local-game commands are disabled during web play. Connect1 is left as it is here;
    // localActions enables it again.
    for (const char* name : {"NewGame1", "Parameters1", "Opengame1", "Options1"}) {
        window_.Action(name)->setEnabled(false);
    }
    window_.Action("StartWebmode1")->setVisible(false);
    window_.Action("QuitWebgame1")->setVisible(true);
    window_.Action("QuitWebgame1")->setEnabled(true);
    window_.Action("Continue1")->setVisible(true);
    window_.Action("Continue1")->setEnabled(false);
}

void WebPlay::localActions() {
    for (const char* name : {"NewGame1", "Parameters1", "Opengame1", "Options1", "Connect1"}) {
        window_.Action(name)->setEnabled(true);
    }
    window_.Action("StartWebmode1")->setVisible(true);
    window_.Action("StartWebmode1")->setEnabled(true);
    window_.Action("QuitWebgame1")->setVisible(false);
    window_.Action("Continue1")->setVisible(false);
}

// The chat

void WebPlay::ShowChat() {
    chat_->show();
    chat_->raise();
    // activateWindow gives the chat window keyboard focus, so typing goes straight to it.
    chat_->activateWindow();
}

void WebPlay::RefreshCompetitions() {
    // The list is reread, and the lobby window redrawn, only when signed in and not connected to a
    // competition.
    if (lobby_.State() == web::LobbyState::NotConnected && lobby_.SignedIn()) {
        lobby_.RefreshCompetitions();
        lobbyWindow_->Refresh();
    }
}

void WebPlay::AccountCreated(const QString& nickname, const QString& password) {
    // An account created while no sign-in dialog is open is ignored.
    if (signIn_ != nullptr) {
        signIn_->FillAccount(nickname, password);
    }
}

void WebPlay::PlaceButton() {
    QWidget* area = window_.centralWidget();
    if (area == nullptr) {
        return;
    }
    bitBtn1_->adjustSize();
    // The button stays 12 pixels from the left and bottom edges. With an area 600 high and a
    // button 30 high it lands at y 558, and at 0 if the area is shorter than the button plus 12.
    bitBtn1_->move(12, std::max(0, area->height() - bitBtn1_->height() - 12));
    bitBtn1_->raise();
}

// What the session shows

void WebPlay::ShowMessage(const std::string& text) {
    window_.ShowMessage(text);
}

void WebPlay::ShowNotice(const std::string& text) {
    window_.ShowNotice(text);
}

void WebPlay::GameBuilt(const std::shared_ptr<Jeu_mbg>& game) {
    // The loop adopts the game with turn_ as its view of the session. turn_ already exists here
    // because it is created right after the session, before Start.
    window_.Loop().AdoptWebGame(game, turn_.get());
    window_.ShowTitle(options_.rule);
}

void WebPlay::RoundDealt() {
    window_.Loop().WebRoundDealt();
    if (autoPlay_) {
        std::cerr << "quenlor: a web round is dealt\n";
        // The demonstration greets the table once, as a player would.
        if (session_ && chatAllowed_ && !greeted_) {
            greeted_ = true;
            sendingOwnLine_ = true;
            session_->SendChat("Hello from " + options_.surname);
            sendingOwnLine_ = false;
        }
    }
    bitBtn1_->setVisible(true);
    // The button is shown for every round but works only when chat is allowed.
    bitBtn1_->setEnabled(chatAllowed_);
    PlaceButton();
    window_.View().RefreshScores();
}

void WebPlay::ChatLine(const std::string& line) {
    // In auto-play, lines from other players are also written to the error stream.
    if (autoPlay_ && !sendingOwnLine_) {
        std::cerr << "quenlor: chat: " << line << "\n";
    }
    // The window opens only for other players' lines; the player's own line is added quietly.
    chat_->AddLine(QString::fromStdString(line), !sendingOwnLine_);
}

void WebPlay::GameLeft() {
    // The loop leaves the web game, but the session object stays until endSession resets it.
    window_.Loop().LeaveWebGame();
    bitBtn1_->hide();
    localActions();
}

void WebPlay::PhotoReady(int seat, const std::filesystem::path& file) {
    std::filesystem::path photo = file;
    // A seat with no photo of its own gets the standard player picture if that file exists.
    // Otherwise an empty path is passed on.
    if (photo.empty()) {
        const std::filesystem::path standard =
            ProgramFolder() / "players" / "standard player" / "standard player.jpg";
        if (std::filesystem::exists(standard)) {
            photo = standard;
        }
    }
    window_.View().SetPlayerPhoto(seat, photo.string());
}

} // namespace quenlor
