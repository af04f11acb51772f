// A real tinyproxy, started by the test in a temporary folder on a free loopback port with a
// configuration of its own, and stopped by its process id at the end.
#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace quenlor::web::testing {

class TinyproxyProcess {
public:
    TinyproxyProcess();
    ~TinyproxyProcess();
    TinyproxyProcess(const TinyproxyProcess&) = delete;
    TinyproxyProcess& operator=(const TinyproxyProcess&) = delete;

    // Empty when it runs; otherwise why it does not.
    const std::string& Problem() const { return problem_; }
    quint16 Port() const { return port_; }
    std::string Log() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    std::string problem_;
};

} // namespace quenlor::web::testing
