// The web lobby without widgets: the competition list and the sign-in state, connecting to a
// competition, polling its server every second for messages and (every fifth second) the
// player list, disconnecting, and handing over to the web game when the server seats the user.
// Everything runs on the thread of the event loop; a request waits inside it.
#pragma once

#include "options/liste_options.h"
#include "web/http_slot.h"
#include "web/lobby_lists.h"
#include "web/lobby_photo.h"
#include "web/web_replies.h"
#include "web/web_requests.h"

#include <QTimer>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quenlor::web {

// What the web game needs once the server has seated the user.
struct SeatedAt {
    cCompetition competition; // its name, rule label and server address
    RequestValues values;     // nickname, password, competition, server, address and port
    int lobbyCounter = 0;     // the last "iop" the lobby sent
    aMessage message;         // the code-5 message
};

enum class LobbyState {
    NotConnected,
    Connecting, // the connect request is on its way
    Connected,  // polling
};

// How the lobby reaches its owner; every hook may be left empty.
struct LobbyEvents {
    std::function<void()> changed{};                  // anything shown changed
    std::function<void(const std::string&)> notice{}; // a message for the message window
    std::function<void()> connectStarted{};           // a running game must end
    std::function<void(bool)> netControlsEnabled{};   // the options' network page
    std::function<void(const SeatedAt&)> seated{};    // start the web game
    std::function<void(const std::string& url, const std::string& homeUrl)> openPage{}; // built-in browser
};

class LobbySession {
public:
    static constexpr std::chrono::milliseconds kPollInterval{1000};
    static constexpr int kPollCycle = 4; // messages four times, then keep-alive and the player list
    static constexpr const char* kProgramVersion = "2.3.0";

    // The nickname, password, port, chosen competition and accounts live in `options`, which
    // must outlive the session.
    LobbySession(ListeOptions& options, WebEndpoints site);
    LobbySession(const LobbySession&) = delete;
    LobbySession& operator=(const LobbySession&) = delete;

    void SetEvents(LobbyEvents events) { events_ = std::move(events); }
    const WebEndpoints& Site() const { return site_; }
    ListeOptions& Options() { return options_; }

    // Sign-in and the competition list

    // Asks for the competition list with the "Surname" and "Password" options and reads it.
    // True when the server signed the user in.
    bool RefreshCompetitions();
    bool SignedIn() const { return signedIn_; }
    // The server gave a session token for the nickname and password in the options: every
    // request carries it in place of the password, and games are played in protected mode.
    bool ProtectedMode() const { return TokenHolds(); }
    const std::vector<cCompetition>& Competitions() const { return competitions_; }
    const cCompetition* CurrentCompetition() const;
    // The main window's "Sign up" entry: hidden once signed in with a current competition.
    bool SignUpVisible() const { return signUpVisible_; }

    // The competition grid, row 1 being Rows()[0]

    const std::vector<CompetitionRow>& Rows() const { return rows_; }
    int SelectedRow() const { return selectedRow_; }
    void SelectRow(int row);
    bool RowConnectable(int row) const;
    bool RowCanSignUp(int row) const;
    // The "Sign up" link and its popup item; never for a row that cannot be signed up for.
    bool SignUpEnabled() const { return signUpEnabled_ && RowCanSignUp(selectedRow_); }
    bool ConnectEnabled() const;
    bool DisconnectEnabled() const { return state_ != LobbyState::NotConnected; }
    bool RefreshEnabled() const { return state_ == LobbyState::NotConnected; }
    bool CompetitionsEnabled() const { return state_ == LobbyState::NotConnected; }

    // The players of the competition

    const std::vector<PlayerRow>& PlayerRows() const { return playerRows_; }
    bool PlayersEnabled() const { return state_ == LobbyState::Connected; }
    int SelectedPlayerRow() const { return selectedPlayer_; }
    void SelectPlayerRow(int row);
    const std::vector<std::string>& Opponents() const { return opponents_; }
    const std::string& SelectedOpponent() const { return selectedOpponent_; }
    void SelectOpponent(const std::string& name) { selectedOpponent_ = name; }
    const std::vector<aMessage>& Messages() const { return messages_; }
    const std::string& Status() const { return status_; }
    LobbyState State() const { return state_; }

