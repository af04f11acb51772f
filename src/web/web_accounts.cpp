// The web accounts kept in the options store.
#include "web/web_accounts.h"

namespace quenlor::web {

namespace {
// Index of the default account's pair, just after indices 0 to 4 that the remembered-account loops
// visit, so those loops never read or change it.
constexpr int kDefaultAccount = 5;
}

std::vector<std::string> RememberedNicknames(const ListeOptions& options) {
    std::vector<std::string> out;
    // Empty slots are skipped and the slot order is kept; duplicate nicknames are not removed.
    for (int i = 0; i < kRememberedAccounts; ++i) {
        if (!options.logins[i].login.empty()) {
            out.push_back(options.logins[i].login);
        }
    }
    return out;
}

std::string RememberedPassword(const ListeOptions& options, std::string_view nickname) {
    for (int i = 0; i < kRememberedAccounts; ++i) {
        // An empty nickname never matches, not even an empty slot, so it always yields an empty
        // password.
        if (!nickname.empty() && options.logins[i].login == nickname) {
            return options.logins[i].password;
        }
    }
    return {};
}

bool RememberAccount(ListeOptions& options, std::string_view nickname, std::string_view password) {
    for (int i = 0; i < kRememberedAccounts; ++i) {
        LoginParameter& pair = options.logins[i];
        // The first slot that is empty or already holds the nickname is overwritten, its password
        // included.
        if (pair.login.empty() || pair.login == nickname) {
            pair.login = nickname;
            pair.password = password;
            return true;
        }
    }
    return false;
}

void SetDefaultAccount(ListeOptions& options, bool autoLogin, std::string_view nickname,
                       std::string_view password) {
    LoginParameter& account = options.logins[kDefaultAccount];
    // Without auto-login both fields are cleared, whatever nickname and password were passed.
    account.login = autoLogin ? nickname : std::string_view{};
    account.password = autoLogin ? password : std::string_view{};
}

} // namespace quenlor::web
