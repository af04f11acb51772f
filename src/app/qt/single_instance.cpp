// Single instance.
#include "app/qt/single_instance.h"

#include <QCryptographicHash>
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

QString UserInstanceKey(const std::filesystem::path& programFolder) {
    // One run per program folder: two runs on one folder would write over each other's options
    // and logs, while separate installations share nothing.
    const QByteArray folder =
        QByteArray::fromStdString(std::filesystem::weakly_canonical(programFolder).string());
    const QString digest = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("quenlor-series-%1-%2").arg(getuid()).arg(digest);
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
