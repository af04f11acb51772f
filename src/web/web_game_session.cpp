// The timers and requests of a web game around WebGame.
#include "web/web_game_session.h"

#include "web/web_escapes.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace quenlor::web {
namespace {

// Thirty seconds for the local player's turn: the game loop arms timeUp_ through StartTimeLimit,
// Start and ReadyToContinue stop it, and when it fires timeUp() ends the game with kTooSlow.
constexpr std::chrono::milliseconds kTimeLimit{30000};
// The session leaves if fifty seconds pass without a deal, received moves, a chat line or a move
// that got through, since each of these restarts watchdog_.
constexpr std::chrono::milliseconds kWatchdog{50000};
// A move whose request failed is sent again every two seconds, until it gets through or the
// session is left.
constexpr std::chrono::milliseconds kRetryInterval{2000};
// A photo that does not come quickly is not worth holding the game for.
constexpr std::chrono::milliseconds kPhotoTimeout{5000};
// 512 * 1024 = 524288 bytes, the most GetToFile may write for one photo.
constexpr qint64 kMaxPhotoBytes = 512 * 1024;
// The file the server sends when a player has no photo is smaller than this.
constexpr std::uintmax_t kSmallestPhoto = 70;
// When the program closes it waits this long at most to tell the server.
constexpr std::chrono::milliseconds kClosingTimeout{1000};

// Shown on the panel after every Dealt outcome, the first deal included.
constexpr const char* kAllDealt = "All the players have taken their dominoes.";

// A player's name as a file name below players/net: nothing that leaves the folder.
bool isSafePhotoName(const std::string& name) {
    // Refuses an empty name, one over 64 characters, a leading dot and any "..", so "a..b" is
    // refused as well as "..".
    if (name.empty() || name.size() > 64 || name.front() == '.' || name.find("..") != std::string::npos) {
        return false;
    }
    // Control characters, DEL, path separators and the characters Windows forbids in file names
    // all make the name unusable.
    return std::none_of(name.begin(), name.end(), [](unsigned char c) {
        return c < 32 || c == 127 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
               c == '<' || c == '>' || c == '|';
    });
}

} // namespace

// game_ reads setup_.values.nickname, which works only because setup_ is declared before game_ and
// so is moved in first.
WebGameSession::WebGameSession(VueHolder& view, const ListeOptions& options, WebSessionHost& host,
                               WebGameSetup setup, QObject* parent)
    : QObject(parent), host_(host), setup_(std::move(setup)),
      game_(view, options, setup_.values.nickname, setup_.ruleLabel), random_(std::random_device{}()) {
    // The game sends its moves and its end-of-match report back through this session's
    // SendWebMessage and EnvoieRes.
    game_.SetSender(this);
    poll_.setInterval(setup_.pollInterval);
    timeUp_.setInterval(kTimeLimit);
    watchdog_.setInterval(kWatchdog);
    retry_.setInterval(kRetryInterval);
    // Every timer is single-shot and is re-armed by the code that handles it, so a slow request
    // never lets ticks pile up behind it.
    for (QTimer* timer : {&poll_, &timeUp_, &watchdog_, &retry_}) {
        timer->setSingleShot(true);
    }
    connect(&poll_, &QTimer::timeout, this, &WebGameSession::pollTick);
    connect(&timeUp_, &QTimer::timeout, this, &WebGameSession::timeUp);
    connect(&watchdog_, &QTimer::timeout, this, &WebGameSession::watchdog);
    // Each retry tick sends retryUrl_ again.
    connect(&retry_, &QTimer::timeout, this, &WebGameSession::sendMove);
    for (HttpSlot& slot : photoSlots_) {
        slot.SetTimeout(kPhotoTimeout);
    }
}

// StopTimers leaves retry_ running, so it is stopped here as well.
WebGameSession::~WebGameSession() {
    StopTimers();
    retry_.stop();
}

// A fresh value from 0 to 299999 inclusive for each request's iop.
int WebGameSession::randomIop() {
    return std::uniform_int_distribution<int>(0, 299999)(random_);
}

