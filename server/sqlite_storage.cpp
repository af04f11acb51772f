// The SQLite back end: one file, nothing to install; one connection shared under a lock.
#include "storage.h"
#include "storage_text.h"

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>

namespace quenlor::server {
namespace {

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    // Prepares the whole SQL text, since a length of -1 makes SQLite read up to the terminating
    // zero. On failure the connection's error message becomes the exception text, and because the
    // constructor throws, the destructor never runs for that object.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db));
        }
    }
    // Copying is deleted so that two objects never finalise the same statement handle.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the bound string may be destroyed before
    // Step runs. The explicit size lets zero bytes through. Parameter indexes start at 1, and
    // returning *this lets binds chain straight into Step.
    Statement& Bind(int index, const std::string& value) {
        sqlite3_bind_text(stmt_, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // True while a row is available.
    bool Step() {
        // A write statement is stepped once and gives false on SQLITE_DONE. Any code other than
        // ROW or DONE throws with the connection's message, for example a busy database after the
        // busy_timeout set in CreateTables.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db_));
        }
        return false;
    }
    // A NULL column gives an empty string, so a caller cannot tell NULL from ''. The copy also
    // stops at the first zero byte.
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(stmt_, column);
        return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
    }
    // A NULL column reads as 0.
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    // Used only for error messages; the statement does not own the connection.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Owns the connection and closes it when destroyed. Each overridden method holds mutex_ for its
// whole body, so sqlite3_changes and sqlite3_last_insert_rowid, read right after a write, report
// that write and not one from another thread.
class SqliteStorage : public Storage {
public:
    explicit SqliteStorage(sqlite3* db) : db_(db) {}
    ~SqliteStorage() override { sqlite3_close(db_); }

