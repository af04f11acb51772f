// The INI document: lookups that ignore letter case and edits that keep everything else.
#include "options/ini_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quenlor {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

// One lookup row: the section and key passed to Value, and the expected result, where nullopt
// means the key is not found.
struct LookupCase {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

TEST(IniFileTest, LooksUpValuesIgnoringCaseAndBlanks) {
    // Each line is built for a row below: a key before any header, a commented-out key, blanks
    // around key and value, a header with inner blanks, a value that holds '=', a line with no
    // '=', and a second header whose name differs only in case.
    const IniFile file(Lines{
        "; comment before any section",
        "orphan=0",
        "[Alpha]",
        "Key=one",
        "  spaced key  =  two  ",
        ";hidden=yes",
        "empty=",
        "[ beta ]",
        "key=three",
        "equation=a=b",
        "no equals sign here",
        "[ALPHA]",
        "late=second section of the same name",
    });
    // Blanks around names and values are trimmed, and case is ignored. Only the first '=' splits a
    // line, so "a=b" is a value. Lines starting with ';' and lines before any header are never
    // found. "empty=" gives an empty string rather than nullopt.
    const LookupCase cases[] = {
        {"Alpha", "Key", "one"},
        {"ALPHA", "kEY", "one"},
        {"alpha", "SPACED KEY", "two"},
        {"alpha", "empty", ""},
        {"Beta", "KEY", "three"},
        {"beta", "equation", "a=b"},
        {"alpha", "hidden", std::nullopt},
        {"alpha", "missing", std::nullopt},
        {"gamma", "key", std::nullopt},
        {"", "orphan", std::nullopt},
        {"beta", "no equals sign here", std::nullopt},
        // The first section of a name is the one that counts.
        {"alpha", "late", std::nullopt},
    };
    for (const auto& c : cases) {
        // All rows share one EXPECT, so the trace names the section and key of the row that fails.
        SCOPED_TRACE(std::string(c.section) + " / " + c.key);
        EXPECT_EQ(file.Value(c.section, c.key), c.expected);
    }
}

// One edit: the lines before, the SetValue arguments, and the exact lines expected after it.
struct EditCase {
    const char* name;
    Lines before;
    const char* section;
    const char* key;
    const char* value;
    Lines after;
};

TEST(IniFileTest, SetValueEditsInPlaceAndAppendsWhatIsMissing) {
    // An existing key is rewritten as key=value with no blanks, and its own spelling is kept. A
    // new key goes after the section's last non-blank line, even when that line is a comment. A
    // new section keeps the spelling passed in. Each of CR and LF becomes a blank, so
    // "x\r\n[Beta]" turns into "x  [Beta]".
    const EditCase cases[] = {
        {"existing key keeps its place and spelling",
         {"[Alpha]", " KEY = old", "other=1"},
         "alpha",
         "key",
         "new",
         {"[Alpha]", "KEY=new", "other=1"}},
        {"new key after the section's last line, before the blank that parts sections",
         {"[Alpha]", "a=1", "; about a", "", "[Beta]", "b=2"},
         "ALPHA",
         "c",
         "3",
         {"[Alpha]", "a=1", "; about a", "c=3", "", "[Beta]", "b=2"}},
        {"new key in a section that has none",
         {"[Alpha]", "[Beta]"},
         "alpha",
         "a",
         "1",
         {"[Alpha]", "a=1", "[Beta]"}},
        {"new section at the end",
         {"; note", "[Alpha]", "a=1", "stray line"},
         "Gamma",
         "g",
         "7",
         {"; note", "[Alpha]", "a=1", "stray line", "[Gamma]", "g=7"}},
        {"commented-out key is left alone",
         {"[Alpha]", ";a=0", "a=1"},
         "alpha",
         "a",
         "2",
         {"[Alpha]", ";a=0", "a=2"}},
        {"a line break in a value cannot start a line of its own",
         {"[Alpha]", "a=1"},
         "alpha",
         "a",
         "x\r\n[Beta]",
         {"[Alpha]", "a=x  [Beta]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh IniFile for each row keeps one row's edit out of the next.
        IniFile file(c.before);
        file.SetValue(c.section, c.key, c.value);
        EXPECT_EQ(file.lines(), c.after);
    }
}

// Edits move the sections after them; lookups after a series of edits still find every line.
TEST(IniFileTest, LookupsFollowTheLinesEditsAdd) {
    IniFile file(Lines{"[Alpha]", "a=1", "", "[Beta]", "b=2", "[Gamma]"});
    // Inserting c=3 moves [Beta] and [Gamma] down one line. The g=7 and b=6 edits below must still
    // land in the right section after that shift.
    file.SetValue("alpha", "c", "3");
    file.SetValue("gamma", "g", "7");
    file.SetValue("delta", "d", "4");
    // A key written as "[x" makes a line that reads as a header of its own.
    file.SetValue("delta", "[x", "5");
    file.SetValue("beta", "b", "6");
    // "[x=5" now counts as a header, so the last key line of delta is d=4. That is why e=8 goes
    // between them and not at the end.
    file.SetValue("delta", "e", "8");
    EXPECT_EQ(file.lines(), (Lines{"[Alpha]", "a=1", "c=3", "", "[Beta]", "b=6", "[Gamma]", "g=7", "[delta]",
                                   "d=4", "e=8", "[x=5"}));
    // "[x" is not a key of delta because its line reads as a header. The section started by that
    // header holds no "d", which belongs to delta.
    const LookupCase cases[] = {
        {"alpha", "a", "1"},           {"alpha", "c", "3"},        {"beta", "b", "6"},
        {"gamma", "g", "7"},           {"delta", "d", "4"},        {"delta", "e", "8"},
        {"delta", "[x", std::nullopt}, {"x=5", "d", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " / " + c.key);
        EXPECT_EQ(file.Value(c.section, c.key), c.expected);
    }
}

TEST(IniFileTest, MissingFileIsAnEmptyDocumentAndAFolderIsAnError) {
    const TempDir folder;
    // A path that does not exist loads as a document with no lines, not as a failure.
    const auto missing = IniFile::Load(folder.path() / "absent.ini");
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->lines().empty());

    std::string error;
    // A folder cannot be read as a file, so Load returns nullopt and fills the error text with the
    // path.
    EXPECT_FALSE(IniFile::Load(folder.path(), &error).has_value());
    EXPECT_NE(error.find(folder.path().string()), std::string::npos) << error;
}

TEST(IniFileTest, ReadsAWindowsFileAndWritesUtf8WithCrLf) {
    const TempDir folder;
    const auto path = folder.path() / "made-on-windows.ini";
    // CR LF, a lone CR, a lone LF and a missing final break all end a line. The byte \xE9 on its
    // own is not valid UTF-8.
    WriteBytes(path, "[Alpha]\r\nname=Ren\xE9\rother=1\n[Beta]");

    const auto file = IniFile::Load(path);
    ASSERT_TRUE(file.has_value());
    // The byte that was not UTF-8 is returned as a two-byte UTF-8 sequence, so Load converts such
    // text when it reads it.
    EXPECT_EQ(file->Value("alpha", "name"), "Ren\xC3\xA9");
    EXPECT_EQ(file->Value("alpha", "other"), "1");

    ASSERT_TRUE(file->Save(path).ok());
    // Save ends every line with CR LF, including the last one, which had no line break when read.
    EXPECT_EQ(ReadBytes(path), "[Alpha]\r\nname=Ren\xC3\xA9\r\nother=1\r\n[Beta]\r\n");
}

} // namespace
} // namespace quenlor