// The caller's counter is raised before use, so a counter of 4 sends 5. The watchdog is armed
// here, so a table that never deals ends the session after fifty seconds; fetchPhotos_ is set
// again so the next START fetches photos.
void WebGameSession::Start(int& mainCounter) {
    retry_.stop();
    watchdog_.start();
    timeUp_.stop();
    fetchPhotos_ = true;
    ++mainCounter;
    // The request's result is not checked: polling starts either way.
    readySlot_.Get(ReadyToStartUrl(setup_.values, mainCounter));
    if (!left_) {
        poll_.start();
    }
}

void WebGameSession::pollTick() {
    poll_.stop();
    if (left_) {
        return;
    }
    // Only protected mode reports the last command sequence it took; PollUrl then adds it as wack.
    const std::optional<std::int64_t> ack =
        setup_.protectedMode ? std::optional<std::int64_t>(acknowledged_) : std::nullopt;
    const HttpResult result = pollSlot_.Get(PollUrl(setup_.values, randomIop(), messageCounter_, ack));
    // A failed poll closes its slot and tries again at the next interval; the watchdog keeps
    // counting, so repeated failures end the session after fifty seconds.
    if (!result.ok) {
        pollSlot_.Close();
        if (!left_) {
            poll_.start();
        }
        return;
    }
    // From here, handlePollReply decides whether to poll again.
    handlePollReply(result.body);
}

void WebGameSession::handlePollReply(const std::string& body) {
    if (left_) {
        return;
    }
    const PollReply reply = ReadPollReply(body);
    if (reply.kind == PollReply::Kind::Cancelled) {
        // Also before the first deal: a table that never started leaves nobody waiting.
        const Jeu_mbg* game = game_.Game();
        // A missing game counts as running here, unlike in watchdog(), so a cancellation before
        // the first deal still tells the player.
        const bool running = game == nullptr || !game->matchOver;
        // The panel's text goes within two seconds; the message window keeps it in view.
        const std::string told = running && !suppressLeftMessage_ && !quitByUser_ ? kPlayerLeft : "";
        leave(told, told);
        return;
    }
    // An empty reply only schedules the next poll.
    if (reply.kind == PollReply::Kind::Nothing) {
        poll_.start();
        return;
    }
    for (const PollCommand& command : reply.commands) {
        // With acknowledged_ at 7 and commands numbered 7 and 8, the 7 is skipped, the 8 is
        // applied, and acknowledged_ becomes 8 for the next poll.
        if (command.sequence) {
            // Protected mode sends a command until a poll acknowledges it: each counts once.
            if (*command.sequence <= acknowledged_) {
                continue;
            }
            acknowledged_ = *command.sequence;
        }
        const CommandOutcome outcome = game_.Apply(command);
        switch (outcome.kind) {
        // The watchdog is stopped while the host takes the round and is restarted afterwards, so
        // the fifty seconds start once the round is dealt. Only the START command hands over a new
        // game, and photos are fetched once per Start.
        case CommandOutcome::Kind::Dealt:
            watchdog_.stop();
            if (command.name == kStart) {
                host_.GameBuilt(game_.SharedGame());
                if (fetchPhotos_) {
                    fetchPhotos_ = false;
                    fetchPhotos();
                }
            }
            host_.ShowMessage(kAllDealt);
            host_.RoundDealt();
            watchdog_.start();
            break;
        case CommandOutcome::Kind::MovesIn:
            watchdog_.start();
            break;
        case CommandOutcome::Kind::Chat:
            host_.ChatLine(outcome.chatName + ": " + outcome.chatText);
            // A chat line is a sign of life as much as a move.
            watchdog_.start();
            break;
        // A give-up is handled like a watchdog expiry; the remaining commands are dropped and
        // polling is not restarted.
        case CommandOutcome::Kind::GiveUp:
            watchdog();
            return;
        // The failure message goes both to the panel and to the message window.
        case CommandOutcome::Kind::Failed:
            // The server is told, so that the other players are not kept waiting.
            ++messageCounter_;
            sendQuit(messageCounter_);
            leave(outcome.message, outcome.message);
            return;
        case CommandOutcome::Kind::Nothing:
        case CommandOutcome::Kind::Revealed:
            break;
        }
        // Once left_ is set by any step above, the remaining commands are dropped.
        if (left_) {
            return;
        }
    }
    // Polling goes on unless currentSeat is -2 or the match is over; ReadyToContinue or
    // StartPollingIfStopped resumes it later.
    const Jeu_mbg* game = game_.Game();
    if (game == nullptr || (game->currentSeat != -2 && !game->matchOver)) {
        poll_.start();
    }
}

