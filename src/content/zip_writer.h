// Writing ZIP archives whose bytes depend only on their members: one fixed time stamp, fixed
// attributes and the members in the order given.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quenlor::content {

struct ZipMember {
    std::string name;  // '/'-separated; a folder's name ends with '/'
    std::string bytes; // empty for a folder
};

// Replaces `path` as a whole (libzip writes a temporary file beside it and renames it over).
bool WriteZip(const std::filesystem::path& path, const std::vector<ZipMember>& members, std::string& error);

} // namespace quenlor::content
