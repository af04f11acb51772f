// The language of the interface: applying a language file from lang\, the choice at start-up
// with its fall-backs, and the list of installed languages.
#pragma once

#include "common/status.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quenlor {

class ListeOptions;

inline constexpr const char* kEnglishLanguageFile = "quenlorseries22_english.lng";

// Makes lang\<fileName> the interface language and the "LNG file path" option. Nothing
// changes when the file cannot be read or lacks one of the required texts (listed in
// `missing` when given).
bool ApplyLanguage(const std::string& fileName, ListeOptions& options,
                   std::vector<std::string>* missing = nullptr);

// At start-up: the option's language; when it is missing or damaged, the English file; when
// that fails too, the built-in English texts. Returns the notice to show when the chosen file
// could not be used.
std::optional<std::string> StartLanguage(ListeOptions& options);

// Every English wording the interface shows: the required texts and those the English file
// adds.
std::set<std::string> EnglishTexts();

struct InstalledLanguage {
    std::string name;
    std::string author;
    std::string file; // file name in lower case
};
// The language files of lang\ made for this program, sorted by file name.
std::vector<InstalledLanguage> ListLanguages();

// Deletes lang\<fileName>. The English file and the language in use are kept; a name that is
// not a plain file name is refused.
Status DeleteLanguage(const std::string& fileName, const ListeOptions& options);

} // namespace quenlor
