// Lobby sessions and matchmaking.
#include "lobby.h"

#include "storage_text.h"
#include "wire.h"

#include <algorithm>

namespace quenlor::server {
namespace {

// The trailing return covers a value outside the enum, such as one produced by a cast.
const char* StateCode(Lobby::State state) {
    switch (state) {
    case Lobby::State::Free:
        return "fr";
    case Lobby::State::Linked:
        return "lk";
    case Lobby::State::Busy:
        return "bs";
    }
    return "fr";
}

} // namespace

// The rejoin check comes first, and an expired stamp is erased. A player who is Linked or Busy
// keeps the session as it is, with its competition and mode, and only lastSeen changes. A free or
// unknown player gets a new session, which drops waiting messages, resets lastSeq and restarts
// freeSince, putting them last in matchmaking. For a player who left at t, a connect at t+59s
// fails and one at t+60s succeeds.
bool Lobby::Connect(const std::string& nickname, const std::string& competition, Clock::time_point now,
                    bool protectedMode) {
    const std::string key = NicknameKey(nickname);
    const auto left = leftEarly_.find(key);
    if (left != leftEarly_.end()) {
        if (now - left->second < kRejoinDelay) {
            return false;
        }
        leftEarly_.erase(left);
    }
    auto it = sessions_.find(key);
    if (it != sessions_.end() && it->second.state != State::Free) {
        it->second.lastSeen = now;
        return true; // a player at a table keeps it
    }
    Session session;
    session.nickname = nickname;
    session.competition = competition;
    session.protectedMode = protectedMode;
    session.lastSeen = now;
    session.freeSince = now;
    sessions_[key] = std::move(session);
    return true;
}

// Only free players are removed. Linked and Busy sessions stay until LeaveTable.
void Lobby::Disconnect(const std::string& nickname) {
    const auto it = sessions_.find(NicknameKey(nickname));
    if (it != sessions_.end() && it->second.state == State::Free) {
        sessions_.erase(it);
    }
}

// This changes neither state nor freeSince. It only keeps Sweep from removing the player.
bool Lobby::Touch(const std::string& nickname, Clock::time_point now) {
    const auto it = sessions_.find(NicknameKey(nickname));
    if (it == sessions_.end()) {
        return false;
    }
    it->second.lastSeen = now;
    return true;
}

// The asker's competition is empty when the asker has no session. Standings are matched by
// nickname key, so case does not matter, and emplace keeps the first standing of a key. Sessions
// come out in key order. With 250 sessions in a competition, the first 200 are listed, plus the
// asker if it comes later.
std::string Lobby::Lists(const std::string& tag, const std::string& nickname,
                         const std::vector<Standing>& standings, bool showDisplayNames) const {
    const auto self = sessions_.find(NicknameKey(nickname));
    const std::string competition = self == sessions_.end() ? std::string() : self->second.competition;
    std::map<std::string, const Standing*> byKey;
    for (const Standing& st : standings) {
        byKey.emplace(NicknameKey(st.nickname), &st);
    }
    std::string out = tag;
    std::size_t listed = 0;
    for (const auto& [key, s] : sessions_) {
        // A crowded lobby would send every player to every player each second: the asking
        // player and the first others only.
        if (s.competition != competition || (listed >= kListLimit && key != self->first)) {
            continue;
        }
        ++listed;
        const auto standing = byKey.find(key);
        const int won = standing == byKey.end() ? 0 : standing->second->won;
        const int played = standing == byKey.end() ? 0 : standing->second->played;
        // A player with no standing shows 0/0. For 3 wins in 7 games, the third field is "3/7" and
        // the last is "3".
        out += wire::Record({s.nickname, s.nickname, std::to_string(won) + "/" + std::to_string(played), "",
                             StateCode(s.state), s.competition, "", std::to_string(won)});
    }
    (void)showDisplayNames; // display names are the nicknames until accounts carry one
    out += "*-";
    // Standings keep the order the caller gave them, cut to kListLimit.
    for (std::size_t i = 0; i < standings.size() && i < kListLimit; ++i) {
        const Standing& st = standings[i];
        out += wire::Record({st.nickname, "", std::to_string(st.won), std::to_string(st.played)});
    }
    out += "*";
    return out;
}

// In exact mode the records are sent once and then cleared. In protected mode, acknowledged
// records are popped from the front. Seat numbers them from 1 upward, so the first unacknowledged
// one stops the loop. With 3, 4 and 5 waiting and ack 4, record 5 alone is sent and kept, and an
// ack of 0 drops nothing.
std::string Lobby::TakeMessages(const std::string& nickname, std::int64_t ack) {
    std::string out = "*05:";
    const auto it = sessions_.find(NicknameKey(nickname));
    if (it != sessions_.end()) {
        Session& s = it->second;
        while (s.protectedMode && !s.messages.empty() && s.messages.front().first <= ack) {
            s.messages.pop_front();
        }
        // fields is taken by value, so writing the number into it changes only the record sent,
        // not the stored one.
        for (auto [seq, fields] : s.messages) {
            if (s.protectedMode && fields.size() > 4) {
                fields[4] = std::to_string(seq);
            }
            out += wire::Record(fields);
        }
        if (!s.protectedMode) {
            s.messages.clear();
        }
    }
    return out + "*";
}

bool Lobby::IsProtected(const std::string& nickname) const {
    const auto it = sessions_.find(NicknameKey(nickname));
    return it != sessions_.end() && it->second.protectedMode;
}

// Exact and protected players are grouped in separate passes, so modes never share a table. Within
// a pass, the longest-waiting players come first. Gather changes no state: the caller must Seat
// each player, or the same players come back on the next call.
std::vector<Lobby::Group> Lobby::Gather(const Competition& competition, std::chrono::seconds gather,
                                        Clock::time_point now) {
    std::vector<Group> tables;
    for (const bool protectedMode : {false, true}) {
        std::vector<const Session*> free;
        for (const auto& [key, s] : sessions_) {
            if (s.competition == competition.name && s.state == State::Free &&
                s.protectedMode == protectedMode) {
                free.push_back(&s);
            }
        }
        std::sort(free.begin(), free.end(),
                  [](const Session* a, const Session* b) { return a->freeSince < b->freeSince; });
        std::size_t next = 0;
        // Seat counts are forced into range. A maxSeats of 6 becomes 4, a minSeats of 1 becomes 2,
        // and a minSeats of 5 with a maxSeats of 3 becomes 3.
        const auto maxSeats = static_cast<std::size_t>(std::clamp(competition.maxSeats, 2, 4));
        const auto minSeats =
            static_cast<std::size_t>(std::clamp(competition.minSeats, 2, static_cast<int>(maxSeats)));
        while (free.size() - next >= minSeats) {
            const std::size_t count = std::min(maxSeats, free.size() - next);
            // Only the last group can be short. It waits until its longest-waiting player has been
            // free for gather. With 4 seats, a minimum of 2 and 6 free players, one table of 4
            // forms at once. The remaining 2 form a table only once the first of them has waited
            // long enough.
            if (count < maxSeats && now - free[next]->freeSince < gather) {
                break;
            }
            Group table;
            table.protectedMode = protectedMode;
            for (std::size_t i = 0; i < count; ++i) {
                table.players.push_back(free[next + i]->nickname);
            }
            next += count;
            tables.push_back(std::move(table));
        }
    }
    return tables;
}

// An unknown nickname is ignored. The message takes the next number from lastSeq. Its fifth field
// is left empty here, and TakeMessages fills it in protected mode.
void Lobby::Seat(const std::string& nickname, std::int64_t game) {
    const auto it = sessions_.find(NicknameKey(nickname));
    if (it == sessions_.end()) {
        return;
    }
    it->second.state = State::Linked;
    it->second.game = game;
    it->second.messages.emplace_back(
        ++it->second.lastSeq, std::vector<std::string>{"5", "server", "You are seated at a table",
                                                       std::to_string(game), "", "Martinican block game"});
}

void Lobby::SetBusy(const std::string& nickname) {
    const auto it = sessions_.find(NicknameKey(nickname));
    if (it != sessions_.end()) {
        it->second.state = State::Busy;
    }
}

// The session is removed whatever its state, so the player must Connect again to rejoin the lobby.
// An early leave stamps the time that Connect checks against kRejoinDelay.
void Lobby::LeaveTable(const std::string& nickname, bool early, Clock::time_point now) {
    sessions_.erase(NicknameKey(nickname));
    if (early) {
        leftEarly_[NicknameKey(nickname)] = now;
    }
}

// A seated player is never removed, however long silent. Rejoin stamps older than kRejoinDelay are
// dropped, since Connect would let those players in anyway.
void Lobby::Sweep(Clock::time_point now, std::chrono::seconds silence) {
    std::erase_if(sessions_, [&](const auto& entry) {
        return entry.second.state == State::Free && now - entry.second.lastSeen > silence;
    });
    std::erase_if(leftEarly_, [&](const auto& entry) { return now - entry.second > kRejoinDelay; });
}

namespace {

// Milliseconds since the clock's epoch. FromTicks reverses it, losing anything below a
// millisecond.
std::int64_t Ticks(Lobby::Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

Lobby::Clock::time_point FromTicks(std::int64_t ms) {
    return Lobby::Clock::time_point(std::chrono::milliseconds(ms));
}

// Every part is kept, including empty ones, and at least one part is always returned. So "a\t\tb"
// gives "a", "", "b", and Load can always read f[0].
std::vector<std::string> Cut(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1) {
        parts.push_back(line.substr(start, at - start));
    }
    parts.push_back(line.substr(start));
    return parts;
}

} // namespace

// One line per session ("S"), per waiting message ("M", its fields apart by 0x1f) and per
// player who left early ("L"); fields apart by tabs, which no nickname or message holds.
std::string Lobby::Save() const {
    // The key is written beside the nickname so Load restores the map without recomputing it.
    // State is stored as its enum position: Free 0, Linked 1, Busy 2.
    std::string out;
    for (const auto& [key, s] : sessions_) {
        out += "S\t" + key + "\t" + s.nickname + "\t" + s.competition + "\t" +
               std::to_string(static_cast<int>(s.state)) + "\t" + (s.protectedMode ? "1" : "0") + "\t" +
               std::to_string(s.lastSeq) + "\t" + std::to_string(Ticks(s.lastSeen)) + "\t" +
               std::to_string(Ticks(s.freeSince)) + "\t" + std::to_string(s.game) + "\n";
        for (const auto& [seq, fields] : s.messages) {
            std::string joined;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                joined += (i == 0 ? "" : "\x1f") + fields[i];
            }
            out += "M\t" + key + "\t" + std::to_string(seq) + "\t" + joined + "\n";
        }
    }
    for (const auto& [key, at] : leftEarly_) {
        out += "L\t" + key + "\t" + std::to_string(Ticks(at)) + "\n";
    }
    return out;
}

