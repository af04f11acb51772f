// What several server processes on one database share: the lobby, saved whole after each
// change, and every table as the list of its inputs, replayed by each process in order.
#include "game_server.h"

#include <iostream>

namespace quenlor::server {

// Without sharing, Clock is read directly. When shared, wall-clock time gives every process the
// same time base. It is cut to whole milliseconds, the precision at which events are stored, so
// the recording process and replaying processes see identical times.
GameServer::Clock::time_point GameServer::Now() const {
    if (!shared_) {
        return Clock::now();
    }
    return FromMillis(Millis(Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::system_clock::now().time_since_epoch()))));
}

// duration_cast truncates toward zero, so sub-millisecond parts are dropped.
std::int64_t GameServer::Millis(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

GameServer::Clock::time_point GameServer::FromMillis(std::int64_t ms) {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(ms)));
}

// Lock id 0 stands for the lobby, and table locks use only ids above 0. The stored text is parsed
// only when its version differs from the one this process last loaded or saved.
GameServer::SharedLobby::SharedLobby(GameServer& server) : server_(server) {
    if (!server_.shared_) {
        return;
    }
    server_.storage_.Lock(0);
    try {
        const auto [version, text] = server_.storage_.LobbyState();
        if (version != server_.lobbyVersion_) {
            // If Load throws, the destructor never runs because the constructor did not finish.
            // That is why the handler below has to unlock.
            server_.lobby_.Load(text);
            server_.lobbyVersion_ = version;
            server_.lobbyText_ = text;
        }
    } catch (...) {
        // A lock left held would stop the lobby of every process.
        server_.storage_.Unlock(0);
        throw;
    }
}

// Saving and unlocking each have their own try. An exception leaving a destructor would end the
// program, and a failed save must still release the lock. Only std::exception is caught.
GameServer::SharedLobby::~SharedLobby() {
    if (!server_.shared_) {
        return;
    }
    try {
        std::string text = server_.lobby_.Save();
        // Unchanged text writes nothing and keeps the version, so a holder that only read the
        // lobby costs no write.
        if (text != server_.lobbyText_) {
            server_.storage_.SaveLobbyState(server_.lobbyVersion_ + 1, text);
            // The version advances only after the store succeeded.
            ++server_.lobbyVersion_;
            server_.lobbyText_ = std::move(text);
        }
    } catch (const std::exception& e) {
        // The next holder reloads whatever was stored last.
        server_.lobbyVersion_ = -1;
        std::clog << "lobby not saved: " << e.what() << std::endl;
    }
    try {
        server_.storage_.Unlock(0);
    } catch (const std::exception& e) {
        // A lock left held would stop the lobby of every process: say so loudly.
        std::clog << "lobby not unlocked: " << e.what() << std::endl;
    }
}

// Does nothing when not shared or when the id is not positive, and the destructor mirrors that
// test.
GameServer::SharedLock::SharedLock(GameServer& server, std::int64_t game) : server_(server), game_(game) {
    if (server_.shared_ && game_ > 0) {
        server_.storage_.Lock(game_);
    }
}

GameServer::SharedLock::~SharedLock() {
    if (server_.shared_ && game_ > 0) {
        try {
            server_.storage_.Unlock(game_);
        } catch (const std::exception& e) {
            std::clog << "table " << game_ << " not unlocked: " << e.what() << std::endl;
        }
    }
}

// Returns nullptr for a non-positive id or an id with no stored setup. A table is built from its
// setup the first time it is seen, and its applied count starts at 0.
GameTable* GameServer::SyncTable(std::int64_t game) {
    if (game <= 0) {
        return nullptr;
    }
    auto it = tables_.find(game);
    if (it == tables_.end()) {
        const std::optional<TableSetup> setup = storage_.FindTableSetup(game);
        if (!setup) {
            return nullptr;
        }
        it = tables_
                 .emplace(game, std::make_unique<GameTable>(
                                    game, setup->competition, setup->players, setup->seed, config_.limits,
                                    FromMillis(setup->createdMs), setup->protectedMode))
                 .first;
        applied_[game] = 0;
    }
    // applied_ moves to each replayed event's seq. With 5 applied and events 6 and 7 returned,
    // both are replayed and 7 is kept for the next call.
    for (const TableEvent& e : storage_.TableEvents(game, applied_[game])) {
        ApplyEvent(*it->second, e, FromMillis(e.atMs));
        applied_[game] = e.seq;
    }
    return it->second.get();
}

// In shared mode, seq comes from this process's own count, so it is the next stored number only if
// every stored event was replayed first. Storing precedes applying, so if AddTableEvent throws,
// neither the table nor the count changes. The event's stored time is applied instead of now so
// this process matches the replayers.
std::string GameServer::RecordEvent(GameTable& table, TableEvent event, Clock::time_point now) {
    if (shared_) {
        event.seq = applied_[table.Id()] + 1;
        storage_.AddTableEvent(table.Id(), event);
        applied_[table.Id()] = event.seq;
        return ApplyEvent(table, event, FromMillis(event.atMs));
    }
    return ApplyEvent(table, event, now);
}

std::string GameServer::ApplyEvent(GameTable& table, const TableEvent& e, Clock::time_point at) {
    // Every kind except 'T' names a seat. With 3 players, seats 0 to 2 pass, and seat 3 returns an
    // empty reply without touching the table.
    if (e.kind != 'T' && (e.seat < 0 || e.seat >= static_cast<int>(table.Players().size()))) {
        return {};
    }
    switch (e.kind) {
    case 'R':
        table.ReadyToStart(e.seat, at);
        break;
    case 'P':
        // Only a poll produces reply text; every other kind returns an empty string.
        return table.Poll(e.seat, at, e.number);
    case 'S':
        table.Send(e.seat, static_cast<int>(e.number), e.body, at);
        break;
    case 'C':
        table.ReadyToContinue(e.seat, at);
        break;
    case 'Q':
        table.Quit(e.seat, at);
        break;
    // 'T' and any unknown letter both tick the table.
    default:
        table.Tick(at);
        break;
    }
    return {};
}

} // namespace quenlor::server