    // Commands

    void Shown();      // the lobby window appears
    void Connect();    // "Connect"
    void Disconnect(); // "Disconnect"
    void Close();      // the lobby window closes: polling ends, disconnecting when connected
    // One tick of the polling timer; the timer calls it every second while connected.
    void Timer4Timer();

    // Counters
    int LobbyCounter() const { return lobbyCounter_; }
    int SavedCounter() const { return savedCounter_; }
    int PollStep() const { return pollStep_; }
    bool LobbyStopped() const { return lobbyStopped_; }
    bool Polling() const { return timer4_.isActive(); }

    // Site pages: index page, "?lg=", nickname, "&pw=", password, "&dwl=1&opt=", page,
    // "&lang=", the web content language, then `tail`; each value encoded.
    std::string PageUrl(int page, const std::string& tail = {}) const;
    void OpenSignUpPage();  // page 18 for the selected row's competition
    void OpenPhotoPage();   // page 15
    void OpenContactPage(); // page 16
    void OpenPage(int page, const std::string& tail = {});

    // The own photo: refreshed after every competition list and on request.
    void RefreshPhoto();
    const std::filesystem::path& Photo() const { return photo_; }
    void ClearPhoto();

private:
    RequestValues Values() const;
    // Asks for a session token unless one stands for the options' nickname and password.
    void RequestToken();
    bool TokenHolds() const;
    void ReadCompetitionReply(const HttpResult& result);
    void ReadConnectReply(const HttpResult& result);
    void ReadPlayersReply(const std::string& reply);
    void ReadMessagesReply(const std::string& reply);
    void FillLists(const PlayerListsReply& lists, bool keepSelection);
    // A rejection or a failed connection: polling ends until the next "Connect". An empty
    // status shows "Not connected"; an empty message shows nothing.
    void StopConnection(const std::string& status, const std::string& message);
    // A "*rj:" reply: its reason's text on the status line ("id" only in the message window).
    void Rejected(const std::string& reply);
    void SendDisconnect();
    void Seat(const aMessage& message);
    void RestartPolling();
    bool ReplyIsCurrent(int generation) const;
    void Changed();
    void Notice(const std::string& text);
    void NetControls(bool enabled);

    ListeOptions& options_;
    WebEndpoints site_;
    LobbyEvents events_;

    // Program-wide web state
    bool signedIn_ = false;
    std::optional<std::string> token_;
    std::pair<std::string, std::string> tokenAccount_; // the nickname and password it stands for
    std::vector<cCompetition> competitions_;
    std::optional<std::size_t> current_;
    bool signUpVisible_ = true;

    // The competition grid
    std::vector<CompetitionRow> rows_;
    int selectedRow_ = 1;
    bool signUpEnabled_ = false;

    // The connection
    LobbyState state_ = LobbyState::NotConnected;
    int generation_ = 0; // a reply to an earlier connection changes nothing
    int lobbyCounter_ = 0;
    int savedCounter_ = 0;
    int pollStep_ = 0;
    std::int64_t messagesAck_ = 0; // protected mode: the highest lobby message number read
    bool lobbyStopped_ = false;
    RequestValues connected_;
    QTimer timer4_;

    std::vector<PlayerRow> playerRows_;
    int selectedPlayer_ = 1;
    std::vector<std::string> opponents_;
    std::string selectedOpponent_;
    std::vector<aMessage> messages_;
    std::string status_;

    std::filesystem::path photo_;
    OwnPhoto ownPhoto_;

    // One client per request, so that a disconnect can go out while a poll waits.
    HttpSlot listSlot_;
    HttpSlot connectSlot_;
    HttpSlot disconnectSlot_;
    HttpSlot playersSlot_;
    HttpSlot messagesSlot_;
    HttpSlot keepAliveSlot_;
};

} // namespace quenlor::web
