// The PostgreSQL back end, for several server processes on one database: one connection per
// thread, statements committed one by one, and advisory locks for what the processes share.
#include "storage.h"
#include "storage_text.h"

#include <pqxx/pqxx>

#include <map>
#include <mutex>
#include <thread>

namespace quenlor::server {
namespace {

// Advisory lock keys of ours stay apart from any other user of the database.
constexpr std::int64_t kLockSpace = 0x51454e4c00000000; // "QENL"
// Lock adds its keys to kLockSpace, so this key, one below it, does not meet any non-negative key
// passed to Lock.
constexpr std::int64_t kSchemaLock = kLockSpace - 1;

// Every call runs one statement on the calling thread's own connection, with no transaction around
// it, so each statement commits alone. Work that spans statements across processes relies on Lock
// and Unlock.
class PostgresStorage : public Storage {
public:
    explicit PostgresStorage(std::string address) : address_(std::move(address)) {}

    // All statements go in one exec without parameters. Several statements in one call need the
    // simple query protocol, which exec_params does not use. IF NOT EXISTS makes a later start do
    // nothing.
    void CreateTables() {
        pqxx::connection& c = Connection();
        pqxx::nontransaction t(c);
        // Two processes starting together would race on the catalogue.
        t.exec_params("SELECT pg_advisory_lock($1)", kSchemaLock);
        t.exec("CREATE TABLE IF NOT EXISTS accounts(nickname_key TEXT PRIMARY KEY, nickname TEXT NOT NULL,"
               " password_hash TEXT NOT NULL, created BIGINT NOT NULL DEFAULT extract(epoch from now()));"
               "CREATE TABLE IF NOT EXISTS competitions(name TEXT PRIMARY KEY, rule TEXT NOT NULL,"
               " min_seats INTEGER, max_seats INTEGER, opens INTEGER, closes INTEGER, display_names INTEGER,"
               " protected_only INTEGER NOT NULL DEFAULT 0);"
               "CREATE TABLE IF NOT EXISTS registrations(competition TEXT, nickname_key TEXT,"
               " PRIMARY KEY(competition, nickname_key));"
               "CREATE TABLE IF NOT EXISTS games(id BIGSERIAL PRIMARY KEY, competition TEXT, players TEXT,"
               " scores TEXT, winners TEXT, status TEXT, reason TEXT, started BIGINT DEFAULT extract(epoch"
               " from now()), ended BIGINT, seed TEXT, protected INTEGER DEFAULT 0, created_ms BIGINT);"
               "CREATE TABLE IF NOT EXISTS seats(game BIGINT, nickname_key TEXT, PRIMARY KEY(game, "
               "nickname_key));"
               "CREATE INDEX IF NOT EXISTS seats_by_player ON seats(nickname_key, game);"
               "CREATE TABLE IF NOT EXISTS reports(game BIGINT, nickname TEXT, report TEXT,"
               " received BIGINT DEFAULT extract(epoch from now()));"
               "CREATE TABLE IF NOT EXISTS tokens(digest TEXT PRIMARY KEY, nickname TEXT NOT NULL,"
               " expires BIGINT NOT NULL);"
               "CREATE TABLE IF NOT EXISTS table_events(game BIGINT, seq BIGINT, kind TEXT, seat INTEGER,"
               " number BIGINT, body TEXT, at_ms BIGINT, PRIMARY KEY(game, seq));"
               "CREATE TABLE IF NOT EXISTS lobby(id INTEGER PRIMARY KEY, version BIGINT NOT NULL,"
               " state TEXT NOT NULL);");
        t.exec_params("SELECT pg_advisory_unlock($1)", kSchemaLock);
    }

    // ON CONFLICT DO NOTHING turns a nickname already taken in any case into zero rows. So the
    // insert itself decides, even when two processes try the same nickname at once.
    bool CreateAccount(const Account& account) override {
        const pqxx::result r =
            Run("INSERT INTO accounts(nickname_key, nickname, password_hash) VALUES($1,$2,$3)"
                " ON CONFLICT DO NOTHING",
                NicknameKey(account.nickname), account.nickname, account.passwordHash);
        return r.affected_rows() == 1;
    }

