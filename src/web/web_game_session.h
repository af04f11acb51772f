// A web game from the moment the server seats the user: the poll every two seconds, the
// sending of the local player's moves and chat, the end-of-match report, the time limit, the
// watchdog and leaving. The game itself is WebGame's; what the player sees goes through
// WebSessionHost, so the session runs under QCoreApplication in tests.
#pragma once

#include "web/http_slot.h"
#include "web/web_game.h"
#include "web/web_requests.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace quenlor::web {

// What the session asks of the program around it.
class WebSessionHost {
public:
    virtual ~WebSessionHost() = default;
    // The message panel over the table, and the message window.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void ShowNotice(const std::string& text) = 0;
    // "START" built a new game and dealt its first round: the game loop takes it over.
    virtual void GameBuilt(const std::shared_ptr<Jeu_mbg>& game) = 0;
    // A round was dealt and started (the first one too): the loop's timer runs again.
    virtual void RoundDealt() = 0;
    // Another player's chat line, "name: text".
    virtual void ChatLine(const std::string& line) = 0;
    // The game is over without a result (time limit, an opponent gone, a bad reply, leaving):
    // the loop stops and the main window goes back to local play.
    virtual void GameLeft() = 0;
    // A seat's photo arrived; `file` is empty when the standard picture should stand in.
    virtual void PhotoReady(int seat, const std::filesystem::path& file) = 0;
};

// What the lobby hands over when the server seats the user.
struct WebGameSetup {
    WebEndpoints site;
    RequestValues values;  // nickname, password or token, competition, its server …
    std::string ruleLabel; // the competition's game
    bool chatAllowed = true;
    bool protectedMode = false;
    std::filesystem::path programFolder; // photos go to players/net below it
    // How often the game is polled; tests poll faster than the program's two seconds.
    std::chrono::milliseconds pollInterval{2000};
};

class WebGameSession : public QObject, public WebSender {
    Q_OBJECT

public:
    static constexpr const char* kPlayerLeft = "One of the players have left the game.";
    static constexpr const char* kTooSlow = "You have lost the game because you took too much time to play.";

    WebGameSession(VueHolder& view, const ListeOptions& options, WebSessionHost& host, WebGameSetup setup,
                   QObject* parent = nullptr);
    ~WebGameSession() override;

    // Sends "ready to start" and begins polling; `mainCounter` is the main window's counter.
    void Start(int& mainCounter);
    // The user leaves: the server is told, and the game ends without a message.
    void Quit(int& mainCounter);
    // The same, within a second at most: the program is closing.
    void QuitWhileClosing(int& mainCounter);

    // The game loop's part
    // "Following round": polling resumes and the server hears which seat starts.
    void ReadyToContinue();
    // The local player's turn begins or ends (the time limit runs only during it).
    void StartTimeLimit() { timeUp_.start(); }
    void StopTimeLimit() { timeUp_.stop(); }
    bool TimeLimitRunning() const { return timeUp_.isActive(); }
    // A sign of life: the local turn or a round ended.
    void RestartWatchdog() { watchdog_.start(); }
    void StartPollingIfStopped();
    void StopPolling() { poll_.stop(); }
    void StopTimers();
    // After the local player's move: received moves that wait for it are played.
    void PlayPendingMoves();

    // WebSender, called by the game while it plays the local player's turn and the match end.
    void SendWebMessage(const std::string& text, bool chat) override;
    void EnvoieRes() override;

    // The chat window's "Send": the text as typed.
    void SendChat(const std::string& typed);

    WebGame& Game() { return game_; }
    const WebGameSetup& Setup() const { return setup_; }
    bool Left() const { return left_; }
    int MessageCounter() const { return messageCounter_; }

private:
    void pollTick();
    void handlePollReply(const std::string& body);
    void sendMove();
    void timeUp();
    void watchdog();
    // Ends the game for this session: the panel text and the message window, either may be empty.
    void leave(const std::string& panelText, const std::string& notice);
    void sendQuit(int counter);
    void fetchPhotos();
    std::vector<int> scores() const;
    int randomIop();

    WebSessionHost& host_;
    WebGameSetup setup_;
    WebGame game_;
    HttpSlot pollSlot_, moveSlot_, chatSlot_, readySlot_, reportSlot_;
    std::array<HttpSlot, 3> photoSlots_;
    QTimer poll_, timeUp_, watchdog_, retry_;
    int messageCounter_ = 0;
    std::string retryUrl_;
    std::int64_t acknowledged_ = 0;
    bool fetchPhotos_ = true;
    bool quitByUser_ = false;
    bool suppressLeftMessage_ = false;
    bool left_ = false;
    std::mt19937 random_;
};

} // namespace quenlor::web
