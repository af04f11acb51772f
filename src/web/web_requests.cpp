// The request catalogue.
#include "web/web_requests.h"

#include "common/regional_format.h"
#include "web/url_encoding.h"
#include "web/web_escapes.h"

#include <cmath>

namespace quenlor::web {
namespace {

// One request address: the endpoint and script, then "name=value" pairs in the order given.
class Query {
public:
    // The encoded endpoint and script are joined with no separator added between them.
    Query(std::string_view endpoint, std::string_view script) : url_(EncodePath(endpoint)) {
        url_ += EncodePath(script);
    }

    Query& Add(std::string_view name, std::string_view value) {
        // The first pair opens with '?' and every later one with '&'; names go in as given, and
        // only values are encoded.
        url_ += first_ ? '?' : '&';
        first_ = false;
        url_ += name;
        url_ += '=';
        url_ += EncodeQueryValue(value);
        return *this;
    }
    // Integers go in as decimal text.
    Query& Add(std::string_view name, std::int64_t value) { return Add(name, std::to_string(value)); }

    // The nickname and its password, or its session token in protected mode.
    Query& Account(const RequestValues& v) {
        Add("wsurnom", v.nickname);
        // The token form replaces the password: a request never carries both.
        return v.token ? Add("wtoken", *v.token) : Add("wpassword", v.password);
    }

    // Protected mode marks every request; the exact protocol sends nothing more.
    std::string Finish(const RequestValues& v, std::optional<std::int64_t> ack = {}) {
        // proto=2 and wack are added only when a token exists; an ack passed without a token is
        // dropped. url_ is moved out, so the Query is spent after this.
        if (v.token) {
            Add("proto", "2");
            if (ack) {
                Add("wack", *ack);
            }
        }
        return std::move(url_);
    }

