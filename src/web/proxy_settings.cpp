// Proxy settings from the options store.
#include "web/proxy_settings.h"

namespace quenlor::web {

ProxySettings ProxyFromOptions(const ListeOptions& options) {
    ProxySettings proxy;
    // SOCKS5 is checked first, so with both proxies enabled and addressed the HTTP one is ignored.
    // An enabled proxy with an empty address counts as none.
    if (options.useSocksProxy && !options.socksAddress.empty()) {
        proxy.kind = ProxySettings::Kind::Socks5;
        proxy.host = options.socksAddress;
        proxy.port = options.socksPort;
        if (options.socksAuthentication) {
            proxy.user = options.socksLogin;
            proxy.password = options.socksPassword;
        }
    } else if (options.useProxy && !options.proxyAddress.empty()) {
        proxy.kind = ProxySettings::Kind::Http;
        proxy.host = options.proxyAddress;
        proxy.port = options.proxyPort;
    }
    // With neither branch taken, the default kind None, an empty host and port 0 come back.
    return proxy;
}

} // namespace quenlor::web
