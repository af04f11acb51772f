// Downloads through the real quenlor-server's pages and content base (packed from the shipped
// data, plus hostile archives the tests add) into a temporary program folder: each kind of
// content lands where its list reads it, hostile archives and aborted transfers write nothing,
// and links that name no content fail cleanly.
#include "content/content_texts.h"
#include "content/zip_fixture.h"
#include "server/server_process.h"
#include "web/content_download.h"
#include "web/site_pages.h"

#include "app/core/interface_language.h"
#include "common/program_path.h"
#include "players/joueur_profile.h"
#include "view/theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace quenlor::web {
namespace {

namespace fs = std::filesystem;
using content::ContentKind;
using quenlor::testing::TempDir;
using Status = ContentDownload::Status;

// The shipped data: the server packs its content from it, and installed files are compared against
// it byte for byte.
const fs::path kData = QUENLOR_DATA_DIR;

// Yields an empty string when the file cannot be opened, which is why the installs test checks
// that the shipped sample is not empty before comparing.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <typename List, typename Name>
bool Lists(const List& list, const Name& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The content folder, the outside folder and the server are shared by the whole suite; each test
// gets its own program folder.
class ContentDownloads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        content_ = std::make_unique<TempDir>();
        outside_ = std::make_unique<TempDir>();
        const fs::path folder = content_->path();
        // The server's pack command builds the content base from the shipped data before the
        // hostile archives are added beside it.
        ASSERT_EQ(
            quenlor::testing::RunProgram({QUENLOR_SERVER_PATH, "pack", kData.string(), folder.string()}), 0);
        // Each holds a good player next to one entry that must not be written.
        const quenlor::testing::ZipEntry good{"players/Good/good.omb", "good"};
        // Climbing out with "..", writing to an absolute path in the outside folder, and a
        // symbolic link pointing at that folder.
        const std::pair<const char*, quenlor::testing::ZipEntry> hostile[] = {
            {"climbing.zip", {"players/../../climbed.txt", "x"}},
            {"absolute.zip", {(outside_->path() / "absolute.txt").string(), "x"}},
            {"link.zip", {"players/Good/link", outside_->path().string(), S_IFLNK | 0777}},
        };
        for (const auto& [name, entry] : hostile) {
            ASSERT_TRUE(quenlor::testing::MakeZip(folder / "players" / name, {good, entry}));
        }
        // Started only after every archive exists, so the server serves the packed content and the
        // hostile archives together.
        server_ = std::make_unique<quenlor::testing::ServerProcess>(
            std::vector<std::string>{"--content", folder.string()});
    }
    static void TearDownTestSuite() {
        // The server is stopped before the folders it serves are removed.
        server_.reset();
        content_.reset();
        outside_.reset();
    }

    void SetUp() override {
        ASSERT_FALSE(server_->Site().empty());
        // A program folder as installed: the content folders exist.
        for (const char* folder : {"players", "themes/textures", "lang"}) {
            fs::create_directories(program_.path() / folder);
        }
        // Points the program folder at this test's temporary folder, so installs and the list
        // readers use it.
        SetProgramFolder(program_.path());
    }

    static WebEndpoints Site() { return WebEndpoints(server_->Site()); }

    // The link to `fileName` on the site's download page for `page`, as the browser reaches it.
    static std::string LinkTo(SitePage page, const std::string& fileName) {
        HttpSlot slot;
        // Fetches the page as a signed-in user, then takes each download.php href in turn and
        // returns the one whose decoded file name matches. If none matches, the test fails and
        // gets an empty link.
        const HttpResult reply = slot.Get(SitePageUrl(Site(), {"Lise", "secret", "English"}, page));
        EXPECT_TRUE(reply.ok) << reply.message;
        const std::regex href("href=\"([^\"]*download\\.php[^\"]*)\"");
        for (std::sregex_iterator it(reply.body.begin(), reply.body.end(), href), end; it != end; ++it) {
            const std::string link = (*it)[1].str();
            if (content::ReadDownloadLink(link).fileName == fileName) {
                return link;
            }
        }
        ADD_FAILURE() << "no link to " << fileName << " on page " << static_cast<int>(page);
        return {};
    }

    // Every file under the program folder with its contents, so a before/after comparison catches
    // any write.
    std::map<std::string, std::string> Tree() const { return quenlor::testing::TreeOf(program_.path()); }

    static std::unique_ptr<TempDir> content_;
    static std::unique_ptr<TempDir> outside_;
    static std::unique_ptr<quenlor::testing::ServerProcess> server_;
    TempDir program_;
};

std::unique_ptr<TempDir> ContentDownloads::content_;
std::unique_ptr<TempDir> ContentDownloads::outside_;
std::unique_ptr<quenlor::testing::ServerProcess> ContentDownloads::server_;