void WebGameSession::SendWebMessage(const std::string& text, bool chat) {
    Jeu_mbg* game = game_.Game();
    if (game == nullptr || left_) {
        return;
    }
    // Chat lines and moves share messageCounter_, which the request carries as viop.
    ++messageCounter_;
    const std::string url = SendUrl(setup_.values, game->moveCount, randomIop(), text, messageCounter_);
    // Chat goes out at once; a failed chat line is dropped, with no retry.
    if (chat) {
        if (!chatSlot_.Get(url).ok) {
            chatSlot_.Close();
        }
        return;
    }
    // The game calls this in the middle of its turn: the request goes out once the turn is
    // over, so no reply is handled while the game is half way through a move.
    retry_.stop();
    retryUrl_ = url;
    QTimer::singleShot(0, this, &WebGameSession::sendMove);
}

void WebGameSession::sendMove() {
    retry_.stop();
    // An empty retryUrl_ means nothing is pending: the move already got through, or leave()
    // cleared it.
    if (retryUrl_.empty()) {
        return;
    }
    const HttpResult result = moveSlot_.Get(retryUrl_);
    if (!result.ok) {
        moveSlot_.Close();
        if (!left_) {
            retry_.start();
        }
        return;
    }
    // A move that got through counts as a sign of life.
    retryUrl_.clear();
    if (!left_) {
        watchdog_.start();
    }
}

void WebGameSession::EnvoieRes() {
    if (left_) {
        return;
    }
    // The counter and the scores are taken now, while the match is ending, not when the request
    // goes out.
    ++messageCounter_;
    const std::string url = EndOfMatchUrl(setup_.values, messageCounter_, scores());
    // Called as the match ends, inside the game's turn: sent once the turn is over, after the
    // last move.
    QTimer::singleShot(0, this, [this, url] {
        // Any move still waiting is sent first, so the END report follows the last move; the
        // report's result is not checked.
        sendMove();
        reportSlot_.Get(url);
    });
}

void WebGameSession::SendChat(const std::string& typed) {
    if (typed.empty() || !setup_.chatAllowed) {
        return;
    }
    std::string shown = typed;
    // Only the local echo has its apostrophes turned into spaces, so "it's" shows as "it s"; the
    // server gets the typed text through EscapeChatText.
    std::replace(shown.begin(), shown.end(), '\'', ' ');
    host_.ChatLine(setup_.values.nickname + ": " + shown);
    SendWebMessage(SendTextMessage(game_.Position(), EscapeChatText(typed)), true);
}

void WebGameSession::ReadyToContinue() {
    const Jeu_mbg* game = game_.Game();
    if (game == nullptr || left_) {
        return;
    }
    timeUp_.stop();
    // ServerSeatOf turns the game's next starter into the server's seat numbering.
    const int starter = ServerSeatOf(game->nextStarter, game_.SeatCount(), game_.Position());
    readySlot_.Get(ReadyToContinueUrl(setup_.values, randomIop(), starter));
    if (!left_) {
        poll_.start();
    }
}

void WebGameSession::StartPollingIfStopped() {
    if (!poll_.isActive() && !left_) {
        poll_.start();
    }
}

// retry_ is left alone, so a pending move keeps being retried; only leave() and the destructor
// stop it.
void WebGameSession::StopTimers() {
    poll_.stop();
    timeUp_.stop();
    watchdog_.stop();
}

void WebGameSession::PlayPendingMoves() {
    if (left_ || game_.Game() == nullptr) {
        return;
    }
    std::string detail;
    // Only a refusal that also leaves game_ failed ends the game: the server is told, then the
    // session leaves with kBadMove.
    if (!game_.ApplyPendingMoves(&detail) && game_.Failed()) {
        ++messageCounter_;
        sendQuit(messageCounter_);
        leave(kBadMove, kBadMove);
    }
}

