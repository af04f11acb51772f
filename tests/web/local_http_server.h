// A small HTTP server inside the test process, on a free loopback port, answering from the
// request path; it runs on the test's event loop, which the slots keep running while they wait.
//   /ok             200 "hello"
//   /echo...        200, the body is the request target as received
//   /status/N       status N ("401" and "407" with their challenge headers)
//   /redirect/N     302 to /redirect/N-1; /redirect/0 is 200 "arrived"
//   /bytes/N        200, N bytes announced by Content-Length
//   /stream/N       200, N bytes without Content-Length, ended by closing
//   /version/V/...  200 "*lv: V", the version reply of a site at /version/V/
//   /silent         never answers
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTcpServer>

#include <vector>

namespace quenlor::web::testing {

struct SeenRequest {
    QByteArray target;
    QMap<QByteArray, QByteArray> headers; // names in lower case
};

class LocalHttpServer {
public:
    LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool Listening() const { return server_.isListening(); }
    quint16 Port() const { return server_.serverPort(); }
    // "http://127.0.0.1:PORT"
    std::string Base() const;
    const std::vector<SeenRequest>& Requests() const { return requests_; }

private:
    void Serve(class QTcpSocket* socket);

    QTcpServer server_;
    std::vector<SeenRequest> requests_;
};

// The request head in `buffer` once it is complete: target and headers.
bool ParseRequestHead(const QByteArray& buffer, SeenRequest& into);

} // namespace quenlor::web::testing