    // Scores end with a '&' of their own after every pair, the last one included.
    std::string FinishWithScores(const RequestValues& v, const std::vector<int>& scores) {
        // Scores {10, 0, 25} give "scJ0=10&scJ1=0&scJ2=25&"; with a token "proto=2" follows
        // unencoded, and no scores leave just the '&'.
        for (std::size_t k = 0; k < scores.size(); ++k) {
            Add("scJ" + std::to_string(k), scores[k]);
        }
        url_ += '&';
        if (v.token) {
            url_ += "proto=2";
        }
        return std::move(url_);
    }

private:
    std::string url_;
    bool first_ = true;
};

std::string SiteRequest(const WebEndpoints& site, std::string_view script, const RequestValues& v, int iop) {
    // Every site request is req=00 with the account, then iop.
    return Query(site.SiteBase(), script).Add("req", "00").Account(v).Add("iop", iop).Finish(v);
}

std::string EndReport(std::string_view req, const RequestValues& v, int counter,
                      const std::vector<int>& scores) {
    // END and QUIT differ only in req; iop here is the counter the caller passes, not a random
    // value.
    return Query(v.serverUrl, "play.php")
        .Add("req", req)
        .Account(v)
        .Add("wnomcomp", v.competition)
        .Add("wadIP", v.localAddress)
        .Add("wres", "5")
        .Add("iop", counter)
        .FinishWithScores(v, scores);
}

} // namespace

void WebEndpoints::SetSite(std::string_view site) {
    site_ = std::string(site.empty() ? kDefaultSite : site);
    // "x" becomes "x/", and "x/" is left as it is.
    if (site_.back() != '/') {
        site_ += '/';
    }
}

std::string CompetitionListUrl(const WebEndpoints& site, const RequestValues& v, int iop) {
    return SiteRequest(site, "request.php", v, iop);
}

std::string VersionCheckUrl(const WebEndpoints& site, const RequestValues& v, int iop) {
    return SiteRequest(site, "getLastVersion.php", v, iop);
}

std::string SessionTokenUrl(const WebEndpoints& site, const RequestValues& v) {
    // The token is dropped so that Account sends the password and Finish adds no second proto.
    RequestValues withPassword = v;
    withPassword.token.reset();
    return Query(site.SiteBase(), "request.php")
        .Add("req", "10")
        .Add("proto", "2")
        .Account(withPassword)
        .Finish(withPassword);
}

std::string SignOutUrl(const WebEndpoints& site, const RequestValues& token) {
    RequestValues marked = token;
    // A missing token is replaced with an empty one, so the request still takes the token form and
    // ends with proto=2.
    if (!marked.token) {
        marked.token = "";
    }
    return Query(site.SiteBase(), "request.php").Add("req", "11").Account(marked).Finish(marked);
}

std::string ConnectDateTime(double now) {
    // The date alone is the date-time at midnight, which leaves the time out.
    return FormatDateTime(std::floor(now)) + " - " + FormatLongTime(now);
}

std::string ConnectUrl(const RequestValues& v, std::string_view dateTime, int lobbyCounter) {
    return Query(v.serverUrl, "page0.php")
        .Add("req", "01")
        .Account(v)
        .Add("wnomcomp", v.competition)
        .Add("wtype", "Cl")
        .Add("wetat", "fr")
        .Add("wadIP", v.localAddress)
        .Add("wport", v.serverPort)
        .Add("wdatetime", FormatToWeb(dateTime))
        .Add("iop", lobbyCounter)
        .Finish(v);
}

std::string DisconnectUrl(const RequestValues& v, int lobbyCounter) {
    return Query(v.serverUrl, "page0.php")
        .Add("req", "02")
        .Account(v)
        .Add("wadIP", v.localAddress)
        .Add("wport", v.serverPort)
        .Add("iop", lobbyCounter)
        .Finish(v);
}

std::string PlayerListUrl(const RequestValues& v, int lobbyCounter) {
    // Here the address and port come before the account, unlike in the other lobby requests; the
    // pairs go out in the order written.
    return Query(v.serverUrl, "page0.php")
        .Add("req", "03")
        .Add("wadIP", v.localAddress)
        .Add("wport", v.serverPort)
        .Account(v)
        .Add("wnomcomp", v.competition)
        .Add("iop", lobbyCounter)
        .Finish(v);
}

std::string MessagesUrl(const RequestValues& v, int lobbyCounter, std::optional<std::int64_t> ack) {
    // This request sends req=5, not "05".
    return Query(v.serverUrl, "page0.php")
        .Add("req", "5")
        .Account(v)
        .Add("widdestin", v.nickname)
        .Add("wportdestin", v.serverPort)
        .Add("iop", lobbyCounter)
        .Finish(v, ack);
}

std::string KeepAliveUrl(const RequestValues& v, int lobbyCounter) {
    return Query(v.serverUrl, "page0.php").Add("req", "07").Account(v).Add("iop", lobbyCounter).Finish(v);
}

std::string ReadyToStartUrl(const RequestValues& v, int mainCounter) {
    return Query(v.serverUrl, "play.php")
        .Add("req", "READY_TOSTART")
        .Account(v)
        .Add("wadIP", v.localAddress)
        .Add("wport", v.serverPort)
        .Add("iop", mainCounter)
        .Finish(v);
}

std::string PollUrl(const RequestValues& v, int iop, int messageCounter, std::optional<std::int64_t> ack) {
    // iop is the random value and viop the message counter.
    return Query(v.serverUrl, "play.php")
        .Add("req", "03")
        .Account(v)
        .Add("wnomcomp", v.competition)
        .Add("wadIP", v.localAddress)
        .Add("wport", v.serverPort)
        .Add("iop", iop)
        .Add("viop", messageCounter)
        .Finish(v, ack);
}

std::string SendUrl(const RequestValues& v, int moveCount, int iop, std::string_view message,
                    int messageCounter) {
    // wt carries the game's move count; the message is escaped by EscapeMessage, then encoded
    // again as a query value by Add.
    return Query(v.serverUrl, "play.php")
        .Add("req", "04")
        .Account(v)
        .Add("wnomcomp", v.competition)
        .Add("wadIP", v.localAddress)
        .Add("wport", v.serverPort)
        .Add("wt", moveCount)
        .Add("iop", iop)
        .Add("wmess", EscapeMessage(message))
        .Add("viop", messageCounter)
        .Finish(v);
}

std::string ReadyToContinueUrl(const RequestValues& v, int iop, int nextStarterServerSeat) {
    return Query(v.serverUrl, "play.php")
        .Add("req", "READY_CONTINUE")
        .Account(v)
        .Add("wnomcomp", v.competition)
        .Add("wadIP", v.localAddress)
        .Add("wport", v.serverPort)
        .Add("iop", iop)
        .Add("idWhoP", nextStarterServerSeat)
        .Finish(v);
}

std::string EndOfMatchUrl(const RequestValues& v, int messageCounter, const std::vector<int>& scores) {
    return EndReport("END", v, messageCounter, scores);
}

std::string QuitUrl(const RequestValues& v, int counter, const std::vector<int>& scores) {
    return EndReport("QUIT", v, counter, scores);
}

std::string PhotoUrl(const WebEndpoints& site, std::string_view nickname) {
    // The nickname goes through EncodePathSegment and the rest through EncodePath.
    return EncodePath(site.ContentBase() + "players/community/") + EncodePathSegment(nickname) + ".jpg";
}

std::string PutMessage(int moveNumber, int serverSeat, int handIndex, int endIndex, int side) {
    // Every field is followed by '&', the last one included: PutMessage(3, 1, 0, 2, 1) gives
    // "PUT:3&1&0&2&1&".
    std::string out = "PUT:";
    for (const int field : {moveNumber, serverSeat, handIndex, endIndex, side}) {
        out += std::to_string(field) + "&";
    }
    return out;
}

std::string SulkMessage(int moveNumber, int serverSeat) {
    // SulkMessage(4, 2) gives "SULK:4&2&".
    return "SULK:" + std::to_string(moveNumber) + "&" + std::to_string(serverSeat) + "&";
}

std::string SendTextMessage(int serverSeat, std::string_view text) {
    // The text goes in unchanged; SendChat escapes it with EscapeChatText before calling.
    return "SEND-TEXT:" + std::to_string(serverSeat) + "&" + std::string(text) + "&";
}

} // namespace quenlor::web
