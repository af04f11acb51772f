// One HTTP client per request slot: a GET that returns when the request is complete while a
// local event loop keeps timers, input and other slots' replies running.
#pragma once

#include "web/proxy_settings.h"

#include <QNetworkAccessManager>
#include <QPointer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

class QNetworkReply;

namespace quenlor::web {

enum class HttpError {
    None,
    Busy,       // the slot already has a request in flight
    BadUrl,     // not an http or https address
    Connection, // no connection, or it broke: the socket error of the slot
    Proxy,      // the proxy refused or failed, SOCKS5 authentication included
    Timeout,    // nothing was received for the slot's timeout
    Status,     // an HTTP status of 400 or more, 401 and 407 included
    Redirects,  // more redirections than allowed
    TooLarge,   // the body went over its cap
    File,       // the body could not be written to its file
    Aborted,    // Close() ended the request
};

struct HttpResult {
    bool ok = false;
    HttpError error = HttpError::None;
    int status = 0;      // the final HTTP status, 0 when none was received
    std::string body;    // the received text (empty when written to a file); kept for errors too
    std::string message; // what went wrong, for logs
};

class HttpSlot {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{20000};
    static constexpr qint64 kDefaultMaxBodyBytes = 4 * 1024 * 1024;
    static constexpr int kMaxRedirects = 5;
    static constexpr const char* kUserAgent = "Mozilla/3.0 (compatible)";
    static constexpr const char* kAccept = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";

    // A new slot starts with the proxy last given to ApplyProxyToAll.
    HttpSlot();
    ~HttpSlot();
    HttpSlot(const HttpSlot&) = delete;
    HttpSlot& operator=(const HttpSlot&) = delete;

    // Requests. Only one at a time per slot; a slot must not be destroyed from an event
    // delivered during its own request.

    // `url` is a finished, encoded address (the request catalogue's).
    HttpResult Get(const std::string& url);
    // The body goes to a temporary file beside `target`, renamed over it only when the whole
    // body arrived within `maxBytes`; on any failure nothing is left behind.
    HttpResult GetToFile(const std::string& url, const std::filesystem::path& target, qint64 maxBytes);
    // Ends the request in flight (its Get returns Aborted) and drops idle connections.
    void Close();
    bool Busy() const { return !reply_.isNull(); }

    // Settings

    // How long the slot waits without receiving anything before giving up.
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // The cap of a body kept in memory.
    void SetMaxBodyBytes(qint64 bytes) { maxBodyBytes_ = bytes; }
    void SetProxy(const ProxySettings& proxy);
    const ProxySettings& Proxy() const { return proxy_; }
    // Told the bytes received so far each time part of a body arrives (a progress bar).
    void SetProgress(std::function<void(qint64 received)> progress) { progress_ = std::move(progress); }

    // Every live slot of the program gets `proxy`, and so does every slot made later.
    static void ApplyProxyToAll(const ProxySettings& proxy);
    static const ProxySettings& DefaultProxy();

private:
    using Sink = std::function<bool(const QByteArray&)>;
    HttpResult Run(const std::string& url, qint64 maxBytes, const Sink& sink);

    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    ProxySettings proxy_;
    std::function<void(qint64)> progress_;
    std::chrono::milliseconds timeout_ = kDefaultTimeout;
    qint64 maxBodyBytes_ = kDefaultMaxBodyBytes;
    bool closed_ = false;
};

} // namespace quenlor::web
