// Language files: decoding, entries, the shipped files, the choice at start-up with its
// fall-backs, and deleting.
#include "app/core/interface_keys.h"
#include "app/core/interface_language.h"
#include "app/core/language_file.h"
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "options/liste_options.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace quenlor::testing {
namespace {

namespace fs = std::filesystem;

// UTF-16 LE bytes of a list of code units.
std::string units(std::initializer_list<char16_t> list) {
    std::string bytes;
    for (const char16_t u : list) {
        // Low byte first, then high byte: u'a' (0x0061) gives 0x61 then 0x00. No byte-order mark
        // is added.
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

// Builds the ten header lines of a language file: title, name "Test", a dash, author "Ann",
// program, version, a dash, character set and two dashes. The defaults are a program name and
// version the program lists.
std::string header(const std::string& program = "Quenlor Series", const std::string& version = "2.2",
                   const std::string& charset = "ANSI_CHARSET") {
    return "title\nTest\n-\nAnn\n" + program + "\n" + version + "\n-\n" + charset + "\n-\n-\n";
}

// Splits header and entries at each '\n'. A last line without '\n' is kept, a final '\n' adds no
// empty line, and the lines are encoded as UTF-16.
std::string fileWith(const std::string& header, const std::string& entries) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : header + entries) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return EncodeUtf16Lines(lines);
}

// CR, LF and CR LF each end one line. The mark is dropped, a lone surrogate of either half becomes
// U+FFFD and decoding goes on, and an odd last byte is ignored.
TEST(LanguageFileTest, DecodesLinesAndCharacters) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR, LF and CR LF",
         units({u'a', u'\r', u'b', u'\n', u'c', u'\r', u'\n', u'd'}),
         {"a", "b", "c", "d"}},
        {"mark dropped", units({0xFEFF, u'x', u'\n'}), {"x"}},
        {"no mark", units({u'x', u'y'}), {"xy"}},
        {"accent", units({0x00E9, u'=', 0x00E8}), {"\xC3\xA9=\xC3\xA8"}},
        {"surrogate pair", units({0xD83D, 0xDE00, u'!'}), {"\xF0\x9F\x98\x80!"}},
        {"lone first surrogate goes on",
         units({u'a', 0xD83D, u'b', u'\n', u'c'}),
         {"a\xEF\xBF\xBD"
          "b",
          "c"}},
        {"lone second surrogate goes on", units({0xDE00, u'z'}), {"\xEF\xBF\xBDz"}},
        {"odd last byte", units({u'a'}) + "\x41", {"a"}},
        {"empty lines kept", units({u'\n', u'\n', u'a'}), {"", "", "a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf16Lines(c.bytes), c.lines) << c.what;
    }
    const std::vector<std::string> text = {"Caf\xC3\xA9", "", "\xF0\x9F\x98\x80 x=y"};
    // Encoding then decoding gives back the same lines, a four-byte character and an empty line
    // included.
    EXPECT_EQ(DecodeUtf16Lines(EncodeUtf16Lines(text)), text);
}

TEST(LanguageFileTest, ReadsHeaderAndEntries) {
    TempDir dir;
    const fs::path file = dir.path() / "t.lng";
    WriteBytes(file, fileWith(header("quenlor series", "2.2", "GREEK_CHARSET"),
                              "Color=Couleur\nno entry here\nColor=Teinte\nsum=a=b\n=empty key\n"));
    const LanguageRead read = ReadLanguageFile(file);
    ASSERT_TRUE(read.file) << read.status.message();
    EXPECT_EQ(read.file->name, "Test");
    EXPECT_EQ(read.file->author, "Ann");
    // GREEK_CHARSET in the header is read as 161.
    EXPECT_EQ(read.file->charset, 161);
    EXPECT_TRUE(IsListedLanguage(*read.file)); // the program's name is compared in capitals
    const LanguageTexts texts = TextsOf(*read.file);
    EXPECT_EQ(texts.texts.at("Color"), "Couleur"); // the first entry of a key wins
    // An entry is split at its first '=', so the rest, '=' included, is the value.
    EXPECT_EQ(texts.texts.at("sum"), "a=b");
    EXPECT_EQ(texts.texts.at(""), "empty key");
    EXPECT_EQ(texts.missing.size(), InterfaceKeys().size() - 1); // only "Color" of the required texts

    // Versions compare as text: "2.20" is not listed although "2.2" is.
    WriteBytes(file, fileWith(header("Quenlor Series", "2.20"), ""));
    EXPECT_FALSE(IsListedLanguage(*ReadLanguageFile(file).file));
    // Too few lines to hold a header give no file, as a missing file does.
    WriteBytes(file, units({u'a', u'\n', u'b'}));
    EXPECT_FALSE(ReadLanguageFile(file).file);
    EXPECT_FALSE(ReadLanguageFile(dir.path() / "missing.lng").file);
}

