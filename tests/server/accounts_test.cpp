// Sign-up, the cached password check and the limit on failed sign-ins, over an in-memory store.
#include "accounts.h"

#include <gtest/gtest.h>

namespace quenlor::server {
namespace {

class AccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The connection text selects a store held only in memory, so each test starts with no
        // accounts and no tokens.
        storage = OpenStorage("sqlite::memory:", error);
        ASSERT_TRUE(storage) << error;
        accounts = std::make_unique<Accounts>(*storage, true);
    }
    std::unique_ptr<Storage> storage;
    std::unique_ptr<Accounts> accounts;
};

// The cases run in order and depend on it: "jO lI" is Taken only because the first row created "Jo
// Li", so nicknames compare without regard to letter case; the refused "Ann" rows create nothing,
// which lets the last row still create "Ann".
TEST_F(AccountsTest, SignUpRules) {
    const struct {
        const char* nickname;
        const char* password;
        SignUpResult result;
    } cases[] = {
        {"Jo Li", "secret1", SignUpResult::Created},  {"jO lI", "secret2", SignUpResult::Taken},
        {"no", "secret1", SignUpResult::BadNickname}, {"Ann", "a b c d", SignUpResult::BadPassword},
        {"Ann", "abc", SignUpResult::BadPassword},    {"Ann", "abcd", SignUpResult::Created},
    };
    for (const auto& c : cases) {
        // The streamed nickname and password name the failing row, since all rows share one
        // assertion.
        EXPECT_EQ(accounts->SignUp(c.nickname, c.password), c.result) << c.nickname << " / " << c.password;
    }
    // Any letter case signs in; the nickname comes back as its owner typed it, from the cache too.
    EXPECT_EQ(accounts->Check("JO LI", "secret1"), "Jo Li");
    EXPECT_EQ(accounts->Check("jo li", "secret1"), "Jo Li");
    // "secret2" belonged only to the refused sign-up, so it was never stored for any account.
    EXPECT_EQ(accounts->Check("Jo Li", "secret2"), std::nullopt);
    EXPECT_EQ(accounts->Check("Nobody", "secret1"), std::nullopt);
}

// Five wrong passwords at one instant lock the nickname in every letter case; the right password
// is refused 30 seconds later and accepted 61 seconds later, so the lock ends somewhere between
// the two.
TEST_F(AccountsTest, FailuresLockTheNicknameForAMinute) {
    ASSERT_EQ(accounts->SignUp("Ann", "right1"), SignUpResult::Created);
    // Check takes the time as an argument, so the lock is tested without the test waiting.
    const auto t0 = Accounts::Clock::now();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(accounts->Check("Ann", "wrong", t0), std::nullopt);
    }
    EXPECT_EQ(accounts->Check("ann", "right1", t0 + std::chrono::seconds(30)), std::nullopt);
    EXPECT_EQ(accounts->Check("Ann", "right1", t0 + std::chrono::seconds(61)), "Ann");
}

TEST_F(AccountsTest, SessionTokensStandForThePassword) {
    ASSERT_EQ(accounts->SignUp("Ann Lee", "right1"), SignUpResult::Created);
    ASSERT_EQ(accounts->SignUp("Bob", "right2"), SignUpResult::Created);
    const std::string token = accounts->IssueToken("Ann Lee");
    // A token is 32 characters, so the changed case below has the full length and differs only in
    // content, while the cut case has the right prefix and one character fewer.
    EXPECT_EQ(token.size(), 32u);
    EXPECT_NE(accounts->IssueToken("Ann Lee"), token) << "every sign-in gets a token of its own";
    // Another server process on the same storage knows it from its digest there.
    Accounts other(*storage, true);
    const struct {
        const char* name;
        std::string nickname;
        std::string token;
        std::optional<std::string> owner;
    } cases[] = {
        {"its owner", "Ann Lee", token, "Ann Lee"},
        {"its owner in other letter case", "ann lee", token, "Ann Lee"},
        {"another nickname", "Bob", token, std::nullopt},
        {"a changed token", "Ann Lee", std::string(31, '0') + "1", std::nullopt},
        {"a cut token", "Ann Lee", token.substr(0, 31), std::nullopt},
        {"the password", "Ann Lee", "right1", std::nullopt},
        {"nothing", "Ann Lee", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(accounts->CheckToken(c.nickname, c.token), c.owner) << c.name;
        // Each case is asked of both instances, so a result cannot come only from the first
        // instance's memory.
        EXPECT_EQ(other.CheckToken(c.nickname, c.token), c.owner) << c.name << ", from the storage";
    }
}

TEST_F(AccountsTest, ARevokedTokenIsRefusedAndOnlyThatOne) {
    ASSERT_EQ(accounts->SignUp("Ann Lee", "right1"), SignUpResult::Created);
    const std::string kept = accounts->IssueToken("Ann Lee");
    const std::string revoked = accounts->IssueToken("Ann Lee");
    ASSERT_TRUE(accounts->CheckToken("Ann Lee", revoked));
    accounts->RevokeToken(revoked);
    EXPECT_EQ(accounts->CheckToken("Ann Lee", revoked), std::nullopt);
    // A fresh instance on the same storage shows that revoking reaches the storage and not only
    // the issuing instance.
    EXPECT_EQ(Accounts(*storage, true).CheckToken("Ann Lee", revoked), std::nullopt)
        << "gone from the storage";
    EXPECT_EQ(accounts->CheckToken("Ann Lee", kept), "Ann Lee") << "another sign-in of the same player";
    accounts->RevokeToken("no such token"); // nothing to do, nothing breaks
}

TEST_F(AccountsTest, ExpiredTokensAreRefusedAndForgotten) {
    // Whole seconds since the epoch, the unit of the expiry times SaveToken takes.
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Saved already expired, ten seconds before now.
    storage->SaveToken("digest-past", "Ann", now - 10);
    storage->SaveToken("digest-soon", "Ann", now + 100);
    storage->SaveToken("digest-later", "Ann", now + 200);
    EXPECT_EQ(storage->FindToken("digest-soon", now + 99), "Ann");
    // Expiry is exclusive: a token expiring at now+100 answers at now+99 and not at now+100.
    EXPECT_EQ(storage->FindToken("digest-soon", now + 100), std::nullopt);
    EXPECT_EQ(storage->FindToken("digest-later", now + 100), "Ann");
    // A digest never saved finds nothing rather than failing.
    EXPECT_EQ(storage->FindToken("digest-none", now), std::nullopt);
    // A later save dropped the expired one: asked as of an earlier time, it is gone all the same.
    EXPECT_EQ(storage->FindToken("digest-past", now - 20), std::nullopt);
}

} // namespace
} // namespace quenlor::server
