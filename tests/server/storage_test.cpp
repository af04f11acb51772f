// One table of cases for every storage back end: SQLite in a temporary file, and a PostgreSQL
// server the test starts itself. A PostgreSQL that cannot start fails the test.
#include "postgres_process.h"
#include "storage.h"

#include <gtest/gtest.h>

namespace quenlor::server {
namespace {

struct BackEnd {
    std::string name;
    std::string address;
};

class StorageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { postgres = std::make_unique<testing::PostgresProcess>(); }
    static void TearDownTestSuite() { postgres.reset(); }

    std::vector<BackEnd> BackEnds() {
        EXPECT_FALSE(postgres->Address().empty()) << "PostgreSQL did not start: " << postgres->Error();
        std::vector<BackEnd> list = {{"sqlite", "sqlite:" + (dir.path() / "s.db").string()}};
        if (!postgres->Address().empty()) {
            list.push_back({"postgresql", postgres->Address()});
        }
        return list;
    }

    static std::unique_ptr<testing::PostgresProcess> postgres;
    testing::TempDir dir;
};

std::unique_ptr<testing::PostgresProcess> StorageTest::postgres;

TEST_F(StorageTest, EveryBackEndKeepsTheSameRecords) {
    for (const BackEnd& b : BackEnds()) {
        SCOPED_TRACE(b.name);
        std::string error;
        const auto s = OpenStorage(b.address, error);
        ASSERT_TRUE(s) << error;

        // Accounts: unique ignoring case, found in any case, kept as typed.
        EXPECT_TRUE(s->CreateAccount({"Ann Lee", "hash-a"}));
        EXPECT_FALSE(s->CreateAccount({"ANN LEE", "hash-b"}));
        EXPECT_TRUE(s->CreateAccount({"Bob", "hash-c"}));
        ASSERT_TRUE(s->FindAccount("ann lee"));
        EXPECT_EQ(s->FindAccount("ann lee")->nickname, "Ann Lee");
        EXPECT_EQ(s->FindAccount("ann lee")->passwordHash, "hash-a");
        EXPECT_FALSE(s->FindAccount("Nobody"));

        // Competitions: saved, replaced by name, listed by name.
        Competition open{"Open"};
        Competition guarded{"Guarded", "Martinican block game", 3, 3, 600, 1200, true, true};
        s->SaveCompetition(open);
        s->SaveCompetition(guarded);
        guarded.maxSeats = 4;
        s->SaveCompetition(guarded);
        const std::vector<Competition> list = s->Competitions();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].name, "Guarded");
        EXPECT_EQ(list[0].maxSeats, 4);
        EXPECT_EQ(list[0].opensAtMinute, 600);
        EXPECT_TRUE(list[0].showDisplayNames);
        EXPECT_TRUE(list[0].protectedOnly);
        EXPECT_FALSE(list[1].protectedOnly);

        s->Register("Open", "Ann Lee");
        s->Register("Open", "ann lee");
        EXPECT_TRUE(s->IsRegistered("Open", "ANN LEE"));
        EXPECT_FALSE(s->IsRegistered("Guarded", "Ann Lee"));

        // Games: results from the server's game, ended once, newest first, standings from them.
        const std::int64_t g1 = s->BeginGame("Open", {"Ann Lee", "Bob"});
        const std::int64_t g2 = s->BeginGame("Open", {"Bob", "Ann Lee"});
        EXPECT_GT(g2, g1);
        EXPECT_TRUE(s->ResultsOf("Bob", 10).empty()) << "games still being played are not results";
        EXPECT_TRUE(s->EndGame({g1, "Open", {"Ann Lee", "Bob"}, {3, 1}, {"Ann Lee"}, "finished", ""}));
        EXPECT_FALSE(s->EndGame({g1, "Open", {"Ann Lee", "Bob"}, {0, 0}, {}, "cancelled", "late"}))
            << "a game ends once";
        EXPECT_TRUE(
            s->EndGame({g2, "Open", {"Bob", "Ann Lee"}, {1, 0}, {}, "cancelled", "seat 1 went silent"}));
        s->RecordReport(g1, "Bob", "END scJ0=1 scJ1=3");
        const std::vector<GameResult> results = s->ResultsOf("bob", 10);
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0].id, g2);
        EXPECT_EQ(results[0].reason, "seat 1 went silent");
        EXPECT_EQ(results[1].status, "finished");
        EXPECT_EQ(results[1].scores, (std::vector<int>{3, 1}));
        EXPECT_EQ(results[1].winners, std::vector<std::string>{"Ann Lee"});
        EXPECT_EQ(s->ResultsOf("Bob", 1).size(), 1u);
        const std::vector<Standing> standings = s->Standings("Open");
        ASSERT_EQ(standings.size(), 2u);
        EXPECT_EQ(standings[0].nickname, "Ann Lee");
        EXPECT_EQ(standings[0].won, 1);
        EXPECT_EQ(standings[1].played, 1);

        // Tokens by digest until they expire.
        s->SaveToken("digest-1", "Ann Lee", 4102444800);
        EXPECT_EQ(s->FindToken("digest-1", 4102444799), "Ann Lee");
        EXPECT_EQ(s->FindToken("digest-1", 4102444800), std::nullopt);
        s->SaveToken("digest-2", "Bob", 4102444800);
        s->DeleteToken("digest-1");
        EXPECT_EQ(s->FindToken("digest-1", 0), std::nullopt);
        EXPECT_EQ(s->FindToken("digest-2", 0), "Bob");

        // What several processes share exists only where they can share it.
        if (!s->Shared()) {
            EXPECT_EQ(s->LatestGameOf("Bob"), 0);
            continue;
        }
        EXPECT_EQ(s->LatestGameOf("BOB"), g2);
        s->SaveTableSetup({g2, "Open", {"Bob", "Ann Lee"}, 0xfedcba9876543210u, true, 1700000000123});
        const auto setup = s->FindTableSetup(g2);
        ASSERT_TRUE(setup);
        EXPECT_EQ(setup->seed, 0xfedcba9876543210u);
        EXPECT_TRUE(setup->protectedMode);
        EXPECT_EQ(setup->players, (std::vector<std::string>{"Bob", "Ann Lee"}));
        EXPECT_EQ(setup->createdMs, 1700000000123);
        EXPECT_FALSE(s->FindTableSetup(g1)) << "no setup saved";
        s->AddTableEvent(g2, {1, 'R', 0, 0, "", 10});
        s->AddTableEvent(g2, {2, 'S', 1, 7, "PUT:1I1I0I0I1I", 20});
        const std::vector<TableEvent> events = s->TableEvents(g2, 1);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, 'S');
        EXPECT_EQ(events[0].number, 7);
        EXPECT_EQ(events[0].body, "PUT:1I1I0I0I1I");
        EXPECT_EQ(s->LobbyState().first, 0);
        s->SaveLobbyState(3, "state\tthree");
        EXPECT_EQ(s->LobbyState(), (std::pair<std::int64_t, std::string>{3, "state\tthree"}));
        s->Lock(0);
        s->Unlock(0);
    }
}

TEST(Storage, BadAddressesAreRefused) {
    const char* addresses[] = {"mysql://x", "", "postgresql://nobody@127.0.0.1:1/none"};
    for (const char* address : addresses) {
        std::string error;
        EXPECT_FALSE(OpenStorage(address, error)) << address;
        EXPECT_FALSE(error.empty()) << address;
    }
}

} // namespace
} // namespace quenlor::server
