// Sign-up and the password check.
#include "accounts.h"

#include "storage_text.h"

#include <sodium.h>

#include <stdexcept>

namespace quenlor::server {
namespace {

// Five failed checks for one nickname key within 60 seconds of the first failure block Check for
// that key, right password or not, until the window has passed.
constexpr int kMaxFailures = 5;
constexpr auto kFailureWindow = std::chrono::seconds(60);

} // namespace

// Length is counted in bytes and each byte is tested on its own, so "ab" fails on length and "a_b"
// passes; std::isalnum gets the byte as unsigned char, as it requires.
bool ValidNickname(std::string_view nickname) {
    if (nickname.size() < 3 || nickname.size() > 20) {
        return false;
    }
    return std::all_of(nickname.begin(), nickname.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == ' ' || c == '_' || c == '.' ||
               c == '-';
    });
}

// Only bytes 33 to 126 pass, so a space, a control byte or any byte of a multibyte character
// refuses the whole password, as does any of the nine listed characters: "pa ss" and "a+bcd" both
// fail.
bool ValidPassword(std::string_view password) {
    if (password.size() < 4 || password.size() > 64) {
        return false;
    }
    const std::string_view refused = "&#%;]*?=+";
    return std::all_of(password.begin(), password.end(), [&](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 32 && u < 127 && refused.find(c) == std::string_view::npos;
    });
}

// sodium_init must succeed before any other libsodium call. The cache key is drawn fresh for each
// Accounts object, so digests in cache_ match only within the object that made them.
Accounts::Accounts(Storage& storage, bool fastHashes) : storage_(storage), fastHashes_(fastHashes) {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium cannot start");
    }
    cacheKey_.resize(crypto_generichash_KEYBYTES);
    randombytes_buf(cacheKey_.data(), cacheKey_.size());
}

std::string Accounts::Digest(const std::string& password) const {
    std::string out(crypto_generichash_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), out.size(),
                       reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                       reinterpret_cast<const unsigned char*>(cacheKey_.data()), cacheKey_.size());
    return out;
}

// The nickname is checked before the password, so input bad in both ways reads as BadNickname. The
// Argon2id string carries its own salt and cost, which lets Check verify it whatever fastHashes_
// was at sign-up; a taken nickname is found only after the hash is paid for.
SignUpResult Accounts::SignUp(const std::string& nickname, const std::string& password) {
    if (!ValidNickname(nickname)) {
        return SignUpResult::BadNickname;
    }
    if (!ValidPassword(password)) {
        return SignUpResult::BadPassword;
    }
    char hash[crypto_pwhash_STRBYTES];
    const unsigned long long ops =
        fastHashes_ ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const std::size_t mem = fastHashes_ ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), ops, mem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    if (!storage_.CreateAccount(Account{nickname, hash})) {
        return SignUpResult::Taken;
    }
    return SignUpResult::Created;
}

