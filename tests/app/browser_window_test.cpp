// The browser window on the web engine against the real quenlor-server: a click on a download
// link installs the file and shows the page of its kind, the same link opened by the program
// downloads nothing, Escape hides the window, and the start-up version check asks before it
// opens the site's page.
#include "app/qt/browser_window.h"
#include "app/qt/new_version_check.h"
#include "app/qt/user_dialogs.h"
#include "common/program_path.h"
#include "local_http_server.h"
#include "server/server_process.h"

#include <QApplication>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace quenlor {
namespace {

namespace fs = std::filesystem;
using content::ContentKind;
using quenlor::testing::TempDir;

// Long enough for the engine to start on a busy machine; only a hang reaches it.
constexpr int kPatience = 60000;

// Answers every yes/no question with the value given at construction and records each one as
// "title | question", so a test can check what was asked and how often; both file dialogs always
// return no choice.
class AnsweringDialogs : public UserDialogs {
public:
    explicit AnsweringDialogs(bool yes) : yes_(yes) {}
    bool AskYesNo(QWidget*, const QString& title, const QString& question) override {
        asked.push_back(title + " | " + question);
        return yes_;
    }
    std::optional<QString> OpenFile(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QString> SaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    std::vector<QString> asked;

private:
    bool yes_;
};

// Waits for the browser's next loaded page; its address, empty when none came.
QString NextPage(BrowserWindow& browser) {
    QString address;
    const auto connection =
        QObject::connect(&browser, &BrowserWindow::loaded, [&](const QString& loaded) { address = loaded; });
    // The wait's result is ignored: on a timeout the address stays empty, and the caller's
    // contains check fails on it.
    static_cast<void>(QTest::qWaitFor([&] { return !address.isEmpty(); }, kPatience));
    // The handler captures `address` by reference, so it must be disconnected before this function
    // returns, or a later page would write into a dead local.
    QObject::disconnect(connection);
    return address;
}

class BrowserWindowTest : public ::testing::Test {
protected:
    // Packs the data folder into a temporary content folder with the server's "pack" command, then
    // starts one server on it for every test in the suite.
    static void SetUpTestSuite() {
        content_ = std::make_unique<TempDir>();
        ASSERT_EQ(quenlor::testing::RunProgram(
                      {QUENLOR_SERVER_PATH, "pack", QUENLOR_DATA_DIR, content_->path().string()}),
                  0);
        server_ = std::make_unique<quenlor::testing::ServerProcess>(
            std::vector<std::string>{"--content", content_->path().string()});
    }
    // The server is released before the content folder it was started on.
    static void TearDownTestSuite() {
        server_.reset();
        content_.reset();
    }
    // An empty site address means the server did not start. Each test gets its own program folder
    // with an empty "players" folder, where installs are expected.
    void SetUp() override {
        ASSERT_FALSE(server_->Site().empty());
        fs::create_directories(program_.path() / "players");
        SetProgramFolder(program_.path());
        options_.surname = "Lise";
        options_.password = "secret";
        options_.universLanguage = "English";
    }

    static std::unique_ptr<TempDir> content_;
    static std::unique_ptr<quenlor::testing::ServerProcess> server_;
    TempDir program_;
    ListeOptions options_;
};

std::unique_ptr<TempDir> BrowserWindowTest::content_;
std::unique_ptr<quenlor::testing::ServerProcess> BrowserWindowTest::server_;

TEST_F(BrowserWindowTest, AClickedDownloadLinkInstallsOnceAndShowsThePageOfItsKind) {
    BrowserWindow browser(nullptr, options_, web::WebEndpoints(server_->Site()));
    std::vector<ContentKind> changed;
    QObject::connect(&browser, &BrowserWindow::contentChanged,
                     [&](ContentKind kind) { changed.push_back(kind); });
    // The players page opens the window. The home address ends with the language option, and the
    // first loaded page carries "opt=3".
    ASSERT_TRUE(browser.OpenSitePage(web::SitePage::Players));
    EXPECT_TRUE(browser.isVisible());
    EXPECT_EQ(browser.windowTitle(), "Web Browser");
    EXPECT_TRUE(browser.HomeUrl().endsWith("&opt=10&lang=English"));
    ASSERT_TRUE(NextPage(browser).contains("opt=3"));

    auto* view = browser.findChild<QWebEngineView*>("WB");
    ASSERT_NE(view, nullptr);
    // The click comes from the page's own script, as a user's click would, unlike the program's
    // `Go` further down.
    view->page()->runJavaScript(
        "for (const a of document.links) if (a.href.includes('Hiro.zip')) a.click();");
    ASSERT_TRUE(NextPage(browser).contains("download.php"));
    // The download shows its window, then the players page opens.
    ASSERT_TRUE(NextPage(browser).contains("opt=3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.empty(); }, kPatience));
    // One install gives exactly one change signal, of the player kind.
    EXPECT_EQ(changed, std::vector<ContentKind>{ContentKind::Player});
    // The archive is unpacked into a lowercase "hiro.omb" and is not itself kept.
    EXPECT_TRUE(fs::is_regular_file(program_.path() / "players" / "hiro.omb"));
    EXPECT_FALSE(fs::exists(program_.path() / "players" / "Hiro.zip"));

    // The same link opened by the program itself is only a page.
    fs::remove_all(program_.path() / "players");
    const QString link =
        QString::fromStdString(server_->Site()) + "red/download/download.php?nm=0!Hiro.zip!1";
    ASSERT_TRUE(browser.Go(link));
    EXPECT_TRUE(NextPage(browser).contains("download.php"));
    // Lets any pending change signal arrive before the count is checked, so a late install would
    // still show up here.
    QApplication::processEvents();
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_FALSE(fs::exists(program_.path() / "players"));

    QTest::keyClick(&browser, Qt::Key_Escape);
    EXPECT_FALSE(browser.isVisible());
}

TEST_F(BrowserWindowTest, TheVersionCheckAsksBeforeItOpensTheSitesPage) {
    web::testing::LocalHttpServer site;
    ASSERT_TRUE(site.Listening());
    // The endpoints point at a local server under a version path. The three cases show that the
    // question is asked only when the check is on, and that the page opens only on a yes.
    const web::WebEndpoints newer(site.Base() + "/version/2.10.0/");
    struct Case {
        const char* name;
        int checkNewVersion;
        bool yes;
        std::size_t questions;
        bool opened;
    };
    const Case cases[] = {
        {"the user wants it", 1, true, 1, true},
        {"the user does not", 1, false, 1, false},
        {"the check is off", 0, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options_.checkNewVersion = c.checkNewVersion;
        BrowserWindow browser(nullptr, options_, newer);
        AnsweringDialogs dialogs(c.yes);
        // The result tells whether the site's page was opened.
        EXPECT_EQ(CheckForNewVersion(nullptr, options_, newer, dialogs, browser), c.opened);
        ASSERT_EQ(dialogs.asked.size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(dialogs.asked[0],
                      "Quenlor Series 2007 | A new version is currently available. Do you want "
                      "to download it?");
        }
        EXPECT_EQ(browser.isVisible(), c.opened);
        if (c.opened) {
            EXPECT_TRUE(NextPage(browser).contains("&opt=7&"));
        }
    }
}

} // namespace
} // namespace quenlor

// The application object is created before any test runs, because the browser window and the key
// clicks need it.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
