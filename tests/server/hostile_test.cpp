// Hostile requests against a live game of the real server: the bad ones are refused, an invalid
// move cancels the game for every seat with its reason recorded, and nothing else is harmed.
#include "server_process.h"

#include "http_client.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <random>
#include <thread>

namespace quenlor {
namespace {

using webbot::Fetch;
using webbot::ParseUrl;

// Drives one live server per test through its HTTP lobby and game requests; each Seat holds an
// account's nickname, its password and the dominoes read from its deal. NewAccount signs up a
// nickname and submits it to the competition "Open". NewGame seats two such accounts, waits for
// each lobby message, signals readiness, then parses "START" to find who opened and with which
// double. Get, Play, Send and Poll build on one another, each adding credentials or request fields
// to the one above. LatestReason reads the newest games row from the server's SQLite file, so a
// test can check the status and reason the server stored.
struct Seat {
    std::string nickname;
    std::string password = "pw1234";
    // Pairs (a, b) in the order the deal listed them; the tests use an index into this vector as
    // the domino's number in a PUT message, and NewGame removes the opening double first.
    std::vector<std::pair<int, int>> hand;
};

// gtest builds a new fixture for each test, so each test gets its own server process, database and
// seat counter.
class HostileTest : public ::testing::Test {
protected:
    std::string Get(const std::string& pathAndQuery) {
        // A failed fetch gives a text starting "(no reply:", which matches no expected reply
        // prefix, so a dead server shows up as a failed expectation.
        const auto r = Fetch(*ParseUrl(server.Site() + pathAndQuery));
        return r.ok ? r.body : "(no reply: " + r.error + ")";
    }
    std::string Play(const Seat& s, const std::string& query) {
        return Get("game/play.php?wsurnom=" + s.nickname + "&wpassword=" + s.password + "&" + query);
    }
    // The counter goes in viop; the second test sends one move twice with the same counter and
    // expects it to be relayed once.
    std::string Send(const Seat& s, const std::string& message, int counter) {
        return Play(s, "req=04&wnomcomp=Open&wt=0&iop=1&wmess=" + webbot::EscapeMessage(message) +
                           "&viop=" + std::to_string(counter));
    }
    std::string Poll(const Seat& s) { return Play(s, "req=03&wnomcomp=Open&viop=0"); }

    Seat NewAccount() {
        Seat s;
        // A random number plus the running seat count, e.g. h123456x0 then h987654x1; the count
        // alone keeps the nicknames made within one fixture distinct.
        s.nickname = "h" + std::to_string(rng() % 1000000) + "x" + std::to_string(seats++);
        const auto add = Fetch(*ParseUrl(server.Site() + "red/community/sign/add.php"),
                               "usr=" + s.nickname + "&passw=" + s.password);
        // Sign-up must answer with a 303; the competition submit that follows is not checked.
        EXPECT_EQ(add.status, 303);
        Fetch(*ParseUrl(server.Site() + "red/community/competitions/submit.php"),
              "lg=" + s.nickname + "&pw=" + s.password + "&comp=Open");
        return s;
    }

