// One running program per user and program folder: a lock file in the user's runtime folder, and a local
// socket through which a second start asks the first one to come to the front.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <filesystem>
#include <memory>

namespace quenlor {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `key` names the lock and the socket.
    explicit SingleInstance(const QString& key);
    ~SingleInstance() override;

    // True for the first instance, which then listens for later starts. A later start tells
    // the first one to come forward and gets false.
    bool Claim();

signals:
    void raiseRequested();

private:
    QString key_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

// The key of the current user's instance on a program folder.
QString UserInstanceKey(const std::filesystem::path& programFolder);

} // namespace quenlor
