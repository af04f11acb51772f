// The program's one browser window, reachable from the windows that open site pages in it (the
// options dialog's download links, the players list, the texture picker).
#pragma once

#include "web/site_pages.h"

#include <string_view>

namespace quenlor {

class BrowserWindow;

// The main window hands over its browser window once made; null when it goes.
void SetSiteBrowser(BrowserWindow* browser);
BrowserWindow* SiteBrowser();

// Opens a site page in the browser window; false when there is none, or it refused the page.
bool ShowSitePage(web::SitePage page, std::string_view tail = {});

} // namespace quenlor
