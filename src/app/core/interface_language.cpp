// The interface language.
#include "app/core/interface_language.h"

#include "app/core/interface_keys.h"
#include "app/core/language_file.h"
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "common/text_format.h"
#include "options/liste_options.h"

#include <algorithm>
#include <filesystem>

namespace quenlor {
namespace {

namespace fs = std::filesystem;

// Accepts a bare file name only, with no separator of either kind and not "." or "..", since each
// caller joins it under the lang folder.
bool plainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// ASCII lower case, converting through unsigned char.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

// Nothing changes unless the file reads and holds every text: missing keys go to `missing` when
// given and the language is refused; only on success do the texts, file name and charset change
// together.
bool ApplyLanguage(const std::string& fileName, ListeOptions& options, std::vector<std::string>* missing) {
    if (!plainFileName(fileName)) {
        return false;
    }
    const LanguageRead read = ReadLanguageFile(ProgramPath("lang\\" + fileName));
    if (!read.file) {
        return false;
    }
    LanguageTexts texts = TextsOf(*read.file);
    if (missing != nullptr) {
        *missing = texts.missing;
    }
    if (!texts.missing.empty()) {
        return false;
    }
    SetInterfaceTexts(std::move(texts.texts));
    options.languageFile = fileName;
    options.charset = read.file->charset;
    return true;
}

// A chosen file that is not there becomes English without a notice; one that is there but fails
// becomes English with a notice; when even English fails, the built-in wording is kept and the
// notice is returned.
std::optional<std::string> StartLanguage(ListeOptions& options) {
    const std::string chosen = options.languageFile;
    std::error_code ec;
    // A choice whose file is not there (a first start names none of ours) quietly becomes
    // English; a file that is there but cannot be used is reported.
    const bool exists = plainFileName(chosen) && fs::is_regular_file(ProgramPath("lang\\" + chosen), ec);
    if (exists && ApplyLanguage(chosen, options)) {
        return std::nullopt;
    }
    if (!ApplyLanguage(kEnglishLanguageFile, options)) {
        // Not even the English file: the program's own wording stands.
        SetInterfaceTexts({});
        options.languageFile = kEnglishLanguageFile;
        options.charset = 0;
        return Tr("The selected LNG file is erroneous or non-existent");
    }
    if (!exists || EqualsIgnoreCase(chosen, kEnglishLanguageFile)) {
        return std::nullopt;
    }
    return Tr("The selected LNG file is erroneous or non-existent");
}

std::set<std::string> EnglishTexts() {
    // Built-in keys together with every key of the English file; an unreadable file leaves the
    // keys alone.
    std::set<std::string> texts(InterfaceKeys().begin(), InterfaceKeys().end());
    const LanguageRead english = ReadLanguageFile(ProgramPath(std::string("lang\\") + kEnglishLanguageFile));
    if (english.file) {
        for (const auto& entry : english.file->entries) {
            texts.insert(entry.first);
        }
    }
    return texts;
}

std::vector<InstalledLanguage> ListLanguages() {
    std::vector<InstalledLanguage> languages;
    std::error_code ec;
    // An error while walking the folder ends the listing with what was found so far; only ".lng"
    // files, in any letter case, that IsListedLanguage accepts are kept, sorted by lowercased file
    // name.
    for (fs::directory_iterator it(ProgramPath("lang"), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || lower(it->path().extension().string()) != ".lng") {
            continue;
        }
        const LanguageRead read = ReadLanguageFile(it->path());
        if (read.file && IsListedLanguage(*read.file)) {
            languages.push_back({read.file->name, read.file->author, lower(it->path().filename().string())});
        }
    }
    std::sort(languages.begin(), languages.end(),
              [](const InstalledLanguage& a, const InstalledLanguage& b) { return a.file < b.file; });
    return languages;
}

Status DeleteLanguage(const std::string& fileName, const ListeOptions& options) {
    if (!plainFileName(fileName)) {
        return Status::Error("\"" + fileName + "\" is not a language file name.");
    }
    // Both names are compared case-insensitively.
    if (EqualsIgnoreCase(fileName, kEnglishLanguageFile) ||
        EqualsIgnoreCase(fileName, options.languageFile)) {
        return Status::Error("The English language and the language in use cannot be deleted.");
    }
    std::error_code ec;
    // remove returns false when no file was there; that and an error both count as a failure.
    if (!fs::remove(ProgramPath("lang\\" + fileName), ec) || ec) {
        return Status::Error("The language file " + fileName + " could not be deleted.");
    }
    return Status::Ok();
}

} // namespace quenlor
