// A lobby server inside the test process that answers each request from a script: the reply
// for a request is chosen by its "req" value, so a test can hand the client any reply.
#pragma once

#include <QByteArray>
#include <QTcpServer>

#include <map>
#include <string>
#include <vector>

namespace quenlor::web::testing {

class ScriptedLobbyServer {
public:
    ScriptedLobbyServer();
    ScriptedLobbyServer(const ScriptedLobbyServer&) = delete;
    ScriptedLobbyServer& operator=(const ScriptedLobbyServer&) = delete;

    // "http://127.0.0.1:PORT/"
    std::string Site() const;
    // The competition server the competition list names.
    std::string GameServer() const { return Site() + "game/"; }

    // The body answered to requests whose "req" is `req` ("00" for the competition list,
    // "01", "02", "03", "5", "07" for the lobby); missing ones get an empty body. A queued
    // reply is used once, before the standing one.
    void Answer(const std::string& req, const std::string& body) { standing_[req] = body; }
    void Queue(const std::string& req, const std::string& body) { queued_[req].push_back(body); }
    // Every request target received, in order.
    const std::vector<std::string>& Targets() const { return targets_; }

private:
    QByteArray Reply(const std::string& target);

    QTcpServer server_;
    std::map<std::string, std::string> standing_;
    std::map<std::string, std::vector<std::string>> queued_;
    std::vector<std::string> targets_;
};

// The value of `name` in a request target; empty when missing.
std::string QueryValue(const std::string& target, const std::string& name);

} // namespace quenlor::web::testing
