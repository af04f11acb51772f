// Blocking requests over Beast.
#include "http_client.h"

// Boost 1.74 needs <utility> before Asio under GCC 12.
#include <optional>
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace quenlor::webbot {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Percent-encodes each byte the chosen rule marks as '%' followed by the byte's two uppercase hex
// digits, so '#' becomes "%23" and a space "%20". Unlike the path rule, the query rule lets '+'
// through.
std::string Escaped(std::string_view text, bool query) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool special =
            std::string_view(query ? "*#%<> []" : "*#%<>+ []").find(c) != std::string_view::npos;
        const bool escape = query ? (u < 33 || u > 128 || special) : (u < 32 || u >= 128 || special);
        if (escape) {
            out.push_back('%');
            out.push_back(digits[u >> 4]);
            out.push_back(digits[u & 15]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

std::optional<Url> ParseUrl(const std::string& text) {
    const std::string scheme = "http://";
    if (text.rfind(scheme, 0) != 0) {
        return std::nullopt;
    }
    const std::string rest = text.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    Url url;
    url.target = slash == std::string::npos ? "/" : rest.substr(slash);
    const std::size_t colon = authority.rfind(':');
    url.host = authority.substr(0, colon);
    if (colon != std::string::npos) {
        url.port = authority.substr(colon + 1);
    }
    if (url.host.empty()) {
        return std::nullopt;
    }
    return url;
}

// Each call builds its own io_context and connection and closes it afterwards, so requests share
// no state. Anything thrown while resolving, connecting, writing or reading lands in `error` with
// `ok` still false. `ok` becomes true only once a whole reply has been parsed, whatever its
// status.
HttpResult Fetch(const Url& url, const std::optional<std::string>& form, int timeoutSeconds) {
    HttpResult result;
    try {
        asio::io_context io;
        tcp::resolver resolver(io);
        beast::tcp_stream stream(io);
        stream.expires_after(std::chrono::seconds(timeoutSeconds));
        stream.connect(resolver.resolve(url.host, url.port));
        http::request<http::string_body> req{form ? http::verb::post : http::verb::get, url.target, 10};
        req.set(http::field::host, url.host);
        req.set(http::field::user_agent, "Mozilla/3.0 (compatible)");
        req.set(http::field::accept, "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
        if (form) {
            req.set(http::field::content_type, "application/x-www-form-urlencoded");
            req.body() = *form;
            req.prepare_payload();
        }
        http::write(stream, req);
        beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        // Raises Beast's default body limit, so a large reply is read whole instead of failing the
        // read.
        parser.body_limit(64u * 1024 * 1024);
        http::read(stream, buffer, parser);
        const auto& res = parser.get();
        result.ok = true;
        result.status = static_cast<int>(res.result_int());
        result.body = res.body();
        // Empty when the reply carries no Location header.
        result.location = std::string(res[http::field::location]);
        beast::error_code ec;
        // The shutdown error is collected and ignored, since the reply is already complete.
        stream.socket().shutdown(tcp::socket::shutdown_both, ec);
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

// Reads until any error, the server's close included, so the result holds everything received up
// to then. A failure while connecting or writing is swallowed and leaves the result empty.
std::string SendRaw(const Url& url, const std::string& bytes, int timeoutSeconds) {
    std::string received;
    try {
        asio::io_context io;
        tcp::resolver resolver(io);
        beast::tcp_stream stream(io);
        stream.expires_after(std::chrono::seconds(timeoutSeconds));
        stream.connect(resolver.resolve(url.host, url.port));
        asio::write(stream.socket(), asio::buffer(bytes));
        char chunk[4096];
        for (;;) {
            beast::error_code ec;
            const std::size_t n = stream.socket().read_some(asio::buffer(chunk), ec);
            received.append(chunk, n);
            if (ec) {
                break;
            }
        }
    } catch (const std::exception&) {
    }
    return received;
}

std::string EncodeUrl(const std::string& url) {
    const std::size_t q = url.find('?');
    const std::string path = url.substr(0, q);
    const std::size_t start = path.find("://");
    const std::size_t pathStart = start == std::string::npos ? 0 : path.find('/', start + 3);
    std::string out = pathStart == std::string::npos ? path : path.substr(0, pathStart);
    if (pathStart != std::string::npos) {
        out += Escaped(path.substr(pathStart), false);
    }
    if (q != std::string::npos) {
        out += "?" + Escaped(url.substr(q + 1), true);
    }
    return out;
}

// Lowering every 'I' first frees that letter to stand for '&' alone: "A&I" becomes "A&i", then
// "AIi".
std::string EscapeMessage(std::string message) {
    if (message.size() > 255) {
        message.resize(255);
    }
    for (char& c : message) {
        if (c == 'I') {
            c = 'i';
        }
    }
    for (char& c : message) {
        if (c == '&') {
            c = 'I';
        }
    }
    return message;
}

} // namespace quenlor::webbot
