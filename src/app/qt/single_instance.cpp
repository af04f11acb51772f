// Single instance.
#include "app/qt/single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace quenlor {
namespace {

constexpr int kWaitMilliseconds = 1000;

QString runtimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return folder;
}

} // namespace

QString UserInstanceKey() {
    return QStringLiteral("quenlor-series-%1").arg(getuid());
}

SingleInstance::SingleInstance(const QString& key) : key_(key) {}

SingleInstance::~SingleInstance() {
    server_.close();
}

bool SingleInstance::Claim() {
    lock_ = std::make_unique<QLockFile>(runtimeFolder() + "/" + key_ + ".lock");
    // A lock left by a crashed run is taken over (QLockFile checks whether its owner lives).
    if (!lock_->tryLock(0)) {
        QLocalSocket socket;
        socket.connectToServer(runtimeFolder() + "/" + key_ + ".socket");
        if (socket.waitForConnected(kWaitMilliseconds)) {
            socket.write("raise\n");
            socket.waitForBytesWritten(kWaitMilliseconds);
            socket.disconnectFromServer();
        }
        return false;
    }
    const QString name = runtimeFolder() + "/" + key_ + ".socket";
    QLocalServer::removeServer(name);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(name)) {
        connect(&server_, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = server_.nextPendingConnection()) {
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                emit raiseRequested();
            }
        });
    }
    return true;
}

} // namespace quenlor
