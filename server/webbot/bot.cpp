// The bot's conversation with the server, request by request as the desktop client sends them.
#include "bot.h"

#include "players/tactic_chooser.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

namespace quenlor::webbot {
namespace {

// The rules library keeps one random generator for the whole program.
std::mutex gameMutex;

// Protected mode hides other seats' dominoes; the bot's game holds this value in their place,
// which no end ever shows, so a hidden domino is never playable and never opens a round.
constexpr int kHiddenPips = -1;
// A domino with a hidden half is stored as a pair of this value on both halves.
constexpr int kPlaceholder = 7;

// If either half is hidden, the whole domino becomes the placeholder pair; otherwise the pips pass
// through unchanged.
Domino FromWire(int a, int b) {
    return a == kHiddenPips || b == kHiddenPips ? Domino(kPlaceholder, kPlaceholder) : Domino(a, b);
}

// The client's message when the game ends without it.
constexpr const char* kPlayerLeft = "One of the players have left the game.";

// Reads "&"-ended fields one at a time, as the client's command handlers do.
class Fields {
public:
    // Holds only a view, so the text must outlive the reader; in HandleReply the reply string
    // does.
    explicit Fields(std::string_view text) : rest_(text) {}
    // Returns the text up to the next '&', or up to the end. After the last field, the rest is
    // empty and every further call returns "". For example, "3&ana&" gives "3", then "ana", then
    // "".
    std::string Next() {
        const std::size_t amp = rest_.find('&');
        std::string field(rest_.substr(0, amp));
        rest_ = amp == std::string_view::npos ? std::string_view() : rest_.substr(amp + 1);
        return field;
    }
    // The whole field must parse. "12x" or "" throws a runtime_error that quotes the field, which
    // HandleReply turns into an unreadable-reply error.
    int NextInt() {
        const std::string field = Next();
        try {
            std::size_t used = 0;
            const int value = std::stoi(field, &used);
            if (used != field.size()) {
                throw std::invalid_argument(field);
            }
            return value;
        } catch (const std::exception&) {
            throw std::runtime_error("not a number: \"" + field + "\"");
        }
    }
    // The command name up to ':'; empty when the text is used up.
    std::string Command() {
        // Fields are read by count, so after a command's last field the view starts at the next
        // command's name. For example, "START:2&..." gives "START". With no colon left, the rest
        // of the text is taken.
        const std::size_t colon = rest_.find(':');
        std::string name(rest_.substr(0, colon));
        rest_ = colon == std::string_view::npos ? std::string_view() : rest_.substr(colon + 1);
        return name;
    }
    bool Empty() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// The records of a reply list: lead character, fields ended by ';' or ']'.
std::vector<std::vector<std::string>> Records(std::string_view text, std::size_t perRecord) {
    // Each record skips one lead character and then reads up to perRecord fields, each ended by
    // ';' or ']'. Reading stops at '*' or at the end of the text. For example, "[a;b][c;d]" read
    // with 2 fields per record gives {a,b} and {c,d}. A record cut short by the end of the text
    // keeps fewer fields, which is why callers check its size.
    std::vector<std::vector<std::string>> records;
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] != '*') {
        ++pos;
        std::vector<std::string> fields;
        for (std::size_t f = 0; f < perRecord && pos <= text.size(); ++f) {
            const std::size_t end = text.find_first_of(";]", pos);
            fields.emplace_back(
                text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
            pos = end == std::string_view::npos ? text.size() : end + 1;
        }
        records.push_back(std::move(fields));
    }
    return records;
}

// Each character is one digit from 0 to 9, taken as the generator's output modulo 10.
std::string RandomDigits(std::mt19937& rng, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<char>('0' + rng() % 10));
    }
    return out;
}

} // namespace

Bot::Bot(BotOptions options, std::string nickname, std::string password)
    : options_(std::move(options)), nickname_(std::move(nickname)), password_(std::move(password)) {}

