// The start-up version check.
#include "app/qt/new_version_check.h"

#include "app/qt/browser_window.h"
#include "app/qt/user_dialogs.h"
#include "common/interface_texts.h"
#include "content/content_texts.h"
#include "web/http_slot.h"
#include "web/new_version.h"
#include "web/site_pages.h"

namespace quenlor {

bool CheckForNewVersion(QWidget* parent, const ListeOptions& options, const web::WebEndpoints& site,
                        UserDialogs& dialogs, BrowserWindow& browser) {
    if (options.checkNewVersion == 0) {
        return false;
    }
    web::HttpSlot slot;
    if (!web::FetchNewerVersion(slot, site, options)) {
        return false;
    }
    const QString title = QString::fromStdString(Tr(std::string(content::kNewVersionTitle)));
    const QString question = QString::fromStdString(Tr(std::string(content::kNewVersionQuestion)));
    if (!dialogs.AskYesNo(parent, title, question)) {
        return false;
    }
    // The user fetches and starts the installer from the site; the program never runs one.
    browser.OpenSitePage(web::kNewVersionPage);
    return true;
}

} // namespace quenlor
