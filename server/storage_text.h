// Small pieces shared by the server's parts and its storage back ends: the key under which a
// nickname is unique (letter case aside), lists kept in one text field (a line an item), and the
// standings counted from the stored games.
#pragma once

#include "storage.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quenlor::server {

inline std::string NicknameKey(const std::string& nickname) {
    std::string key = nickname;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

inline std::string JoinLines(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        out += item + "\n";
    }
    return out;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        items.push_back(line);
    }
    return items;
}

// Standings of a competition from its finished games, most wins first, then by name.
class StandingsTally {
public:
    // The game's players and winners as stored, a line each.
    void AddGame(const std::string& players, const std::string& winners) {
        const std::vector<std::string> won = SplitLines(winners);
        for (const std::string& p : SplitLines(players)) {
            // By name: a linear search made every lobby list quadratic in the players.
            Standing& st = byName_.try_emplace(p, Standing{p, 0, 0}).first->second;
            st.played += 1;
            st.won += std::count(won.begin(), won.end(), p) > 0 ? 1 : 0;
        }
    }

    std::vector<Standing> Table() const {
        std::vector<Standing> table;
        for (const auto& [name, st] : byName_) {
            table.push_back(st);
        }
        std::sort(table.begin(), table.end(), [](const Standing& a, const Standing& b) {
            return a.won != b.won ? a.won > b.won : a.nickname < b.nickname;
        });
        return table;
    }

private:
    std::map<std::string, Standing> byName_;
};

} // namespace quenlor::server
