// The site's pages the program opens in its browser window: their addresses, built from the
// index page, the web account and the interface language.
#pragma once

#include "options/liste_options.h"
#include "web/web_requests.h"

#include <string>
#include <string_view>

namespace quenlor::web {

// Page numbers of the site's index page ("opt=").
enum class SitePage : int {
    Sceneries = 1,
    Textures = 2,
    Players = 3,
    Languages = 4,
    MakerHome = 7,
    SignUp = 9,
    Community = 10, // the browser's home page
    PlayerEditor = 11,
    ForgottenPassword = 14,
    Photo = 15,
    Contact = 16,
    CompetitionSignUp = 18,
};

// Where a newer program is offered: the maker's page, never a file the program would run.
inline constexpr SitePage kNewVersionPage = SitePage::MakerHome;

// Who is asking and in which language: the "Surname", "Password" and "Univers language" options.
struct SiteAccount {
    std::string nickname;
    std::string password;
    std::string language;
};
SiteAccount AccountFromOptions(const ListeOptions& options);

// Index page + "?lg=" nickname + "&pw=" password + "&dwl=1&opt=" page + "&lang=" language +
// `tail`. Each value is encoded as a query value, so a password holding '&' or '=' stays one
// value; `tail` is appended as given ("&ver=2.3.0").
std::string SitePageUrl(const WebEndpoints& site, const SiteAccount& account, int page,
                        std::string_view tail = {});
inline std::string SitePageUrl(const WebEndpoints& site, const SiteAccount& account, SitePage page,
                               std::string_view tail = {}) {
    return SitePageUrl(site, account, static_cast<int>(page), tail);
}
// The browser's home page that goes with every site page: page 10 without a tail.
std::string SiteHomeUrl(const WebEndpoints& site, const SiteAccount& account);

} // namespace quenlor::web
