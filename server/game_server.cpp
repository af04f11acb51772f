// Routing, the competition list, the lobby and the game requests.
#include "game_server.h"

#include "wire.h"

#include <ctime>
#include <iostream>

namespace quenlor::server {
namespace {

// std::endl flushes, so each line reaches the log as soon as it is written.
void LogLine(const std::string& line) {
    std::clog << line << std::endl;
}

// A client in protected mode says so in every request.
bool ProtectedRequest(const Request& request) {
    return request.Param("proto") == "2";
}

} // namespace

// shared_ is read once from storage: when set, tables are rebuilt from storage through SyncTable;
// otherwise they live only in tables_ and players are found through tableOf_.
GameServer::GameServer(Storage& storage, Accounts& accounts, ServerConfig config)
    : storage_(storage), shared_(storage.Shared()), accounts_(accounts), config_(std::move(config)) {}

Reply GameServer::Handle(const Request& request) {
    // The rate check comes before routing, so every request from a peer, even to an unknown path,
    // uses up a token.
    if (!WithinRate(request.peer, Clock::now())) {
        // Not a "*rj:" body: to a poll that would mean a cancelled game. The client repeats a
        // request that failed at its next tick.
        Reply slowDown = Reply::Text("*rj:rl");
        slowDown.status = 429;
        return slowDown;
    }
    const std::string& path = request.path;
    if (path == "/red/request.php") {
        return CompetitionRequest(request);
    }
    if (path == "/red/getLastVersion.php") {
        return Reply::Text("*lv: " + config_.version);
    }
    if (path == "/red/index.php" || path == "/red/" || path == "/") {
        return SitePage(request);
    }
    if (path == "/red/community/sign/add.php") {
        return SignUp(request);
    }
    if (path == "/red/community/sign/add_2.php") {
        return SignedUp(request);
    }
    if (path == "/red/download/download.php") {
        return Download(request);
    }
    if (path == "/red/community/competitions/submit.php") {
        return RegisterForCompetition(request);
    }
    if (path == "/game/page0.php") {
        return LobbyRequest(request);
    }
    if (path == "/game/play.php") {
        return PlayRequest(request);
    }
    // The prefix is cut off whole: "/files/a.zip" asks Content for "a.zip".
    if (path.rfind("/files/", 0) == 0) {
        return Content(path.substr(7));
    }
    return Reply::NotFound();
}

// A token bucket per peer that holds up to twice the per-second rate and starts full; a rate of
// zero or less turns the limit off.
bool GameServer::WithinRate(const std::string& peer, Clock::time_point now) {
    if (config_.requestsPerSecond <= 0) {
        return true;
    }
    std::lock_guard lock(rateMutex_);
    const double burst = config_.requestsPerSecond * 2.0;
    auto [it, fresh] = buckets_.try_emplace(peer, Bucket{burst, now});
    Bucket& b = it->second;
    // Tokens refill in proportion to elapsed time: at 5 per second the cap is 10, and a bucket
    // holding 0.4 gets 1.0 more after 0.2 s, so the request passes and leaves 0.4.
    const double elapsed = std::chrono::duration<double>(now - b.last).count();
    b.tokens = std::min(burst, b.tokens + elapsed * config_.requestsPerSecond);
    b.last = now;
    if (b.tokens < 1) {
        return false;
    }
    b.tokens -= 1;
    // Past 100000 peers, buckets idle for over 10 seconds are dropped; a dropped peer comes back
    // with a full bucket, which is all an idle one would have refilled to anyway.
    if (buckets_.size() > 100000) {
        std::erase_if(buckets_,
                      [&](const auto& e) { return now - e.second.last > std::chrono::seconds(10); });
    }
    return true;
}

// Protected requests prove themselves with the token, others with the password; one that fails any
// length check gets nothing before Accounts is called, so oversized input never reaches the hash
// or the failure count.
std::optional<std::string> GameServer::Authenticate(const Request& request) {
    const std::string& nickname = request.Param("wsurnom");
    if (ProtectedRequest(request)) {
        // The token stands for the password, which a protected client sends only to get one.
        const std::string& token = request.Param("wtoken");
        if (nickname.empty() || nickname.size() > 64 || token.empty()) {
            return std::nullopt;
        }
        return accounts_.CheckToken(nickname, token);
    }
    const std::string& password = request.Param("wpassword");
    if (nickname.empty() || password.empty() || nickname.size() > 64 || password.size() > 64) {
        return std::nullopt;
    }
    return accounts_.Check(nickname, password);
}

// Exact, case-sensitive match on the name; the first match is returned as a copy.
std::optional<Competition> GameServer::FindCompetition(const std::string& name) {
    for (Competition& c : storage_.Competitions()) {
        if (c.name == name) {
            return c;
        }
    }
    return std::nullopt;
}

// Minutes of the local day; 0 to 1440 means open all day without reading the clock. A window
// across midnight has opens after closes: with 1320 and 120, 23:30 (1410) and 01:00 (60) are open
// and 12:00 (720) is not. Equal minutes give a window that is never open.
bool GameServer::OpenNow(const Competition& c) {
    if (c.opensAtMinute <= 0 && c.closesAtMinute >= 1440) {
        return true;
    }
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const int minute = local.tm_hour * 60 + local.tm_min;
    if (c.opensAtMinute <= c.closesAtMinute) {
        return minute >= c.opensAtMinute && minute < c.closesAtMinute;
    }
    return minute >= c.opensAtMinute || minute < c.closesAtMinute; // open across midnight
}

Reply GameServer::CompetitionRequest(const Request& request) {
    const std::string& req = request.Param("req");
    // Sign-in comes before Authenticate because it is what hands out the token; a bad length and a
    // wrong password get the same rejection, and the token is issued for the account's stored
    // nickname.
    if (req == "10") {
        // Protected mode's sign-in: the password once, a session token back.
        const std::string& nickname = request.Param("wsurnom");
        const std::string& password = request.Param("wpassword");
        if (nickname.empty() || password.empty() || nickname.size() > 64 || password.size() > 64) {
            return Reply::Text("*rj:id**");
        }
        const std::optional<std::string> account = accounts_.Check(nickname, password);
        if (!account) {
            return Reply::Text("*rj:id**");
        }
        return Reply::Text("*10:" + accounts_.IssueToken(*account) + "*");
    }
    const std::optional<std::string> nickname = Authenticate(request);
    if (!nickname) {
        return Reply::Text("*rj:id**");
    }
    // A request with req 11 that is not protected falls through to the rq rejection below.
    if (req == "11" && ProtectedRequest(request)) {
        // Signing out: the token that authenticated this request is given up.
        accounts_.RevokeToken(request.Param("wtoken"));
        return Reply::Text("*11:**");
    }
    if (req == "00") {
        std::string out = "*00:";
        for (const Competition& c : storage_.Competitions()) {
            // The fourth field, which the client keeps without using it, says "2" when only
            // protected clients may play.
            out += wire::Record({c.name, c.showDisplayNames ? "1" : "0", config_.publicUrl + "game/",
                                 c.protectedOnly ? "2" : "0", c.rule,
                                 storage_.IsRegistered(c.name, *nickname) ? "Y" : "N",
                                 OpenNow(c) ? "open" : "closed"});
        }
        return Reply::Text(out + "*");
    }
    if (req == "02") {
        // The latest results of the player's games, for tools and the standings pages.
        std::string out = "*02:";
        // Asks storage for the player's latest 50 results; winners and scores are each joined with
        // commas into one field of the record.
        for (const GameResult& r : storage_.ResultsOf(*nickname, 50)) {
            std::string winners;
            std::string scores;
            for (const std::string& w : r.winners) {
                winners += (winners.empty() ? "" : ",") + w;
            }
            for (std::size_t i = 0; i < r.scores.size(); ++i) {
                scores += (i == 0 ? "" : ",") + std::to_string(r.scores[i]);
            }
            out += wire::Record({std::to_string(r.id), r.status, winners, scores, r.reason});
        }
        return Reply::Text(out + "*");
    }
    return Reply::Rejection("rq");
}

// Runs with mutex_ held and a SharedLobby alive, as Tick calls it. For each gathered group the
// game id comes from storage, and the setup with its seed is saved before the table is built here.
void GameServer::Matchmake(const Competition& competition, Clock::time_point now) {
    for (const Lobby::Group& group : lobby_.Gather(competition, config_.gather, now)) {
        const std::vector<std::string>& players = group.players;
        const std::int64_t id = storage_.BeginGame(competition.name, players);
        const std::uint64_t seed = seeds_();
        // Other server processes build the same table from this and replay its inputs.
        storage_.SaveTableSetup({id, competition.name, players, seed, group.protectedMode, Millis(now)});
        tables_[id] = std::make_unique<GameTable>(id, competition.name, players, seed, config_.limits, now,
                                                  group.protectedMode);
        applied_[id] = 0;
        std::string names;
        for (const std::string& p : players) {
            lobby_.Seat(p, id);
            // tableOf_ is how PlayRequest finds a player's table when storage is not shared.
            tableOf_[p] = id;
            names += " " + p;
        }
        LogLine("game " + std::to_string(id) + ": seated" + names +
                (group.protectedMode ? " (protected)" : ""));
    }
}

// The checks for req 01 run in order: competition missing or closed (tm), not registered (nr),
// protected-only competition from an unprotected client (pm), then Connect refusing (ar).
Reply GameServer::LobbyRequest(const Request& request) {
    const std::optional<std::string> nickname = Authenticate(request);
    if (!nickname) {
        return Reply::Rejection("id");
    }
    const std::string& req = request.Param("req");
    const auto now = Now();
    if (req == "01") {
        const std::optional<Competition> competition = FindCompetition(request.Param("wnomcomp"));
        if (!competition || !OpenNow(*competition)) {
            return Reply::Rejection("tm");
        }
        if (!storage_.IsRegistered(competition->name, *nickname)) {
            return Reply::Rejection("nr");
        }
        if (competition->protectedOnly && !ProtectedRequest(request)) {
            return Reply::Rejection("pm");
        }
        // Standings are read from storage before mutex_ is taken, so that read does not hold the
        // lock.
        const std::vector<Standing> standings = storage_.Standings(competition->name);
        std::lock_guard lock(mutex_);
        const SharedLobby lobby(*this);
        if (!lobby_.Connect(*nickname, competition->name, now, ProtectedRequest(request))) {
            return Reply::Rejection("ar");
        }
        LogLine("lobby: " + *nickname + " connected to " + competition->name);
        return Reply::Text(lobby_.Lists("*01:", *nickname, standings, competition->showDisplayNames));
    }
    if (req == "02") {
        std::lock_guard lock(mutex_);
        const SharedLobby lobby(*this);
        lobby_.Disconnect(*nickname);
        return Reply::Text("*02:");
    }
    if (req == "03" || req == "5" || req == "05" || req == "07") {
        // A missing wack counts as 0; one present but not a number is refused.
        const std::optional<std::int64_t> ack =
            request.Has("wack") ? wire::ToInt64(request.Param("wack")) : std::optional<std::int64_t>(0);
        if (!ack) {
            return Reply::Rejection("rq");
        }
        const std::vector<Standing> standings =
            req == "03" ? storage_.Standings(request.Param("wnomcomp")) : std::vector<Standing>();
        std::lock_guard lock(mutex_);
        const SharedLobby lobby(*this);
        if (!lobby_.Touch(*nickname, now)) {
            return Reply::Rejection("nc");
        }
        // 07 only keeps the player connected; 5 and 05 return the messages after the ack.
        if (req == "07") {
            return Reply::Text("*07:");
        }
        if (req == "03") {
            return Reply::Text(lobby_.Lists("*03:", *nickname, standings, false));
        }
        return Reply::Text(lobby_.TakeMessages(*nickname, *ack));
    }
    return Reply::Rejection("rq");
}

// Callers hold mutex_. The table's log is drained on every call, ended or not. endedAt_ makes the
// rest happen once per table in this process, and it is set before EndGame so that Tick can later
// drop the table even when another process stored the result first.
void GameServer::Settle(GameTable& table, Clock::time_point now) {
    for (const std::string& line : table.TakeLog()) {
        LogLine(line);
    }
    if (!table.Over() || endedAt_.count(table.Id()) != 0) {
        return;
    }
    endedAt_[table.Id()] = now;
    const GameResult result = table.Result();
    // Another server process replaying the same table may have stored it first.
    if (!storage_.EndGame(result)) {
        return;
    }
    const SharedLobby lobby(*this);
    for (const std::string& p : table.Players()) {
        // Only the seat that caused a cancellation waits before it may connect again.
        lobby_.LeaveTable(p, table.SeatOf(p) == table.Offender(), now);
    }
    LogLine("game " + std::to_string(table.Id()) + ": " + result.status);
}

// Each req maps to one table event: READY_TOSTART R, 03 P (poll with ack), 04 S (message of up to
// 300 bytes with its counter), READY_CONTINUE C, END and QUIT Q. END only records the report and
// leaves the table as it is; QUIT also plays the event.
Reply GameServer::PlayRequest(const Request& request) {
    const std::optional<std::string> nickname = Authenticate(request);
    if (!nickname) {
        return Reply::Rejection("id");
    }
    // The request becomes one input of the table, checked before anything changes.
    const std::string& req = request.Param("req");
    TableEvent event;
    bool changesTable = true;
    std::string report;
    if (req == "READY_TOSTART") {
        event.kind = 'R';
    } else if (req == "03") {
        const std::optional<std::int64_t> ack =
            request.Has("wack") ? wire::ToInt64(request.Param("wack")) : std::optional<std::int64_t>(0);
        if (!ack) {
            return Reply::Rejection("rq");
        }
        event.kind = 'P';
        event.number = *ack;
    } else if (req == "04") {
        const std::optional<int> counter = wire::ToInt(request.Param("viop"));
        if (!counter || request.Param("wmess").size() > 300) {
            return Reply::Rejection("rq");
        }
        event.kind = 'S';
        event.number = *counter;
        event.body = request.Param("wmess");
    } else if (req == "READY_CONTINUE") {
        event.kind = 'C';
    } else if (req == "END" || req == "QUIT") {
        report = req;
        // The report takes up to four of scJ0 to scJ3, each cut to 12 characters before
        // wire::Field.
        for (int k = 0; k < 4; ++k) {
            const std::string name = "scJ" + std::to_string(k);
            if (request.Has(name)) {
                report += " " + name + "=" + wire::Field(request.Param(name).substr(0, 12));
            }
        }
        event.kind = 'Q';
        changesTable = req == "QUIT";
    } else {
        return Reply::Rejection("rq");
    }

    const auto now = Now();
    std::int64_t reportGame = 0;
    Reply reply = Reply::Text("OK");
    {
        std::lock_guard lock(mutex_);
        std::int64_t id = 0;
        // In shared mode the table is the player's latest game in storage, rebuilt by SyncTable;
        // otherwise it is the one tableOf_ maps the player to. No table found gives ng.
        if (shared_) {
            id = storage_.LatestGameOf(*nickname);
        } else if (const auto found = tableOf_.find(*nickname); found != tableOf_.end()) {
            id = found->second;
        }
        const SharedLock tableLock(*this, id);
        GameTable* table = shared_ ? SyncTable(id) : nullptr;
        if (!shared_ && tables_.count(id) != 0) {
            table = tables_[id].get();
        }
        if (table == nullptr) {
            return Reply::Rejection("ng");
        }
        GameTable& t = *table;
        if (t.Protected() != ProtectedRequest(request)) {
            return Reply::Rejection("pm"); // a table speaks one mode
        }
        event.seat = t.SeatOf(*nickname);
        event.atMs = Millis(now);
        if (changesTable) {
            // Only a poll's answer is sent back; every other event replies OK.
            const std::string answer = RecordEvent(t, event, now);
            if (event.kind == 'P') {
                reply = Reply::Text(answer);
            }
        }
        if (event.kind == 'R') {
            const SharedLobby lobby(*this);
            lobby_.SetBusy(*nickname);
        }
        if (!report.empty()) {
            reportGame = t.Id();
        }
        // Settling after each event stores at once a game that this request ended.
        Settle(t, now);
    }
    // The report is written after mutex_ is released.
    if (reportGame != 0) {
        storage_.RecordReport(reportGame, *nickname, report);
    }
    return reply;
}

void GameServer::Tick() {
    // Competitions are read before mutex_ is taken; the lobby is swept before matchmaking.
    const std::vector<Competition> competitions = storage_.Competitions();
    const auto now = Now();
    std::lock_guard lock(mutex_);
    {
        const SharedLobby lobby(*this);
        lobby_.Sweep(now, config_.lobbySilence);
        for (const Competition& c : competitions) {
            Matchmake(c, now);
        }
    }
    for (auto it = tables_.begin(); it != tables_.end();) {
        // Only tables still running get a tick event; in shared mode the table is first rebuilt
        // from storage and is ticked only if it is still not over there.
        if (!it->second->Over()) {
            const SharedLock tableLock(*this, it->first);
            GameTable* table = shared_ ? SyncTable(it->first) : it->second.get();
            if (table != nullptr && !table->Over()) {
                TableEvent tick;
                tick.kind = 'T';
                tick.atMs = Millis(now);
                RecordEvent(*table, tick, now);
            }
            if (table != nullptr) {
                Settle(*table, now);
            }
        }
        const auto ended = endedAt_.find(it->first);
        // A table is kept for keepEndedTable after it was settled. A player's tableOf_ entry is
        // removed only if it still names this table, since the player may already sit at a newer
        // one.
        if (ended != endedAt_.end() && now - ended->second > config_.keepEndedTable) {
            for (const std::string& p : it->second->Players()) {
                const auto mapped = tableOf_.find(p);
                if (mapped != tableOf_.end() && mapped->second == it->first) {
                    tableOf_.erase(mapped);
                }
            }
            endedAt_.erase(ended);
            applied_.erase(it->first);
            it = tables_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace quenlor::server
