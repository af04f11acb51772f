// The web lobby without widgets.
#include "web/lobby_session.h"

#include "common/date_time.h"
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "common/random.h"
#include "web/url_encoding.h"
#include "web/web_escapes.h"

#include <algorithm>

namespace quenlor::web {
namespace {

constexpr const char* kNotConnected = "Not connected";
constexpr const char* kCannotConnect = "Impossible to connect to the server";
// Passed to Random for each competition list request.
constexpr int kCompetitionListIopRange = 10000;

} // namespace

// Starts signed out, with the placeholder competition row, an empty player grid and the Not
// connected status. The poll timer is set up but not started, and the picture is none.jpg when
// that file exists, otherwise empty.
LobbySession::LobbySession(ListeOptions& options, WebEndpoints site)
    : options_(options), site_(std::move(site)), rows_(CompetitionRows({})), playerRows_(EmptyPlayerRows()),
      status_(Tr(kNotConnected)) {
    timer4_.setObjectName("Timer4");
    timer4_.setInterval(kPollInterval);
    QObject::connect(&timer4_, &QTimer::timeout, &timer4_, [this] { Timer4Timer(); });
    photo_ = ProgramPath("players\\net\\none.jpg");
    std::error_code error;
    if (!std::filesystem::is_regular_file(photo_, error)) {
        photo_.clear();
    }
}

// Sign-in and the competition list

bool LobbySession::RefreshCompetitions() {
    // Gets or reuses a session token first, so Values() can carry it in the list request.
    RequestToken();
    const HttpResult result =
        listSlot_.Get(CompetitionListUrl(site_, Values(), Random(kCompetitionListIopRange)));
    if (!result.ok) {
        // The reply is still read after a failure, so the session falls back to signed out and the
        // user is told.
        listSlot_.Close();
    }
    ReadCompetitionReply(result);
    return signedIn_;
}

void LobbySession::ReadCompetitionReply(const HttpResult& result) {
    // Only a competition list signs in: a failed request, a page of the wrong server or a
    // refusal all leave the user signed out.
    signedIn_ = result.ok && ReadTag(result.body) == ReplyTag::CompetitionList;
    competitions_.clear();
    current_.reset();
    if (signedIn_) {
        competitions_ = ReadCompetitionList(result.body).competitions;
    }
    rows_ = CompetitionRows(competitions_);
    // Row 1 is selected unless the stored competition is listed and signed up. A stored
    // competition that is listed but not signed up stops the search and leaves current_ empty.
    selectedRow_ = 1;
    for (std::size_t i = 0; i < competitions_.size(); ++i) {
        if (competitions_[i].name == options_.webCompetition) {
            if (competitions_[i].signedUp) {
                current_ = i;
                selectedRow_ = static_cast<int>(i) + 1;
            }
            break;
        }
    }
    // Sign-up shows unless the user is signed in with a current competition. It stays enabled only
    // while signed out, until a row is chosen.
    signUpVisible_ = !(signedIn_ && current_);
    signUpEnabled_ = !signedIn_;
    if (!result.ok) {
        Notice(Tr(kCannotConnect));
    }
    if (signedIn_) {
        RefreshPhoto();
    }
    Changed();
}

const cCompetition* LobbySession::CurrentCompetition() const {
    // current_ indexes competitions_, and both are reset together in ReadCompetitionReply, so the
    // pointer holds until the next reply.
    return current_ ? &competitions_[*current_] : nullptr;
}

// The competition grid

bool LobbySession::RowConnectable(int row) const {
    // Rows count from 1, as the grid shows them. Row 0 and rows past the end are neither
    // connectable nor open to sign-up.
    return row >= 1 && row <= static_cast<int>(rows_.size()) && IsConnectable(rows_[row - 1]);
}

bool LobbySession::RowCanSignUp(int row) const {
    return row >= 1 && row <= static_cast<int>(rows_.size()) && CanSignUp(rows_[row - 1]);
}

bool LobbySession::ConnectEnabled() const {
    return state_ == LobbyState::NotConnected && RowConnectable(selectedRow_);
}

void LobbySession::SelectRow(int row) {
    if (row < 1 || row > static_cast<int>(rows_.size())) {
        return;
    }
    selectedRow_ = row;
    current_.reset();
    signUpEnabled_ = RowCanSignUp(row);
    // The placeholder row is not stored as the choice, so webCompetition survives while no list is
    // shown.
    if (!competitions_.empty()) {
        options_.webCompetition = rows_[row - 1].name;
    }
    // Found by name; when names repeat, the first match wins.
    const auto found = std::find_if(competitions_.begin(), competitions_.end(),
                                    [&](const cCompetition& c) { return c.name == rows_[row - 1].name; });
    if (found != competitions_.end() && found->signedUp) {
        current_ = static_cast<std::size_t>(found - competitions_.begin());
    }
    signUpVisible_ = !current_;
    Changed();
}

// The players of the competition

void LobbySession::SelectPlayerRow(int row) {
    if (row >= 1 && row <= static_cast<int>(playerRows_.size())) {
        selectedPlayer_ = row;
    }
}

void LobbySession::FillLists(const PlayerListsReply& lists, bool keepSelection) {
    std::string selectedName;
    // The selection is remembered by the first cell's text because the rows are rebuilt. If that
    // name is gone, the selection falls back to row 1.
    if (keepSelection && selectedPlayer_ >= 1 && selectedPlayer_ <= static_cast<int>(playerRows_.size())) {
        selectedName = playerRows_[selectedPlayer_ - 1][0];
    }
    const cCompetition* competition = CurrentCompetition();
    // Display names replace nicknames when the current competition has a nonzero number1.
    playerRows_ = web::PlayerRows(lists.players, competition && competition->number1 != 0);
    selectedPlayer_ = 1;
    if (!selectedName.empty()) {
        for (std::size_t i = 0; i < playerRows_.size(); ++i) {
            if (playerRows_[i][0] == selectedName) {
                selectedPlayer_ = static_cast<int>(i) + 1;
                break;
            }
        }
    }
    opponents_.clear();
    for (const aJoueur& opponent : lists.opponents) {
        opponents_.push_back(opponent.name);
    }
    // The chosen opponent survives a refresh only while still listed.
    if (!keepSelection ||
        std::find(opponents_.begin(), opponents_.end(), selectedOpponent_) == opponents_.end()) {
        selectedOpponent_.clear();
    }
}

// Commands

void LobbySession::Shown() {
    opponents_.clear();
    selectedOpponent_.clear();
    if (state_ == LobbyState::NotConnected) {
        playerRows_ = NotConnectedRows();
        status_ = Tr(kNotConnected);
    }
    Changed();
}

void LobbySession::Connect() {
    timer4_.stop();
    // The timer is stopped first, so no poll runs during the attempt. Without a connectable row,
    // or when not disconnected, nothing more happens.
    if (state_ != LobbyState::NotConnected || !RowConnectable(selectedRow_)) {
        return;
    }
    // The selected row is the competition to connect to, whatever the stored choice was.
    SelectRow(selectedRow_);
    status_ = Tr("Connecting...");
    if (events_.connectStarted) {
        events_.connectStarted();
    }
    NetControls(true);
    playerRows_ = EmptyPlayerRows();
    opponents_.clear();
    // An invalid nickname never reaches the server, and the state stays NotConnected.
    if (!IsValidNickname(options_.surname)) {
        status_ = Tr(std::string(kInvalidNicknameMessage));
        Notice(status_);
        playerRows_ = NotConnectedRows();
        Changed();
        return;
    }
    state_ = LobbyState::Connecting;
    NetControls(false);
    lobbyStopped_ = false;
    connected_ = Values();
    messagesAck_ = 0;
    pollStep_ = 0;
    // Continues from the counter saved at the last stop, so a new connection's counter runs past
    // the previous one's.
    lobbyCounter_ = savedCounter_ + 1;
    // Get runs the event loop. A Disconnect, Close or stop handled meanwhile bumps generation_, so
    // this reply is then dropped.
    const int generation = ++generation_;
    Changed();

    const HttpResult result = connectSlot_.Get(ConnectUrl(connected_, ConnectDateTime(Now()), lobbyCounter_));
    if (!ReplyIsCurrent(generation)) {
        return;
    }
    if (!result.ok) {
        connectSlot_.Close();
        StopConnection(Tr(kCannotConnect), Tr(kCannotConnect));
        return;
    }
    ReadConnectReply(result);
}

void LobbySession::ReadConnectReply(const HttpResult& result) {
    playerRows_ = EmptyPlayerRows();
    opponents_.clear();
    // Any reply without the connected tag, an unexpected page included, is handled as a refusal.
    if (ReadTag(result.body) != ReplyTag::Connected) {
        Rejected(result.body);
        return;
    }
    state_ = LobbyState::Connected;
    status_ = Tr("Connected - Waiting for opponents...");
    FillLists(ReadPlayerLists(result.body), false);
    messages_.clear();
    pollStep_ = 0;
    timer4_.start();
    Changed();
}

// The timer is stopped at each tick and restarted only after the reply is handled, so polls never
// overlap.
void LobbySession::Timer4Timer() {
    timer4_.stop();
    if (state_ != LobbyState::Connected) {
        return;
    }
    const int generation = generation_;
    // kPollCycle message polls are followed by one keep-alive and one player-list request, and
    // then the cycle starts again. Each request advances lobbyCounter_.
    if (pollStep_ < kPollCycle) {
        ++pollStep_;
        ++lobbyCounter_;
        const std::optional<std::int64_t> ack =
            connected_.token ? std::optional<std::int64_t>(messagesAck_) : std::nullopt;
        const HttpResult result = messagesSlot_.Get(MessagesUrl(connected_, lobbyCounter_, ack));
        if (!ReplyIsCurrent(generation)) {
            return;
        }
        if (!result.ok) {
            messagesSlot_.Close();
            RestartPolling();
            return;
        }
        ReadMessagesReply(result.body);
        return;
    }
    pollStep_ = 0;
    ++lobbyCounter_;
    // A failed keep-alive does not stop the cycle; only the player list's outcome decides.
    if (!keepAliveSlot_.Get(KeepAliveUrl(connected_, lobbyCounter_)).ok) {
        keepAliveSlot_.Close();
    }
    // The keep-alive's Get ran the event loop, so the session may have been stopped meanwhile.
    if (!ReplyIsCurrent(generation)) {
        return;
    }
    ++lobbyCounter_;
    const HttpResult result = playersSlot_.Get(PlayerListUrl(connected_, lobbyCounter_));
    if (!ReplyIsCurrent(generation)) {
        return;
    }
    if (!result.ok) {
        playersSlot_.Close();
        RestartPolling();
        return;
    }
    ReadPlayersReply(result.body);
}

void LobbySession::ReadMessagesReply(const std::string& reply) {
    const ReplyTag tag = ReadTag(reply);
    if (tag == ReplyTag::Rejected) {
        Rejected(reply);
        return;
    }
    if (tag == ReplyTag::Messages) {
        // A damaged record ends the reading; what came before it is kept.
        for (const aMessage& message : ReadMessages(reply).messages) {
            // Protected mode sends a message again until it is acknowledged: each counts once.
            if (connected_.token) {
                const std::optional<int> number = ParseWebInteger(message.text5);
                if (number && *number <= messagesAck_) {
                    continue;
                }
                // A message without a number is kept and counts as 0, which never lowers the
                // acknowledgement.
                messagesAck_ = std::max<std::int64_t>(messagesAck_, number.value_or(0));
            }
            messages_.push_back(message);
            // A seat message ends the reading: later messages in the same reply are dropped and
            // polling does not restart.
            if (message.code == aMessage::kSeated) {
                Seat(message);
                return;
            }
        }
    }
    RestartPolling();
}

void LobbySession::ReadPlayersReply(const std::string& reply) {
    const ReplyTag tag = ReadTag(reply);
    if (tag == ReplyTag::Rejected) {
        Rejected(reply);
        return;
    }
    if (tag == ReplyTag::PlayerLists) {
        FillLists(ReadPlayerLists(reply), true);
        Changed();
    }
    RestartPolling();
}

void LobbySession::Seat(const aMessage& message) {
    timer4_.stop();
    SeatedAt seat;
    if (const cCompetition* competition = CurrentCompetition()) {
        seat.competition = *competition;
    }
    seat.values = connected_;
    seat.lobbyCounter = lobbyCounter_;
    seat.message = message;
    // The lobby closes as the game starts; the server keeps a seated player at his table.
    SendDisconnect();
    Changed();
    if (events_.seated) {
        // seated runs only after the lobby has been marked not connected and listeners have been
        // told.
        events_.seated(seat);
    }
}

void LobbySession::Rejected(const std::string& reply) {
    const std::string_view reason = RejectionReason(reply);
    const std::string_view text = RejectionText(reason);
    const std::string shown = text.empty() ? std::string() : Tr(std::string(text));
    // An "id" refusal shows its text only as a notice, and the status reverts to Not connected. An
    // unknown reason gives no text, so there is no notice and the default status is shown.
    StopConnection(reason == "id" ? std::string() : shown, shown);
}

void LobbySession::StopConnection(const std::string& status, const std::string& message) {
    timer4_.stop();
    state_ = LobbyState::NotConnected;
    // Replies still in flight are ignored from here on.
    ++generation_;
    // Kept so the next Connect continues the counter.
    savedCounter_ = lobbyCounter_;
    // Polling a server that refused us would only be refused again.
    lobbyStopped_ = true;
    NetControls(true);
    playerRows_ = NotConnectedRows();
    opponents_.clear();
    status_ = status.empty() ? Tr(kNotConnected) : status;
    if (!message.empty()) {
        Notice(message);
    }
    Changed();
}

void LobbySession::Disconnect() {
    timer4_.stop();
    // The server is told only when connecting or connected.
    if (state_ != LobbyState::NotConnected) {
        SendDisconnect();
        Changed();
    }
}

void LobbySession::Close() {
    Disconnect();
    // Set even when already disconnected, so polling stays off.
    lobbyStopped_ = true;
}

void LobbySession::SendDisconnect() {
    timer4_.stop();
    // Polling ends whether or not the server hears of it.
    lobbyStopped_ = true;
    state_ = LobbyState::NotConnected;
    const int generation = ++generation_;
    status_ = Tr(kNotConnected);
    playerRows_ = NotConnectedRows();
    opponents_.clear();
    NetControls(true);
    ++lobbyCounter_;
    // Close is skipped if another action bumped generation_ while this request waited.
    if (!disconnectSlot_.Get(DisconnectUrl(connected_, lobbyCounter_)).ok && generation == generation_) {
        disconnectSlot_.Close();
    }
}

void LobbySession::RestartPolling() {
    // lobbyStopped_ is cleared only by Connect, so after any stop a late reply cannot restart the
    // timer.
    if (!lobbyStopped_ && state_ == LobbyState::Connected) {
        timer4_.start();
    }
}

bool LobbySession::ReplyIsCurrent(int generation) const {
    // A reply counts only if no stop, disconnect or new connect happened since its request and the
    // session is still connecting or connected.
    return generation == generation_ && state_ != LobbyState::NotConnected;
}

// Site pages

std::string LobbySession::PageUrl(int page, const std::string& tail) const {
    // The nickname, password and language are percent-encoded, but tail is appended as given, so
    // callers encode their own values.
    return site_.SiteIndexPage() + "?lg=" + EncodeQueryValue(options_.surname) +
           "&pw=" + EncodeQueryValue(options_.password) + "&dwl=1&opt=" + std::to_string(page) +
           "&lang=" + EncodeQueryValue(options_.universLanguage) + tail;
}

void LobbySession::OpenPage(int page, const std::string& tail) {
    if (events_.openPage) {
        // The second address is always page 10, with no tail.
        events_.openPage(PageUrl(page, tail), PageUrl(10));
    }
}

void LobbySession::OpenSignUpPage() {
    if (SignUpEnabled()) {
        // The competition name comes from the selected row and is encoded before it is appended.
        OpenPage(18, "&comp=" + EncodeQueryValue(rows_[selectedRow_ - 1].name));
    }
}

void LobbySession::OpenPhotoPage() {
    OpenPage(15, std::string("&ver=") + kProgramVersion);
}

void LobbySession::OpenContactPage() {
    OpenPage(16);
}

// The own photo

void LobbySession::RefreshPhoto() {
    // Refresh fetches while the event loop runs; photo_ takes whatever it returns, even an empty
    // path.
    photo_ = ownPhoto_.Refresh(site_, options_.surname, signedIn_);
    Changed();
}

void LobbySession::ClearPhoto() {
    photo_.clear();
    Changed();
}

// Helpers

void LobbySession::RequestToken() {
    // A token is reused while the nickname and password match the ones it was fetched for. Any
    // change fetches a new one.
    if (TokenHolds()) {
        return;
    }
    // Cleared before the request, so a failed or refused request leaves no token and later
    // requests go out without one.
    token_.reset();
    RequestValues v;
    v.nickname = options_.surname;
    v.password = options_.password;
    const HttpResult result = listSlot_.Get(SessionTokenUrl(site_, v));
    if (!result.ok) {
        listSlot_.Close();
        return;
    }
    // A server without protected mode refuses the request: the exact protocol is spoken then.
    if (std::optional<std::string> token = ReadSessionToken(result.body)) {
        token_ = std::move(*token);
        tokenAccount_ = {options_.surname, options_.password};
    }
}

bool LobbySession::TokenHolds() const {
    return token_ && tokenAccount_.first == options_.surname && tokenAccount_.second == options_.password;
}

RequestValues LobbySession::Values() const {
    RequestValues v;
    v.nickname = options_.surname;
    v.password = options_.password;
    // A token fetched for another account is left out.
    if (TokenHolds()) {
        v.token = token_;
    }
    v.serverPort = options_.serverPort;
    if (const cCompetition* competition = CurrentCompetition()) {
        v.competition = competition->name;
        v.serverUrl = competition->serverAddress;
    }
    return v;
}

void LobbySession::Changed() {
    if (events_.changed) {
        events_.changed();
    }
}

void LobbySession::Notice(const std::string& text) {
    // Empty texts are dropped, so callers may pass a message that might be empty.
    if (events_.notice && !text.empty()) {
        events_.notice(text);
    }
}

void LobbySession::NetControls(bool enabled) {
    if (events_.netControlsEnabled) {
        events_.netControlsEnabled(enabled);
    }
}

} // namespace quenlor::web
