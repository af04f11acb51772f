// Lobby sessions and matchmaking.
#include "lobby.h"

#include "wire.h"

#include <algorithm>
#include <cctype>

namespace quenlor::server {
namespace {

std::string Key(const std::string& nickname) {
    std::string key = nickname;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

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

bool Lobby::Connect(const std::string& nickname, const std::string& competition, Clock::time_point now,
                    bool protectedMode) {
    const std::string key = Key(nickname);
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

void Lobby::Disconnect(const std::string& nickname) {
    const auto it = sessions_.find(Key(nickname));
    if (it != sessions_.end() && it->second.state == State::Free) {
        sessions_.erase(it);
    }
}

bool Lobby::Touch(const std::string& nickname, Clock::time_point now) {
    const auto it = sessions_.find(Key(nickname));
    if (it == sessions_.end()) {
        return false;
    }
    it->second.lastSeen = now;
    return true;
}

std::string Lobby::Lists(const std::string& tag, const std::string& nickname,
                         const std::vector<Standing>& standings, bool showDisplayNames) const {
    const auto self = sessions_.find(Key(nickname));
    const std::string competition = self == sessions_.end() ? std::string() : self->second.competition;
    std::string out = tag;
    for (const auto& [key, s] : sessions_) {
        if (s.competition != competition) {
            continue;
        }
        const auto standing = std::find_if(standings.begin(), standings.end(),
                                           [&](const Standing& x) { return Key(x.nickname) == key; });
        const int won = standing == standings.end() ? 0 : standing->won;
        const int played = standing == standings.end() ? 0 : standing->played;
        out += wire::Record({s.nickname, s.nickname, std::to_string(won) + "/" + std::to_string(played), "",
                             StateCode(s.state), s.competition, "", std::to_string(won)});
    }
    (void)showDisplayNames; // display names are the nicknames until accounts carry one
    out += "*-";
    for (const Standing& st : standings) {
        out += wire::Record({st.nickname, "", std::to_string(st.won), std::to_string(st.played)});
    }
    out += "*";
    return out;
}

std::string Lobby::TakeMessages(const std::string& nickname, std::int64_t ack) {
    std::string out = "*05:";
    const auto it = sessions_.find(Key(nickname));
    if (it != sessions_.end()) {
        Session& s = it->second;
        while (s.protectedMode && !s.messages.empty() && s.messages.front().first <= ack) {
            s.messages.pop_front();
        }
        for (auto [seq, fields] : s.messages) {
            if (s.protectedMode) {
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
    const auto it = sessions_.find(Key(nickname));
    return it != sessions_.end() && it->second.protectedMode;
}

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
        const auto maxSeats = static_cast<std::size_t>(std::clamp(competition.maxSeats, 2, 4));
        const auto minSeats =
            static_cast<std::size_t>(std::clamp(competition.minSeats, 2, static_cast<int>(maxSeats)));
        while (free.size() - next >= minSeats) {
            const std::size_t count = std::min(maxSeats, free.size() - next);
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

void Lobby::Seat(const std::string& nickname, std::int64_t game) {
    const auto it = sessions_.find(Key(nickname));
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
    const auto it = sessions_.find(Key(nickname));
    if (it != sessions_.end()) {
        it->second.state = State::Busy;
    }
}

void Lobby::LeaveTable(const std::string& nickname, bool early, Clock::time_point now) {
    sessions_.erase(Key(nickname));
    if (early) {
        leftEarly_[Key(nickname)] = now;
    }
}

void Lobby::Sweep(Clock::time_point now, std::chrono::seconds silence) {
    std::erase_if(sessions_, [&](const auto& entry) {
        return entry.second.state == State::Free && now - entry.second.lastSeen > silence;
    });
    std::erase_if(leftEarly_, [&](const auto& entry) { return now - entry.second > kRejoinDelay; });
}

} // namespace quenlor::server
