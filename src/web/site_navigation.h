// What the browser window does when a page has loaded: the site's download links, the page that
// confirms a competition sign-up and the page that confirms a new account are each acted on
// once per navigation the user started, and every other page is left alone.
#pragma once

#include "content/download_link.h"

#include <optional>
#include <string>
#include <string_view>

namespace quenlor::web {

enum class SitePageKind {
    Other,
    DownloadLink,        // download.php under download/
    CompetitionSignedUp, // competitions/submit.php under community/
    AccountCreated,      // add_2.php under community/sign/
};

struct RecognisedPage {
    SitePageKind kind = SitePageKind::Other;
    // AccountCreated: the new account, decoded from the address's "usr" and "passw" values.
    std::string nickname;
    std::string password;
};

// Only an address on the site's own host and port counts, whatever its query holds; the path
// is compared once decoded.
RecognisedPage RecognisePage(std::string_view address, const content::UrlParts& site);

// The browser's `navigationArmed`: a recognised page is acted on only while the flag is set, and
// acting on it clears the flag, so later completions of the same page (frames, a reload) and
// pages the program opened itself do nothing.
class NavigationGuard {
public:
    // `site` is the site's address ("http://host:port/"); nothing is recognised when it is not
    // an http or https address.
    explicit NavigationGuard(std::string_view site);

    // The user started a navigation (a link, a form, back or forward).
    void NavigationStarted() { armed_ = true; }
    // The program opens an address itself (`Go`).
    void ProgramNavigation() { armed_ = false; }

    // A page has loaded: what to do about it, or nothing. An unrecognised page arms the flag.
    std::optional<RecognisedPage> PageLoaded(std::string_view address);

    bool Armed() const { return armed_; }

private:
    std::optional<content::UrlParts> site_;
    bool armed_ = false;
};

} // namespace quenlor::web