std::optional<std::string> Accounts::Check(const std::string& nickname, const std::string& password,
                                           Clock::time_point now) {
    // Failure counts and cached digests are kept under NicknameKey(nickname), not the typed text;
    // the digest is made before the lock so the lock covers only map work.
    const std::string key = NicknameKey(nickname);
    const std::string digest = Digest(password);
    {
        std::lock_guard lock(mutex_);
        auto failed = failures_.find(key);
        if (failed != failures_.end()) {
            // The window runs from the first failure: with failures from t=0 the key is refused at
            // t=30, and at t=61 its entry is dropped and the check goes on as usual.
            if (now - failed->second.since > kFailureWindow) {
                failures_.erase(failed);
            } else if (failed->second.count >= kMaxFailures) {
                return std::nullopt;
            }
        }
        const auto cached = cache_.find(key);
        // sodium_memcmp takes the same time wherever the bytes differ; both sides come from
        // Digest, so their sizes match. A hit returns without reading storage.
        if (cached != cache_.end() &&
            sodium_memcmp(cached->second.digest.data(), digest.data(), digest.size()) == 0) {
            return cached->second.nickname;
        }
    }
    // The slow check runs outside the lock so that other requests go on meanwhile.
    const std::optional<Account> account = storage_.FindAccount(nickname);
    const bool good =
        account && password.size() <= 64 &&
        crypto_pwhash_str_verify(account->passwordHash.c_str(), password.data(), password.size()) == 0;
    std::lock_guard lock(mutex_);
    if (!good) {
        // Guessed nicknames must not grow the table without end.
        if (failures_.size() > 100000) {
            std::erase_if(failures_, [&](const auto& e) { return now - e.second.since > kFailureWindow; });
        }
        // operator[] makes a zero entry for a new key, and since is set only then: five failures
        // at t=0, 10, 20, 30 and 40 block the key until t is past 60.
        Failures& f = failures_[key];
        if (f.count == 0) {
            f.since = now;
        }
        f.count += 1;
        return std::nullopt;
    }
    failures_.erase(key);
    cache_[key] = Cached{account->nickname, digest};
    return account->nickname;
}

// Unkeyed, so every process gets the same digest from a token and can find it in storage. The hex
// string is twice the digest length; the +1 leaves room for the null sodium_bin2hex writes, which
// lands on the string's own terminator.
std::string Accounts::TokenDigest(const std::string& token) {
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    std::string hex(sizeof out * 2, '\0');
    sodium_bin2hex(hex.data(), hex.size() + 1, out, sizeof out);
    return hex;
}

std::string Accounts::IssueToken(const std::string& nickname) {
    // Sixteen random bytes give 32 hex characters, the length CheckToken requires; the spare byte
    // takes sodium_bin2hex's null and pop_back removes it.
    unsigned char raw[16];
    randombytes_buf(raw, sizeof raw);
    std::string token(sizeof raw * 2 + 1, '\0');
    sodium_bin2hex(token.data(), token.size(), raw, sizeof raw);
    token.pop_back();
    const std::int64_t expires = std::chrono::duration_cast<std::chrono::seconds>(
                                     (std::chrono::system_clock::now() + kTokenLife).time_since_epoch())
                                     .count();
    const std::string digest = TokenDigest(token);
    storage_.SaveToken(digest, nickname, expires);
    std::lock_guard lock(mutex_);
    if (tokens_.size() > 100000) {
        tokens_.clear(); // a cache only: the storage keeps every token
    }
    tokens_[digest] = {nickname, expires};
    return token;
}

std::optional<std::string> Accounts::CheckToken(const std::string& nickname, const std::string& token) {
    if (token.size() != 32) {
        return std::nullopt;
    }
    const std::string digest = TokenDigest(token);
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::optional<std::string> owner;
    {
        std::lock_guard lock(mutex_);
        const auto it = tokens_.find(digest);
        if (it != tokens_.end() && it->second.second > now) {
            owner = it->second.first;
        }
    }
    if (!owner) {
        // Another server process may have given it out.
        owner = storage_.FindToken(digest, now);
        if (!owner) {
            return std::nullopt;
        }
        std::lock_guard lock(mutex_);
        // A token found in storage is cached for kTokenRecheck, not until its real expiry, so a
        // revocation made by another process is seen here within 60 seconds.
        tokens_[digest] = {*owner, now + kTokenRecheck.count()};
    }
    // The token must belong to the nickname asking, compared through NicknameKey; the nickname
    // returned is the stored owner's.
    if (NicknameKey(*owner) != NicknameKey(nickname)) {
        return std::nullopt;
    }
    return owner;
}

void Accounts::RevokeToken(const std::string& token) {
    const std::string digest = TokenDigest(token);
    storage_.DeleteToken(digest);
    std::lock_guard lock(mutex_);
    tokens_.erase(digest);
}

} // namespace quenlor::server
