// The site's download pages against the real server with a content base packed from the shipped
// data: every link is one the client recognises with the file's real size, and what it names
// downloads and installs as the original files.
#include "server_process.h"

#include "content/archive_install.h"
#include "content/download_link.h"
#include "http_client.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace quenlor::testing {
namespace {

namespace fs = std::filesystem;
using content::ContentKind;
using webbot::Fetch;
using webbot::ParseUrl;

// The shipped data, both the source the server packs its content from and the reference the
// installed files are compared with.
const fs::path kData = QUENLOR_DATA_DIR;

std::string Unescape(std::string text) {
    // The search resumes one past the replacement, so an ampersand it produced is not read again:
    // "&amp;amp;" becomes "&amp;", not "&".
    for (std::size_t at = text.find("&amp;"); at != std::string::npos; at = text.find("&amp;", at + 1)) {
        text.replace(at, 5, "&");
    }
    return text;
}

class DownloadPages : public ::testing::Test {
protected:
    // One server and one content folder serve every test of the suite; "--build-content" packs the
    // shipped data into the temporary folder before the tests read it.
    static void SetUpTestSuite() {
        contentDir_ = std::make_unique<TempDir>();
        server_ = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--content", contentDir_->path().string(), "--build-content", kData.string()});
    }
    static void TearDownTestSuite() {
        // The server stops before its content folder is removed.
        server_.reset();
        contentDir_.reset();
    }

    static webbot::HttpResult Request(const std::string& pathAndQuery) {
        return Fetch(*ParseUrl(webbot::EncodeUrl(server_->Site() + pathAndQuery)));
    }
    static std::string Get(const std::string& pathAndQuery) {
        const auto r = Request(pathAndQuery);
        // A failed fetch yields a text naming the status and error, so it contains no download
        // links and shows up in failure output.
        return r.ok && r.status == 200 ? r.body
                                       : "(no page: " + std::to_string(r.status) + " " + r.error + ")";
    }
    // The download links of a site page, as the browser would report them.
    static std::vector<std::string> LinksOf(const std::string& page) {
        std::vector<std::string> links;
        // Only href values containing "download.php" are captured; other links on the page are
        // ignored.
        const std::regex href("href=\"([^\"]*download\\.php[^\"]*)\"");
        for (std::sregex_iterator it(page.begin(), page.end(), href), end; it != end; ++it) {
            // HTML escapes "&" in attributes as "&amp;", and the link reader expects the bare
            // form.
            links.push_back(Unescape((*it)[1].str()));
        }
        return links;
    }
    static fs::path Content() { return contentDir_->path(); }
    static const std::string& Site() { return server_->Site(); }

