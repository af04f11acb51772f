// A parsed request and the reply a handler gives back: the handlers know nothing of sockets.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quenlor::server {

struct Request {
    std::string method;                        // "GET" or "POST"
    std::string path;                          // percent-decoded, without the query
    std::map<std::string, std::string> params; // query, then a form body; the first value of a name wins
    std::string peer;                          // the client's address, for rate limits

    // The value of a parameter, empty when it is absent.
    const std::string& Param(const std::string& name) const;
    bool Has(const std::string& name) const { return params.count(name) != 0; }
};

struct Reply {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::string location; // a redirection target when status is 303

    static Reply Text(std::string body);
    static Reply Html(std::string body);
    // The client shows a refusal from the body; its status stays 200.
    static Reply Rejection(std::string_view reason);
    static Reply SeeOther(std::string location);
    static Reply NotFound();
};

// Percent-escapes are decoded; '+' stays a plus, as the client leaves it in queries. A broken
// escape is kept as it stands.
std::string PercentDecode(std::string_view text);
std::string PercentEncode(std::string_view text);
// "a=1&b=2" into the map; names and values decoded, the first value of a name kept.
void ParseQuery(std::string_view query, std::map<std::string, std::string>& into);
// The request target split into its decoded path and its parameters.
Request ParseTarget(std::string_view target);

} // namespace quenlor::server
