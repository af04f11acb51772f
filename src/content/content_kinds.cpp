// Lookups in the table of content kinds.
#include "content/content_kinds.h"

namespace quenlor::content {

const ContentKindInfo& InfoOf(ContentKind kind) {
    return kContentKinds[static_cast<int>(kind)];
}

std::optional<ContentKind> KindFromNumber(std::uint64_t number) {
    if (number > 3) {
        return std::nullopt;
    }
    return static_cast<ContentKind>(number);
}

} // namespace quenlor::content
