// The built-in browser window "Web Browser": the site's pages and the local help pages, with
// back, forward, stop, refresh and home. It recognises the site's download links (and starts
// the download), the page that confirms a competition sign-up and the page that confirms a new
// account. It lives for the whole run; closing it only hides it.
#pragma once

#include "content/content_kinds.h"
#include "options/liste_options.h"
#include "web/site_navigation.h"
#include "web/site_pages.h"
#include "web/web_requests.h"

#include <QMainWindow>
#include <QString>

#include <memory>
#include <string_view>

class QAction;

namespace quenlor {

class PageView;

class BrowserWindow : public QMainWindow {
    Q_OBJECT

public:
    // `options` gives the web account and the language of site pages when they are opened.
    BrowserWindow(QWidget* parent, const ListeOptions& options, const web::WebEndpoints& site);
    ~BrowserWindow() override;

    // Opening pages

    // Shows the window and opens the address (a web address or a local file); false when the
    // control refused it.
    bool Go(const QString& address);
    // A site page: the home page becomes page 10 first.
    bool OpenSitePage(web::SitePage page, std::string_view tail = {});
    // A site page whose address was built elsewhere (the lobby's), with its home page.
    bool OpenPage(const QString& address, const QString& homeUrl);
    // A local help page; false, and nothing shown, when the file does not exist.
    bool ShowLocalPage(const QString& file);

    // The tool bar
    void Back();
    void Forward();
    void Stop();
    void Refresh();
    void Home();

    void SetHomeUrl(const QString& address) { homeUrl_ = address; }
    const QString& HomeUrl() const { return homeUrl_; }
    // The site whose pages are recognised and whose content base serves downloads.
    void SetSite(const web::WebEndpoints& site);
    QString CurrentAddress() const;
    const web::NavigationGuard& Navigation() const { return guard_; }

signals:
    // The competition sign-up form was sent: the lobby reads its competition list again.
    void competitionSignedUp();
    // A new account was made on the site: the sign-in dialog takes its nickname and password.
    void accountCreated(const QString& nickname, const QString& password);
    // A download added content of this kind: its lists and the tool bar are read again.
    void contentChanged(quenlor::content::ContentKind kind);
    // A text for the message window.
    void notice(const QString& text);
    // A page has loaded (its address, encoded), after any recognised page was acted on.
    void loaded(const QString& address);

private:
    PageView& View();
    void onLoaded(const QUrl& address);
    void actOn(const web::RecognisedPage& page, const std::string& address);
    void startDownload(const QString& link);

    const ListeOptions& options_;
    web::WebEndpoints site_;
    web::NavigationGuard guard_;
    std::unique_ptr<PageView> view_; // made on first use: the web engine starts a process
    QString homeUrl_;
};

} // namespace quenlor