    // Runs one or more ';'-separated statements whose rows are not needed. SQLite allocates the
    // error text, so it is copied and then released with sqlite3_free before throwing, with
    // "unknown" when none was given. It takes no lock; in this file only CreateTables calls it.
    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message != nullptr ? message : "unknown";
            sqlite3_free(message);
            throw std::runtime_error("database: " + text);
        }
    }

    // Every CREATE uses IF NOT EXISTS, so running this on an existing database leaves its tables
    // and rows as they are. Nicknames are keyed by nickname_key, the lowercased form, and the
    // typed form is kept beside it. The time defaults come from SQLite's own clock, in seconds
    // since the epoch.
    void CreateTables() {
        Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA busy_timeout=5000;"
             "CREATE TABLE IF NOT EXISTS accounts(nickname_key TEXT PRIMARY KEY, nickname TEXT NOT NULL,"
             " password_hash TEXT NOT NULL, created INTEGER NOT NULL DEFAULT (strftime('%s','now')));"
             "CREATE TABLE IF NOT EXISTS competitions(name TEXT PRIMARY KEY, rule TEXT NOT NULL,"
             " min_seats INTEGER, max_seats INTEGER, opens INTEGER, closes INTEGER, display_names INTEGER);"
             "CREATE TABLE IF NOT EXISTS registrations(competition TEXT, nickname_key TEXT,"
             " PRIMARY KEY(competition, nickname_key));"
             "CREATE TABLE IF NOT EXISTS games(id INTEGER PRIMARY KEY AUTOINCREMENT, competition TEXT,"
             " players TEXT, scores TEXT, winners TEXT, status TEXT, reason TEXT,"
             " started INTEGER DEFAULT (strftime('%s','now')), ended INTEGER);"
             "CREATE TABLE IF NOT EXISTS seats(game INTEGER, nickname_key TEXT, PRIMARY KEY(game, "
             "nickname_key));"
             "CREATE TABLE IF NOT EXISTS reports(game INTEGER, nickname TEXT, report TEXT,"
             " received INTEGER DEFAULT (strftime('%s','now')));"
             "CREATE TABLE IF NOT EXISTS tokens(digest TEXT PRIMARY KEY, nickname TEXT NOT NULL,"
             " expires INTEGER NOT NULL);");
        // Databases made before competitions could require protected mode.
        bool hasProtected = false;
        // table_info gives one row per column, with the column name in field 1. The column is
        // added only when it is missing, because ADD COLUMN fails on a column that already exists.
        // Its default of 0 makes every older competition not protected-only.
        Statement columns(db_, "PRAGMA table_info(competitions)");
        while (columns.Step()) {
            hasProtected = hasProtected || columns.Text(1) == "protected_only";
        }
        if (!hasProtected) {
            Exec("ALTER TABLE competitions ADD COLUMN protected_only INTEGER NOT NULL DEFAULT 0");
        }
    }

    // Expired rows are purged against SQLite's clock, while FindToken compares against the
    // caller's `now`. INSERT OR REPLACE overwrites a token that has the same digest.
    void SaveToken(const std::string& digest, const std::string& nickname, std::int64_t expires) override {
        std::lock_guard lock(mutex_);
        Statement purge(db_, "DELETE FROM tokens WHERE expires < strftime('%s','now')");
        purge.Step();
        Statement s(db_, "INSERT OR REPLACE INTO tokens VALUES(?,?,?)");
        s.Bind(1, digest).Bind(2, nickname).Bind(3, expires).Step();
    }

    // The comparison is strict, so a token whose `expires` equals `now` is already refused.
    std::optional<std::string> FindToken(const std::string& digest, std::int64_t now) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT nickname FROM tokens WHERE digest = ? AND expires > ?");
        s.Bind(1, digest).Bind(2, now);
        if (!s.Step()) {
            return std::nullopt;
        }
        return s.Text(0);
    }

    // Deleting a digest that is not stored changes nothing and raises no error.
    void DeleteToken(const std::string& digest) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "DELETE FROM tokens WHERE digest = ?");
        s.Bind(1, digest).Step();
    }

    // INSERT OR IGNORE inserts nothing when the key already exists. For example, "Ana" and "ANA"
    // both give the key "ana", so the second sign-up changes 0 rows and gets false.
    bool CreateAccount(const Account& account) override {
        std::lock_guard lock(mutex_);
        Statement s(db_,
                    "INSERT OR IGNORE INTO accounts(nickname_key, nickname, password_hash) VALUES(?,?,?)");
        s.Bind(1, NicknameKey(account.nickname))
            .Bind(2, account.nickname)
            .Bind(3, account.passwordHash)
            .Step();
        return sqlite3_changes(db_) == 1;
    }

    // The lookup goes through the key, so any letter case finds the account. The nickname is
    // returned as it was typed at sign-up.
    std::optional<Account> FindAccount(const std::string& nickname) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT nickname, password_hash FROM accounts WHERE nickname_key = ?");
        s.Bind(1, NicknameKey(nickname));
        if (!s.Step()) {
            return std::nullopt;
        }
        return Account{s.Text(0), s.Text(1)};
    }

    // INSERT OR REPLACE matches on name, the primary key, and rewrites every column. Rows in
    // registrations for that name live in their own table and are not touched. Booleans are stored
    // as 0 or 1.
    void SaveCompetition(const Competition& c) override {
        std::lock_guard lock(mutex_);
        Statement s(db_,
                    "INSERT OR REPLACE INTO competitions(name, rule, min_seats, max_seats, opens, closes,"
                    " display_names, protected_only) VALUES(?,?,?,?,?,?,?,?)");
        s.Bind(1, c.name).Bind(2, c.rule).Bind(3, std::int64_t{c.minSeats}).Bind(4, std::int64_t{c.maxSeats});
        s.Bind(5, std::int64_t{c.opensAtMinute}).Bind(6, std::int64_t{c.closesAtMinute});
        s.Bind(7, std::int64_t{c.showDisplayNames ? 1 : 0})
            .Bind(8, std::int64_t{c.protectedOnly ? 1 : 0})
            .Step();
    }

    // Rows come sorted by name. NULL integer columns read as 0, so such a flag reads as false.
    std::vector<Competition> Competitions() override {
        std::lock_guard lock(mutex_);
        Statement s(db_,
                    "SELECT name, rule, min_seats, max_seats, opens, closes, display_names, protected_only"
                    " FROM competitions ORDER BY name");
        std::vector<Competition> list;
        while (s.Step()) {
            list.push_back(Competition{s.Text(0), s.Text(1), static_cast<int>(s.Int(2)),
                                       static_cast<int>(s.Int(3)), static_cast<int>(s.Int(4)),
                                       static_cast<int>(s.Int(5)), s.Int(6) != 0, s.Int(7) != 0});
        }
        return list;
    }

    // The primary key makes a repeated registration a no-op. The nickname is stored under its key,
    // so IsRegistered matches any letter case. The competition name is not checked against
    // competitions.
    void Register(const std::string& competition, const std::string& nickname) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "INSERT OR IGNORE INTO registrations VALUES(?,?)");
        s.Bind(1, competition).Bind(2, NicknameKey(nickname)).Step();
    }

    // Any matching row gives true.
    bool IsRegistered(const std::string& competition, const std::string& nickname) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT 1 FROM registrations WHERE competition = ? AND nickname_key = ?");
        return s.Bind(1, competition).Bind(2, NicknameKey(nickname)).Step();
    }

    // Players are kept one per line in the order given. The new id is read from last_insert_rowid,
    // which holds this insert because the lock keeps this storage's other writes out in between.
    // Seat rows are keyed by the lowercased name, and a repeated name is ignored.
    std::int64_t BeginGame(const std::string& competition, const std::vector<std::string>& players) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "INSERT INTO games(competition, players, status) VALUES(?,?,'playing')");
        s.Bind(1, competition).Bind(2, JoinLines(players)).Step();
        const std::int64_t id = sqlite3_last_insert_rowid(db_);
        for (const std::string& p : players) {
            Statement seat(db_, "INSERT OR IGNORE INTO seats VALUES(?,?)");
            seat.Bind(1, id).Bind(2, NicknameKey(p)).Step();
        }
        return id;
    }

    // Scores become decimal text, one per line. The WHERE clause matches only while the status is
    // still 'playing', so when two callers end the same game, the first changes 1 row and gets
    // true and the second changes 0 and gets false.
    bool EndGame(const GameResult& r) override {
        std::lock_guard lock(mutex_);
        std::vector<std::string> scores;
        for (const int score : r.scores) {
            scores.push_back(std::to_string(score));
        }
        Statement s(db_, "UPDATE games SET scores = ?, winners = ?, status = ?, reason = ?,"
                         " ended = strftime('%s','now') WHERE id = ? AND status = 'playing'");
        s.Bind(1, JoinLines(scores))
            .Bind(2, JoinLines(r.winners))
            .Bind(3, r.status)
            .Bind(4, r.reason)
            .Bind(5, r.id)
            .Step();
        return sqlite3_changes(db_) == 1;
    }

    // The nickname is stored as given, not as its key, and the game id is not checked against
    // games.
    void RecordReport(std::int64_t game, const std::string& nickname, const std::string& report) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "INSERT INTO reports(game, nickname, report) VALUES(?,?,?)");
        s.Bind(1, game).Bind(2, nickname).Bind(3, report).Step();
    }

    // The join on seats matches the player under the lowercased key, and games still being played
    // are left out. Rows are newest id first, up to `limit`. Each stored line is parsed back with
    // stoi, and the whole row is rebuilt from its one-per-line text fields.
    std::vector<GameResult> ResultsOf(const std::string& nickname, int limit) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT g.id, g.competition, g.players, g.scores, g.winners, g.status, g.reason"
                         " FROM games g JOIN seats t ON t.game = g.id WHERE t.nickname_key = ?"
                         " AND g.status <> 'playing' ORDER BY g.id DESC LIMIT ?");
        s.Bind(1, NicknameKey(nickname)).Bind(2, std::int64_t{limit});
        std::vector<GameResult> list;
        while (s.Step()) {
            GameResult r;
            r.id = s.Int(0);
            r.competition = s.Text(1);
            r.players = SplitLines(s.Text(2));
            for (const std::string& score : SplitLines(s.Text(3))) {
                r.scores.push_back(std::stoi(score));
            }
            r.winners = SplitLines(s.Text(4));
            r.status = s.Text(5);
            r.reason = s.Text(6);
            list.push_back(std::move(r));
        }
        return list;
    }

    // Only games with status 'finished' count, so cancelled games affect no one. The tally counts
    // names exactly as BeginGame stored them.
    std::vector<Standing> Standings(const std::string& competition) override {
        StandingsTally tally;
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT players, winners FROM games WHERE competition = ? AND status = 'finished'");
        s.Bind(1, competition);
        while (s.Step()) {
            tally.AddGame(s.Text(0), s.Text(1));
        }
        return tally.Table();
    }

