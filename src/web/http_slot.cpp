// HTTP live on Qt Network.
#include "web/http_slot.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace quenlor::web {
namespace {

// The live live, so that a proxy change reaches every one. Everything runs on one thread.
std::vector<HttpSlot*>& LiveSlots() {
    // A function-local static is built on first use, so slots created at any time find the list.
    // Constructors add themselves, destructors remove themselves, and ApplyProxyToAll walks it.
    static std::vector<HttpSlot*> live;
    return live;
}

// Holds the proxy last given to ApplyProxyToAll. Each new slot copies it in its constructor, so a
// slot made after an options change starts on the new route. It stays default-constructed until
// the first ApplyProxyToAll.
ProxySettings& SharedProxy() {
    static ProxySettings proxy;
    return proxy;
}

QNetworkProxy ToQtProxy(const ProxySettings& proxy) {
    // The stored port is an int, and clamping keeps an out-of-range value from wrapping when
    // narrowed to quint16: 70000 becomes 65535, and -1 becomes 0.
    const auto port = static_cast<quint16>(std::clamp(proxy.port, 0, 65535));
    switch (proxy.kind) {
    case ProxySettings::Kind::Http:
        return QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromStdString(proxy.host), port);
    case ProxySettings::Kind::Socks5:
        return QNetworkProxy(QNetworkProxy::Socks5Proxy, QString::fromStdString(proxy.host), port,
                             QString::fromStdString(proxy.user), QString::fromStdString(proxy.password));
    case ProxySettings::Kind::None:
        break;
    }
    // Not the application's default proxy: with the option clear, nothing goes through one.
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

bool IsProxyError(QNetworkReply::NetworkError error) {
    // Relies on Qt numbering its proxy errors as one contiguous block, from
    // ProxyConnectionRefusedError to UnknownProxyError. Any code in that range, including SOCKS5
    // authentication failures, maps to HttpError::Proxy.
    return error >= QNetworkReply::ProxyConnectionRefusedError && error <= QNetworkReply::UnknownProxyError;
}

// A failed result keeps ok false and body empty. A status of 0 means no HTTP status was received.
HttpResult Failure(HttpError error, std::string message, int status = 0) {
    HttpResult result;
    result.error = error;
    result.status = status;
    result.message = std::move(message);
    return result;
}

} // namespace

// Copies the shared proxy, applies it to this slot's manager, and registers the slot so later
// ApplyProxyToAll calls reach it.
HttpSlot::HttpSlot() : proxy_(SharedProxy()) {
    manager_.setProxy(ToQtProxy(proxy_));
    LiveSlots().push_back(this);
}

// Deregisters before Close, so a proxy change made during teardown no longer reaches this slot.
// Close then aborts any reply still in flight.
HttpSlot::~HttpSlot() {
    auto& live = LiveSlots();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    Close();
}

// Only this slot changes. The shared default is untouched, so slots made later still take the
// ApplyProxyToAll value.
void HttpSlot::SetProxy(const ProxySettings& proxy) {
    proxy_ = proxy;
    manager_.setProxy(ToQtProxy(proxy));
    // Kept connections were opened on the old route.
    manager_.clearConnectionCache();
}

void HttpSlot::ApplyProxyToAll(const ProxySettings& proxy) {
    // Stored first, so slots made later get the same proxy as the live ones.
    SharedProxy() = proxy;
    for (HttpSlot* slot : LiveSlots()) {
        slot->SetProxy(proxy);
    }
}

const ProxySettings& HttpSlot::DefaultProxy() {
    return SharedProxy();
}

// closed_ tells Run, still inside its event loop, that the end came from here, so Run reports
// Aborted rather than a connection error. With no reply in flight, only idle connections are
// dropped.
void HttpSlot::Close() {
    if (reply_) {
        closed_ = true;
        reply_->abort();
    }
    manager_.clearConnectionCache();
}

HttpResult HttpSlot::Get(const std::string& url) {
    std::string body;
    // The sink never refuses a chunk, so a body kept in memory can only fail on size, time, status
    // or the network, and its cap is maxBodyBytes_.
    HttpResult result = Run(url, maxBodyBytes_, [&body](const QByteArray& chunk) {
        body.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        return true;
    });
    // A refusal's body can say why (a rate limit's "*rj:rl"); other failures keep nothing.
    if (result.ok || result.error == HttpError::Status) {
        result.body = std::move(body);
    }
    return result;
}

HttpResult HttpSlot::GetToFile(const std::string& url, const std::filesystem::path& target, qint64 maxBytes) {
    // Checked before QSaveFile opens, so a busy slot never creates a temporary file.
    if (Busy()) {
        return Failure(HttpError::Busy, "a request is in flight on this slot");
    }
    QSaveFile file(QString::fromStdString(target.string()));
    if (!file.open(QIODevice::WriteOnly)) {
        return Failure(HttpError::File,
                       "cannot write " + target.string() + ": " + file.errorString().toStdString());
    }
    HttpResult result =
        Run(url, maxBytes, [&file](const QByteArray& chunk) { return file.write(chunk) == chunk.size(); });
    if (!result.ok) {
        // Discards the temporary file, so target keeps whatever it held before.
        file.cancelWriting();
        return result;
    }
    // commit renames the temporary file over target. On failure the HTTP status is kept, showing
    // that the transfer itself succeeded.
    if (!file.commit()) {
        return Failure(HttpError::File,
                       "cannot write " + target.string() + ": " + file.errorString().toStdString(),
                       result.status);
    }
    return result;
}

