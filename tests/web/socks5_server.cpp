// The in-test SOCKS5 server.
#include "socks5_server.h"

#include "local_http_server.h"

#include <QTcpSocket>

namespace quenlor::web::testing {
namespace {

enum Stage { kGreeting, kLogin, kConnect, kHttp, kDone };

unsigned char At(const QByteArray& b, qsizetype i) {
    return static_cast<unsigned char>(b.at(i));
}

} // namespace

Socks5Server::Socks5Server(std::string user, std::string password)
    : user_(std::move(user)), password_(std::move(password)) {
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            Serve(socket);
        }
    });
    server_.listen(QHostAddress::LocalHost, 0);
}

void Socks5Server::Serve(QTcpSocket* socket) {
    auto buffer = std::make_shared<QByteArray>();
    auto stage = std::make_shared<int>(kGreeting);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, stage] {
        buffer->append(socket->readAll());
        if (!Step(socket, *buffer, *stage)) {
            socket->disconnectFromHost();
        }
    });
}

bool Socks5Server::Step(QTcpSocket* socket, QByteArray& buffer, int& stage) {
    for (;;) {
        switch (stage) {
        case kGreeting: { // VER NMETHODS METHODS...
            if (buffer.size() < 2 || buffer.size() < 2 + At(buffer, 1)) {
                return true;
            }
            const bool offersLogin = buffer.mid(2, At(buffer, 1)).contains('\x02');
            buffer.remove(0, 2 + At(buffer, 1));
            if (!offersLogin) {
                socket->write(QByteArray("\x05\xFF", 2));
                return false;
            }
            socket->write(QByteArray("\x05\x02", 2));
            stage = kLogin;
            break;
        }
        case kLogin: { // VER ULEN USER PLEN PASSWORD
            if (buffer.size() < 2) {
                return true;
            }
            const int userLength = At(buffer, 1);
            if (buffer.size() < 3 + userLength ||
                buffer.size() < 3 + userLength + At(buffer, 2 + userLength)) {
                return true;
            }
            const int passwordLength = At(buffer, 2 + userLength);
            const std::string user = buffer.mid(2, userLength).toStdString();
            const std::string password = buffer.mid(3 + userLength, passwordLength).toStdString();
            buffer.remove(0, 3 + userLength + passwordLength);
            logins_.push_back(user + ":" + password);
            if (user != user_ || password != password_) {
                socket->write(QByteArray("\x01\x01", 2));
                return false;
            }
            socket->write(QByteArray("\x01\x00", 2));
            stage = kConnect;
            break;
        }
        case kConnect: { // VER CMD RSV ATYP ADDRESS PORT
            if (buffer.size() < 5) {
                return true;
            }
            qsizetype addressLength = 0;
            std::string host;
            switch (At(buffer, 3)) {
            case 1:
                addressLength = 4;
                break;
            case 3:
                addressLength = 1 + At(buffer, 4);
                break;
            case 4:
                addressLength = 16;
                break;
            default:
                return false;
            }
            if (buffer.size() < 4 + addressLength + 2) {
                return true;
            }
            if (At(buffer, 3) == 1) {
                host = std::to_string(At(buffer, 4)) + "." + std::to_string(At(buffer, 5)) + "." +
                       std::to_string(At(buffer, 6)) + "." + std::to_string(At(buffer, 7));
            } else if (At(buffer, 3) == 3) {
                host = buffer.mid(5, At(buffer, 4)).toStdString();
            } else {
                host = "ipv6";
            }
            const int port = At(buffer, 4 + addressLength) * 256 + At(buffer, 5 + addressLength);
            buffer.remove(0, 4 + addressLength + 2);
            destinations_.push_back(host + ":" + std::to_string(port));
            socket->write(QByteArray("\x05\x00\x00\x01\x7F\x00\x00\x01\x00\x50", 10));
            stage = kHttp;
            break;
        }
        case kHttp: {
            SeenRequest seen;
            if (!ParseRequestHead(buffer, seen)) {
                return true;
            }
            const QByteArray body(kBody);
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
            stage = kDone;
            return false;
        }
        default:
            return false;
        }
    }
}

} // namespace quenlor::web::testing
