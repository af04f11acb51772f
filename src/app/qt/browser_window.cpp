// The browser window.
#include "app/qt/browser_window.h"

#include "app/qt/download_window.h"
#include "app/qt/page_view.h"
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "content/content_texts.h"
#include "web/content_download.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace quenlor {
namespace {

// The translation is looked up on each call, so the text follows the language in use at that
// moment.
QString uiText(std::string_view english) {
    return QString::fromStdString(Tr(std::string(english)));
}

// A web address as it stands (already encoded), anything else a file path.
QUrl AddressToUrl(const QString& address) {
    // The scheme test ignores case. These addresses are taken as already percent-encoded, so a '%'
    // in them is not encoded again.
    if (address.startsWith("http://", Qt::CaseInsensitive) ||
        address.startsWith("https://", Qt::CaseInsensitive) ||
        address.startsWith("file:", Qt::CaseInsensitive)) {
        return QUrl::fromEncoded(address.toUtf8());
    }
    // Anything else, relative paths included, is resolved against the current working directory.
    return QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath());
}

void CentreOver(QWidget& window, const QWidget* owner) {
    if (owner != nullptr) {
        // The window is moved so that its centre lands on the owner's centre; with no owner it
        // stays where it is.
        window.move(owner->geometry().center() - window.rect().center());
    }
}

} // namespace

// options_ is kept as a reference, so the ListeOptions object must outlive the window. The guard
// starts from the site's Site().
BrowserWindow::BrowserWindow(QWidget* parent, const ListeOptions& options, const web::WebEndpoints& site)
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint), options_(options), site_(site),
      guard_(site.Site()) {
    setObjectName("TForm11");
    setWindowTitle(uiText("Web Browser"));
    resize(800, 420);

    QToolBar* bar = addToolBar(uiText("Web Browser"));
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    struct Button {
        const char* name;
        const char* hint;
        const char* theme;
        QStyle::StandardPixmap icon;
        void (BrowserWindow::*run)();
    };
    // Each entry holds an object name, an English hint, a theme icon name, a style icon used when
    // the theme has none, and the slot to run.
    const Button buttons[] = {
        {"ToolButton1", "Back", "go-previous", QStyle::SP_ArrowBack, &BrowserWindow::Back},
        {"ToolButton2", "Forward", "go-next", QStyle::SP_ArrowForward, &BrowserWindow::Forward},
        {"ToolButton3", "Stop", "process-stop", QStyle::SP_BrowserStop, &BrowserWindow::Stop},
        {"ToolButton4", "Refresh", "view-refresh", QStyle::SP_BrowserReload, &BrowserWindow::Refresh},
        {"ToolButton5", "Home", "go-home", QStyle::SP_DirHomeIcon, &BrowserWindow::Home},
    };
    for (const Button& b : buttons) {
        const QIcon fallback = style()->standardIcon(b.icon);
        QAction* action = bar->addAction(QIcon::fromTheme(b.theme, fallback), uiText(b.hint));
        // The hint is the action's text, so that a change of language changes both.
        action->setObjectName(b.name);
        // triggered carries a bool, and Qt drops it because the slots take no arguments.
        connect(action, &QAction::triggered, this, b.run);
    }

    // Escape hides the window wherever the focus is, the page included.
    auto* hide = new QAction(this);
    // A window shortcut fires whenever this window is active, even while the page widget holds the
    // focus.
    hide->setShortcut(Qt::Key_Escape);
    hide->setShortcutContext(Qt::WindowShortcut);
    connect(hide, &QAction::triggered, this, &QWidget::hide);
    addAction(hide);
}

BrowserWindow::~BrowserWindow() = default;

// The view is made on the first call, and the connections are made once with it. Each tool bar
// button calls this, so pressing Back before any page is open makes the view.
PageView& BrowserWindow::View() {
    if (!view_) {
        view_ = MakePageView(this);
        setCentralWidget(view_->Widget());
        // Every navigation start the page reports reaches the guard here; Go also calls
        // ProgramNavigation just before it navigates.
        connect(view_.get(), &PageView::navigationStarted, this, [this] { guard_.NavigationStarted(); });
        connect(view_.get(), &PageView::loaded, this, &BrowserWindow::onLoaded);
    }
    return *view_;
}

// A fresh guard for the new site replaces the old one, and whatever the old guard held is dropped.
void BrowserWindow::SetSite(const web::WebEndpoints& site) {
    site_ = site;
    guard_ = web::NavigationGuard(site.Site());
}

// Opening pages

