// The start-up version check without widgets: asking the site for its latest version.
#pragma once

#include "options/liste_options.h"
#include "web/http_slot.h"
#include "web/web_requests.h"

#include <optional>
#include <string>

namespace quenlor::web {

// The site's latest version when it is newer than this program's (compared as numbers); none
// when it is not, when the reply is no version, or when the request failed.
std::optional<std::string> FetchNewerVersion(HttpSlot& slot, const WebEndpoints& site,
                                             const ListeOptions& options);

} // namespace quenlor::web