private:
    sqlite3* db_;
    std::mutex mutex_;
};

} // namespace

// rfind(prefix, 0) == 0 tests whether the address starts with that prefix. Both PostgreSQL schemes
// go to the other back end.
std::unique_ptr<Storage> OpenStorage(const std::string& address, std::string& error) {
    const std::string sqlitePrefix = "sqlite:";
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0) {
        return OpenPostgresStorage(address, error);
    }
    if (address.rfind(sqlitePrefix, 0) != 0) {
        error = "unknown database address (expected sqlite:PATH or postgresql://...): " + address;
        return nullptr;
    }
    // For example, "sqlite:data/q.db" gives the path "data/q.db". The file is created when it does
    // not exist.
    const std::string path = address.substr(sqlitePrefix.size());
    sqlite3* db = nullptr;
    // FULLMUTEX also makes SQLite serialise use of the connection inside the library.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite can return a handle even when the open fails, so its message is read and the
        // handle is closed. A null handle means SQLite could not allocate one.
        error = "cannot open " + path + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // From here on the unique_ptr owns the connection, so the early return on a schema error
    // destroys the storage and closes the database.
    auto storage = std::make_unique<SqliteStorage>(db);
    try {
        storage->CreateTables();
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return storage;
}

} // namespace quenlor::server