    // The lookup is by key, so any case finds the account, and the nickname is returned as it was
    // stored.
    std::optional<Account> FindAccount(const std::string& nickname) override {
        const pqxx::result r = Run("SELECT nickname, password_hash FROM accounts WHERE nickname_key = $1",
                                   NicknameKey(nickname));
        if (r.empty()) {
            return std::nullopt;
        }
        return Account{r[0][0].as<std::string>(), r[0][1].as<std::string>()};
    }

    // Expired tokens are purged by the database's clock on every save. Saving an existing digest
    // replaces its nickname and expiry.
    void SaveToken(const std::string& digest, const std::string& nickname, std::int64_t expires) override {
        Run("DELETE FROM tokens WHERE expires < extract(epoch from now())");
        Run("INSERT INTO tokens VALUES($1,$2,$3) ON CONFLICT(digest) DO UPDATE SET nickname = $2, expires = "
            "$3",
            digest, nickname, expires);
    }

    // Validity here follows the caller's now, not the database clock. A token whose expiry equals
    // now is already refused.
    std::optional<std::string> FindToken(const std::string& digest, std::int64_t now) override {
        const pqxx::result r =
            Run("SELECT nickname FROM tokens WHERE digest = $1 AND expires > $2", digest, now);
        if (r.empty()) {
            return std::nullopt;
        }
        return r[0][0].as<std::string>();
    }

    void DeleteToken(const std::string& digest) override {
        Run("DELETE FROM tokens WHERE digest = $1", digest);
    }

    // Upsert by name. The VALUES order follows the column order of competitions in CreateTables,
    // and the booleans are stored as 0 or 1 in INTEGER columns.
    void SaveCompetition(const Competition& c) override {
        Run("INSERT INTO competitions VALUES($1,$2,$3,$4,$5,$6,$7,$8) ON CONFLICT(name) DO UPDATE SET"
            " rule = $2, min_seats = $3, max_seats = $4, opens = $5, closes = $6, display_names = $7,"
            " protected_only = $8",
            c.name, c.rule, c.minSeats, c.maxSeats, c.opensAtMinute, c.closesAtMinute,
            c.showDisplayNames ? 1 : 0, c.protectedOnly ? 1 : 0);
    }

    std::vector<Competition> Competitions() override {
        const pqxx::result r = Run("SELECT name, rule, min_seats, max_seats, opens, closes, display_names,"
                                   " protected_only FROM competitions ORDER BY name");
        std::vector<Competition> list;
        for (const auto& row : r) {
            list.push_back(Competition{row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<int>(),
                                       row[3].as<int>(), row[4].as<int>(), row[5].as<int>(),
                                       row[6].as<int>() != 0, row[7].as<int>() != 0});
        }
        return list;
    }

    // The registration is keyed by nickname key, so registering again in another case does
    // nothing.
    void Register(const std::string& competition, const std::string& nickname) override {
        Run("INSERT INTO registrations VALUES($1,$2) ON CONFLICT DO NOTHING", competition,
            NicknameKey(nickname));
    }

    bool IsRegistered(const std::string& competition, const std::string& nickname) override {
        return !Run("SELECT 1 FROM registrations WHERE competition = $1 AND nickname_key = $2", competition,
                    NicknameKey(nickname))
                    .empty();
    }

    // The game row starts as 'playing' and RETURNING gives its id. players keeps every name as
    // given, while each seats row indexes the game by player key, and a name listed twice gets one
    // seat.
    std::int64_t BeginGame(const std::string& competition, const std::vector<std::string>& players) override {
        const pqxx::result r = Run("INSERT INTO games(competition, players, status) VALUES($1,$2,'playing')"
                                   " RETURNING id",
                                   competition, JoinLines(players));
        const auto id = r[0][0].as<std::int64_t>();
        for (const std::string& p : players) {
            Run("INSERT INTO seats VALUES($1,$2) ON CONFLICT DO NOTHING", id, NicknameKey(p));
        }
        return id;
    }

