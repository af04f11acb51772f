// Language files (lang\*.lng): UTF-16 text with odd lengths, lone surrogates and any line ends.
#include "app/core/language_file.h"
#include "common/text_file.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

using namespace quenlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = DecodeUtf16Lines(bytes);
    for (const std::string& line : lines) {
        fuzz::Check(IsValidUtf8(line), "a decoded line is not UTF-8", line);
    }
    // Written as a language file and read again, the lines are the same.
    fuzz::Check(DecodeUtf16Lines(EncodeUtf16Lines(lines)) == lines, "lines written and read back differ");

    const auto path = fuzz::WorkFolder() / "fuzz.lng";
    fuzz::WriteFile(path, bytes);
    const LanguageRead read = ReadLanguageFile(path);
    fuzz::Check(read.file.has_value() == (lines.size() >= 10), "the header rule does not match the lines");
    if (read.file) {
        const LanguageTexts texts = TextsOf(*read.file);
        (void)IsListedLanguage(*read.file);
        fuzz::Check(texts.texts.size() <= read.file->entries.size(), "more texts than entries");
    }
    return 0;
}
