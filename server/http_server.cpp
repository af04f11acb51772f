// Beast sessions: read one request within the size limits, hand it to the handler, write the
// reply, and keep the connection only when the client asked for it.
#include "http_server.h"

// Boost 1.74 needs <utility> before Asio under GCC 12.
#include <optional>
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <iostream>
#include <thread>
#include <vector>

namespace quenlor::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Builds the handler's Request from the parsed message. The target gives the path and the query
// parameters first, then a POST form body adds its fields. ParseQuery keeps the first value of a
// name, so a query parameter wins over a form field of the same name. Only the first 33 characters
// of Content-Type are compared, so "application/x-www-form-urlencoded; charset=utf-8" still counts
// as a form.
Request ToRequest(const http::request<http::string_body>& raw, const std::string& peer) {
    Request request = ParseTarget(std::string_view(raw.target().data(), raw.target().size()));
    request.method = std::string(raw.method_string());
    request.peer = peer;
    const auto type = raw[http::field::content_type];
    if (raw.method() == http::verb::post &&
        type.substr(0, 33) == beast::string_view("application/x-www-form-urlencoded")) {
        ParseQuery(raw.body(), request.params);
    }
    return request;
}

// The status number is cast straight to http::status, so whatever the handler set goes out as it
// is. Every reply carries the server name and no-store, and a Location header only when one was
// given.
http::response<http::string_body> ToResponse(const Reply& reply, unsigned version, bool keepAlive) {
    http::response<http::string_body> res{static_cast<http::status>(reply.status), version};
    res.set(http::field::server, "quenlor-server");
    res.set(http::field::content_type, reply.contentType);
    res.set(http::field::cache_control, "no-store");
    if (!reply.location.empty()) {
        res.set(http::field::location, reply.location);
    }
    res.keep_alive(keepAlive);
    res.body() = reply.body;
    // This sets Content-Length from the body as it now stands, so it must come after the body is
    // assigned.
    res.prepare_payload();
    return res;
}

// Each pending read or write holds a shared_ptr to its session, so a session lives while an
// operation is in flight and is destroyed once a callback returns without starting another. The
// cycle is Read, OnRead, Write, then Read again on keep-alive or Close otherwise.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, const ListenOptions& options, const Handler& handler)
        : stream_(std::move(socket)), options_(options), handler_(handler) {
        beast::error_code ec;
        // remote_endpoint fails when the peer is already gone. The error overload keeps the
        // constructor from throwing and records the peer as "?".
        const auto endpoint = stream_.socket().remote_endpoint(ec);
        peer_ = ec ? std::string("?") : endpoint.address().to_string();
    }

    void Start() { Read(); }

private:
    void Read() {
        // A request_parser handles one message only, so each request gets a fresh one and its
        // limits are set again. buffer_ is kept because it may already hold bytes of the client's
        // next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(options_.maxHeaderBytes));
        parser_->body_limit(options_.maxBodyBytes);
        // The deadline covers the whole read. A client that stays idle or sends too slowly gets
        // beast::error::timeout, which OnRead closes quietly. Write sets no deadline of its own,
        // so the reply runs under what remains of this one.
        stream_.expires_after(std::chrono::seconds(options_.idleSeconds));
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        // These are the ordinary ends of a connection: the client closed, the idle time ran out,
        // or the connection was reset. None of them gets a reply.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::eof ||
            ec == asio::error::connection_reset) {
            Close();
            return;
        }
        // Other read errors, such as a header or body over its limit or bad syntax, still get a
        // reply. It is HTTP/1.1 with keep-alive off, so Write closes the connection after sending
        // it. The status is 200, as Rejection gives.
        if (ec) {
            // Oversized or malformed: a clean refusal, then the connection is closed.
            Write(ToResponse(Reply::Rejection("bq"), 11, false));
            return;
        }
        // This reference points into the parser and stays valid until the next Read emplaces a new
        // parser. That happens only after ToResponse has copied what it needs.
        const auto& raw = parser_->get();
        Reply reply;
        // A handler exception ends that request only. It is logged and answered with a rejection,
        // and the connection still follows the request's keep-alive.
        try {
            reply = handler_(ToRequest(raw, peer_));
        } catch (const std::exception& e) {
            std::cerr << "request failed: " << e.what() << '\n';
            reply = Reply::Rejection("er");
        }
        // The reply uses the request's version, so a 1.0 client gets a 1.0 reply. raw.keep_alive()
        // combines the Connection header with that version's default.
        Write(ToResponse(reply, raw.version(), raw.keep_alive()));
    }

    // The response is a member because async_write needs the message to outlive the call. A local
    // would be destroyed when Write returns. keep is copied into the callback before the write
    // starts.
    void Write(http::response<http::string_body> response) {
        response_ = std::move(response);
        const bool keep = response_.keep_alive();
        http::async_write(stream_, response_,
                          [self = shared_from_this(), keep](beast::error_code ec, std::size_t) {
                              if (ec || !keep) {
                                  self->Close();
                                  return;
                              }
                              self->Read();
                          });
    }

    // Errors are ignored because the socket may already be shut or closed by the peer.
    void Close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.socket().close(ec);
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
    // These refer to the members of HttpServer::Impl, so the server must outlive every session.
    const ListenOptions& options_;
    const Handler& handler_;
    std::string peer_;
};

} // namespace

