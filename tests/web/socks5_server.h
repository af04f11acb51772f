// A SOCKS5 server inside the test process (RFC 1928) that requires user name and password
// authentication (RFC 1929). It does not connect anywhere: once a CONNECT is granted it answers
// the HTTP request on the same connection itself, so a reply proves the way it went.
#pragma once

#include <QByteArray>
#include <QTcpServer>

#include <string>
#include <vector>

namespace quenlor::web::testing {

class Socks5Server {
public:
    Socks5Server(std::string user, std::string password);
    Socks5Server(const Socks5Server&) = delete;
    Socks5Server& operator=(const Socks5Server&) = delete;

    bool Listening() const { return server_.isListening(); }
    quint16 Port() const { return server_.serverPort(); }

    // What clients sent: the credentials they tried and the destinations granted.
    const std::vector<std::string>& Logins() const { return logins_; }
    const std::vector<std::string>& Destinations() const { return destinations_; }

    static constexpr const char* kBody = "through socks";

private:
    void Serve(class QTcpSocket* socket);
    // Takes what it can from `buffer`; false when the connection must be closed.
    bool Step(QTcpSocket* socket, QByteArray& buffer, int& stage);

    QTcpServer server_;
    std::string user_;
    std::string password_;
    std::vector<std::string> logins_;
    std::vector<std::string> destinations_;
};

} // namespace quenlor::web::testing