    // Two fresh players seated at a new table, the deal read from "START". Returns the seat to
    // play after the opening double and that double's value.
    std::vector<Seat> NewGame(int& toPlay, int& openingValue) {
        std::vector<Seat> table = {NewAccount(), NewAccount()};
        for (const Seat& s : table) {
            // Each seat connects to the lobby of Open, and the reply must start with "*01:".
            EXPECT_EQ(Get("game/page0.php?req=01&wsurnom=" + s.nickname + "&wpassword=" + s.password +
                          "&wnomcomp=Open&iop=1")
                          .substr(0, 4),
                      "*01:");
        }
        for (Seat& s : table) {
            std::string messages;
            // Polls the lobby every 100 ms, at most 100 times (about ten seconds), until a message
            // holding "[5;" arrives; only then does this seat signal READY_TOSTART.
            for (int i = 0; i < 100 && messages.find("[5;") == std::string::npos; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                messages =
                    Get("game/page0.php?req=5&wsurnom=" + s.nickname + "&wpassword=" + s.password + "&iop=2");
            }
            EXPECT_NE(messages.find("[5;"), std::string::npos) << messages;
            Play(s, "req=READY_TOSTART&iop=1");
        }
        std::string start;
        // Up to 50 polls of the first seat with no pause until START appears; the second seat is
        // polled once as well.
        for (int i = 0; i < 50 && start.find("START:") == std::string::npos; ++i) {
            start = Poll(table[0]);
        }
        Poll(table[1]);
        // START:n&name&0&name&0&0&h&a&b&...&h&...&t&
        std::vector<int> numbers;
        std::vector<std::string> fields;
        std::string field;
        // Splits the text after the first colon at each '&'; characters after the last '&' are
        // never pushed, so every field must end with '&' to be kept.
        for (const char c : start.substr(start.find(':') + 1)) {
            if (c == '&') {
                fields.push_back(field);
                field.clear();
            } else {
                field.push_back(c);
            }
        }
        // k = 6 skips n, the two name-and-score pairs and the empty boneyard field, and so points
        // at the first hand's size h.
        std::size_t k = 1 + 2 * 2 + 1; // n, the pairs, the empty boneyard
        int best = -1;
        int opener = 0;
        // Each hand is h followed by h pairs a, b: e.g. "2&6&6&3&4&" gives (6,6) and (3,4).
        for (int s = 0; s < 2; ++s) {
            const int h = std::stoi(fields.at(k++));
            for (int j = 0; j < h; ++j) {
                const int a = std::stoi(fields.at(k++));
                const int b = std::stoi(fields.at(k++));
                table[static_cast<std::size_t>(s)].hand.emplace_back(a, b);
                // The highest double across both hands picks the opener: with (4,4) in seat 0 and
                // (6,6) in seat 1, opener becomes 1 and best 6.
                if (a == b && a > best) {
                    best = a;
                    opener = s;
                }
            }
        }
        auto& openerHand = table[static_cast<std::size_t>(opener)].hand;
        // The opening double is already on the table, so it leaves the hand and later indices
        // count only the dominoes still held.
        openerHand.erase(std::find(openerHand.begin(), openerHand.end(), std::make_pair(best, best)));
        // With two seats the seat after the opener is the other one.
        toPlay = 1 - opener;
        openingValue = best;
        return table;
    }

    // The body of a raw HTTP reply.
    static std::string BodyOf(const std::string& raw) {
        // Everything after the first blank line; with no header end the whole raw text comes back.
        const std::size_t cut = raw.find("\r\n\r\n");
        return cut == std::string::npos ? raw : raw.substr(cut + 4);
    }

