// Accounts: nickname and password rules, Argon2id hashes, a cached check so that polling does
// not hash every second, and a limit on failed sign-ins.
#pragma once

#include "storage.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor::server {

// 3 to 20 of letters, digits, space, '_', '.', '-'.
bool ValidNickname(std::string_view nickname);
// 4 to 64 printable characters without those that break an unencoded request or a reply frame.
bool ValidPassword(std::string_view password);

enum class SignUpResult { Created, BadNickname, BadPassword, Taken };

class Accounts {
public:
    using Clock = std::chrono::steady_clock;
    // `fastHashes` lowers the Argon2id cost, for tests only.
    explicit Accounts(Storage& storage, bool fastHashes = false);

    SignUpResult SignUp(const std::string& nickname, const std::string& password);
    // The account's nickname as its owner typed it when the password is right; nothing when it
    // is wrong, unknown, or too many failures came in the last minute.
    std::optional<std::string> Check(const std::string& nickname, const std::string& password,
                                     Clock::time_point now = Clock::now());

    // Protected mode: a new session token for a signed-in nickname, valid for `kTokenLife`.
    // Only its digest is stored, so a copy of the database gives no one a way in.
    std::string IssueToken(const std::string& nickname);
    // The account's nickname as typed when the token was given to that nickname and is valid.
    std::optional<std::string> CheckToken(const std::string& nickname, const std::string& token);
    // Signing out: the token stops standing for the password. Other server processes may still
    // take it for up to `kTokenRecheck`, the time they trust what they read of it.
    void RevokeToken(const std::string& token);
    static constexpr std::chrono::seconds kTokenRecheck{60};
    static constexpr std::chrono::hours kTokenLife{24};

private:
    static std::string TokenDigest(const std::string& token);
    struct Cached {
        std::string nickname;
        std::string digest; // keyed digest of the password: a match skips Argon2id
    };
    struct Failures {
        int count = 0;
        Clock::time_point since;
    };
    std::string Digest(const std::string& password) const;

    Storage& storage_;
    bool fastHashes_;
    std::string cacheKey_;
    std::mutex mutex_;
    std::map<std::string, Cached> cache_;
    std::map<std::string, Failures> failures_;
    std::map<std::string, std::pair<std::string, std::int64_t>> tokens_; // digest -> nickname, expiry
};

} // namespace quenlor::server
