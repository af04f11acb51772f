// Checking archive entry names against climbing out of the unpack folder.
#include "content/archive_entry.h"

#include <algorithm>
#include <vector>

namespace quenlor::content {
namespace {

constexpr std::size_t kMaxEntryName = 1024;
constexpr std::size_t kMaxComponent = 255;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

// The checks run in order: length and characters of the whole name, then one trailing separator
// marks a folder and is removed, then each component is tested, then the kind's folder, and
// finally the components are joined with '/'. Example, for a kind with no prefix: "Folder\Sub\"
// gives relative "Folder/Sub" with directory true.
std::optional<EntryPath> CheckEntryName(std::string_view name, ContentKind kind) {
    if (name.empty() || name.size() > kMaxEntryName) {
        return std::nullopt;
    }
    const bool badCharacter = std::any_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 32 || u == 127 || c == ':';
    });
    if (badCharacter || name.front() == '/' || name.front() == '\\') {
        return std::nullopt;
    }
    EntryPath entry;
    // Only one trailing separator is removed, so "a//" leaves "a/", whose empty last component
    // then fails.
    entry.directory = name.back() == '/' || name.back() == '\\';
    if (entry.directory) {
        name.remove_suffix(1);
    }
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t cut = name.find_first_of("/\\");
        const std::string_view part = name.substr(0, cut);
        // The empty-part test also catches doubled separators, as in "a//b".
        if (part.empty() || part == "." || part == ".." || part.size() > kMaxComponent) {
            return std::nullopt;
        }
        parts.push_back(part);
        if (cut == std::string_view::npos) {
            break;
        }
        name.remove_prefix(cut + 1);
    }
    // A kind with an empty prefix accepts any first folder.
    const std::string_view prefix = InfoOf(kind).archivePrefix;
    if (!prefix.empty()) {
        // The kind's own folder may be named alone as a folder; a file must lie inside it.
        if (!SameIgnoringCase(parts.front(), prefix) || (parts.size() == 1 && !entry.directory)) {
            return std::nullopt;
        }
    }
    for (const std::string_view part : parts) {
        if (!entry.relative.empty()) {
            entry.relative += '/';
        }
        entry.relative += part;
    }
    return entry;
}

} // namespace quenlor::content
