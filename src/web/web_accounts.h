// The web accounts kept in the options store: five remembered nickname and password pairs and
// the default account that auto-login fills the sign-in fields with.
#pragma once

#include "options/liste_options.h"

#include <string>
#include <string_view>
#include <vector>

namespace quenlor::web {

inline constexpr int kRememberedAccounts = 5;

// The non-empty "User 1" … "User 5" nicknames, in that order.
std::vector<std::string> RememberedNicknames(const ListeOptions& options);
// The password stored with a remembered nickname; empty when it is not remembered.
std::string RememberedPassword(const ListeOptions& options, std::string_view nickname);
// The first pair whose nickname is empty or equal to `nickname` receives the account; when all
// five hold other nicknames, none changes. False in that case.
bool RememberAccount(ListeOptions& options, std::string_view nickname, std::string_view password);
// "Default User" and "Default Password": the account with auto-login, emptied without it.
void SetDefaultAccount(ListeOptions& options, bool autoLogin, std::string_view nickname,
                       std::string_view password);

} // namespace quenlor::web
