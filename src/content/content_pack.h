// Building the site's content base from a program data folder: one archive per player, scenery,
// language file and texture, laid out as the download links name them. Rebuilding from the same
// data gives the same bytes.
#pragma once

#include "content/content_kinds.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quenlor::content {

struct PackedArchive {
    ContentKind kind;
    std::string fileName; // inside the kind's folder of the content base
    std::uint64_t size = 0;
    std::vector<std::string> members;
};

struct PackReport {
    bool ok = true; // false when an archive could not be written
    std::vector<PackedArchive> archives;
    std::vector<std::string> notes; // what was left out, and why; write errors
};

// Writes "players/", "themes/", "languages/" and "textures/" under `contentFolder`; other files
// there (community photos, archives placed by hand) are left alone.
PackReport PackContent(const std::filesystem::path& dataFolder, const std::filesystem::path& contentFolder);

} // namespace quenlor::content