    static std::unique_ptr<TempDir> contentDir_;
    static std::unique_ptr<ServerProcess> server_;
};

std::unique_ptr<TempDir> DownloadPages::contentDir_;
std::unique_ptr<ServerProcess> DownloadPages::server_;

TEST_F(DownloadPages, ListEveryPackedFileWithItsSize) {
    ASSERT_FALSE(Site().empty());
    // The site address parsed with the content library, so each link can be checked against the
    // server it came from.
    const auto site = content::ParseUrl(Site());
    ASSERT_TRUE(site);
    struct Case {
        const char* tail;
        ContentKind kind;
        const char* folder;
    };
    const Case cases[] = {
        {"&opt=3&lang=English", ContentKind::Player, "players"},
        {"&opt=1&lang=English", ContentKind::Scenery, "themes"},
        {"&opt=4&lang=English&ver=2.3.0", ContentKind::Language, "languages"},
        {"&opt=2&lang=English", ContentKind::Texture, "textures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::map<std::string, std::uintmax_t> packed;
        // Only regular files directly in the folder count; subfolders are not descended into.
        for (const fs::directory_entry& e : fs::directory_iterator(Content() / c.folder)) {
            if (e.is_regular_file()) {
                packed[e.path().filename().string()] = e.file_size();
            }
        }
        // Without files the comparison below would pass on two empty maps.
        ASSERT_FALSE(packed.empty());
        std::map<std::string, std::uintmax_t> listed;
        for (const std::string& link :
             LinksOf(Get("red/index.php?lg=someone&pw=secret&dwl=1" + std::string(c.tail)))) {
            EXPECT_TRUE(content::IsDownloadLink(link, *site)) << link;
            const content::DownloadLink read = content::ReadDownloadLink(link);
            EXPECT_EQ(read.kind, c.kind) << link;
            // A file name listed twice keeps only the size of its last link.
            listed[read.fileName] = read.expectedSize;
        }
        // Map equality requires every packed file to be listed with its exact size in bytes and no
        // other file to be listed.
        EXPECT_EQ(listed, packed);
    }
}

TEST_F(DownloadPages, LinkedFilesInstallAsTheShippedOriginals) {
    struct Case {
        const char* page;
        const char* fileName;
        std::vector<const char*> files; // below the program folder, the same below data/
    };
    const Case cases[] = {
        {"3",
         "Standard Player.zip",
         {"players/standard player.omb", "players/Standard Player/photo.bmp",
          "players/Standard Player/Block game.def"}},
        {"1",
         "en la playa.zip",
         {"themes/en la playa.thm", "themes/en la playa.3dl", "themes/objects/palm leaves.3ds",
          "themes/textures/sea and sky.jpg"}},
        {"4", "quenlorseries22_french.zip", {"lang/quenlorseries22_french.lng"}},
        {"2", "wood grain.zip", {"themes/textures/wood grain.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        std::optional<content::DownloadLink> link;
        // If a name is linked more than once, the last link wins.
        for (const std::string& address : LinksOf(Get("red/index.php?opt=" + std::string(c.page)))) {
            const content::DownloadLink read = content::ReadDownloadLink(address);
            if (read.fileName == c.fileName) {
                link = read;
            }
        }
        ASSERT_TRUE(link);
        TempDir program;
        // A fresh program folder, with the three folders the cases install into.
        for (const char* folder : {"players", "themes", "lang"}) {
            fs::create_directories(program.path() / folder);
        }
        // The target gives the source address under the site's "files/" base, the size the link
        // promises and the path where the download is written.
        const auto target = content::TargetOf(*link, program.path(), Site() + "files/");
        ASSERT_TRUE(target);
        const auto reply = Fetch(*ParseUrl(webbot::EncodeUrl(target->sourceUrl)));
        ASSERT_TRUE(reply.ok);
        ASSERT_EQ(reply.status, 200);
        // The size carried in the link must match the bytes actually served.
        EXPECT_EQ(reply.body.size(), target->expectedSize);
        WriteBytes(target->targetPath, reply.body);
        const content::InstallResult result = content::FinishDownload(*target);
        ASSERT_EQ(result.outcome, content::InstallOutcome::Installed) << result.entry;
        // Installing consumes the downloaded archive, leaving only the unpacked files.
        EXPECT_FALSE(fs::exists(target->targetPath));
        for (const char* file : c.files) {
            // Each unpacked file must match, byte for byte, the file at the same relative path in
            // the shipped data.
            EXPECT_EQ(ReadBytes(program.path() / file), ReadBytes(kData / file)) << file;
        }
    }
}

TEST_F(DownloadPages, DownloadAddressAnswersWithTheFileOrNotFound) {
    // With first field 0, the page points at the file under "files/players/".
    const std::string page = Get("red/download/download.php?nm=0!Lise.zip!1");
    EXPECT_NE(page.find("files/players/Lise.zip"), std::string::npos) << page;
    // Refused names: one climbing out of the folder, a missing file, an unknown first field, a
    // name without fields and an empty name.
    for (const char* nm : {"0!..%2Fparam.ini!1", "0!missing.zip!1", "7!Lise.zip!1", "x", ""}) {
        EXPECT_EQ(Request("red/download/download.php?nm=" + std::string(nm)).status, 404) << nm;
    }
}

} // namespace
} // namespace quenlor::testing