// Only the exact capitalised names map to their codes; a lower-case or empty name gives 1.
TEST(LanguageFileTest, CharacterSetNames) {
    const std::pair<const char*, int> cases[] = {{"ANSI_CHARSET", 0},  {"GREEK_CHARSET", 161},
                                                 {"OEM_CHARSET", 255}, {"RUSSIAN_CHARSET", 204},
                                                 {"greek_charset", 1}, {"", 1}};
    for (const auto& [name, code] : cases) {
        EXPECT_EQ(CharsetCode(name), code) << name;
    }
}

// The 287 keys are distinct, folding them to lower case merges eight pairs into 279, and no key
// holds '=', which would break the split at the first '='. Exactly one key holds "; ".
TEST(LanguageFileTest, TheTableHolds287TextsWithEightPairsDifferingInCase) {
    const std::vector<std::string>& keys = InterfaceKeys();
    EXPECT_EQ(keys.size(), 287u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 287u);
    std::set<std::string> folded;
    for (std::string k : keys) {
        std::transform(k.begin(), k.end(), k.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        folded.insert(k);
    }
    EXPECT_EQ(folded.size(), 287u - 8u);
    EXPECT_TRUE(std::none_of(keys.begin(), keys.end(),
                             [](const std::string& k) { return k.find('=') != std::string::npos; }));
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(),
                            [](const std::string& k) { return k.find("; ") != std::string::npos; }),
              1);
}

// Read from the source tree's data, so the files as shipped are checked.
TEST(LanguageFileTest, EveryShippedFileHoldsEveryText) {
    for (const char* name : {"quenlorseries22_english.lng", "quenlorseries22_french.lng"}) {
        const LanguageRead read = ReadLanguageFile(fs::path(QUENLOR_SOURCE_DATA) / "lang" / name);
        ASSERT_TRUE(read.file) << name;
        EXPECT_TRUE(IsListedLanguage(*read.file)) << name;
        EXPECT_TRUE(TextsOf(*read.file).missing.empty()) << name;
    }
}

// Points the program at a temporary folder with an empty lang folder. TearDown restores the folder
// and empties the interface texts, so no translation leaks into the next test.
class StartLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ProgramFolder();
        SetProgramFolder(dir_.path());
        fs::create_directories(dir_.path() / "lang");
    }
    void TearDown() override {
        SetProgramFolder(saved_);
        SetInterfaceTexts({});
    }
    // Copies a shipped language file into the temporary lang folder.
    void Ship(const char* name) {
        fs::copy_file(fs::path(QUENLOR_SOURCE_DATA) / "lang" / name, dir_.path() / "lang" / name);
    }

    TempDir dir_;
    ListeOptions options;

private:
    fs::path saved_;
};

TEST_F(StartLanguageTest, TheChosenFileWhenItIsWhole) {
    Ship("quenlorseries22_english.lng");
    Ship("quenlorseries22_french.lng");
    options.languageFile = "quenlorseries22_french.lng";
    // No notice is returned when the chosen file loads whole.
    EXPECT_FALSE(StartLanguage(options));
    EXPECT_EQ(Tr("and"), "et");
    EXPECT_EQ(Tr("draws a domino"), "pioche un domino"); // a text beyond the required ones
    // A text with no entry comes back unchanged.
    EXPECT_EQ(Tr("a text no file has"), "a text no file has");
}

