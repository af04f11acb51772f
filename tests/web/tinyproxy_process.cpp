// The test's own tinyproxy.
#include "tinyproxy_process.h"

#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace quenlor::web::testing {
namespace {

// Gets a free loopback port by listening on port 0 and reading back the port the system chose; the
// probe server closes when it goes out of scope, so tinyproxy can bind that number next.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// Each failing step sets problem_ and returns early, so the object still exists and Port() may be
// 0; callers check Problem() first.
TinyproxyProcess::TinyproxyProcess() {
    const QString program = QStandardPaths::findExecutable("tinyproxy");
    if (program.isEmpty()) {
        problem_ = "tinyproxy is not installed";
        return;
    }
    port_ = FreePort();
    const QString folder = dir_.path();
    QFile config(folder + "/tinyproxy.conf");
    if (!config.open(QIODevice::WriteOnly)) {
        problem_ = "cannot write the configuration";
        return;
    }
    config.write(QString("Port %1\n"
                         "Listen 127.0.0.1\n"
                         "Timeout 30\n"
                         "LogFile \"%2/tinyproxy.log\"\n"
                         "LogLevel Info\n"
                         "PidFile \"%2/tinyproxy.pid\"\n"
                         "MaxClients 20\n"
                         "Allow 127.0.0.1\n"
                         "DisableViaHeader No\n")
                     .arg(port_)
                     .arg(folder)
                     .toUtf8());
    config.close();
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // "-d" keeps tinyproxy in the foreground, so QProcess tracks the real process and the
    // destructor can stop it.
    process_.start(program, {"-d", "-c", config.fileName()});
    if (!process_.waitForStarted(10000)) {
        problem_ = "tinyproxy did not start";
        return;
    }
    // Ready once it accepts connections; a readiness wait, not a measurement.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (probe.waitForConnected(100)) {
            return;
        }
        // A process that has already exited, for example on a bad configuration, ends the wait
        // early instead of using up every attempt.
        if (process_.state() != QProcess::Running) {
            break;
        }
        QThread::msleep(100);
    }
    problem_ = "tinyproxy does not accept connections on port " + std::to_string(port_);
}

// Asks the process to stop first and kills it only if it is still running after 5 seconds.
TinyproxyProcess::~TinyproxyProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

// Returns an empty string when the log cannot be opened, for example before tinyproxy has written
// anything.
std::string TinyproxyProcess::Log() const {
    QFile log(dir_.path() + "/tinyproxy.log");
    return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string();
}

} // namespace quenlor::web::testing
