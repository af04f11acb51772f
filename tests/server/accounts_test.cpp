// Sign-up, the cached password check and the limit on failed sign-ins, over an in-memory store.
#include "accounts.h"

#include <gtest/gtest.h>

namespace quenlor::server {
namespace {

class AccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        storage = OpenStorage("sqlite::memory:", error);
        ASSERT_TRUE(storage) << error;
        accounts = std::make_unique<Accounts>(*storage, true);
    }
    std::unique_ptr<Storage> storage;
    std::unique_ptr<Accounts> accounts;
};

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
        EXPECT_EQ(accounts->SignUp(c.nickname, c.password), c.result) << c.nickname << " / " << c.password;
    }
    // Any letter case signs in; the nickname comes back as its owner typed it, from the cache too.
    EXPECT_EQ(accounts->Check("JO LI", "secret1"), "Jo Li");
    EXPECT_EQ(accounts->Check("jo li", "secret1"), "Jo Li");
    EXPECT_EQ(accounts->Check("Jo Li", "secret2"), std::nullopt);
    EXPECT_EQ(accounts->Check("Nobody", "secret1"), std::nullopt);
}

TEST_F(AccountsTest, FailuresLockTheNicknameForAMinute) {
    ASSERT_EQ(accounts->SignUp("Ann", "right1"), SignUpResult::Created);
    const auto t0 = Accounts::Clock::now();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(accounts->Check("Ann", "wrong", t0), std::nullopt);
    }
    EXPECT_EQ(accounts->Check("ann", "right1", t0 + std::chrono::seconds(30)), std::nullopt);
    EXPECT_EQ(accounts->Check("Ann", "right1", t0 + std::chrono::seconds(61)), "Ann");
}

} // namespace
} // namespace quenlor::server