// This replaces the whole lobby. An M line attaches only to a session already read, which works
// because Save writes each S line before that session's messages. The final empty line after
// Save's last newline matches no kind and is skipped. The clamp turns an unknown state number into
// a valid one.
void Lobby::Load(const std::string& text) {
    sessions_.clear();
    leftEarly_.clear();
    for (const std::string& line : Cut(text, '\n')) {
        const std::vector<std::string> f = Cut(line, '\t');
        try {
            if (f[0] == "S" && f.size() == 10) {
                Session& s = sessions_[f[1]];
                s.nickname = f[2];
                s.competition = f[3];
                s.state = static_cast<State>(std::clamp(std::stoi(f[4]), 0, 2));
                s.protectedMode = f[5] == "1";
                s.lastSeq = std::stoll(f[6]);
                s.lastSeen = FromTicks(std::stoll(f[7]));
                s.freeSince = FromTicks(std::stoll(f[8]));
                s.game = std::stoll(f[9]);
            } else if (f[0] == "M" && f.size() == 4 && sessions_.count(f[1]) != 0) {
                sessions_[f[1]].messages.emplace_back(std::stoll(f[2]), Cut(f[3], '\x1f'));
            } else if (f[0] == "L" && f.size() == 3) {
                leftEarly_[f[1]] = FromTicks(std::stoll(f[2]));
            }
        } catch (const std::exception&) {
            // A damaged line loses that entry only.
        }
    }
}

} // namespace quenlor::server
