// Starts a PostgreSQL server of its own from Debian's packages in a temporary folder, on a free
// loopback port, and stops it at the end. PostgreSQL refuses to run as root, so under root
// (as CI runs) it runs as the user "nobody".
#pragma once

#include "support/temp_dir.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quenlor::testing {

// Runs a private PostgreSQL server for a test. The constructor picks the greatest-named folder
// under /usr/lib/postgresql that holds bin/initdb, creates a data folder with trust authentication
// for user quenlor, takes a free loopback port and starts the server with pg_ctl, waiting for it.
// A failing step sets Error() and leaves Address() empty, and only a full start sets bin_, so the
// destructor stops only a server it started. Run forks each tool with its output in a log in the
// temporary folder, switching to nobody first when uid_ is set.
class PostgresProcess {
public:
    PostgresProcess() {
        const std::filesystem::path bin = FindBin();
        if (bin.empty()) {
            error_ = "no initdb under /usr/lib/postgresql/*/bin (scripts/install-deps installs postgresql)";
            return;
        }
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr) {
                error_ = "running as root and there is no user nobody to run PostgreSQL";
                return;
            }
            uid_ = nobody->pw_uid;
            gid_ = nobody->pw_gid;
            // nobody must be able to write the folder that holds the data, the logs and the socket
            // given with -k.
            std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
        }
        const std::string data = (dir_.path() / "data").string();
        if (Run({(bin / "initdb").string(), "-D", data, "-U", "quenlor", "--auth=trust", "-E", "UTF8",
                 "--no-sync", "--no-instructions"},
                (dir_.path() / "initdb.log").string()) != 0) {
            error_ = "initdb failed, see " + (dir_.path() / "initdb.log").string();
            return;
        }
        // The port is taken only once initdb has succeeded.
        port_ = FreePort();
        // fsync off: a test database is thrown away.
        if (Run({(bin / "pg_ctl").string(), "-D", data, "-w", "-t", "30", "-l",
                 (dir_.path() / "server.log").string(), "-o",
                 "-p " + std::to_string(port_) + " -h 127.0.0.1 -k " + dir_.path().string() +
                     " -F -c max_connections=200",
                 "start"},
                (dir_.path() / "pg_ctl.log").string()) != 0) {
            error_ = "pg_ctl start failed on port " + std::to_string(port_);
            return;
        }
        bin_ = bin;
        // The database postgres, which initdb creates, reached as quenlor over TCP.
        address_ = "postgresql://quenlor@127.0.0.1:" + std::to_string(port_) + "/postgres";
    }
    ~PostgresProcess() {
        if (!bin_.empty()) {
            // Immediate mode stops at once without a clean shutdown.
            Run({(bin_ / "pg_ctl").string(), "-D", (dir_.path() / "data").string(), "-m", "immediate", "-w",
                 "stop"},
                (dir_.path() / "pg_ctl-stop.log").string());
        }
    }
    PostgresProcess(const PostgresProcess&) = delete;
    PostgresProcess& operator=(const PostgresProcess&) = delete;

    // "postgresql://…" once the server runs; empty with Error() saying why otherwise.
    const std::string& Address() const { return address_; }
    const std::string& Error() const { return error_; }

private:
    static std::filesystem::path FindBin() {
        std::filesystem::path best;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            // Paths compare element by element as text, so of 15 and 16 the folder 16 wins; with
            // ec, a missing /usr/lib/postgresql gives an empty result.
            if (std::filesystem::exists(entry.path() / "bin" / "initdb") && entry.path() > best) {
                best = entry.path();
            }
        }
        return best.empty() ? best : best / "bin";
    }

    static int FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        close(fd);
        return ntohs(address.sin_port);
    }

    // Runs a PostgreSQL tool, as "nobody" under root, its output to `log`; its exit status.
    int Run(std::vector<std::string> args, const std::string& log) const {
        std::vector<char*> argv;
        for (std::string& a : args) {
            // a.data() points into args, which lives until execv, so argv stays valid.
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // The child sends stdout and stderr to the log, emptied first.
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            // The group is set before the user, since after setuid the process can no longer
            // change it; 126 if either fails, 127 if execv returns.
            if (uid_ != 0 && (setgid(gid_) != 0 || setuid(uid_) != 0)) {
                _exit(126);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) < 0) {
            return -1;
        }
        // -1 for a fork or wait failure or a tool killed by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir dir_;
    // 0 means the tools run as the current user.
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    int port_ = 0;
    std::filesystem::path bin_;
    std::string address_;
    std::string error_;
};

} // namespace quenlor::testing
