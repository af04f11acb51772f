// The start-up version check: when "Check new version" is on and the site offers a newer
// version, the user is asked whether to get it, and Yes opens the site's page for it in the
// browser. Nothing is downloaded or run by the program itself.
#pragma once

#include "options/liste_options.h"
#include "web/web_requests.h"

class QWidget;

namespace quenlor {

class BrowserWindow;
class UserDialogs;

// Waits for the site's answer with the event loop running. True when a newer version was
// offered and the user chose to see it.
bool CheckForNewVersion(QWidget* parent, const ListeOptions& options, const web::WebEndpoints& site,
                        UserDialogs& dialogs, BrowserWindow& browser);

} // namespace quenlor
