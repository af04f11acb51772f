// Language files (lang\*.lng): UTF-16 little-endian text, ten header lines, then one
// "key=translation" entry per line, the key being a text's English wording.
#pragma once

#include "common/status.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quenlor {

struct LanguageFile {
    std::string name;        // line 2, shown in the list of languages
    std::string author;      // line 4
    std::string program;     // line 5
    std::string version;     // line 6
    std::string charsetName; // line 8
    std::uint8_t charset = 0;
    std::vector<std::pair<std::string, std::string>> entries; // in file order, UTF-8
};

// UTF-16 LE bytes to UTF-8 lines. A byte-order mark is dropped; a line ends at CR, LF or CR LF;
// a surrogate pair gives its character and a lone surrogate U+FFFD, so one bad code unit never
// cuts the text short. An odd last byte is ignored.
std::vector<std::string> DecodeUtf16Lines(std::string_view bytes);
// The other way, with CR LF line ends and a byte-order mark; for writing language files.
std::string EncodeUtf16Lines(const std::vector<std::string>& lines);

// Reads a language file; an error when it cannot be read or has fewer than ten lines.
struct LanguageRead {
    std::optional<LanguageFile> file;
    Status status = Status::Ok();
};
LanguageRead ReadLanguageFile(const std::filesystem::path& path);

// The font character set code of a character set name ("GREEK_CHARSET" 161; unknown names 1).
std::uint8_t CharsetCode(std::string_view name);

// Listed in the choice of languages: made for this program, in its version of the format.
bool IsListedLanguage(const LanguageFile& file);

// The texts of a file: the translation of every key it holds (the first entry of a key wins),
// and which of the required interface texts it lacks.
struct LanguageTexts {
    std::map<std::string, std::string, std::less<>> texts;
    std::vector<std::string> missing;
};
LanguageTexts TextsOf(const LanguageFile& file);

} // namespace quenlor
