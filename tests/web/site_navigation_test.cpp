// Site pages: their addresses, how a loaded address is recognised by its host and path, and
// how the browser's navigation flag lets each recognised page act once per user navigation.
#include "web/site_navigation.h"
#include "web/site_pages.h"

#include <gtest/gtest.h>

#include <vector>

namespace quenlor::web {
namespace {

const char* const kSite = "http://127.0.0.1:8080/";

TEST(SitePages, AddressesCarryTheAccountAndLanguageAsSingleValues) {
    const WebEndpoints site(kSite);
    struct Case {
        SiteAccount account;
        SitePage page;
        const char* tail;
        const char* expected;
    };
    const Case cases[] = {
        {{"Jean Paul", "secret1", "English"},
         SitePage::Players,
         "",
         "http://127.0.0.1:8080/red/index.php?lg=Jean%20Paul&pw=secret1&dwl=1&opt=3&lang=English"},
        {{"Lise", "a&b=c+d", "French"},
         SitePage::Languages,
         "&ver=2.3.0",
         "http://127.0.0.1:8080/red/index.php?lg=Lise&pw=a%26b%3Dc%2Bd&dwl=1&opt=4&lang=French&ver=2.3.0"},
        {{"", "", ""},
         SitePage::Community,
         "",
         "http://127.0.0.1:8080/red/index.php?lg=&pw=&dwl=1&opt=10&lang="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(SitePageUrl(site, c.account, c.page, c.tail), c.expected);
    }
    EXPECT_EQ(SiteHomeUrl(site, cases[0].account), SitePageUrl(site, cases[0].account, SitePage::Community));
}

TEST(SiteNavigation, PagesAreRecognisedByTheirParsedHostAndPath) {
    const auto site = content::ParseUrl(kSite);
    ASSERT_TRUE(site);
    struct Case {
        const char* address;
        SitePageKind kind;
        const char* nickname = "";
        const char* password = "";
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/red/download/download.php?nm=0!Hiro.zip!827543", SitePageKind::DownloadLink},
        {"http://127.0.0.1:8080/red/download%2Fdownload.php?nm=1!x.zip!1", SitePageKind::DownloadLink},
        {"http://127.0.0.1:8080/red/community/competitions/submit.php", SitePageKind::CompetitionSignedUp},
        {"http://127.0.0.1:8080/red/community/sign/add_2.php?usr=Jean%20Paul&passw=p%26w%3D1",
         SitePageKind::AccountCreated, "Jean Paul", "p&w=1"},
        {"http://127.0.0.1:8080/red/community/sign/add_2.php", SitePageKind::AccountCreated, "", ""},
        // Another host or port, whatever the address holds elsewhere.
        {"http://evil.test:8080/red/download/download.php?nm=0!Hiro.zip!1", SitePageKind::Other},
        {"http://127.0.0.1:8081/red/download/download.php?nm=0!Hiro.zip!1", SitePageKind::Other},
        {"http://evil.test/download/download.php?from=http://127.0.0.1:8080/", SitePageKind::Other},
        {"http://127.0.0.1:8080@evil.test/red/download/download.php", SitePageKind::Other},
        {"http://evil.test/?u=127.0.0.1:8080/red/community/sign/add_2.php?usr=x&passw=y",
         SitePageKind::Other},
        // The right host, the words only in the query.
        {"http://127.0.0.1:8080/red/index.php?opt=3&next=download/download.php", SitePageKind::Other},
        {"http://127.0.0.1:8080/red/index.php?opt=18&comp=community/competitions/submit.php",
         SitePageKind::Other},
        {"/home/user/doc/html_us/rules.htm", SitePageKind::Other},
        {"", SitePageKind::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const RecognisedPage page = RecognisePage(c.address, *site);
        EXPECT_EQ(page.kind, c.kind);
        if (c.kind == SitePageKind::AccountCreated) {
            EXPECT_EQ(page.nickname, c.nickname);
            EXPECT_EQ(page.password, c.password);
        }
    }
}

// A script of browser events, and how many times the recognised page is acted on.
TEST(SiteNavigation, ARecognisedPageActsOncePerUserNavigation) {
    const std::string link = "http://127.0.0.1:8080/red/download/download.php?nm=0!Hiro.zip!827543";
    const std::string account = "http://127.0.0.1:8080/red/community/sign/add_2.php?usr=a&passw=b";
    const std::string ordinary = "http://127.0.0.1:8080/red/index.php?opt=3";
    enum Step { Click, Go, Load, LoadOrdinary, LoadAccount };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int actions;
    };
    const Case cases[] = {
        {"a click, then the page completes twice", {Click, Load, Load}, 1},
        {"the program opens the link itself", {Go, Load}, 0},
        {"a second click", {Click, Load, Click, Load}, 2},
        {"the program's own page in between", {Click, Load, Go, Load}, 1},
        {"an ordinary page completes in between", {Click, Load, LoadOrdinary, Load}, 2},
        {"a new account, completed twice", {Click, LoadAccount, LoadAccount}, 1},
        {"nothing started", {Load}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationGuard guard(kSite);
        int actions = 0;
        for (const Step step : c.steps) {
            switch (step) {
            case Click:
                guard.NavigationStarted();
                break;
            case Go:
                guard.ProgramNavigation();
                break;
            case Load:
                actions += guard.PageLoaded(link).has_value();
                break;
            case LoadOrdinary:
                actions += guard.PageLoaded(ordinary).has_value();
                break;
            case LoadAccount:
                actions += guard.PageLoaded(account).has_value();
                break;
            }
        }
        EXPECT_EQ(actions, c.actions);
    }
}

TEST(SiteNavigation, AGuardWithoutASiteRecognisesNothing) {
    NavigationGuard guard("not an address");
    guard.NavigationStarted();
    EXPECT_FALSE(guard.PageLoaded("http://127.0.0.1:8080/red/download/download.php?nm=0!a.zip!1"));
}

} // namespace
} // namespace quenlor::web
