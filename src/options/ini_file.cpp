// INI documents: lookups that ignore letter case, edits that keep the rest of the file.
#include "options/ini_file.h"

#include "common/text_file.h"
#include "common/text_format.h"

#include <system_error>
#include <utility>

namespace quenlor {
namespace {

// The text without blanks at either end, as a view into it: the lookups run over every line
// for every key, so they make no copies.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The name of a "[Name]" line, blanks trimmed; nullopt for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || line[first] != '[') {
        return std::nullopt;
    }
    const std::string_view text = trimmed(line);
    const auto close = text.find(']');
    return trimmed(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// The key of a "key=value" line; nullopt for comments and lines without "=".
std::optional<std::string_view> keyName(std::string_view line) {
    // Most lines of a long section are looked at for every key: the cheapest test first.
    if (line.find('=') == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view text = trimmed(line);
    const auto equals = text.find('=');
    if (text.front() == ';') {
        return std::nullopt;
    }
    return trimmed(text.substr(0, equals));
}

// How keys_ holds the key of a line: lower case, then "=" (which no key holds), so that a
// lookup is one comparison and an empty key still differs from a line without one.
std::string lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

std::string keyEntry(std::string_view key) {
    return lowered(key) + '=';
}

std::string keyEntryOfLine(std::string_view line) {
    if (sectionName(line)) {
        return {};
    }
    const auto key = keyName(line);
    return key ? keyEntry(*key) : std::string();
}

// A line break inside a value would turn the rest of it into lines of their own.
std::string singleLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return line;
}

} // namespace

IniFile::IniFile(std::vector<std::string> lines) : lines_(std::move(lines)) {
    keys_.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = sectionName(lines_[i])) {
            headers_.push_back(i);
            headerNames_.push_back(lowered(*name));
        }
        keys_.push_back(keyEntryOfLine(lines_[i]));
    }
}

std::optional<IniFile> IniFile::Load(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return IniFile();
    }
    if (ec || std::filesystem::is_directory(status)) {
        if (error != nullptr) {
            *error = "Cannot read " + path.string() + ": " +
                     (ec ? ec.message() : std::string("it is a folder, not a file"));
        }
        return std::nullopt;
    }
    auto text = ReadTextFile(path, error);
    if (!text) {
        return std::nullopt;
    }
    return IniFile(std::move(text->lines));
}

IniFile IniFile::Parse(std::string_view bytes) {
    return IniFile(SplitTextLines(bytes).lines);
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const auto range = findSection(section);
    if (!range) {
        return std::nullopt;
    }
    const auto index = findKey(*range, key);
    if (!index) {
        return std::nullopt;
    }
    const std::string& line = lines_[*index];
    return Trim(std::string_view(line).substr(line.find('=') + 1));
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string entry = singleLine(key) + "=" + singleLine(value);
    const auto range = findSection(section);
    if (!range) {
        insertLine(lines_.size(), "[" + singleLine(section) + "]");
        insertLine(lines_.size(), entry);
        return;
    }
    if (const auto index = findKey(*range, key)) {
        // The key keeps the spelling it has in the file.
        lines_[*index] = std::string(*keyName(lines_[*index])) + "=" + singleLine(value);
        return;
    }
    // After the section's last non-blank line, so blank lines that part sections stay between them.
    std::size_t insertAt = range->header + 1;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        if (!trimmed(lines_[i]).empty()) {
            insertAt = i + 1;
        }
    }
    insertLine(insertAt, entry);
}

Status IniFile::Save(const std::filesystem::path& path) const {
    return WriteFileAtomically(path, JoinLinesCrLf(lines_));
}

std::optional<IniFile::Range> IniFile::findSection(std::string_view section) const {
    const std::string wanted = lowered(section);
    for (std::size_t k = 0; k < headers_.size(); ++k) {
        if (headerNames_[k] == wanted) {
            return Range{headers_[k], k + 1 < headers_.size() ? headers_[k + 1] : lines_.size()};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::findKey(const Range& range, std::string_view key) const {
    const std::string wanted = keyEntry(key);
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        if (keys_[i] == wanted) {
            return i;
        }
    }
    return std::nullopt;
}

// A key line may itself read as a header ("[x=1"), so the inserted line is looked at too.
void IniFile::insertLine(std::size_t at, std::string line) {
    const auto name = sectionName(line);
    std::string headerName = name ? lowered(*name) : std::string();
    const bool header = name.has_value();
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), keyEntryOfLine(line));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    auto later = headers_.begin();
    while (later != headers_.end() && *later < at) {
        ++later;
    }
    for (auto it = later; it != headers_.end(); ++it) {
        ++*it;
    }
    if (header) {
        headerNames_.insert(headerNames_.begin() + (later - headers_.begin()), std::move(headerName));
        headers_.insert(later, at);
    }
}

} // namespace quenlor
