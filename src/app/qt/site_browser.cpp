// The program's browser window for site pages.
#include "app/qt/site_browser.h"

#include "app/qt/browser_window.h"

#include <QPointer>

namespace quenlor {
namespace {

// A guarded pointer: the window may go before the windows that ask for it.
QPointer<BrowserWindow>& Browser() {
    static QPointer<BrowserWindow> browser;
    return browser;
}

} // namespace

void SetSiteBrowser(BrowserWindow* browser) {
    Browser() = browser;
}

BrowserWindow* SiteBrowser() {
    return Browser().data();
}

bool ShowSitePage(web::SitePage page, std::string_view tail) {
    BrowserWindow* browser = SiteBrowser();
    return browser != nullptr && browser->OpenSitePage(page, tail);
}

} // namespace quenlor
