// A small blocking HTTP client: one connection per request, as the game client makes them.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace quenlor::webbot {

struct Url {
    std::string host;
    std::string port = "80";
    std::string target = "/"; // path and query
};
// "http://host:port/path?query"; nothing for anything else.
std::optional<Url> ParseUrl(const std::string& text);

struct HttpResult {
    bool ok = false; // a reply was received
    int status = 0;
    std::string body;
    std::string location;
    std::string error;
};

// GET (or POST of a form when `form` is set), HTTP/1.0, with the client's headers.
HttpResult Fetch(const Url& url, const std::optional<std::string>& form = std::nullopt,
                 int timeoutSeconds = 20);
// Sends raw bytes and returns whatever comes back before the server closes (hostile tests).
std::string SendRaw(const Url& url, const std::string& bytes, int timeoutSeconds = 10);

// The client's address encoding: the query keeps '&', '=', '?' and '+'.
std::string EncodeUrl(const std::string& url);
// The message escape of "wmess": cut to 255, every 'I' to 'i', then every '&' to 'I'.
std::string EscapeMessage(std::string message);

} // namespace quenlor::webbot