void WebGameSession::timeUp() {
    StopTimers();
    Jeu_mbg* game = game_.Game();
    // Without a game there is no match to quit, so the server is told only when one exists.
    if (game != nullptr) {
        ++messageCounter_;
        sendQuit(messageCounter_);
    }
    suppressLeftMessage_ = true;
    leave(kTooSlow, kTooSlow);
}

void WebGameSession::watchdog() {
    const Jeu_mbg* game = game_.Game();
    // With no game yet, the session leaves in silence; the panel text is always empty here.
    const bool running = game != nullptr && !game->matchOver;
    const bool quiet = suppressLeftMessage_ || quitByUser_;
    leave("", running && !quiet ? kPlayerLeft : "");
}

void WebGameSession::leave(const std::string& panelText, const std::string& notice) {
    // Only the first call acts; a later timer, reply or Quit finds left_ set and returns.
    if (left_) {
        return;
    }
    left_ = true;
    StopTimers();
    // Nothing more goes out once the game is left.
    retry_.stop();
    retryUrl_.clear();
    // The match is marked over only once a round has started; GameLeft is called last, after both
    // messages.
    if (Jeu_mbg* game = game_.Game(); game != nullptr && game->roundStarted) {
        game->matchOver = true;
    }
    if (!panelText.empty()) {
        host_.ShowMessage(panelText);
    }
    if (!notice.empty()) {
        host_.ShowNotice(notice);
    }
    host_.GameLeft();
}

void WebGameSession::Quit(int& mainCounter) {
    // Set before watchdog() runs, so leaving shows no kPlayerLeft.
    quitByUser_ = true;
    const Jeu_mbg* game = game_.Game();
    // The server is told only about a match still being played.
    if (game != nullptr && !game->matchOver && !left_) {
        ++mainCounter;
        sendQuit(mainCounter);
    }
    watchdog();
}

void WebGameSession::QuitWhileClosing(int& mainCounter) {
    // The short timeout stays on reportSlot_ for any later request too.
    reportSlot_.SetTimeout(kClosingTimeout);
    Quit(mainCounter);
}

void WebGameSession::sendQuit(int counter) {
    // A failed quit closes the slot, with no retry.
    if (!reportSlot_.Get(QuitUrl(setup_.values, counter, scores())).ok) {
        reportSlot_.Close();
    }
}

std::vector<int> WebGameSession::scores() const {
    // One score per player, in the game's order; without a game the list is empty and the report
    // carries no scJ pairs.
    std::vector<int> result;
    if (const Jeu_mbg* game = game_.Game()) {
        for (const Joueur& player : game->players) {
            result.push_back(player.score);
        }
    }
    return result;
}

void WebGameSession::fetchPhotos() {
    const int n = game_.SeatCount();
    const std::filesystem::path folder = setup_.programFolder / "players" / "net";
    std::error_code ec;
    // A folder that cannot be made sets ec, and then every seat gets the standard picture.
    std::filesystem::create_directories(folder, ec);
    std::size_t slot = 0;
    // Seats 0, 2 and 3 only, and only those below the seat count; slot advances only for a
    // download, so at most three of photoSlots_ are used.
    for (const int seat : {0, 2, 3}) {
        if (seat >= n) {
            continue;
        }
        const std::string& name = game_.Names()[static_cast<std::size_t>(seat)];
        if (!isSafePhotoName(name) || ec) {
            host_.PhotoReady(seat, {});
            continue;
        }
        const std::filesystem::path file = folder / (name + ".jpg");
        const HttpResult result =
            photoSlots_[slot++].GetToFile(PhotoUrl(setup_.site, name), file, kMaxPhotoBytes);
        std::error_code sizeError;
        // When file_size fails it returns a large value, so !sizeError is what rejects a missing
        // file; a file of 70 bytes or less is taken as the server's no-photo file.
        const bool usable =
            result.ok && std::filesystem::file_size(file, sizeError) > kSmallestPhoto && !sizeError;
        host_.PhotoReady(seat, usable ? file : std::filesystem::path());
        // The host may have ended the session while a photo came in; the remaining seats are then
        // skipped.
        if (left_) {
            return;
        }
    }
}

} // namespace quenlor::web
