// The request catalogue: one builder per request the program sends, giving the finished,
// encoded address. Every value goes through the query-value encoding, so ordinary values give
// the addresses of the protocol while '&', '=', '+', '#' and '%' reach the server as typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor::web {

// Where the site lives; only the paths below the site address are fixed.
class WebEndpoints {
public:
    static constexpr std::string_view kDefaultSite = "http://127.0.0.1:8080/";

    WebEndpoints() = default;
    explicit WebEndpoints(std::string_view site) { SetSite(site); }

    // The site address, given a trailing '/' when it has none.
    void SetSite(std::string_view site);
    const std::string& Site() const { return site_; }

    std::string SiteIndexPage() const { return site_ + "red/index.php"; }
    std::string SiteBase() const { return site_ + "red/"; }
    std::string ContentBase() const { return site_ + "files/"; }

private:
    std::string site_{kDefaultSite};
};

// The values that recur in requests.
struct RequestValues {
    std::string nickname;    // the "Surname" option
    std::string password;    // the "Password" option, plain
    std::string competition; // the current competition's name
    std::string serverUrl;   // the competition server, ending with a separator
    std::string localAddress = "0.0.0.0";
    int serverPort = 2032; // the "Server port" option
    // Protected mode: with a session token, requests carry "proto=2" and the token in place
    // of the password.
    std::optional<std::string> token;
};

// The site's requests. `iop` is a random number below 10000.
std::string CompetitionListUrl(const WebEndpoints& site, const RequestValues& v, int iop);
std::string VersionCheckUrl(const WebEndpoints& site, const RequestValues& v, int iop);
// Protected mode: a session token for the nickname and password (answered "*10:TOKEN*"), and
// signing out, after which the token is refused. Both mark themselves protected.
std::string SessionTokenUrl(const WebEndpoints& site, const RequestValues& v);
std::string SignOutUrl(const WebEndpoints& site, const RequestValues& token);

// The connection's date and time as the connect request sends it (before `FormatToWeb`): the
// short date in the regional format, " - ", and the time in the regional format.
std::string ConnectDateTime(double now);

// The lobby's requests on the competition server; `lobbyCounter` is the "iop".
// `dateTime` is ConnectDateTime's text.
std::string ConnectUrl(const RequestValues& v, std::string_view dateTime, int lobbyCounter);
std::string DisconnectUrl(const RequestValues& v, int lobbyCounter);
std::string PlayerListUrl(const RequestValues& v, int lobbyCounter);
// `ack` is the protected mode's acknowledgement of numbered lobby messages.
std::string MessagesUrl(const RequestValues& v, int lobbyCounter, std::optional<std::int64_t> ack = {});
std::string KeepAliveUrl(const RequestValues& v, int lobbyCounter);

// The web game's requests. `iop` is a random number below 300000.
std::string ReadyToStartUrl(const RequestValues& v, int mainCounter);
// `ack` is the protected mode's acknowledgement of numbered commands.
std::string PollUrl(const RequestValues& v, int iop, int messageCounter,
                    std::optional<std::int64_t> ack = {});
// `message` is framed ("PUT:6&1&2&0&1&") but not escaped: the builder applies the message escape.
std::string SendUrl(const RequestValues& v, int moveCount, int iop, std::string_view message,
                    int messageCounter);
std::string ReadyToContinueUrl(const RequestValues& v, int iop, int nextStarterServerSeat);
// Scores in local seat order, seat 0 first.
std::string EndOfMatchUrl(const RequestValues& v, int messageCounter, const std::vector<int>& scores);
std::string QuitUrl(const RequestValues& v, int counter, const std::vector<int>& scores);

// A player's photo on the content base.
std::string PhotoUrl(const WebEndpoints& site, std::string_view nickname);

// The framed messages of "send", before the message escape.
std::string PutMessage(int moveNumber, int serverSeat, int handIndex, int endIndex, int side);
std::string SulkMessage(int moveNumber, int serverSeat);
// `text` is the chat line after `EscapeChatText`.
std::string SendTextMessage(int serverSeat, std::string_view text);

} // namespace quenlor::web
