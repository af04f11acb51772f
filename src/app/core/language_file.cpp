// Reading language files.
#include "app/core/language_file.h"

#include "app/core/interface_keys.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace quenlor {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::size_t kHeaderLines = 10;

// Standard UTF-8 takes one to four bytes by range. Example: U+00E9 is below 0x800, so it becomes
// 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // The four-byte form, for characters past U+FFFF; here these come only from surrogate
        // pairs decoded below.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of UTF-8 text; invalid bytes give U+FFFD one at a time.
char32_t nextUtf8(std::string_view s, std::size_t& i) {
    // i moves past the lead byte before any check, so a bad lead byte uses up exactly one byte.
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) {
        return b;
    }
    // This is the number of continuation bytes that the lead byte announces; a lead byte from 0x80
    // to 0xBF is a stray continuation byte and gets -1.
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    // When the string ends before the sequence does, only the lead byte is used up. The bytes
    // after it are then read one at a time, and each gives U+FFFD.
    if (extra < 0 || i + static_cast<std::size_t>(extra) > s.size()) {
        return kReplacement;
    }
    // The mask keeps the lead byte's payload bits: 0x3F>>1 = 0x1F for two bytes, 0x0F for three,
    // 0x07 for four.
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto n = static_cast<unsigned char>(s[i]);
        // i stays on a byte that does not continue the sequence, so the next call reads that byte
        // as a character of its own.
        if ((n & 0xC0) != 0x80) {
            return kReplacement;
        }
        // Example: for C3 A9, c starts at 0x03 and becomes (0x03<<6)|0x29 = 0xE9.
        c = (c << 6) | (n & 0x3F);
        ++i;
    }
    return c;
}

} // namespace

std::vector<std::string> DecodeUtf16Lines(std::string_view bytes) {
    std::vector<char16_t> units;
    units.reserve(bytes.size() / 2);
    // The test i + 1 < size stops before a lone last byte.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first, so the bytes 0x41 0x00 give the unit 0x0041.
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    // Only a mark in the very first unit is dropped; a 0xFEFF later in the text stays as a
    // character.
    std::size_t i = !units.empty() && units.front() == 0xFEFF ? 1 : 0;
    std::vector<std::string> lines;
    std::string line;
    bool pending = false; // text since the last line end
    while (i < units.size()) {
        const char16_t u = units[i++];
        // CR LF counts as one line end, so "a\r\nb" gives two lines while "a\r\rb" gives three:
        // "a", "" and "b".
        if (u == u'\r' || u == u'\n') {
            if (u == u'\r' && i < units.size() && units[i] == u'\n') {
                ++i;
            }
            // An empty line is kept as an empty string, so the header lines keep their positions.
            lines.push_back(std::move(line));
            line.clear();
            pending = false;
            continue;
        }
        pending = true;
        char32_t c = u;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i < units.size() && units[i] >= 0xDC00 && units[i] <= 0xDFFF) {
                // Example: D83D DE00 gives 0x10000 + (0x3D<<10) + 0x200 = 0x1F600.
                c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i++] - 0xDC00);
            } else {
                // When no low surrogate follows, the next unit is not used up and is read on its
                // own.
                c = kReplacement;
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(line, c);
    }
    // A last line without a line end is kept. Text that ends in a line end adds no empty last
    // line, and empty input gives no lines.
    if (pending) {
        lines.push_back(std::move(line));
    }
    return lines;
}

// The output always starts with the bytes FF FE, and every line, the last one included, ends in CR
// LF. DecodeUtf16Lines therefore gives back the same lines for valid UTF-8 input.
std::string EncodeUtf16Lines(const std::vector<std::string>& lines) {
    std::string out = "\xFF\xFE";
    const auto put = [&out](char16_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (const std::string& line : lines) {
        for (std::size_t i = 0; i < line.size();) {
            const char32_t c = nextUtf8(line, i);
            if (c >= 0x10000) {
                // Example: U+1F600 minus 0x10000 is 0xF600; 0xF600>>10 = 0x3D gives D83D, and
                // 0xF600&0x3FF = 0x200 gives DE00.
                put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
                put(static_cast<char16_t>(c));
            }
        }
        put(u'\r');
        put(u'\n');
    }
    return out;
}

// An exact, case-sensitive linear search; any name not in the table gives 1.
std::uint8_t CharsetCode(std::string_view name) {
    static const std::pair<std::string_view, std::uint8_t> table[] = {
        {"ANSI_CHARSET", 0},      {"SYMBOL_CHARSET", 2},       {"SHIFTJIS_CHARSET", 128},
        {"HANGEUL_CHARSET", 129}, {"JOHAB_CHARSET", 130},      {"CHINESEBIG5_CHARSET", 136},
        {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},    {"VIETNAMESE_CHARSET", 163},
        {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},     {"RUSSIAN_CHARSET", 204},
        {"THAI_CHARSET", 222},    {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
    };
    for (const auto& [n, code] : table) {
        if (n == name) {
            return code;
        }
    }
    return 1;
}

LanguageRead ReadLanguageFile(const std::filesystem::path& path) {
    // Binary mode keeps the UTF-16 bytes and the CR LF pairs exactly as they are on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {std::nullopt, Status::Error("The language file " + path.string() + " cannot be read.")};
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines = DecodeUtf16Lines(bytes);
    // The count includes empty lines. A file with fewer lines gives no LanguageFile at all.
    if (lines.size() < kHeaderLines) {
        return {std::nullopt, Status::Error("The language file " + path.string() + " has no header.")};
    }
    LanguageFile file;
    file.name = lines[1];
    file.author = lines[3];
    file.program = lines[4];
    file.version = lines[5];
    file.charsetName = lines[7];
    file.charset = CharsetCode(file.charsetName);
    // Each line is split at its first '=', so a translation may itself hold '='. Lines without '='
    // are skipped, and "=x" gives an empty key.
    for (std::size_t k = kHeaderLines; k < lines.size(); ++k) {
        const std::size_t eq = lines[k].find('=');
        if (eq != std::string::npos) {
            file.entries.emplace_back(lines[k].substr(0, eq), lines[k].substr(eq + 1));
        }
    }
    return {std::move(file), Status::Ok()};
}

bool IsListedLanguage(const LanguageFile& file) {
    // The program name is compared in capitals byte by byte, so "Quenlor Series" matches. The
    // version must be exactly "2.2".
    std::string program = file.program;
    std::transform(program.begin(), program.end(), program.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return program == "QUENLOR SERIES" && file.version == "2.2";
}

LanguageTexts TextsOf(const LanguageFile& file) {
    LanguageTexts result;
    for (const auto& [key, text] : file.entries) {
        // emplace leaves an existing key untouched.
        result.texts.emplace(key, text); // a later entry of the same key does not replace it
    }
    // Missing keys are listed in the order of InterfaceKeys. Entries that are not required still
    // go into texts.
    for (const std::string& key : InterfaceKeys()) {
        if (result.texts.find(key) == result.texts.end()) {
            result.missing.push_back(key);
        }
    }
    return result;
}

} // namespace quenlor
