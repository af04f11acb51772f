// Web play in the game window: "Start Web mode" through the sign-in dialog and the lobby to a
// seat at a server's table, the web game's session with its chat, photos and results, and
// leaving it. The main window owns one for the whole run.
#pragma once

#include "web/lobby_session.h"
#include "web/web_game_session.h"

#include <QObject>

#include <memory>

class QPushButton;

namespace quenlor {

class LobbyWindow;
class MainWindow;
class SignInDialog;
class WebChatWindow;

class WebPlay : public QObject, public web::WebSessionHost {
    Q_OBJECT

public:
    // The pace of --web-autoplay: ticks and polls in milliseconds.
    static constexpr int kAutoPlayTick = 300;
    static constexpr int kAutoPlayPoll = 500;

    WebPlay(MainWindow& window, ListeOptions& options, web::WebEndpoints site);
    ~WebPlay() override;

    // Demonstrations and tests: signs in with the remembered account, connects to the chosen
    // competition and lets the computer choose the local player's moves.
    void SetAutoPlay(bool on);

    // "Start Web mode", "Continue" and the menu panel's "START WEB MODE".
    void StartWebmode1Execute();
    // "Quit Web mode": the server hears that the player leaves.
    void QuitPartieWeb();
    // The program closes during a web game.
    void QuitWhileClosing();
    // A web game is being played (not left, match not over).
    bool InGame() const;
    // The match of a web game is over: local play is offered again, and "Continue".
    void MatchEnded();
    // The main window's "Send a message" (`BitBtn1`).
    void ShowChat();
    // The site says that a competition sign-up went through: the lobby's list is read again.
    void RefreshCompetitions();
    // The site created an account: an open sign-in dialog takes its nickname and password.
    void AccountCreated(const QString& nickname, const QString& password);
    void PlaceButton();

    web::LobbySession& Lobby() { return lobby_; }
    LobbyWindow& LobbyView() { return *lobbyWindow_; }
    WebChatWindow& Chat() { return *chat_; }
    web::WebGameSession* Session() { return session_.get(); }

    // WebSessionHost
    void ShowMessage(const std::string& text) override;
    void ShowNotice(const std::string& text) override;
    void GameBuilt(const std::shared_ptr<Jeu_mbg>& game) override;
    void RoundDealt() override;
    void ChatLine(const std::string& line) override;
    void GameLeft() override;
    void PhotoReady(int seat, const std::filesystem::path& file) override;

private:
    class SessionTurn;

    void DemarrerPartieWeb(const web::SeatedAt& seat);
    // The main window's actions while the web mode runs, and back for local play.
    void webActions();
    void localActions();
    void endSession();
    void autoConnect();

    MainWindow& window_;
    ListeOptions& options_;
    web::LobbySession lobby_;
    LobbyWindow* lobbyWindow_;
    SignInDialog* signIn_ = nullptr; // while the sign-in dialog is open
    WebChatWindow* chat_;
    QPushButton* bitBtn1_;
    std::unique_ptr<web::WebGameSession> session_;
    std::unique_ptr<SessionTurn> turn_;
    int mainCounter_ = 0;
    bool autoPlay_ = false;
    bool sendingOwnLine_ = false;
    bool chatAllowed_ = true;
    bool greeted_ = false;
};

} // namespace quenlor
