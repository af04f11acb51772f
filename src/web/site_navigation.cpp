// Recognising the site's pages by their parsed host and path.
#include "web/site_navigation.h"

namespace quenlor::web {
namespace {

// True when `part` occurs anywhere in `text`, so a path matches whatever folders come before or
// after the piece.
bool Holds(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

} // namespace

RecognisedPage RecognisePage(std::string_view address, const content::UrlParts& site) {
    RecognisedPage page;
    const auto url = content::ParseUrl(address);
    if (!url || url->host != site.host || url->port != site.port) {
        return page;
    }
    const std::string path = content::PercentDecode(url->path);
    // The download check runs first, on the raw address, so a download link is never taken for one
    // of the two community pages.
    if (content::IsDownloadLink(address, site)) {
        page.kind = SitePageKind::DownloadLink;
    } else if (Holds(path, "competitions/submit.php") && Holds(path, "community/")) {
        page.kind = SitePageKind::CompetitionSignedUp;
    } else if (Holds(path, "add_2.php") && Holds(path, "community/sign/")) {
        page.kind = SitePageKind::AccountCreated;
        // Decoded, so a nickname with a space reaches the sign-in dialog as typed.
        page.nickname = content::QueryValue(url->query, "usr").value_or("");
        page.password = content::QueryValue(url->query, "passw").value_or("");
    }
    return page;
}

NavigationGuard::NavigationGuard(std::string_view site) : site_(content::ParseUrl(site)) {}

std::optional<RecognisedPage> NavigationGuard::PageLoaded(std::string_view address) {
    RecognisedPage page;
    if (site_) {
        page = RecognisePage(address, *site_);
    }
    // Other also covers every address when the site address did not parse. Loading such a page
    // arms the flag, so a recognised page that follows it is acted on once. A second load of that
    // page finds the flag cleared and returns nothing.
    if (page.kind == SitePageKind::Other) {
        armed_ = true;
        return std::nullopt;
    }
    if (!armed_) {
        return std::nullopt;
    }
    armed_ = false;
    return page;
}

} // namespace quenlor::web