HttpResult HttpSlot::Run(const std::string& url, qint64 maxBytes, const Sink& sink) {
    if (Busy()) {
        return Failure(HttpError::Busy, "a request is in flight on this slot");
    }
    // StrictMode refuses badly encoded input, so `url` must already be encoded.
    const QUrl address = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty() ||
        (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))) {
        return Failure(HttpError::BadUrl, "not an HTTP address: " + url);
    }
    QNetworkRequest request(address);
    request.setRawHeader("User-Agent", kUserAgent);
    request.setRawHeader("Accept", kAccept);
    // Redirects from https to http are refused. More than kMaxRedirects ends in
    // TooManyRedirectsError, which is reported as Redirects.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    // Reset so a Close aimed at an earlier request does not mark this one aborted.
    closed_ = false;
    // The unique_ptr owns the reply for this call. reply_ is a QPointer, so Busy() sees the
    // request and Close() can abort it from an event handled inside the loop.
    std::unique_ptr<QNetworkReply> reply(manager_.get(request));
    reply_ = reply.get();
    QEventLoop loop;
    // Measures idle time, not total time: every signal of progress restarts it, so a slow but
    // steady body never times out.
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(timeout_);
    bool timedOut = false;
    bool tooLarge = false;
    bool writeFailed = false;
    qint64 received = 0;

    // Checks the cap before handing a chunk on. With maxBytes 100 and 60 received, a 50-byte chunk
    // aborts as TooLarge and none of it reaches the sink. received only grows by accepted chunks.
    const auto take = [&] {
        const QByteArray chunk = reply->readAll();
        if (received + chunk.size() > maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        received += chunk.size();
        if (!chunk.isEmpty() && !sink(chunk)) {
            writeFailed = true;
            reply->abort();
            return;
        }
        if (!chunk.isEmpty() && progress_) {
            progress_(received);
        }
    };
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    // Runs when headers arrive. Redirect responses (300 to 399) are exempt because their announced
    // length belongs to the redirect page, not to the final body.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        idle.start();
        // A body announced over the cap is refused before it arrives.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (length.isValid() && length.toLongLong() > maxBytes && (status < 300 || status >= 400)) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        idle.start();
        take();
    });
    QObject::connect(reply.get(), &QNetworkReply::redirected, &loop, [&] { idle.start(); });
    // finished also fires after abort(), so every abort above ends the loop.
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    idle.start();
    // A reply that is already finished sends no further signal to end the loop, so exec is
    // skipped.
    if (!reply->isFinished()) {
        loop.exec();
    }
    idle.stop();
    // The program's quit ends every event loop, this one too: an unfinished body is no success.
    if (!reply->isFinished()) {
        closed_ = true;
        reply->abort();
    }
    // Collects bytes that arrived with the finish but were not yet read. This is skipped after any
    // abort, so an abandoned body is never passed to the sink.
    if (!tooLarge && !writeFailed && !timedOut && !closed_ && reply->isOpen()) {
        take();
    }

    // Everything needed is read before the reply is deleted, and reply_ is cleared so Busy() is
    // false on return.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const std::string message = reply->errorString().toStdString();
    reply_ = nullptr;
    reply.reset();

    // The order decides which cause is reported when several hold: this function's own aborts are
    // named before Close, and both come before the error Qt reports for the cancelled reply.
    if (timedOut) {
        return Failure(HttpError::Timeout, "no reply within " + std::to_string(timeout_.count()) + " ms",
                       status);
    }
    if (tooLarge) {
        return Failure(HttpError::TooLarge, "the body is larger than " + std::to_string(maxBytes) + " bytes",
                       status);
    }
    if (writeFailed) {
        return Failure(HttpError::File, "the body could not be written", status);
    }
    // Cleared so the next request starts not aborted.
    if (closed_) {
        closed_ = false;
        return Failure(HttpError::Aborted, "closed", status);
    }
    if (error == QNetworkReply::TooManyRedirectsError) {
        return Failure(HttpError::Redirects, message, status);
    }
    // Every status from 400 up fails, 401 and 407 as well: an unanswered login is no reply.
    if (status >= 400) {
        return Failure(HttpError::Status, "HTTP status " + std::to_string(status), status);
    }
    if (IsProxyError(error)) {
        return Failure(HttpError::Proxy, message, status);
    }
    // Any other Qt error is reported as a connection failure.
    if (error != QNetworkReply::NoError) {
        return Failure(HttpError::Connection, message, status);
    }
    // Success carries no body here: Get adds it, and GetToFile leaves it empty.
    HttpResult ok;
    ok.ok = true;
    ok.status = status;
    return ok;
}

} // namespace quenlor::web
