// The HTTP clients' configuration from the options.
#include "web/http_client_config.h"

#include "web/http_slot.h"
#include "web/proxy_settings.h"

namespace quenlor::web {

void ConfigureHttpClient(const ListeOptions& options) {
    HttpSlot::ApplyProxyToAll(ProxyFromOptions(options));
}

} // namespace quenlor::web
