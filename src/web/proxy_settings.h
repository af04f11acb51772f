// Which proxy the program's HTTP clients go through, as the options set it.
#pragma once

#include "options/liste_options.h"

#include <string>

namespace quenlor::web {

struct ProxySettings {
    enum class Kind { None, Http, Socks5 };
    Kind kind = Kind::None;
    std::string host;
    int port = 0;
    // SOCKS5 user name and password authentication; both empty without it.
    std::string user;
    std::string password;

    bool operator==(const ProxySettings&) const = default;
};

// "Is socks proxy" with an address gives the SOCKS5 proxy (with the login when "Is
// authentification socks" is set); otherwise "Is proxy" with an address gives the HTTP proxy;
// otherwise no proxy. A SOCKS5 proxy is the firewall's way out, so it wins over the other.
ProxySettings ProxyFromOptions(const ListeOptions& options);

} // namespace quenlor::web
