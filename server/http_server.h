// The HTTP/1.0 and 1.1 listener: one process, one I/O thread per core, every reply with its
// length and no caching. Requests are handed whole to one handler function.
#pragma once

#include "http_types.h"

#include <functional>
#include <memory>
#include <string>

namespace quenlor::server {

using Handler = std::function<Reply(const Request&)>;

struct ListenOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 8080; // 0 picks a free port
    int threads = 0;            // 0: one per core
    std::size_t maxHeaderBytes = 4096;
    std::size_t maxBodyBytes = 8192;
    int idleSeconds = 30;
    // Called on one of the I/O threads about once a second (time limits of games and lobby).
    std::function<void()> tick;
};

class HttpServer {
public:
    HttpServer(ListenOptions options, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens; false with `error` filled when the address cannot be used.
    bool Open(std::string& error);
    unsigned short Port() const;
    // Runs the I/O threads until Stop (or SIGINT / SIGTERM).
    void Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quenlor::server