    // The status condition lets only the first EndGame of a game change it and return true. A
    // later one, from this or another process, returns false.
    bool EndGame(const GameResult& r) override {
        std::vector<std::string> scores;
        for (const int score : r.scores) {
            scores.push_back(std::to_string(score));
        }
        return Run("UPDATE games SET scores = $1, winners = $2, status = $3, reason = $4,"
                   " ended = extract(epoch from now()) WHERE id = $5 AND status = 'playing'",
                   JoinLines(scores), JoinLines(r.winners), r.status, r.reason, r.id)
                   .affected_rows() == 1;
    }

    void RecordReport(std::int64_t game, const std::string& nickname, const std::string& report) override {
        Run("INSERT INTO reports(game, nickname, report) VALUES($1,$2,$3)", game, nickname, report);
    }

    // Results come newest first, with games still being played left out. as<std::string>("") turns
    // a NULL column into an empty string.
    std::vector<GameResult> ResultsOf(const std::string& nickname, int limit) override {
        const pqxx::result rows =
            Run("SELECT g.id, g.competition, g.players, g.scores, g.winners, g.status, g.reason"
                " FROM games g JOIN seats t ON t.game = g.id WHERE t.nickname_key = $1"
                " AND g.status <> 'playing' ORDER BY g.id DESC LIMIT $2",
                NicknameKey(nickname), limit);
        std::vector<GameResult> list;
        for (const auto& row : rows) {
            GameResult r;
            r.id = row[0].as<std::int64_t>();
            r.competition = row[1].as<std::string>("");
            r.players = SplitLines(row[2].as<std::string>(""));
            for (const std::string& score : SplitLines(row[3].as<std::string>(""))) {
                r.scores.push_back(std::stoi(score));
            }
            r.winners = SplitLines(row[4].as<std::string>(""));
            r.status = row[5].as<std::string>("");
            r.reason = row[6].as<std::string>("");
            list.push_back(std::move(r));
        }
        return list;
    }

    // Only games with status 'finished' are counted. The tally itself is done here rather than in
    // SQL.
    std::vector<Standing> Standings(const std::string& competition) override {
        StandingsTally tally;
        for (const auto& row :
             Run("SELECT players, winners FROM games WHERE competition = $1 AND status = 'finished'",
                 competition)) {
            tally.AddGame(row[0].as<std::string>(""), row[1].as<std::string>(""));
        }
        return tally.Table();
    }

    // What the processes share.

    bool Shared() const override { return true; }

    // PostgreSQL advisory locks belong to the connection and stack, so Unlock must run on the
    // thread that locked, once per Lock. pg_advisory_lock waits until the key is free.
    void Lock(std::int64_t key) override { Run("SELECT pg_advisory_lock($1)", kLockSpace + key); }
    void Unlock(std::int64_t key) override { Run("SELECT pg_advisory_unlock($1)", kLockSpace + key); }

    // The seed is stored as text because an unsigned 64-bit value does not fit a BIGINT in full.
    // FindTableSetup reads it back with stoull.
    void SaveTableSetup(const TableSetup& s) override {
        Run("UPDATE games SET seed = $1, protected = $2, created_ms = $3 WHERE id = $4",
            std::to_string(s.seed), s.protectedMode ? 1 : 0, s.createdMs, s.id);
    }

    // A game begun but never set up has a NULL seed and reads as absent. Other NULL columns fall
    // back to the defaults given.
    std::optional<TableSetup> FindTableSetup(std::int64_t game) override {
        const pqxx::result r =
            Run("SELECT competition, players, seed, protected, created_ms FROM games WHERE id = $1"
                " AND seed IS NOT NULL",
                game);
        if (r.empty()) {
            return std::nullopt;
        }
        TableSetup s;
        s.id = game;
        s.competition = r[0][0].as<std::string>("");
        s.players = SplitLines(r[0][1].as<std::string>(""));
        s.seed = std::stoull(r[0][2].as<std::string>("0"));
        s.protectedMode = r[0][3].as<int>(0) != 0;
        s.createdMs = r[0][4].as<std::int64_t>(0);
        return s;
    }