// io is declared before the acceptor, the signal set and the timer, so those are destroyed before
// the context they were built on.
struct HttpServer::Impl {
    ListenOptions options;
    Handler handler;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    asio::signal_set signals{io, SIGINT, SIGTERM};
    asio::steady_timer ticker{io};

    // Each accepted socket gets its own strand, so one session's callbacks never run at once.
    // After Stop closes the acceptor, the pending accept completes with an error and is_open()
    // ends the loop. Any other accept error simply arms the next accept.
    void Accept() {
        acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
            if (!ec) {
                std::make_shared<Session>(std::move(socket), options, handler)->Start();
            }
            if (acceptor.is_open()) {
                Accept();
            }
        });
    }

    // The next wait is armed only after tick returns, so a slow tick delays the following ones.
    // Cancelling the timer in Stop delivers an error, which ends the chain.
    void Tick() {
        ticker.expires_after(std::chrono::seconds(1));
        ticker.async_wait([this](beast::error_code ec) {
            if (ec) {
                return;
            }
            if (options.tick) {
                options.tick();
            }
            Tick();
        });
    }
};

HttpServer::HttpServer(ListenOptions options, Handler handler) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->handler = std::move(handler);
}

HttpServer::~HttpServer() = default;

bool HttpServer::Open(std::string& error) {
    beast::error_code ec;
    const auto address = asio::ip::make_address(impl_->options.address, ec);
    if (ec) {
        error = "not an address: " + impl_->options.address;
        return false;
    }
    const tcp::endpoint endpoint{address, impl_->options.port};
    impl_->acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        impl_->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        impl_->acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        error = "cannot listen on " + impl_->options.address + ":" + std::to_string(impl_->options.port) +
                ": " + ec.message();
        return false;
    }
    return true;
}

// This reports the port actually bound, which is the one to use when options.port was 0. If the
// acceptor is not open, the error overload returns a default endpoint, whose port is 0.
unsigned short HttpServer::Port() const {
    beast::error_code ec;
    return impl_->acceptor.local_endpoint(ec).port();
}

// Run blocks until Stop. A positive options.threads is used as given. Otherwise
// hardware_concurrency is used, and since it may report 0, max makes that at least 1. With 4
// threads, the loop starts 3 and the calling thread runs the fourth.
void HttpServer::Run() {
    // The handler ignores both its error code and the signal number, so any completion leads to
    // Stop.
    impl_->signals.async_wait([this](beast::error_code, int) { Stop(); });
    impl_->Accept();
    impl_->Tick();
    int threads = impl_->options.threads;
    if (threads <= 0) {
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) {
        pool.emplace_back([this] { impl_->io.run(); });
    }
    impl_->io.run();
    for (std::thread& t : pool) {
        t.join();
    }
}

// The work is posted so that Stop can be called from any thread, including a signal handler's
// completion or a test. io.stop() makes every run() return even while sessions still have
// operations pending.
void HttpServer::Stop() {
    asio::post(impl_->io, [this] {
        beast::error_code ec;
        impl_->acceptor.close(ec);
        impl_->ticker.cancel();
        impl_->signals.cancel();
        impl_->io.stop();
    });
}

} // namespace quenlor::server
