// What the Martinican block game needs of a web session: sending the local player's moves and
// the match result to the game server.
#pragma once

#include <string>

namespace quenlor {

class WebSender {
public:
    virtual ~WebSender() = default;
    virtual void SendWebMessage(const std::string& text, bool chat) = 0;
    // Reports the end of the match with every seat's score.
    virtual void EnvoieRes() = 0;
};

} // namespace quenlor