    // max over no rows yields one NULL row, hence the null check. The result is 0 when the player
    // has never been seated.
    std::int64_t LatestGameOf(const std::string& nickname) override {
        const pqxx::result r =
            Run("SELECT max(game) FROM seats WHERE nickname_key = $1", NicknameKey(nickname));
        return r.empty() || r[0][0].is_null() ? 0 : r[0][0].as<std::int64_t>();
    }

    // Only events numbered above after come back, in order, so a poller passes the last seq it
    // holds. kind is stored as a one-character string, and an empty one reads as 'T'.
    std::vector<TableEvent> TableEvents(std::int64_t game, std::int64_t after) override {
        std::vector<TableEvent> events;
        for (const auto& row : Run("SELECT seq, kind, seat, number, body, at_ms FROM table_events"
                                   " WHERE game = $1 AND seq > $2 ORDER BY seq",
                                   game, after)) {
            TableEvent e;
            e.seq = row[0].as<std::int64_t>();
            const std::string kind = row[1].as<std::string>("T");
            e.kind = kind.empty() ? 'T' : kind[0];
            e.seat = row[2].as<int>(-1);
            e.number = row[3].as<std::int64_t>(0);
            e.body = row[4].as<std::string>("");
            e.atMs = row[5].as<std::int64_t>(0);
            events.push_back(std::move(e));
        }
        return events;
    }

    // (game, seq) is the primary key, so adding an event number that already exists throws instead
    // of writing a second event.
    void AddTableEvent(std::int64_t game, const TableEvent& e) override {
        Run("INSERT INTO table_events VALUES($1,$2,$3,$4,$5,$6,$7)", game, e.seq, std::string(1, e.kind),
            e.seat, e.number, e.body, e.atMs);
    }

    // The lobby is the single row with id 1. Before the first save, it reads as version 0 with
    // empty text.
    std::pair<std::int64_t, std::string> LobbyState() override {
        const pqxx::result r = Run("SELECT version, state FROM lobby WHERE id = 1");
        if (r.empty()) {
            return {0, {}};
        }
        return {r[0][0].as<std::int64_t>(), r[0][1].as<std::string>()};
    }

    // This writes unconditionally. Any comparison of versions is left to the caller.
    void SaveLobbyState(std::int64_t version, const std::string& state) override {
        Run("INSERT INTO lobby VALUES(1,$1,$2) ON CONFLICT(id) DO UPDATE SET version = $1, state = $2",
            version, state);
    }

private:
    // Each thread has a connection of its own: advisory locks belong to a connection.
    pqxx::connection& Connection() {
        // The mutex guards only the map. Each connection is then used by its own thread alone. A
        // closed connection is replaced, and advisory locks held by the old one are not carried
        // over.
        std::lock_guard lock(mutex_);
        auto& slot = connections_[std::this_thread::get_id()];
        if (!slot || !slot->is_open()) {
            slot = std::make_unique<pqxx::connection>(address_);
        }
        return *slot;
    }

    // exec_params sends the arguments as bound values for $1, $2 and so on, not as text spliced
    // into the SQL. Each call gets its own nontransaction, which commits at once.
    template <typename... Args>
    pqxx::result Run(const std::string& sql, Args&&... args) {
        pqxx::connection& c = Connection();
        pqxx::nontransaction t(c);
        return t.exec_params(sql, std::forward<Args>(args)...);
    }

    std::string address_;
    std::mutex mutex_;
    std::map<std::thread::id, std::unique_ptr<pqxx::connection>> connections_;
};

} // namespace

// The first connection opens inside CreateTables, so a bad address or unreachable server shows up
// here as a null result with the message in error.
std::unique_ptr<Storage> OpenPostgresStorage(const std::string& address, std::string& error) {
    try {
        auto storage = std::make_unique<PostgresStorage>(address);
        storage->CreateTables();
        return storage;
    } catch (const std::exception& e) {
        error = std::string("cannot use the PostgreSQL database: ") + e.what();
        return nullptr;
    }
}

} // namespace quenlor::server
