// Download links: which addresses are the site's, what their "nm" value reads, and the files,
// addresses and pages a link names.
#include "content/content_texts.h"
#include "content/download_link.h"

#include <gtest/gtest.h>

namespace quenlor::content {
namespace {

const UrlParts& Site() {
    static const UrlParts site = *ParseUrl("http://games.example.org:8080/");
    return site;
}

TEST(DownloadLink, RecognisedByParsedHostPortAndPath) {
    struct Case {
        const char* address;
        bool download;
    };
    const Case cases[] = {
        {"http://games.example.org:8080/red/download/download.php?nm=0!Abena.zip!12", true},
        {"http://GAMES.example.org:8080/red/download/download.php?nm=0!Abena.zip!12", true},
        {"http://user@games.example.org:8080/red/download/download.php?nm=0!a.zip!1", true},
        {"http://games.example.org:8080/red/download%2Fdownload.php?nm=0!a.zip!1", true},
        // Wrong host or port, with the site's address somewhere else in the address.
        {"http://evil.example.com/red/download/download.php?u=http://games.example.org:8080/", false},
        {"http://evil.example.com/games.example.org:8080/download/download.php?nm=0!a.zip!1", false},
        {"http://games.example.org:8080@evil.example.com/download/download.php?nm=0!a.zip!1", false},
        {"http://games.example.org:8080.evil.example.com/download/download.php?nm=0!a.zip!1", false},
        {"http://evil.example.com\\@games.example.org:8080/download/download.php?nm=0!a.zip!1", false},
        {"http://games.example.org/red/download/download.php?nm=0!a.zip!1", false},
        {"http://games.example.org:8081/red/download/download.php?nm=0!a.zip!1", false},
        // The two marks belong in the path, not in the query.
        {"http://games.example.org:8080/red/index.php?x=download/download.php", false},
        {"http://games.example.org:8080/red/download.php?nm=0!a.zip!1", false},
        {"http://games.example.org:8080/red/download/index.php?nm=0!a.zip!1", false},
        // Local help pages and broken addresses.
        {"file:///games.example.org:8080/download/download.php", false},
        {"games.example.org:8080/download/download.php", false},
        {"http://games.example.org:99999/download/download.php", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDownloadLink(c.address, Site()), c.download) << c.address;
    }
}

TEST(DownloadLink, DefaultPortsComeFromTheScheme) {
    const auto site = *ParseUrl("https://games.example.org/red/index.php");
    EXPECT_EQ(site.port, 443u);
    EXPECT_TRUE(IsDownloadLink("https://games.example.org:443/download/download.php?nm=1!a.zip!1", site));
    EXPECT_FALSE(IsDownloadLink("http://games.example.org/download/download.php?nm=1!a.zip!1", site));
    const auto v6 = ParseUrl("http://[::1]:8080/download/download.php");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->host, "[::1]");
    EXPECT_EQ(v6->port, 8080u);
}

TEST(DownloadLink, ReadsKindNameAndSize) {
    struct Case {
        const char* query;
        std::optional<ContentKind> kind;
        const char* fileName;
        std::uint64_t size;
    };
    const Case cases[] = {
        {"nm=0!Standard Player.zip!1520000", ContentKind::Player, "Standard Player.zip", 1520000},
        {"nm=0!Standard%20Player.zip!1520000", ContentKind::Player, "Standard Player.zip", 1520000},
        {"nm=1%21en%20la%20playa.zip%21777", ContentKind::Scenery, "en la playa.zip", 777},
        {"lg=x&pw=y&nm=2!quenlorseries22_french.zip!25000&lang=fr", ContentKind::Language,
         "quenlorseries22_french.zip", 25000},
        {"nm=3!sand.zip!93000", ContentKind::Texture, "sand.zip", 93000},
        // An encoded '&' belongs to the name.
        {"nm=0!Fish%26Chips.zip!5", ContentKind::Player, "Fish&Chips.zip", 5},
        // No size, text after the size, a size too large to be one: no size.
        {"nm=0!a.zip", ContentKind::Player, "a.zip", 0},
        {"nm=0!a.zip!", ContentKind::Player, "a.zip", 0},
        {"nm=0!a.zip!12kb", ContentKind::Player, "a.zip", 0},
        {"nm=0!a.zip!12!34", ContentKind::Player, "a.zip", 0},
        {"nm=0!a.zip!-12", ContentKind::Player, "a.zip", 0},
        {"nm=0!a.zip!99999999999999999999999", ContentKind::Player, "a.zip", 0},
        // Kinds outside 0 to 3, or not numbers, name nothing.
        {"nm=4!a.zip!12", std::nullopt, "a.zip", 12},
        {"nm=-1!a.zip!12", std::nullopt, "a.zip", 12},
        {"nm=x!a.zip!12", std::nullopt, "a.zip", 12},
        {"nm=!a.zip!12", std::nullopt, "a.zip", 12},
        {"nm=18446744073709551616!a.zip!12", std::nullopt, "a.zip", 12},
        {"nm=0", std::nullopt, "", 0},
        {"xnm=0!a.zip!1", std::nullopt, "", 0},
        {"", std::nullopt, "", 0},
    };
    for (const Case& c : cases) {
        const std::string address =
            std::string("http://games.example.org:8080/download/download.php?") + c.query;
        const DownloadLink link = ReadDownloadLink(address);
        EXPECT_EQ(link.kind, c.kind) << c.query;
        EXPECT_EQ(link.fileName, c.fileName) << c.query;
        EXPECT_EQ(link.expectedSize, c.size) << c.query;
    }
}

TEST(DownloadLink, ValueAlreadyCutOutReadsTheSame) {
    const DownloadLink link = ReadLinkValue("2!q_fr.zip!12x");
    EXPECT_EQ(link.kind, ContentKind::Language);
    EXPECT_EQ(link.fileName, "q_fr.zip");
    EXPECT_EQ(link.expectedSize, 0u);
}

TEST(DownloadLink, FileNamesNeverLeaveTheirFolder) {
    const char* good[] = {"Standard Player.zip", "a", "...zip", "été.zip", "x..y.zip"};
    for (const char* name : good) {
        EXPECT_TRUE(IsSafeFileName(name)) << name;
    }
    const std::string hostile[] = {"",
                                   ".",
                                   "..",
                                   "../x.zip",
                                   "..\\x.zip",
                                   "a/b.zip",
                                   "/etc/passwd",
                                   "\\x.zip",
                                   "C:x.zip",
                                   "C:\\x.zip",
                                   "a\nb.zip",
                                   "a\tb.zip",
                                   "a\x7f.zip",
                                   std::string("a\0b", 3),
                                   std::string(201, 'a')};
    for (const std::string& name : hostile) {
        EXPECT_FALSE(IsSafeFileName(name)) << name;
        DownloadLink link{ContentKind::Player, name, 1};
        EXPECT_FALSE(TargetOf(link, "/opt/quenlor", "http://s/files/")) << name;
    }
}

TEST(DownloadLink, EachKindNamesItsFilesAndPage) {
    struct Case {
        ContentKind kind;
        const char* target;
        const char* source;
        const char* unpack;
        int page;
        const char* tail;
    };
    const Case cases[] = {
        {ContentKind::Player, "/opt/q/players/f.zip", "http://s/files/players/f.zip", "/opt/q", 3, ""},
        {ContentKind::Scenery, "/opt/q/themes/f.zip", "http://s/files/themes/f.zip", "/opt/q", 1, ""},
        {ContentKind::Language, "/opt/q/lang/f.zip", "http://s/files/languages/f.zip", "/opt/q", 4,
         "&ver=2.3.0"},
        {ContentKind::Texture, "/opt/q/themes/f.zip", "http://s/files/textures/f.zip",
         "/opt/q/themes/textures", 2, ""},
    };
    for (const Case& c : cases) {
        const auto target = TargetOf(DownloadLink{c.kind, "f.zip", 42}, "/opt/q", "http://s/files/");
        ASSERT_TRUE(target);
        EXPECT_EQ(target->targetPath, c.target);
        EXPECT_EQ(target->sourceUrl, c.source);
        EXPECT_EQ(target->unpackFolder, c.unpack);
        EXPECT_EQ(target->downloadPage, c.page);
        EXPECT_EQ(target->pageTail, c.tail);
        EXPECT_EQ(target->expectedSize, 42u);
    }
    EXPECT_FALSE(TargetOf(DownloadLink{std::nullopt, "f.zip", 1}, "/opt/q", "http://s/files/"));
}

TEST(DownloadLink, LabelShowsNameAndAnnouncedSize) {
    const auto link = ReadDownloadLink("http://s/download/download.php?nm=0!Standard%20Player.zip!1520000");
    const auto target = TargetOf(link, "/opt/q", "http://s/files");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->sourceUrl, "http://s/files/players/Standard Player.zip");
    EXPECT_EQ(DownloadLabel(*target), "Filename : Standard Player.zip (1520000 octets)");
}

} // namespace
} // namespace quenlor::content