TEST_F(ContentDownloads, EachKindInstallsWhereItsListReadsIt) {
    struct Case {
        SitePage page;
        const char* file;
        ContentKind kind;
        const char* sample; // a data path the archive brings, compared with the shipped file
        std::function<bool()> listed;
    };
    const Case cases[] = {
        {SitePage::Players, "Hiro.zip", ContentKind::Player, "players/Hiro/Block game.def",
         [] { return Lists(ListAllProfiles(), "HIRO"); }},
        {SitePage::Sceneries, "en la playa.zip", ContentKind::Scenery, "themes/objects/chair.3ds",
         [] { return Lists(InstalledSceneries(), "en la playa"); }},
        {SitePage::Languages, "quenlorseries22_french.zip", ContentKind::Language,
         "lang/quenlorseries22_french.lng",
         [] {
             const auto list = ListLanguages();
             return std::any_of(list.begin(), list.end(), [](const InstalledLanguage& l) {
                 return l.file == "quenlorseries22_french.lng";
             });
         }},
        {SitePage::Textures, "wood.zip", ContentKind::Texture, "themes/textures/wood.jpg",
         [] { return fs::is_regular_file(ProgramPath("themes\\textures\\wood.jpg")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ContentDownload download(LinkTo(c.page, c.file), program_.path(), Site());
        // A non-null target means the link was read as naming known content.
        ASSERT_TRUE(download.Target());
        qint64 lastProgress = 0;
        std::vector<ContentKind> changed;
        QObject::connect(&download, &ContentDownload::progress,
                         [&](qint64 received) { lastProgress = received; });
        QObject::connect(&download, &ContentDownload::contentChanged,
                         [&](ContentKind kind) { changed.push_back(kind); });

        const ContentDownload::Outcome outcome = download.Run();

        EXPECT_EQ(outcome.status, Status::Installed) << outcome.transfer.message;
        EXPECT_TRUE(outcome.message.empty());
        // The last progress report equals the archive's expected size, so the whole transfer was
        // reported.
        EXPECT_EQ(lastProgress, static_cast<qint64>(download.Target()->expectedSize));
        EXPECT_EQ(changed, std::vector<ContentKind>{c.kind});
        EXPECT_TRUE(c.listed());
        ASSERT_FALSE(Bytes(kData / c.sample).empty());
        // A sample file from the archive must match the shipped file exactly, at the path its list
        // reads.
        EXPECT_EQ(Bytes(program_.path() / c.sample), Bytes(kData / c.sample));
        // Unpacked, the archive itself is gone.
        EXPECT_FALSE(fs::exists(download.Target()->targetPath));
    }
}

TEST_F(ContentDownloads, HostileArchivesAreRefusedAndWriteNothing) {
    const auto before = Tree();
    for (const char* file : {"climbing.zip", "absolute.zip", "link.zip"}) {
        SCOPED_TRACE(file);
        ContentDownload download(LinkTo(SitePage::Players, file), program_.path(), Site());
        bool changed = false;
        QObject::connect(&download, &ContentDownload::contentChanged, [&] { changed = true; });

        const ContentDownload::Outcome outcome = download.Run();

        EXPECT_EQ(outcome.status, Status::NotInstalled);
        // The good entry beside the bad one is not written either: the whole archive is refused,
        // as the unchanged tree shows.
        EXPECT_EQ(outcome.install.outcome, content::InstallOutcome::UnsafeEntry);
        EXPECT_EQ(outcome.message, content::kCannotInstallText);
        EXPECT_FALSE(changed);
        EXPECT_EQ(Tree(), before);
    }
    // players/../../climbed.txt, taken from the program folder, would land in that folder's
    // parent.
    EXPECT_FALSE(fs::exists(program_.path().parent_path() / "climbed.txt"));
    // Neither the absolute-path entry nor the link reached the outside folder.
    EXPECT_TRUE(fs::is_empty(outside_->path()));
}

TEST_F(ContentDownloads, AnAbortedTransferInstallsNothing) {
    const auto before = Tree();
    ContentDownload download(LinkTo(SitePage::Players, "Hiro.zip"), program_.path(), Site());
    bool changed = false;
    // Aborts at the first progress report, while the transfer is still under way.
    QObject::connect(&download, &ContentDownload::progress, [&] { download.Abort(); });
    QObject::connect(&download, &ContentDownload::contentChanged, [&] { changed = true; });

    const ContentDownload::Outcome outcome = download.Run();

    EXPECT_EQ(outcome.status, Status::Aborted);
    EXPECT_TRUE(outcome.message.empty());
    EXPECT_FALSE(changed);
    EXPECT_EQ(Tree(), before);
}

TEST_F(ContentDownloads, AFailedTransferSaysSoAndWritesNothing) {
    const auto before = Tree();
    // The page lists the file, but the content base no longer has it.
    const fs::path gone = content_->path() / "players" / "Gone.zip";
    // A copy of an existing archive makes the page list Gone.zip; it is removed once the link is
    // read, so the server answers with an error status.
    fs::copy_file(content_->path() / "players" / "Expert.zip", gone);
    const std::string link = LinkTo(SitePage::Players, "Gone.zip");
    fs::remove(gone);
    ContentDownload download(link, program_.path(), Site());

    const ContentDownload::Outcome outcome = download.Run();

    EXPECT_EQ(outcome.status, Status::NotDownloaded);
    EXPECT_EQ(outcome.transfer.error, HttpError::Status);
    EXPECT_EQ(outcome.message, content::kNotDownloadedText);
    EXPECT_EQ(Tree(), before);
}

TEST_F(ContentDownloads, ALinkNamingNoContentFailsCleanly) {
    const auto before = Tree();
    const std::string base = server_->Site() + "red/download/download.php?nm=";
    for (const std::string value :
         {"4!Hiro.zip!827543", "-1!Hiro.zip!1", "x!Hiro.zip!1", "0!..%2Fparam.ini!1", "0!!1", "2"}) {
        SCOPED_TRACE(value);
        ContentDownload download(base + value, program_.path(), Site());
        EXPECT_FALSE(download.Target());
        const ContentDownload::Outcome outcome = download.Run();
        EXPECT_EQ(outcome.status, Status::NotDownloaded);
        EXPECT_EQ(outcome.message, content::kNotDownloadedText);
    }
    EXPECT_EQ(Tree(), before);
}

} // namespace
} // namespace quenlor::web