bool BrowserWindow::Go(const QString& address) {
    // Opened from a modal dialog (a picker), the window must be modal itself to be usable.
    const QWidget* modal = QApplication::activeModalWidget();
    // If a picker dialog is the active modal widget, the window becomes ApplicationModal. If this
    // window is itself that widget, its modality stays. With no modal widget, it becomes NonModal.
    const Qt::WindowModality wanted = modal == this      ? windowModality()
                                      : modal != nullptr ? Qt::ApplicationModal
                                                         : Qt::NonModal;
    if (wanted != windowModality()) {
        // Qt applies a new modality only when the window is next shown, so the window is hidden
        // first.
        hide();
        setWindowModality(wanted);
    }
    // The window is centred only when it is not on screen, so a window the user has moved stays
    // where it is.
    if (!isVisible()) {
        CentreOver(*this, parentWidget());
    }
    show();
    raise();
    activateWindow();
    // The guard hears that the program starts the coming navigation before Navigate runs.
    guard_.ProgramNavigation();
    // The window stays shown even when the view refuses the address.
    return View().Navigate(AddressToUrl(address));
}

bool BrowserWindow::OpenSitePage(web::SitePage page, std::string_view tail) {
    // The account is read from the options on each call, so a new sign-in counts from the next
    // page opened.
    const web::SiteAccount account = web::AccountFromOptions(options_);
    return OpenPage(QString::fromStdString(web::SitePageUrl(site_, account, page, tail)),
                    QString::fromStdString(web::SiteHomeUrl(site_, account)));
}

bool BrowserWindow::OpenPage(const QString& address, const QString& homeUrl) {
    // The home page is replaced even when the navigation that follows is refused.
    homeUrl_ = homeUrl;
    return Go(address);
}

bool BrowserWindow::ShowLocalPage(const QString& file) {
    const QFileInfo info(file);
    // A missing file or a folder opens nothing and leaves the window as it was.
    return info.isFile() && Go(info.absoluteFilePath());
}

QString BrowserWindow::CurrentAddress() const {
    // The address is empty until the view exists; no view is made just to answer.
    return view_ ? view_->Address().toString(QUrl::FullyEncoded) : QString();
}

// The tool bar

void BrowserWindow::Back() {
    View().Back();
}

void BrowserWindow::Forward() {
    View().Forward();
}

void BrowserWindow::Stop() {
    View().Stop();
}

void BrowserWindow::Refresh() {
    View().Reload();
}

void BrowserWindow::Home() {
    // With no home page set, the button does nothing.
    if (!homeUrl_.isEmpty()) {
        Go(homeUrl_);
    }
}

// Recognised pages

void BrowserWindow::onLoaded(const QUrl& address) {
    // The guard matches the same fully encoded form that loaded carries, so both see one spelling
    // of the address.
    const QString encoded = address.toString(QUrl::FullyEncoded);
    const std::string text = encoded.toStdString();
    if (const std::optional<web::RecognisedPage> page = guard_.PageLoaded(text)) {
        actOn(*page, text);
    }
    emit loaded(encoded);
}

void BrowserWindow::actOn(const web::RecognisedPage& page, const std::string& address) {
    switch (page.kind) {
    case web::SitePageKind::DownloadLink:
        // The address of the loaded page is itself the download link.
        startDownload(QString::fromStdString(address));
        break;
    case web::SitePageKind::CompetitionSignedUp:
        emit competitionSignedUp();
        break;
    case web::SitePageKind::AccountCreated:
        emit accountCreated(QString::fromStdString(page.nickname), QString::fromStdString(page.password));
        break;
    case web::SitePageKind::Other:
        break;
    }
}

void BrowserWindow::startDownload(const QString& link) {
    // The view's own load of the link is stopped, so only ContentDownload fetches the file.
    View().Stop();
    auto download = std::make_unique<web::ContentDownload>(link.toStdString(), ProgramFolder(), site_);
    // A link without a target gives a notice and no window.
    if (!download->Target()) {
        emit notice(uiText(content::kNotDownloadedText));
        return;
    }
    // The target is copied now because the download is moved into the window below.
    const content::DownloadTarget target = *download->Target();
    // The download window's owner is the browser's parent when there is one, otherwise the browser
    // itself.
    QWidget* owner = parentWidget() != nullptr ? parentWidget() : this;
    auto* window = new DownloadWindow(owner, std::move(download));
    // These signals are passed straight on to the browser's own signals of the same names.
    connect(window, &DownloadWindow::contentChanged, this, &BrowserWindow::contentChanged);
    connect(window, &DownloadWindow::notice, this, &BrowserWindow::notice);
    window->adjustSize();
    CentreOver(*window, owner);
    window->show();
    // While the window shows, the browser moves to the site page that goes with this download;
    // downloadPage is cast to a SitePage.
    OpenSitePage(static_cast<web::SitePage>(target.downloadPage), target.pageTail);
    // The transfer waits in its own event loop: start it from the main loop, not from inside
    // the page's load event.
    QTimer::singleShot(0, window, &DownloadWindow::DownloadFile);
}

} // namespace quenlor