    // Index of a domino of the hand that shows (or, with `shows` false, does not show) `value`.
    static int Find(const Seat& s, int value, bool shows) {
        for (std::size_t i = 0; i < s.hand.size(); ++i) {
            const bool has = s.hand[i].first == value || s.hand[i].second == value;
            if (has == shows) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Returns "status: reason" of the game with the highest id, e.g. "playing: " when reason is
    // NULL; empty when there is no game row.
    std::string LatestReason() {
        sqlite3* db = nullptr;
        std::string reason;
        sqlite3_open_v2(server.Database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT status || ': ' || IFNULL(reason, '') FROM games ORDER BY id DESC LIMIT 1",
                           -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            reason = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return reason;
    }

    // Started when the fixture is built and stopped with SIGTERM when it is destroyed.
    testing::ServerProcess server;
    std::mt19937 rng{std::random_device{}()};
    // Counts the accounts NewAccount made and suffixes each nickname.
    int seats = 0;
};

TEST_F(HostileTest, InvalidMovesCancelTheGameForEverySeat) {
    ASSERT_FALSE(server.Site().empty());
    struct Case {
        const char* name;
        bool fromOtherSeat;
        const char* kind; // "number", "unplayable", "knock", "turn"
        const char* reason;
    };
    const Case cases[] = {
        {"a move out of turn", true, "turn", "not that seat's turn"},
        {"a wrong move number", false, "number", "move number"},
        {"an illegal play", false, "unplayable", "does not match"},
        {"a knock while able to play", false, "knock", "knock while"},
    };
    for (const Case& c : cases) {
        int toPlay = 0;
        int value = 0;
        std::vector<Seat> table;
        // A hand with both a playable and an unplayable domino makes every case possible.
        for (int tries = 0; tries < 6; ++tries) {
            table = NewGame(toPlay, value);
            const Seat& s = table[static_cast<std::size_t>(toPlay)];
            if (Find(s, value, true) >= 0 && Find(s, value, false) >= 0) {
                break;
            }
            Play(table[0], "req=QUIT&iop=1");
        }
        const Seat& mover = table[static_cast<std::size_t>(toPlay)];
        // Only the turn case sends from the other seat, naming that seat in the message while it
        // is still the mover's turn.
        const int seat = c.fromOtherSeat ? 1 - toPlay : toPlay;
        const Seat& sender = table[static_cast<std::size_t>(seat)];
        const int good = Find(mover, value, true);
        // The default is the mover's legal play: counter 1, the sender's seat, the index of the
        // first playable domino, 0, then "1" if its first half shows the opening value and "2"
        // otherwise; the turn case keeps it.
        std::string message = "PUT:1&" + std::to_string(seat) + "&" + std::to_string(good) + "&0&" +
                              (mover.hand[static_cast<std::size_t>(good)].first == value ? "1" : "2") + "&";
        if (std::string(c.kind) == "number") {
            // Same form with 4 in place of the 1 the legal play uses.
            message = "PUT:4&" + std::to_string(seat) + "&0&0&1&";
        } else if (std::string(c.kind) == "unplayable") {
            // The first domino without the opening value, sent with side "1".
            message =
                "PUT:1&" + std::to_string(seat) + "&" + std::to_string(Find(mover, value, false)) + "&0&1&";
        } else if (std::string(c.kind) == "knock") {
            // A knock by the mover, who holds a playable domino when one of the tries above
            // qualified.
            message = "SULK:1&" + std::to_string(seat) + "&";
        }
        Send(sender, message, 1);
        // Both seats must get exactly "*rj:cn", whichever seat sent the bad move.
        EXPECT_EQ(Poll(table[0]), "*rj:cn") << c.name;
        EXPECT_EQ(Poll(table[1]), "*rj:cn") << c.name;
        EXPECT_NE(LatestReason().find(c.reason), std::string::npos) << c.name << ": " << LatestReason();
        // rfind at position 0 tests a prefix: the stored status must start with "cancelled".
        EXPECT_EQ(LatestReason().rfind("cancelled", 0), 0u) << c.name;
    }
}

TEST_F(HostileTest, RefusedRequestsLeaveTheGameRunning) {
    ASSERT_FALSE(server.Site().empty());
    int toPlay = 0;
    int value = 0;
    std::vector<Seat> table = NewGame(toPlay, value);
    Seat& mover = table[static_cast<std::size_t>(toPlay)];
    Seat& other = table[static_cast<std::size_t>(1 - toPlay)];
    const Seat outsider = NewAccount();
    // The mover's nickname with only the password changed.
    Seat wrongPassword = mover;
    wrongPassword.password = "not-it";

    // Protected mode: a token for the mover, and a competition that takes only protected clients.
    const std::string tokenReply =
        Get("red/request.php?req=10&proto=2&wsurnom=" + mover.nickname + "&wpassword=" + mover.password);
    ASSERT_EQ(tokenReply.substr(0, 4), "*10:") << tokenReply;
    // Drops the four characters "*10:" and the reply's last character: a 12-character reply yields
    // the 7 characters from index 4.
    const std::string token = tokenReply.substr(4, tokenReply.size() - 5);
    // Adds Guarded through the server binary's admin command on the same database, so the running
    // server sees it.
    ASSERT_EQ(
        testing::RunProgram({QUENLOR_SERVER_PATH, "admin", "--db", "sqlite:" + server.Database().string(),
                             "add-competition", "Guarded", "--protected"}),
        0);
    Fetch(*ParseUrl(server.Site() + "red/community/competitions/submit.php"),
          "lg=" + outsider.nickname + "&pw=" + outsider.password + "&comp=Guarded");
    // The outsider's token, cut like the mover's; its reply is not checked.
    const std::string outsiderToken = [&] {
        const std::string r = Get("red/request.php?req=10&proto=2&wsurnom=" + outsider.nickname +
                                  "&wpassword=" + outsider.password);
        return r.substr(4, r.size() - 5);
    }();
    // The connect to Guarded; each case and check below appends its own credentials.
    const std::string connectGuarded =
        "game/page0.php?req=01&wnomcomp=Guarded&iop=1&wsurnom=" + outsider.nickname;

    struct Case {
        const char* name;
        std::string reply;
        std::string expected; // the start of the reply
    };
    // Elements of a braced list are evaluated in order, so these requests reach the server in the
    // listed order; each expected is a prefix of its reply.
    const Case cases[] = {
        {"a token for a bad password",
         Get("red/request.php?req=10&proto=2&wsurnom=" + mover.nickname + "&wpassword=wrong"), "*rj:id**"},
        {"a protected request with the password instead of its token",
         Get("game/play.php?req=03&proto=2&wsurnom=" + mover.nickname + "&wpassword=" + mover.password),
         "*rj:id"},
        {"a token for another nickname",
         Get("game/play.php?req=03&proto=2&wsurnom=" + other.nickname + "&wtoken=" + token), "*rj:id"},
        {"a protected poll at an exact table",
         Get("game/play.php?req=03&proto=2&wsurnom=" + mover.nickname + "&wtoken=" + token), "*rj:pm"},
        {"a protected poll with an unreadable acknowledgement",
         Get("game/page0.php?req=5&proto=2&wack=x1&wsurnom=" + mover.nickname + "&wtoken=" + token), "*rj:"},
        {"an exact client in a protected competition",
         Get(connectGuarded + "&wpassword=" + outsider.password), "*rj:pm"},
        {"a protected client in a protected competition",
         Get(connectGuarded + "&proto=2&wtoken=" + outsiderToken), "*01:"},
        {"a bad password", Poll(wrongPassword), "*rj:id"},
        {"a player without a table", Poll(outsider), "*rj:ng"},
        {"an unknown lobby request",
         Get("game/page0.php?req=99&wsurnom=" + mover.nickname + "&wpassword=" + mover.password), "*rj:rq"},
        {"an unknown game request", Play(mover, "req=DANCE"), "*rj:rq"},
        {"a send without a counter", Play(mover, "req=04&wmess=SULK:1I0I"), "*rj:rq"},
        {"an unknown command", Send(mover, "HELLO:1&2&", 7), "OK"},
        {"an oversized request", Get("game/play.php?req=03&pad=" + std::string(9000, 'x')), "*rj:bq"},
        {"a malformed request", BodyOf(webbot::SendRaw(*ParseUrl(server.Site()), "NONSENSE\r\n\r\n")),
         "*rj:bq"},
        {"a competition list with a bad password",
         Get("red/request.php?req=00&wsurnom=" + mover.nickname + "&wpassword=wrong&iop=1"), "*rj:id**"},
    };
    // Only the first expected.size() characters are compared, so "*rj:" accepts any refusal code.
    for (const Case& c : cases) {
        EXPECT_EQ(c.reply.substr(0, c.expected.size()), c.expected) << c.name << ": " << c.reply;
    }

    // Signing out gives the token up: from then on it is refused, signing out again included.
    const std::string signOut = "red/request.php?req=11&proto=2&wsurnom=" + outsider.nickname;
    // The mover's nickname in place of a token must be refused.
    EXPECT_EQ(Get(signOut + "&wtoken=" + mover.nickname), "*rj:id**") << "only with a valid token";
    EXPECT_EQ(Get(signOut + "&wtoken=" + outsiderToken), "*11:**");
    EXPECT_EQ(Get(signOut + "&wtoken=" + outsiderToken), "*rj:id**");
    // After sign-out the token no longer connects to Guarded.
    EXPECT_EQ(Get(connectGuarded + "&proto=2&wtoken=" + outsiderToken).substr(0, 6), "*rj:id");

    // A valid move goes through once, its replay is dropped, and the other seat gets it once.
    const int good = Find(mover, value, true);
    // Without a playable domino the mover knocks instead; either way the same message goes twice
    // with counter 8.
    if (good >= 0) {
        const std::string side = mover.hand[static_cast<std::size_t>(good)].first == value ? "1" : "2";
        const std::string move =
            "PUT:1&" + std::to_string(toPlay) + "&" + std::to_string(good) + "&0&" + side + "&";
        Send(mover, move, 8);
        Send(mover, move, 8);
    } else {
        Send(mover, "SULK:1&" + std::to_string(toPlay) + "&", 8);
        Send(mover, "SULK:1&" + std::to_string(toPlay) + "&", 8);
    }
    // A chat line longer than a frame is cut and still ends its command.
    Send(mover, "SEND-TEXT:" + std::to_string(toPlay) + "&" + std::string(240, 'z') + "&", 9);
    const std::string relayed = Poll(other);
    // The relayed text must begin with the move, and a second search from index 1 must not find it
    // again.
    EXPECT_EQ(relayed.find(good >= 0 ? "PUT:1&" : "SULK:1&"), 0u) << relayed;
    EXPECT_EQ(relayed.find(good >= 0 ? "PUT:1&" : "SULK:1&", 1), std::string::npos) << relayed;
    const std::size_t chat = relayed.find("SEND-TEXT:");
    ASSERT_NE(chat, std::string::npos) << relayed;
    EXPECT_EQ(relayed.back(), '&');
    // From the chat's start to the reply's end: at most 13 + 200 = 213 characters.
    EXPECT_LE(relayed.size() - chat, std::string("SEND-TEXT:0&&").size() + 200);
    // Equal to "" only when the reply is empty.
    EXPECT_EQ(Poll(mover).substr(0, 4), "") << "the sender gets nothing back";
    // After every refused request and the valid move the game must still be stored as playing.
    EXPECT_EQ(LatestReason().rfind("playing", 0), 0u) << LatestReason();
}

} // namespace
} // namespace quenlor
