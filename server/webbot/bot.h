// One protocol-level player: it signs up through the site, signs in, waits in the lobby and
// plays web games the way the desktop client does, the rules library choosing its moves.
#pragma once

#include "http_client.h"

#include "engine/vue_jeu.h"
#include "options/liste_options.h"
#include "variants/jeu_mbg.h"
#include "variants/web_move.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace quenlor::webbot {

struct BotOptions {
    std::string site;        // "http://host:port/", the server root
    std::string competition; // empty: the first Martinican competition
    std::chrono::milliseconds pollInterval{200};
    std::chrono::seconds matchTimeout{180};
    // Protected mode: a session token after sign-in, only its own hand, numbered replies.
    bool protectedMode = false;
    // A file that receives every game poll reply as it came ("REPLY length" then the bytes).
    std::string transcript;
    // No sign of life from the game for this long ends it, as the client's watchdog does.
    std::chrono::seconds watchdog{50};
};

class Bot : public WebSender {
public:
    Bot(BotOptions options, std::string nickname, std::string password);

    bool SignUp(std::string& error);
    // Protected mode: trades the password for a session token; nothing to do otherwise.
    bool SignIn(std::string& error);
    // Registers for the chosen (or the first) Martinican competition unless already registered.
    bool JoinCompetition(std::string& error);
    // One whole match, from the lobby to the result report; the winners by nickname.
    bool PlayMatch(std::vector<std::string>& winners, std::string& error);
    // The winners of the player's latest game as the server recorded them; false when the
    // latest recorded game is not a finished one.
    bool RecordedWinners(std::vector<std::string>& winners, std::string& gameId, std::string& error);

    const std::string& Nickname() const { return nickname_; }

    void SendWebMessage(const std::string& text, bool chat) override;
    void EnvoieRes() override;

private:
    struct Pending {
        int moveNumber;
        WebMove move;
        std::optional<Domino> shown; // protected mode: the laid domino, unknown until now
    };
    HttpResult Get(const std::string& url, bool encode = true);
    // Requests whose repetition changes nothing, sent until the server answers.
    void GetUntilAnswered(const std::string& url);
    std::string Auth() const;
    bool WaitForSeat(std::string& error);
    // Processes one poll reply; false when the game was cancelled.
    bool HandleReply(const std::string& reply, std::string& error);
    // Protected mode: the numbered commands not handled yet, in order.
    bool HandleProtectedReply(const std::string& reply, std::string& error);
    void Record(const std::string& body);
    void ApplyPending();
    void PlayOwnTurn();
    void Flush();
    int LocalSeat(int serverSeat) const { return (n_ + serverSeat - p_ + 1) % n_; }

    BotOptions options_;
    std::string nickname_;
    std::string password_;
    std::string token_;
    std::int64_t gameSeq_ = 0;  // last numbered game command handled
    std::int64_t lobbySeq_ = 0; // last numbered lobby message read
    std::string competition_;
    std::string competitionServer_;
    int lobbyCounter_ = 0;
    int messageCounter_ = 0;
    int n_ = 0;
    int p_ = 0;
    bool continueSent_ = false;
    std::vector<Pending> pending_;
    std::vector<std::string> outbox_; // messages the game sent, to go out once it returns

    VueJeu view_;
    VueHolder holder_{view_};
    ListeOptions gameOptions_;
    std::unique_ptr<Jeu_mbg> game_;
};

} // namespace quenlor::webbot
