// Where an archive entry may be written: a relative path inside the unpack folder, under the
// folder its kind of content owns, or nothing at all.
#pragma once

#include "content/content_kinds.h"

#include <optional>
#include <string>
#include <string_view>

namespace quenlor::content {

struct EntryPath {
    std::string relative; // components joined by '/', none empty, "." or ".."
    bool directory = false;
};

// None for an empty, overlong or absolute name, a drive or stream name (":"), a control
// character, an empty, "." or ".." component, or a first folder other than the kind's
// (compared without regard to case). A backslash separates folders as a slash does.
std::optional<EntryPath> CheckEntryName(std::string_view name, ContentKind kind);

} // namespace quenlor::content
