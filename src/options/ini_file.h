// An INI document that keeps every line it was given and changes values in place.
//
// Sections are "[Name]" lines followed by "key=value" lines; names match without regard to
// letter case. Setting a value rewrites its line where it stands, adds a missing key after the
// last line of its section and a missing section at the end, so a save keeps the layout, the
// comments and whatever other code put in the file.
#pragma once

#include "common/status.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor {

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(std::vector<std::string> lines);

    // A missing file gives an empty document; nullopt, with `error` saying why, when the file
    // exists but cannot be read.
    static std::optional<IniFile> Load(const std::filesystem::path& path, std::string* error = nullptr);
    // The document held by a file's bytes, decoded as Load decodes them.
    static IniFile Parse(std::string_view bytes);

    // The value with blanks around it removed; nullopt when the section or the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    const std::vector<std::string>& lines() const { return lines_; }

    // Writes every line followed by CR LF, through a temporary file renamed over the target.
    Status Save(const std::filesystem::path& path) const;

private:
    struct Range {
        std::size_t header; // index of the "[Name]" line
        std::size_t end;    // one past the section's last line
    };

    std::optional<Range> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(const Range& range, std::string_view key) const;
    void insertLine(std::size_t at, std::string line);

    std::vector<std::string> lines_;
    // Each line's key in lower case followed by "=", empty for lines without one: a save sets
    // every option, and reading each line's key for each of them made saving quadratic.
    std::vector<std::string> keys_;
    // Where the "[Name]" lines are, in order: every lookup would otherwise look at every line.
    std::vector<std::size_t> headers_;
    std::vector<std::string> headerNames_; // lower case, beside headers_
};

} // namespace quenlor
