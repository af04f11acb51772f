// Starts the real quenlor-server on a free loopback port with a temporary SQLite database, and
// stops it at the end of the test.
#pragma once

#include "support/temp_dir.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quenlor::testing {

class ServerProcess {
public:
    // A temporary SQLite database unless `database` names another.
    explicit ServerProcess(const std::vector<std::string>& extra = {}, const std::string& database = {}) {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        database_ = database.empty() ? "sqlite:" + (dir_.path() / "server.db").string() : database;
        std::vector<std::string> args = {QUENLOR_SERVER_PATH, "--listen", "127.0.0.1:0", "--db", database_,
                                         "--open-competition", "--gather-seconds", "1",
                                         // Every bot of a test comes from one address.
                                         "--rate-limit", "2000"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, QUENLOR_SERVER_PATH, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // The server prints "listening on http://127.0.0.1:PORT/" once it accepts connections.
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') {
            line.push_back(c);
        }
        close(out[0]);
        const std::string prefix = "listening on ";
        if (line.rfind(prefix, 0) == 0) {
            site_ = line.substr(prefix.size());
        }
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // "http://127.0.0.1:PORT/", empty when the server did not start.
    const std::string& Site() const { return site_; }
    std::filesystem::path Database() const { return dir_.path() / "server.db"; }
    std::string DatabaseAddress() const { return database_; }

private:
    TempDir dir_;
    std::string database_;
    pid_t pid_ = -1;
    std::string site_;
};

// Starts a program; its standard error goes to `errors` when given. -1 when it cannot run.
inline pid_t StartProgram(std::vector<std::string> args, const std::string& errors = {}) {
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a started program and gives its exit status (-1 when it did not exit normally).
inline int WaitProgram(pid_t pid) {
    if (pid <= 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a program to its end and gives its exit status (-1 when it could not run).
inline int RunProgram(std::vector<std::string> args, const std::string& errors = {}) {
    return WaitProgram(StartProgram(std::move(args), errors));
}

// Competitions "Two", "Three" and "Four" with tables of exactly that many seats, so that groups
// of bots of each size play at once without mixing. The name of the competition for n seats.
inline std::string TableSizeCompetition(int seats) {
    static const char* names[] = {"", "", "Two", "Three", "Four"};
    return names[seats];
}
inline bool AddTableSizeCompetitions(const std::string& database) {
    for (const int seats : {2, 3, 4}) {
        const std::string range = std::to_string(seats) + "-" + std::to_string(seats);
        if (RunProgram({QUENLOR_SERVER_PATH, "admin", "--db", database, "add-competition",
                        TableSizeCompetition(seats), "--seats", range}) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace quenlor::testing