// ParseUrl sees the encoded text unless `encode` is false; calls to the site's request.php pass
// false. An address that does not parse becomes a result that carries only an error.
HttpResult Bot::Get(const std::string& url, bool encode) {
    const std::optional<Url> parsed = ParseUrl(encode ? EncodeUrl(url) : url);
    if (!parsed) {
        HttpResult bad;
        bad.error = "not an address: " + url;
        return bad;
    }
    return Fetch(*parsed);
}

// Tries up to 10 times, 200 ms apart, which is about two seconds. When every try fails it returns
// without telling the caller.
void Bot::GetUntilAnswered(const std::string& url) {
    // The server takes these twice alike; a refused or lost one would stall the table.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const HttpResult r = Get(url);
        if (r.ok && r.status < 400) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// In protected mode the session token from SignIn is sent with proto=2 in place of the password.
std::string Bot::Auth() const {
    if (options_.protectedMode) {
        return "&proto=2&wsurnom=" + nickname_ + "&wtoken=" + token_;
    }
    return "&wsurnom=" + nickname_ + "&wpassword=" + password_;
}

// Outside protected mode there is nothing to fetch. The reply is "*10:", then the token, then one
// closing character: substr(4, size - 5) keeps what lies between, so "*10:abcX" gives "abc".
bool Bot::SignIn(std::string& error) {
    if (!options_.protectedMode) {
        return true;
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        const HttpResult r = Get(options_.site + "red/request.php?req=10&proto=2&wsurnom=" + nickname_ +
                                     "&wpassword=" + password_ + "&iop=1",
                                 false);
        if (r.ok && r.status < 400 && r.body.rfind("*10:", 0) == 0 && r.body.size() > 5) {
            token_ = r.body.substr(4, r.body.size() - 5);
            return true;
        }
        // A reply that arrived but held no token is final. Only failed or 4xx/5xx requests are
        // tried again, up to 5 times, 300 ms apart.
        if (r.ok && r.status < 400) {
            error = "sign-in refused: " + r.body;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    error = "sign-in failed: no reply";
    return false;
}

bool Bot::SignUp(std::string& error) {
    const std::optional<Url> url = ParseUrl(options_.site + "red/community/sign/add.php");
    if (!url) {
        error = "not a site address: " + options_.site;
        return false;
    }
    // Success is recognised only by a 303 redirect whose location names add_2.php and carries
    // usr=. Anything else is reported with the body, or with the transport error when there was no
    // reply.
    const HttpResult r = Fetch(*url, "usr=" + nickname_ + "&passw=" + password_);
    if (r.status != 303 || r.location.find("add_2.php") == std::string::npos ||
        r.location.find("usr=") == std::string::npos) {
        error = "sign-up of " + nickname_ + " refused: " + (r.ok ? r.body : r.error);
        return false;
    }
    return true;
}

// The list is read at most twice. The first record whose rule matches, and whose name matches the
// configured competition if one is set, supplies the competition name (field 0) and its server
// address (field 2). "Y" in field 5 means already registered. Otherwise the bot submits a
// registration and reads the list again, so a successful registration is seen on the second pass.
bool Bot::JoinCompetition(std::string& error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const HttpResult r = Get(options_.site + "red/request.php?req=00" + Auth() + "&iop=1", false);
        if (!r.ok || r.body.rfind("*00:", 0) != 0) {
            error = "competition list refused: " + (r.ok ? r.body : r.error);
            return false;
        }
        for (const auto& c : Records(std::string_view(r.body).substr(4), 7)) {
            if (c.size() < 6 || c[4] != "Martinican block game" ||
                (!options_.competition.empty() && c[0] != options_.competition)) {
                continue;
            }
            competition_ = c[0];
            competitionServer_ = c[2];
            if (c[5] == "Y") {
                return true;
            }
            const std::optional<Url> url = ParseUrl(options_.site + "red/community/competitions/submit.php");
            Fetch(*url, "lg=" + nickname_ + "&pw=" + password_ + "&comp=" + competition_);
            break;
        }
    }
    // competition_ keeps the last match from either pass, so an empty value means no suitable
    // competition was ever listed.
    error = competition_.empty() ? "no Martinican competition on the server" : "registration refused";
    return false;
}

bool Bot::WaitForSeat(std::string& error) {
    // One deadline covers both the connect phase and the wait for a seat.
    const auto deadline = std::chrono::steady_clock::now() + options_.matchTimeout;
    for (int attempt = 0;; ++attempt) {
        // Each lobby request sends the next value of this counter as iop.
        ++lobbyCounter_;
        const HttpResult r =
            Get(competitionServer_ + "page0.php?req=01" + Auth() + "&wnomcomp=" + competition_ +
                "&wtype=Cl&wetat=fr&wadIP=0.0.0.0&wport=8000&wdatetime=01/01/2027 - 12.00.00&iop=" +
                std::to_string(lobbyCounter_));
        if (r.ok && r.body.rfind("*01:", 0) == 0) {
            break;
        }
        // Past the deadline, a failed request falls through to the check below and ends the wait.
        if ((!r.ok || r.status >= 400) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            continue; // no answer: the network, not a refusal
        }
        // A table that just ended may keep the player a moment; anything else is final.
        if (!r.ok || r.body.rfind("*rj:ar", 0) != 0 || std::chrono::steady_clock::now() > deadline) {
            error = "connect refused: " + (r.ok ? r.body : r.error);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    // Every fifth step (4, 9, 14, …) sends req=07 and then req=03 in place of a poll, and their
    // replies are ignored.
    for (int step = 0; std::chrono::steady_clock::now() < deadline; ++step) {
        std::this_thread::sleep_for(options_.pollInterval);
        ++lobbyCounter_;
        if (step % 5 == 4) {
            Get(competitionServer_ + "page0.php?req=07" + Auth() + "&iop=" + std::to_string(lobbyCounter_));
            Get(competitionServer_ + "page0.php?req=03&wadIP=0.0.0.0&wport=8000" + Auth() +
                "&wnomcomp=" + competition_ + "&iop=" + std::to_string(lobbyCounter_));
            continue;
        }
        const HttpResult r = Get(competitionServer_ + "page0.php?req=5" + Auth() + "&widdestin=" + nickname_ +
                                 "&wportdestin=8000&iop=" + std::to_string(lobbyCounter_) +
                                 (options_.protectedMode ? "&wack=" + std::to_string(lobbySeq_) : ""));
        if (!r.ok || r.status >= 400) {
            continue;
        }
        if (r.body.rfind("*05:", 0) != 0) {
            error = "lobby refused: " + r.body;
            return false;
        }
        // Field 4 of each record carries its number in protected mode, and lobbySeq_ keeps the
        // largest. A record whose field 0 is "5" means the bot has been seated.
        for (const auto& m : Records(std::string_view(r.body).substr(4), 6)) {
            if (options_.protectedMode && m.size() > 4) {
                try {
                    lobbySeq_ = std::max<std::int64_t>(lobbySeq_, std::stoll(m[4]));
                } catch (const std::exception&) {
                    error = "a protected lobby message without its number: " + r.body;
                    return false;
                }
            }
            if (!m.empty() && m[0] == "5") {
                return true;
            }
        }
    }
    error = "never seated";
    return false;
}

// The order matters: game state is cleared, the bot waits for a seat, sends req=02 and
// READY_TOSTART, and then polls with req=03 until the match ends, the watchdog fires or the
// deadline passes. Game objects are touched only under gameMutex, and queued URLs are sent by
// Flush after the lock is released.
bool Bot::PlayMatch(std::vector<std::string>& winners, std::string& error) {
    {
        std::lock_guard lock(gameMutex);
        game_.reset();
    }
    pending_.clear();
    continueSent_ = false;
    // Protected replies are accepted only in sequence from gameSeq_ + 1, so a value left from an
    // earlier table would skip the new table's first commands.
    gameSeq_ = 0; // a new table numbers its commands from 1
    if (!WaitForSeat(error)) {
        return false;
    }
    Get(competitionServer_ + "page0.php?req=02" + Auth() +
        "&wadIP=0.0.0.0&wport=8000&iop=" + std::to_string(lobbyCounter_));
    GetUntilAnswered(competitionServer_ + "play.php?req=READY_TOSTART" + Auth() +
                     "&wadIP=0.0.0.0&wport=8000&iop=1");
    // Used only to build the five random iop digits of each request.
    std::mt19937 rng(std::random_device{}());
    const auto deadline = std::chrono::steady_clock::now() + options_.matchTimeout;
    auto lastLife = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(options_.pollInterval);
        if (std::chrono::steady_clock::now() - lastLife > options_.watchdog) {
            error = std::string(kPlayerLeft) + " (no sign of life from the game)";
            return false;
        }
        const HttpResult r =
            Get(competitionServer_ + "play.php?req=03" + Auth() + "&wnomcomp=" + competition_ +
                "&wadIP=0.0.0.0&wport=8000&iop=" + RandomDigits(rng, 5) +
                "&viop=" + std::to_string(messageCounter_) +
                (options_.protectedMode ? "&wack=" + std::to_string(gameSeq_) : ""));
        if (!r.ok || r.status >= 400) {
            continue; // repeated at the next tick, as the client does
        }
        Record(r.body);
        const std::int64_t before = gameSeq_;
        // A reply carries a command when it holds ':' (plain) or '=' (protected). In protected
        // mode it counts as a sign of life only if gameSeq_ advanced, so repeated commands the bot
        // already handled do not reset the watchdog.
        const bool carried = options_.protectedMode ? r.body.find('=') != std::string::npos
                                                    : r.body.find(':') != std::string::npos;
        if (!(options_.protectedMode ? HandleProtectedReply(r.body, error) : HandleReply(r.body, error))) {
            return false;
        }
        if (carried && (!options_.protectedMode || gameSeq_ != before)) {
            lastLife = std::chrono::steady_clock::now();
        }
        std::unique_lock lock(gameMutex);
        if (game_ && game_->matchOver) {
            // matchWinners holds local seat indexes, which are turned into names through the
            // game's player list.
            for (const int w : game_->matchWinners) {
                winners.push_back(game_->players[static_cast<std::size_t>(w)].name);
            }
            lock.unlock();
            Flush();
            return true;
        }
        if (game_ && game_->roundOver && !continueSent_) {
            continueSent_ = true;
            // Turns the local starter back into a server seat. With n_ = 4 and p_ = 2, local seat
            // 1 gives (4 + 2 + 1 - 1) % 4 = 2, the bot's own server seat, and local seat 0 gives
            // 1.
            const int next = (n_ + p_ + game_->nextStarter - 1) % n_;
            lock.unlock();
            Flush();
            lastLife = std::chrono::steady_clock::now();
            GetUntilAnswered(
                competitionServer_ + "play.php?req=READY_CONTINUE" + Auth() + "&wnomcomp=" + competition_ +
                "&wadIP=0.0.0.0&wport=8000&iop=" + RandomDigits(rng, 5) + "&idWhoP=" + std::to_string(next));
            continue;
        }
        // Local seat 1 is always the bot, as the mapping above shows.
        if (game_ && !game_->roundOver && game_->currentSeat == 1) {
            PlayOwnTurn();
            lastLife = std::chrono::steady_clock::now();
        }
        lock.unlock();
        Flush();
    }
    error = "the match did not end in time";
    return false;
}

// A "*rj:" reply ends the match, and a reply without ':' carries no command. Otherwise each
// command is read in turn with its fields, and any parse failure, or a check that throws, becomes
// one error that quotes the reply.
bool Bot::HandleReply(const std::string& reply, std::string& error) {
    if (reply.rfind("*rj:", 0) == 0) {
        error = std::string(kPlayerLeft) + " (" + reply + ")";
        return false;
    }
    if (reply.find(':') == std::string::npos) {
        return true;
    }
    std::lock_guard lock(gameMutex);
    Fields in(reply);
    try {
        while (!in.Empty()) {
            const std::string name = in.Command();
            if (name == "START" || name == "CONTINUE") {
                const bool start = name == "START";
                n_ = in.NextInt();
                if (n_ < 2 || n_ > 4) {
                    throw std::runtime_error("bad seat count");
                }
                if (start) {
                    // START lists n_ pairs of fields. The first of each pair is the server's name
                    // for that seat, and the bot's position among them becomes p_.
                    std::vector<std::string> serverNames;
                    for (int s = 0; s < n_; ++s) {
                        serverNames.push_back(in.Next());
                        in.Next();
                    }
                    const auto me = std::find(serverNames.begin(), serverNames.end(), nickname_);
                    if (me == serverNames.end()) {
                        throw std::runtime_error("not seated at this table");
                    }
                    p_ = static_cast<int>(me - serverNames.begin());
                    std::vector<std::string> names(static_cast<std::size_t>(n_));
                    for (int s = 0; s < n_; ++s) {
                        names[static_cast<std::size_t>(LocalSeat(s))] =
                            serverNames[static_cast<std::size_t>(s)];
                    }
                    game_ = Jeu_mbg::CreateWebGame(holder_, gameOptions_, p_, names);
                    game_->sender = this;
                    game_->NewMatch();
                } else if (!game_) {
                    throw std::runtime_error("CONTINUE before START");
                } else if (game_->restartMatch) {
                    game_->NewMatch();
                } else {
                    game_->ClearTable();
                }
                pending_.clear();
                // The hands that Deal makes are cleared, and the dealt hands listed in the reply
                // are received in their place.
                game_->Deal();
                for (Joueur& p : game_->players) {
                    p.ClearHand();
                }
                // This count of pairs is read and skipped.
                const int c = in.NextInt();
                for (int i = 0; i < c; ++i) {
                    in.NextInt();
                    in.NextInt();
                }
                for (int s = 0; s < n_; ++s) {
                    const int h = in.NextInt();
                    Joueur& player = game_->players[static_cast<std::size_t>(LocalSeat(s))];
                    for (int j = 0; j < h; ++j) {
                        const int a = in.NextInt();
                        const int b = in.NextInt();
                        player.ReceiveDomino(FromWire(a, b));
                    }
                }
                // ((x % n) + n) % n brings any number, negative ones included, into 0..n-1: with n
                // = 4, -1 gives 3.
                const int t = LocalSeat(((in.NextInt() % n_) + n_) % n_);
                if (!start) {
                    game_->nextStarter = t;
                }
                game_->StartRound(t);
                continueSent_ = false;
            } else if (name == "PUT" || name == "SULK") {
                // Moves are queued by number and applied only when the game reaches that number,
                // so moves that arrive out of order still play in order.
                Pending p{};
                p.move.knock = name == "SULK";
                p.moveNumber = in.NextInt();
                p.move.moveNumber = p.moveNumber;
                p.move.seat = LocalSeat(((in.NextInt() % n_) + n_) % n_);
                if (!p.move.knock) {
                    p.move.handIndex = in.NextInt();
                    p.move.endIndex = in.NextInt();
                    p.move.side = in.NextInt();
                    if (options_.protectedMode) {
                        const int a = in.NextInt();
                        const int b = in.NextInt();
                        // In protected mode a played domino arrives with its pips. ApplyPending
                        // puts them in place of the hidden one in the mover's hand.
                        p.shown = Domino(a, b);
                    }
                }
                pending_.push_back(p);
                ApplyPending();
            } else if (name == "SHOW") {
                // The seat's whole hand, once nothing can change it.
                const int seat = LocalSeat(((in.NextInt() % n_) + n_) % n_);
                // Each domino is kept as sent, with no mapping of hidden pips.
                const int h = in.NextInt();
                std::vector<Domino> hand;
                for (int j = 0; j < h; ++j) {
                    const int a = in.NextInt();
                    const int b = in.NextInt();
                    hand.emplace_back(a, b);
                }
                // The bot's own hand (local seat 1) is never overwritten.
                if (game_ && seat != 1) {
                    game_->players[static_cast<std::size_t>(seat)].hand = hand;
                }
            } else if (name == "SEND-TEXT") {
                // A chat message has two fields, and both are skipped.
                in.Next();
                in.Next();
            } else if (name == "12") {
                error = "the server said a player left";
                return false;
            }
        }
    } catch (const std::exception& e) {
        // Collects every throw from field parsing and from the checks above.
        error = std::string("unreadable reply: ") + e.what() + " in \"" + reply + "\"";
        return false;
    }
    return true;
}

void Bot::ApplyPending() {
    if (!game_) {
        return;
    }
    // A knock does not count as a move, so the move after it carries the same number: the
    // number is read again from the game after every move instead of being counted up.
    while (game_->currentSeat != 1 && !game_->roundOver) {
        // Only the queued move whose number equals the game's current move count is applied;
        // otherwise the loop waits for more replies.
        const auto next = std::find_if(pending_.begin(), pending_.end(),
                                       [&](const Pending& p) { return p.moveNumber == game_->moveCount; });
        if (next == pending_.end()) {
            return;
        }
        const WebMove move = next->move;
        const std::optional<Domino> shown = next->shown;
        pending_.erase(next);
        auto& hand = game_->players[static_cast<std::size_t>(move.seat)].hand;
        // The shown domino replaces the placeholder at that index only when the index is inside
        // the hand.
        if (shown && move.handIndex >= 0 && move.handIndex < static_cast<int>(hand.size())) {
            hand[static_cast<std::size_t>(move.handIndex)] = *shown;
        }
        if (CheckWebMove(*game_, move.seat, move) != WebMoveVerdict::Ok) {
            return; // the server checks every move; a refused one would desynchronise the game
        }
        ApplyWebMove(*game_, move);
    }
}

void Bot::PlayOwnTurn() {
    // Looks for the first table end that the chosen domino fits and records it in view_ before
    // PlayTurn runs. With a knock, or when no end fits, view_ is left unchanged.
    const DominoJoue choice = ChooseComputerMove(*game_);
    if (!choice.knock && choice.domino) {
        const ControlJeu& control = game_->Controller();
        for (int end = 0; end < static_cast<int>(game_->ends.size()); ++end) {
            if (control.CanPlayOnEnd(*choice.domino, end, game_->ends, game_->knocked, 1)) {
                view_.moveReady = true;
                view_.moveHandIndex = choice.handIndex;
                view_.moveEndIndex = end;
                break;
            }
        }
    }
    game_->PlayTurn(std::nullopt);
    // After the bot's own move, queued moves of the seats that follow may now be due.
    ApplyPending();
}

void Bot::SendWebMessage(const std::string& text, bool chat) {
    (void)chat;
    // The URL is only queued in outbox_; Flush sends it later, outside gameMutex. wt is the move
    // count and viop the new message counter. The chat flag plays no part.
    ++messageCounter_;
    outbox_.push_back(competitionServer_ + "play.php?req=04" + Auth() + "&wnomcomp=" + competition_ +
                      "&wadIP=0.0.0.0&wport=8000&wt=" + std::to_string(game_->moveCount) +
                      "&iop=1&wmess=" + EscapeMessage(text) + "&viop=" + std::to_string(messageCounter_));
}

// Queues the END report with one scJk field for each local seat k, holding that seat's score, and
// with its own step of the message counter.
void Bot::EnvoieRes() {
    ++messageCounter_;
    std::string url = competitionServer_ + "play.php?req=END" + Auth() + "&wnomcomp=" + competition_ +
                      "&wadIP=0.0.0.0&wres=5&iop=" + std::to_string(messageCounter_) + "&";
    for (std::size_t k = 0; k < game_->players.size(); ++k) {
        url += "scJ" + std::to_string(k) + "=" + std::to_string(game_->players[k].score) + "&";
    }
    outbox_.push_back(url);
}

// The queue is swapped out under the lock, so the sending below holds no lock while new messages
// are queued.
void Bot::Flush() {
    std::vector<std::string> urls;
    {
        std::lock_guard lock(gameMutex);
        urls.swap(outbox_);
    }
    for (const std::string& url : urls) {
        // A move that cannot be sent is sent again until it goes through, as the client does.
        for (int attempt = 0; attempt < 20; ++attempt) {
            // After 20 failed tries, 200 ms apart, the URL is dropped.
            const HttpResult r = Get(url);
            if (r.ok && r.status < 400) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
}

bool Bot::HandleProtectedReply(const std::string& reply, std::string& error) {
    if (reply.rfind("*rj:", 0) == 0) {
        return HandleReply(reply, error);
    }
    if (reply.rfind("*pq:", 0) != 0) {
        error = "not a protected poll reply: " + reply;
        return false;
    }
    // Lines have the form "seq=command". For example, with gameSeq_ = 4 and lines numbered 3, 5
    // and 7: 3 is skipped, 5 is handled and gameSeq_ becomes 5, and 7 is a gap that ends the
    // reply.
    std::string_view rest = std::string_view(reply).substr(4);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t equals = line.find('=');
        std::int64_t seq = 0;
        try {
            // A line that does not start with a number, an empty line among them, ends the match
            // with an error.
            seq = std::stoll(std::string(line.substr(0, equals)));
        } catch (const std::exception&) {
            error = "a protected command without its number: " + std::string(line);
            return false;
        }
        if (equals == std::string_view::npos || seq <= gameSeq_) {
            continue; // sent again because our acknowledgement was lost
        }
        if (seq != gameSeq_ + 1) {
            return true; // a gap: the server sends everything again after our last acknowledgement
        }
        if (!HandleReply(std::string(line.substr(equals + 1)), error)) {
            return false;
        }
        // The number advances only after its command has been handled.
        gameSeq_ = seq;
    }
    return true;
}

void Bot::Record(const std::string& body) {
    if (options_.transcript.empty()) {
        return;
    }
    // Each poll reply is appended with its byte length first, so a body that holds newlines can
    // still be split off when read back.
    std::ofstream out(options_.transcript, std::ios::app | std::ios::binary);
    out << "REPLY " << body.size() << "\n" << body << "\n";
}

// The first record is taken as the latest result: field 0 is the game id, field 1 its status and
// field 2 the winners, separated by commas.
bool Bot::RecordedWinners(std::vector<std::string>& winners, std::string& gameId, std::string& error) {
    const HttpResult r = Get(options_.site + "red/request.php?req=02" + Auth() + "&iop=1", false);
    if (!r.ok || r.body.rfind("*02:", 0) != 0) {
        error = "results refused: " + (r.ok ? r.body : r.error);
        return false;
    }
    const auto records = Records(std::string_view(r.body).substr(4), 5);
    if (records.empty() || records.front().size() < 3 || records.front()[1] != "finished") {
        error = "no finished game recorded for " + nickname_ + ": " + r.body;
        return false;
    }
    gameId = records.front()[0];
    std::string list = records.front()[2];
    // Empty names are skipped, so "ana,,bo" gives ana and bo.
    for (std::size_t pos = 0; pos <= list.size();) {
        const std::size_t comma = list.find(',', pos);
        const std::string name =
            list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        if (!name.empty()) {
            winners.push_back(name);
        }
        if (comma == std::string::npos) {
            break;
        }
        pos = comma + 1;
    }
    return true;
}

} // namespace quenlor::webbot
