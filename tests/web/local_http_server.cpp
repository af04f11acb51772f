// The in-test HTTP server.
#include "local_http_server.h"

#include <QTcpSocket>

namespace quenlor::web::testing {
namespace {

// Builds a whole response with Content-Length taken from the body and Connection: close. Each
// header in extraHeaders must end in "\r\n", since only the blank line is added. Reply(200,
// "hello") gives "HTTP/1.1 200 X\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello".
QByteArray Reply(int status, const QByteArray& body, const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " X\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" +
           extraHeaders + "\r\n" + body;
}

// Picks the raw response bytes by the request path, testing the branches in order. An empty result
// means the request gets no answer.
QByteArray Answer(const QByteArray& target) {
    if (target == "/ok") {
        return Reply(200, "hello");
    }
    if (target.startsWith("/echo")) {
        return Reply(200, target);
    }
    if (target.startsWith("/status/")) {
        // mid(8) drops "/status/". toInt yields 0 for text that is not a number, and that 0 is
        // then sent as the status.
        const int status = target.mid(8).toInt();
        QByteArray headers;
        if (status == 401) {
            headers = "WWW-Authenticate: Basic realm=\"quenlor\"\r\n";
        } else if (status == 407) {
            headers = "Proxy-Authenticate: Basic realm=\"quenlor\"\r\n";
        }
        return Reply(status, "status " + QByteArray::number(status), headers);
    }
    if (target.startsWith("/redirect/")) {
        // Each hop names one fewer: /redirect/2 answers 302 to /redirect/1, then to /redirect/0,
        // which answers 200 "arrived". Following it all takes three requests.
        const int left = target.mid(10).toInt();
        if (left == 0) {
            return Reply(200, "arrived");
        }
        return Reply(302, {}, "Location: /redirect/" + QByteArray::number(left - 1) + "\r\n");
    }
    if (target.startsWith("/bytes/")) {
        return Reply(200, QByteArray(target.mid(7).toInt(), 'x'));
    }
    if (target.startsWith("/stream/")) {
        // This is HTTP/1.0 with no Content-Length, so the client can only find the end of the body
        // when the connection closes.
        return "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(target.mid(8).toInt(), 'x');
    }
    // For "/version/2.3/red/x", mid(9) is "2.3/red/x", and its first '/' piece gives the body
    // "*lv: 2.3".
    if (target.startsWith("/version/")) {
        // A site whose version request answers with the version named in its address.
        return Reply(200, "*lv: " + target.mid(9).split('/').value(0));
    }
    if (target == "/silent") {
        return {};
    }
    return Reply(404, "not found");
}

} // namespace

// Returns false until "\r\n\r\n" has arrived, so a head split over several reads waits for the
// rest. Lines are split on '\n' and trimmed, which drops the '\r'. The target is the second word
// of the request line, or empty if there is none. Lines with nothing before a ':' are skipped, and
// a repeated header name keeps its last value.
bool ParseRequestHead(const QByteArray& buffer, SeenRequest& into) {
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        return false;
    }
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    into.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) {
            into.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
    }
    return true;
}

LocalHttpServer::LocalHttpServer() {
    // One newConnection signal can stand for several pending sockets, so the loop drains them all.
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            Serve(socket);
        }
    });
    // Port 0 lets the system choose a free port. If listening fails, Listening() is false and
    // Port() is 0.
    server_.listen(QHostAddress::LocalHost, 0);
}

std::string LocalHttpServer::Base() const {
    return "http://127.0.0.1:" + std::to_string(Port());
}

void LocalHttpServer::Serve(QTcpSocket* socket) {
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        // The bytes gather in a socket property across readyRead calls, because the request head
        // may come in pieces.
        socket->setProperty("buffer", socket->property("buffer").toByteArray() + socket->readAll());
        SeenRequest seen;
        // Once a connection has been answered, any further data on it is ignored, so each
        // connection serves one request.
        if (socket->property("answered").toBool() ||
            !ParseRequestHead(socket->property("buffer").toByteArray(), seen)) {
            return;
        }
        socket->setProperty("answered", true);
        // An absolute target comes through an HTTP proxy; the path decides the answer.
        QByteArray path = seen.target;
        if (path.startsWith("http://")) {
            path = path.mid(path.indexOf('/', 7));
        }
        // Every parsed request is recorded before answering, including /silent and unknown paths.
        // An absolute target is kept as received.
        requests_.push_back(seen);
        const QByteArray answer = Answer(path);
        // For /silent nothing is written and the socket stays open, so the client has to give up
        // by itself.
        if (!answer.isEmpty()) {
            socket->write(answer);
            socket->disconnectFromHost();
        }
    });
}

} // namespace quenlor::web::testing
