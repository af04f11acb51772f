// The HTTP clients' configuration from the options.
#pragma once

#include "options/liste_options.h"

namespace quenlor::web {

// Applies the proxy options (HTTP, or SOCKS5 with its login) to every HTTP client of the
// program, the web game's included, and to the clients made later. Runs when the options
// dialog is created and whenever it closes.
void ConfigureHttpClient(const ListeOptions& options);

} // namespace quenlor::web
