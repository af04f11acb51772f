// The scripted lobby server.
#include "scripted_lobby_server.h"

#include "local_http_server.h"

#include <QTcpSocket>

namespace quenlor::web::testing {

std::string QueryValue(const std::string& target, const std::string& name) {
    const std::size_t query = target.find('?');
    if (query == std::string::npos) {
        return {};
    }
    std::size_t at = query + 1;
    while (at < target.size()) {
        std::size_t end = target.find('&', at);
        if (end == std::string::npos) {
            end = target.size();
        }
        const std::string pair = target.substr(at, end - at);
        if (pair.rfind(name + "=", 0) == 0) {
            return pair.substr(name.size() + 1);
        }
        at = end + 1;
    }
    return {};
}

ScriptedLobbyServer::ScriptedLobbyServer() {
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->setProperty("buffer", socket->property("buffer").toByteArray() + socket->readAll());
                SeenRequest seen;
                if (socket->property("answered").toBool() ||
                    !ParseRequestHead(socket->property("buffer").toByteArray(), seen)) {
                    return;
                }
                socket->setProperty("answered", true);
                socket->write(Reply(seen.target.toStdString()));
                socket->disconnectFromHost();
            });
        }
    });
    server_.listen(QHostAddress::LocalHost, 0);
}

std::string ScriptedLobbyServer::Site() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/";
}

QByteArray ScriptedLobbyServer::Reply(const std::string& target) {
    targets_.push_back(target);
    const std::string req = QueryValue(target, "req");
    std::string body;
    if (auto queued = queued_.find(req); queued != queued_.end() && !queued->second.empty()) {
        body = queued->second.front();
        queued->second.erase(queued->second.begin());
    } else if (auto standing = standing_.find(req); standing != standing_.end()) {
        body = standing->second;
    }
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(static_cast<qsizetype>(body.size())) +
           "\r\nConnection: close\r\n\r\n" + QByteArray::fromStdString(body);
}

} // namespace quenlor::web::testing
