// The version request and its reply.
#include "web/new_version.h"

#include "common/random.h"
#include "content/version_check.h"

namespace quenlor::web {

std::optional<std::string> FetchNewerVersion(HttpSlot& slot, const WebEndpoints& site,
                                             const ListeOptions& options) {
    // Only the nickname and password from the options fill the request; the other request values
    // keep their defaults.
    RequestValues values;
    values.nickname = options.surname;
    values.password = options.password;
    const HttpResult reply = slot.Get(VersionCheckUrl(site, values, Random(10000)));
    // A failed request and a reply offering nothing newer both give none, so the caller cannot
    // tell them apart.
    if (!reply.ok || !content::OffersNewVersion(reply.body)) {
        return std::nullopt;
    }
    return std::string(content::VersionFromReply(reply.body));
}

} // namespace quenlor::web