TEST_F(StartLanguageTest, FallsBackToEnglishThenToTheBuiltInTexts) {
    struct Case {
        const char* what;
        const char* chosen;
        bool english;
        const char* frenchContent; // null: no French file
        bool notice;
    };
    // Each case rebuilds the lang folder and first sets "and" to "und". Every case must end on the
    // English file's name with "and" untranslated, so the texts were replaced and no choice
    // survives. A notice comes only when a French file exists but is damaged, or when English is
    // missing too.
    const Case cases[] = {
        {"missing choice", "quenlorseries22_french.lng", true, nullptr, false},
        {"damaged choice", "quenlorseries22_french.lng", true, "not a language file", true},
        {"a path is no choice", "../param.ini", true, nullptr, false},
        {"the stored default of an older version", "zentorra35_english.lng", true, nullptr, false},
        {"first start", "", true, nullptr, false},
        {"no English file either", "quenlorseries22_french.lng", false, nullptr, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_.path() / "lang");
        fs::create_directories(dir_.path() / "lang");
        if (c.english) {
            Ship("quenlorseries22_english.lng");
        }
        if (c.frenchContent != nullptr) {
            WriteBytes(dir_.path() / "lang" / "quenlorseries22_french.lng", c.frenchContent);
        }
        SetInterfaceTexts({{"and", "und"}});
        options.languageFile = c.chosen;
        const std::optional<std::string> notice = StartLanguage(options);
        EXPECT_EQ(notice.has_value(), c.notice) << c.what;
        if (notice) {
            EXPECT_EQ(*notice, "The selected LNG file is erroneous or non-existent") << c.what;
        }
        EXPECT_EQ(options.languageFile, kEnglishLanguageFile) << c.what;
        EXPECT_EQ(Tr("and"), "and") << c.what;
    }
}

TEST_F(StartLanguageTest, AFileLackingATextIsRefusedWhole) {
    Ship("quenlorseries22_english.lng");
    // The file holds only "and", so 286 of the 287 required texts are reported missing.
    WriteBytes(dir_.path() / "lang" / "short.lng", fileWith(header(), "and=og\n"));
    std::vector<std::string> missing;
    options.languageFile = kEnglishLanguageFile;
    EXPECT_FALSE(ApplyLanguage("short.lng", options, &missing));
    EXPECT_EQ(missing.size(), 286u);
    // The option and the texts stay as they were: "and" is not turned into "og".
    EXPECT_EQ(options.languageFile, kEnglishLanguageFile);
    EXPECT_EQ(Tr("and"), "and");
}

TEST_F(StartLanguageTest, ListingAndDeleting) {
    Ship("quenlorseries22_english.lng");
    Ship("quenlorseries22_french.lng");
    // Other.LNG is written with the listed version, and old.lng with an older one that is not
    // listed.
    WriteBytes(dir_.path() / "lang" / "Other.LNG", fileWith(header("Quenlor Series", "2.2"), ""));
    WriteBytes(dir_.path() / "lang" / "old.lng", fileWith(header("Quenlor Series", "2.1"), ""));
    const std::vector<InstalledLanguage> list = ListLanguages();
    std::vector<std::string> files;
    for (const InstalledLanguage& l : list) {
        files.push_back(l.file);
    }
    // Other.LNG is listed by its lower-case name; old.lng is left out.
    EXPECT_EQ(files, (std::vector<std::string>{"other.lng", "quenlorseries22_english.lng",
                                               "quenlorseries22_french.lng"}));

    options.languageFile = "quenlorseries22_french.lng";
    // Refused: the English default, the file in use even in another letter case, a path and an
    // empty name.
    for (const char* refused :
         {"quenlorseries22_english.lng", "QUENLORSERIES22_FRENCH.lng", "../param.ini", ""}) {
        EXPECT_FALSE(DeleteLanguage(refused, options).ok()) << refused;
    }
    // The file is deleted under the name in its own letter case.
    EXPECT_TRUE(DeleteLanguage("Other.LNG", options).ok());
    EXPECT_FALSE(fs::exists(dir_.path() / "lang" / "Other.LNG"));
}

} // namespace
} // namespace quenlor::testing
