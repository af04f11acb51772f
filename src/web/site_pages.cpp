// The site's page addresses.
#include "web/site_pages.h"

#include "web/url_encoding.h"

namespace quenlor::web {

// Fields go in SiteAccount's order: surname becomes the nickname, then the password, then
// universLanguage becomes the language.
SiteAccount AccountFromOptions(const ListeOptions& options) {
    return {options.surname, options.password, options.universLanguage};
}

std::string SitePageUrl(const WebEndpoints& site, const SiteAccount& account, int page,
                        std::string_view tail) {
    // Page 10 for nickname "a b" and password "x&y" gives "?lg=a%20b&pw=x%26y&dwl=1&opt=10&lang="
    // followed by the encoded language.
    return site.SiteIndexPage() + "?lg=" + EncodeQueryValue(account.nickname) +
           "&pw=" + EncodeQueryValue(account.password) + "&dwl=1&opt=" + std::to_string(page) +
           "&lang=" + EncodeQueryValue(account.language) + std::string(tail);
}

std::string SiteHomeUrl(const WebEndpoints& site, const SiteAccount& account) {
    return SitePageUrl(site, account, SitePage::Community);
}

} // namespace quenlor::web
