// Scenery themes: the keys with their defaults, the object list, the font-size clamp, saving,
// the fallback when a theme cannot be read, and every scenery we ship.
#include "view/theme.h"

#include "common/program_path.h"
#include "common/text_file.h"
#include "options/ini_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace quenlor {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The default look as it is written: every key in order, with its exact spelling.
constexpr const char* kDefaultThemeFile = "[Background]\r\n"
                                          "Ceiling Color=21760\r\n"
                                          "Ceiling Texture File=\r\n"
                                          "Left Wall Color=21760\r\n"
                                          "Left Wall Texture File=\r\n"
                                          "Right Wall Color=21760\r\n"
                                          "Right Wall Texture File=\r\n"
                                          "Front Wall Color=21760\r\n"
                                          "Front Wall Texture File=\r\n"
                                          "Floor Color=21760\r\n"
                                          "Floor Texture File=\r\n"
                                          "[Information]\r\n"
                                          "Text Color=0\r\n"
                                          "Border Color=128\r\n"
                                          "Background Color=16777215\r\n"
                                          "Font Size=8\r\n"
                                          "[Table]\r\n"
                                          "Table Color=47\r\n"
                                          "Texture File=\r\n"
                                          "Display Table=1\r\n"
                                          "[Domino]\r\n"
                                          "Marked Face Color=16777215\r\n"
                                          "Border Color=35466\r\n"
                                          "Back Color=0\r\n"
                                          "Back Border Color=3947580\r\n"
                                          "Dots Color=0\r\n"
                                          "Central Point Color=65535\r\n"
                                          "Marked Face Texture File=\r\n"
                                          "Back Texture File=\r\n"
                                          "Dots Texture File=\r\n"
                                          "Central Point Texture File=\r\n"
                                          "Display Central Point=1\r\n"
                                          "[Selected Domino]\r\n"
                                          "Text Color=33023\r\n"
                                          "[Moved Domino]\r\n"
                                          "Text Color=34823\r\n"
                                          "[Text]\r\n"
                                          "Normal Text Color=32768\r\n"
                                          "Highlighten Text Color=65280\r\n"
                                          "Font Size=8\r\n";

// The Text overloads turn each field into a readable string for Look. Strings are quoted so that
// an empty path shows as '' in a failure.
std::string Text(int value) {
    return std::to_string(value);
}
std::string Text(bool value) {
    return value ? "true" : "false";
}
std::string Text(const std::string& value) {
    return "'" + value + "'";
}

// Every field of the look by name, so a failing comparison names the field.
std::map<std::string, std::string> Look(const Theme& t) {
    // The map sorts by key, so two looks compare field by field regardless of the order listed
    // here, and a mismatch names the field.
    return {
        {"ceilingColor", Text(t.ceilingColor)},
        {"ceilingTexture", Text(t.ceilingTexture)},
        {"floorColor", Text(t.floorColor)},
        {"floorTexture", Text(t.floorTexture)},
        {"leftWallColor", Text(t.leftWallColor)},
        {"leftWallTexture", Text(t.leftWallTexture)},
        {"rightWallColor", Text(t.rightWallColor)},
        {"rightWallTexture", Text(t.rightWallTexture)},
        {"frontWallColor", Text(t.frontWallColor)},
        {"frontWallTexture", Text(t.frontWallTexture)},
        {"infoTextColor", Text(t.infoTextColor)},
        {"infoBorderColor", Text(t.infoBorderColor)},
        {"infoBackgroundColor", Text(t.infoBackgroundColor)},
        {"infoFontSize", Text(t.infoFontSize)},
        {"tableColor", Text(t.tableColor)},
        {"tableTexture", Text(t.tableTexture)},
        {"markedFaceColor", Text(t.markedFaceColor)},
        {"dominoBorderColor", Text(t.dominoBorderColor)},
        {"backColor", Text(t.backColor)},
        {"backBorderColor", Text(t.backBorderColor)},
        {"dotsColor", Text(t.dotsColor)},
        {"centralPointColor", Text(t.centralPointColor)},
        {"markedFaceTexture", Text(t.markedFaceTexture)},
        {"backTexture", Text(t.backTexture)},
        {"dotsTexture", Text(t.dotsTexture)},
        {"centralPointTexture", Text(t.centralPointTexture)},
        {"displayCentralPoint", Text(t.displayCentralPoint)},
        {"displayTable", Text(t.displayTable)},
        {"selectedDominoColor", Text(t.selectedDominoColor)},
        {"movedDominoColor", Text(t.movedDominoColor)},
        {"normalTextColor", Text(t.normalTextColor)},
        {"highlightTextColor", Text(t.highlightTextColor)},
        {"textFontSize", Text(t.textFontSize)},
    };
}

// std::tie compares all ten members with ==, so doubles must match exactly, not within a
// tolerance.
auto Fields(const Objet3D& o) {
    return std::tie(o.file, o.x, o.y, o.z, o.turn, o.pitch, o.roll, o.scale, o.color, o.texture);
}

// Keeps the list order, so tests check both which objects survive and in what order.
std::vector<std::string> Files(const std::vector<Objet3D>& objects) {
    std::vector<std::string> files;
    for (const Objet3D& object : objects) {
        files.push_back(object.file);
    }
    return files;
}

// A program folder of its own with "themes\" and "themes\objects\".
class ThemeTest : public ::testing::Test {
protected:
    // create_directories also makes the themes folder, so both folders exist before any test body
    // runs.
    ThemeTest() { fs::create_directories(objectsDir()); }

    fs::path themesDir() const { return dir_.path() / "themes"; }
    fs::path objectsDir() const { return themesDir() / "objects"; }

    void writeTheme(const std::string& fileName, const std::string& content) const {
        WriteBytes(themesDir() / fileName, content);
    }
    // An object list whose first two lines are the title and the blank line.
    void writeObjectList(const std::string& themeName, const std::vector<std::string>& objectLines) const {
        // The loader skips the first two lines whatever they hold, so any text works as the title.
        std::vector<std::string> lines{themeName + " : 3D Objects", ""};
        lines.insert(lines.end(), objectLines.begin(), objectLines.end());
        WriteBytes(themesDir() / (themeName + ".3dl"), JoinLinesCrLf(lines));
    }
    // A mesh only has to exist as a regular file for its object to load. Only the shipped-mesh
    // test looks at file content.
    void addObjectFile(const std::string& name) const { WriteBytes(objectsDir() / name, "mesh"); }
    std::string read(const std::string& fileName) const { return ReadBytes(themesDir() / fileName); }

    // The file name is looked up in the themes folder under the program directory.
    Theme load(const std::string& fileName) const { return Theme::Load(fileName, dir_.programDirectory()); }

    // Loads a theme of no keys whose object list holds `lines` after the title and blank line.
    std::vector<Objet3D> loadObjects(const std::vector<std::string>& lines) const {
        // An empty theme file means every key takes its default. Load rewrites both files, so
        // read("Room.3dl") afterwards shows the list as written.
        writeTheme("Room.thm", "");
        writeObjectList("Room", lines);
        return load("Room.thm").objects;
    }

    TempDir dir_;
};

// Keys and defaults

TEST_F(ThemeTest, ThemeWithoutKeysLoadsTheDefaultLookAndWritesEveryKey) {
    struct Case {
        const char* name;
        std::optional<std::string> themeFile; // nullopt: no file at all
    };
    const Case cases[] = {
        {"empty file", ""},
        {"missing file", std::nullopt},
        {"blank lines only", "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A TempDir per case keeps the file written by one case from becoming the input of the
        // next.
        const TempDir dir;
        fs::create_directories(dir.path() / "themes");
        if (c.themeFile) {
            WriteBytes(dir.path() / "themes" / "Plain.thm", *c.themeFile);
        }

        const Theme theme = Theme::Load("Plain.thm", dir.programDirectory());

        EXPECT_TRUE(theme.loaded);
        EXPECT_EQ(theme.fileName, "Plain.thm");
        EXPECT_EQ(theme.themeName, "Plain");
        EXPECT_EQ(theme.baseDirectory, dir.programDirectory());
        EXPECT_EQ(Look(theme), Look(Theme()));
        EXPECT_TRUE(theme.objects.empty());
        const std::string written = ReadBytes(dir.path() / "themes" / "Plain.thm");
        // Existing content stays ahead of the appended keys. The blank-lines case expects
        // "\r\n\r\n" followed by the full default file, and the other cases the default file
        // alone.
        EXPECT_EQ(written, c.themeFile && !c.themeFile->empty() ? *c.themeFile + kDefaultThemeFile
                                                                : std::string(kDefaultThemeFile));
        // A missing object list is created holding just the title and the blank line.
        EXPECT_EQ(ReadBytes(dir.path() / "themes" / "Plain.3dl"), "Plain : 3D Objects\r\n\r\n");
    }
}

TEST_F(ThemeTest, ReadsEachKeyIntoItsField) {
    struct Case {
        const char* themeFile;
        const char* field;
        const char* expected;
    };
    // Section and key names match without case. A value that is empty or not a number keeps the
    // default 21760, while the lowest int parses. Display flags are false only for 0, and "yes"
    // gives true, which is also the default. A key in the wrong section, such as Texture File
    // under [Domino], fills nothing. The [Information] font size is neither clamped nor copied
    // into textFontSize.
    const Case cases[] = {
        {"[Background]\nFloor Color=255", "floorColor", "255"},
        {"[background]\nfloor color=255", "floorColor", "255"},
        {"[Background]\nFloor Color=red", "floorColor", "21760"},
        {"[Background]\nFloor Color=", "floorColor", "21760"},
        {"[Background]\nCeiling Color=-2147483648", "ceilingColor", "-2147483648"},
        {"[Background]\nFront Wall Texture File=themes\\textures\\sea sky.jpg", "frontWallTexture",
         "'themes\\textures\\sea sky.jpg'"},
        {"[Table]\nDisplay Table=0", "displayTable", "false"},
        {"[Table]\nDisplay Table=-1", "displayTable", "true"},
        {"[Table]\nDisplay Table=2", "displayTable", "true"},
        {"[Table]\nDisplay Table=yes", "displayTable", "true"},
        {"[Domino]\nDisplay Central Point=0", "displayCentralPoint", "false"},
        {"[Table]\nTexture File=themes\\textures\\felt.jpg", "tableTexture", "'themes\\textures\\felt.jpg'"},
        // Keys of the same name in different sections fill different fields.
        {"[Information]\nText Color=7", "infoTextColor", "7"},
        {"[Selected Domino]\nText Color=5", "selectedDominoColor", "5"},
        {"[Moved Domino]\nText Color=6", "movedDominoColor", "6"},
        {"[Domino]\nBorder Color=9", "dominoBorderColor", "9"},
        {"[Information]\nBorder Color=9", "infoBorderColor", "9"},
        {"[Domino]\nTexture File=x.jpg", "tableTexture", "''"},
        {"[Text]\nHighlighten Text Color=123", "highlightTextColor", "123"},
        {"[Information]\nFont Size=30", "infoFontSize", "30"},
        {"[Information]\nFont Size=30", "textFontSize", "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.themeFile);
        // Each case overwrites the same file, replacing what the previous load wrote back.
        writeTheme("Keys.thm", c.themeFile);
        EXPECT_EQ(Look(load("Keys.thm")).at(c.field), c.expected);
    }
}

TEST_F(ThemeTest, TextFontSizeIsClampedAndWrittenBackClamped) {
    struct Case {
        const char* value;
        int expected;
    };
    // The clamp range is 8 to 16: 30 and 17 drop to 16, 2 and -5 rise to 8, and 12 is kept.
    const Case cases[] = {{"30", 16}, {"17", 16}, {"16", 16}, {"12", 12}, {"8", 8}, {"2", 8}, {"-5", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        writeTheme("Fonts.thm", std::string("[Text]\r\nFont Size=") + c.value + "\r\n");

        EXPECT_EQ(load("Fonts.thm").textFontSize, c.expected);
        // Reading the file back as INI shows that Load wrote the clamped number, not the original
        // text.
        const auto written = IniFile::Load(themesDir() / "Fonts.thm");
        ASSERT_TRUE(written);
        EXPECT_EQ(written->Value("Text", "Font Size"), std::to_string(c.expected));
    }
}

TEST_F(ThemeTest, SavingKeepsUnknownKeysAndTheSpellingOfKnownOnes) {
    writeTheme("Old.thm", "; made by hand\r\n"
                          "[Background]\r\n"
                          "FLOOR COLOR=255\r\n"
                          "Sky Color=99\r\n"
                          "[Extras]\r\n"
                          "Fog=1\r\n");

    const Theme theme = load("Old.thm");

    const auto written = ReadTextFile(themesDir() / "Old.thm");
    ASSERT_TRUE(written);
    // The first six lines show the comment and the existing keys kept as written, including the
    // upper-case FLOOR COLOR and the unknown Sky Color. The missing keys follow them in the
    // default order, starting with Ceiling Color.
    const std::vector<std::string> head(written->lines.begin(), written->lines.begin() + 6);
    EXPECT_EQ(head,
              (std::vector<std::string>{"; made by hand", "[Background]", "FLOOR COLOR=255", "Sky Color=99",
                                        "Ceiling Color=21760", "Ceiling Texture File="}));
    const auto ini = IniFile::Load(themesDir() / "Old.thm");
    ASSERT_TRUE(ini);
    // A whole unknown section survives the rewrite as well.
    EXPECT_EQ(ini->Value("Extras", "Fog"), "1");
    // The upper-case key is still read into its field.
    EXPECT_EQ(theme.floorColor, 255);
}

TEST_F(ThemeTest, SetDefaultsRestoresEveryFieldAndEmptiesTheObjectList) {
    Theme theme;
    theme.fileName = "Mine.thm";
    theme.floorColor = 1;
    theme.floorTexture = "floor.jpg";
    theme.backTexture = "back.jpg";
    theme.displayTable = false;
    theme.displayCentralPoint = false;
    theme.highlightTextColor = 2;
    theme.textFontSize = 12;
    theme.infoFontSize = 14;
    theme.objects.push_back(Objet3D{"vase.3ds", 1, 2, 3, 4, 5, 6, 7, 8, "t.jpg"});

    // SetDefaults must reset textures, flags, font sizes and the object list, but leave fileName
    // untouched.
    theme.SetDefaults();

    EXPECT_EQ(Look(theme), Look(Theme()));
    EXPECT_TRUE(theme.objects.empty());
    EXPECT_EQ(theme.fileName, "Mine.thm");
}

// Object list

TEST_F(ThemeTest, ReadsObjectLinesAndWritesThemBackWithDecimalPoints) {
    addObjectFile("vase.3ds");
    addObjectFile("Lamp.3DS");
    // An object line holds the file name, eight numbers and the texture, separated by colons and
    // ordered like Objet3D's aggregate initialiser.
    struct Case {
        const char* line;
        std::optional<Objet3D> expected; // nullopt: the line gives no object
        const char* written;
    };
    // Worked cases: a decimal comma is read (2,25 gives 2.25) but written back as a point. Spaces
    // around a number are ignored, text such as abc or red and empty fields give 0, and 1e2 gives
    // 100. The texture is everything after the ninth field, colons included. Short lines fill the
    // rest with 0 and are written out in full. Mesh names match the objects folder without case
    // yet keep their own spelling. A missing mesh, an empty name or an empty line give no object
    // and vanish from the rewrite.
    const Case cases[] = {
        {"vase.3ds:100:0:-50:90:0:0:20:255:", Objet3D{"vase.3ds", 100, 0, -50, 90, 0, 0, 20, 255, ""},
         "vase.3ds:100:0:-50:90:0:0:20:255:"},
        {"vase.3ds:1.5:2,25:-0,5:12.5:0:0:100:0:",
         Objet3D{"vase.3ds", 1.5, 2.25, -0.5, 12.5, 0, 0, 100, 0, ""},
         "vase.3ds:1.5:2.25:-0.5:12.5:0:0:100:0:"},
        {"vase.3ds: 7 :abc::1e2:0:0:20:red:", Objet3D{"vase.3ds", 7, 0, 0, 100, 0, 0, 20, 0, ""},
         "vase.3ds:7:0:0:100:0:0:20:0:"},
        {"vase.3ds:0:0:0:0:0:0:100:16777215:C:\\pictures\\vase.jpg",
         Objet3D{"vase.3ds", 0, 0, 0, 0, 0, 0, 100, 16777215, "C:\\pictures\\vase.jpg"},
         "vase.3ds:0:0:0:0:0:0:100:16777215:C:\\pictures\\vase.jpg"},
        {"vase.3ds:0:0:0:0:0:0:100:0:a:b::c.jpg", Objet3D{"vase.3ds", 0, 0, 0, 0, 0, 0, 100, 0, "a:b::c.jpg"},
         "vase.3ds:0:0:0:0:0:0:100:0:a:b::c.jpg"},
        {"vase.3ds:1:2:3", Objet3D{"vase.3ds", 1, 2, 3, 0, 0, 0, 0, 0, ""}, "vase.3ds:1:2:3:0:0:0:0:0:"},
        {"vase.3ds", Objet3D{"vase.3ds", 0, 0, 0, 0, 0, 0, 0, 0, ""}, "vase.3ds:0:0:0:0:0:0:0:0:"},
        {"VASE.3DS:0:0:0:0:0:0:100:0:", Objet3D{"VASE.3DS", 0, 0, 0, 0, 0, 0, 100, 0, ""},
         "VASE.3DS:0:0:0:0:0:0:100:0:"},
        {"lamp.3ds:-120:250:300:0:0:0:100:65535:",
         Objet3D{"lamp.3ds", -120, 250, 300, 0, 0, 0, 100, 65535, ""},
         "lamp.3ds:-120:250:300:0:0:0:100:65535:"},
        {"missing.3ds:100:0:-50:90:0:0:20:255:", std::nullopt, nullptr},
        {":100:0:-50:90:0:0:20:255:", std::nullopt, nullptr},
        {"", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Objet3D> objects = loadObjects({c.line});

        ASSERT_EQ(objects.size(), c.expected ? 1u : 0u);
        if (c.expected) {
            EXPECT_EQ(Fields(objects[0]), Fields(*c.expected));
        }
        // The expected list is the title, the blank line and, only when an object survives, its
        // line with CRLF.
        const std::string rewritten = "Room : 3D Objects\r\n\r\n" + std::string(c.written ? c.written : "") +
                                      std::string(c.written ? "\r\n" : "");
        EXPECT_EQ(read("Room.3dl"), rewritten);
    }
}

TEST_F(ThemeTest, FirstTwoLinesAreNeverObjects) {
    addObjectFile("vase.3ds");
    addObjectFile("chair.3ds");
    addObjectFile("lamp.3ds");
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> expected;
    };
    // Worked: with no title, the first two object lines are skipped and only lamp survives. A
    // single line is all header. A last line without a line break still counts, and LF endings
    // work as well as CRLF.
    const Case cases[] = {
        {"objects in the title and blank lines",
         "vase.3ds:0:0:0:0:0:0:100:0:\r\nchair.3ds:0:0:0:0:0:0:100:0:\r\nlamp.3ds:0:0:0:0:0:0:100:0:\r\n",
         {"lamp.3ds"}},
        {"only a title", "vase.3ds:0:0:0:0:0:0:100:0:\r\n", {}},
        {"no line break at the end", "Room : 3D Objects\r\n\r\nvase.3ds:0:0:0:0:0:0:100:0:", {"vase.3ds"}},
        {"LF line ends",
         "Room : 3D Objects\n\nvase.3ds:0:0:0:0:0:0:100:0:\nchair.3ds:0:0:0:0:0:0:100:0:\n",
         {"vase.3ds", "chair.3ds"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeTheme("Room.thm", "");
        WriteBytes(themesDir() / "Room.3dl", c.file);
        EXPECT_EQ(Files(load("Room.thm").objects), c.expected);
    }
}

TEST_F(ThemeTest, ObjectsWithoutTheirMeshAreDroppedFromTheRewrittenList) {
    addObjectFile("vase.3ds");
    addObjectFile("lamp.3ds");
    // A directory bearing the mesh's name does not count as the mesh.
    fs::create_directories(objectsDir() / "chair.3ds");

    const std::vector<Objet3D> objects = loadObjects({
        "vase.3ds:1:0:0:0:0:0:100:0:",
        "palm.3ds:2:0:0:0:0:0:100:0:",
        "chair.3ds:3:0:0:0:0:0:100:0:",
        "lamp.3ds:4:0:0:0:0:0:100:0:",
    });

    // Palm has no file and chair is a folder, so both are dropped. The others keep their order, in
    // the loaded list and in the rewritten file.
    EXPECT_EQ(Files(objects), (std::vector<std::string>{"vase.3ds", "lamp.3ds"}));
    EXPECT_EQ(read("Room.3dl"), "Room : 3D Objects\r\n\r\n"
                                "vase.3ds:1:0:0:0:0:0:100:0:\r\n"
                                "lamp.3ds:4:0:0:0:0:0:100:0:\r\n");
}

// A regional setting with a decimal comma for the C library, restored afterwards.
class CommaLocale {
public:
    // The current name is copied into a string because the pointer setlocale returns may be
    // overwritten by a later call. The candidates are tried in order, and the first one the C
    // library accepts stays in force.
    CommaLocale() : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
        for (const char* name :
             {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                active_ = true;
                return;
            }
        }
    }
    // Copying is deleted so the previous setting is restored exactly once.
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    ~CommaLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }

    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

TEST_F(ThemeTest, WritesDecimalPointsUnderARegionalSettingWithCommas) {
    addObjectFile("vase.3ds");
    const CommaLocale comma;
    // Without such a locale nothing can be shown, so the test is skipped.
    if (!comma.active()) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }

    // Under the comma locale both 1,5 and -0.25 are read. The expectation requires the list to be
    // written with decimal points regardless of the C library's LC_NUMERIC setting.
    loadObjects({"vase.3ds:1,5:-0.25:0:0:0:0:100:0:"});

    EXPECT_EQ(read("Room.3dl"), "Room : 3D Objects\r\n\r\nvase.3ds:1.5:-0.25:0:0:0:0:100:0:\r\n");
}

// Names and saving

TEST_F(ThemeTest, ThemeNameIsTheFileNameWithoutItsLastFourCharacters) {
    struct Case {
        const char* fileName;
        const char* themeName;
    };
    // The last four characters are cut whatever they are: Night.theme becomes Night.t. A
    // three-character name gives an empty theme name that still loads and gets a list named .3dl.
    const Case cases[] = {
        {"en la playa.thm", "en la playa"},
        {"Night.theme", "Night.t"},
        {"abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        writeTheme(c.fileName, "");
        const Theme theme = load(c.fileName);
        EXPECT_TRUE(theme.loaded);
        EXPECT_EQ(theme.themeName, c.themeName);
        EXPECT_TRUE(fs::is_regular_file(themesDir() / (std::string(c.themeName) + ".3dl")));
    }
}

TEST_F(ThemeTest, FileNamesMatchWithoutRegardToLetterCase) {
    addObjectFile("Vase.3ds");
    writeTheme("Night Room.thm", "[Background]\r\nFloor Color=42\r\n");
    writeObjectList("Night Room", {"vase.3ds:1:0:0:0:0:0:100:0:"});

    // Asking for night room.THM opens Night Room.thm, and both its keys and its list are read. The
    // mesh Vase.3ds satisfies the entry vase.3ds, whose own spelling is kept.
    const Theme theme = load("night room.THM");

    EXPECT_EQ(theme.floorColor, 42);
    EXPECT_EQ(Files(theme.objects), std::vector<std::string>{"vase.3ds"});
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(themesDir())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // The sorted listing shows that the write-back reused the existing files' spelling and added
    // no lower-case twin.
    EXPECT_EQ(names, (std::vector<std::string>{"Night Room.3dl", "Night Room.thm", "objects"}));
}

TEST_F(ThemeTest, EveryFieldSurvivesASaveAndALoad) {
    addObjectFile("vase.3ds");
    addObjectFile("palm tree.3ds");
    Theme theme;
    theme.baseDirectory = dir_.programDirectory();
    theme.fileName = "Round Trip.thm";
    int colour = 1000;
    // Colours count up from 1001 in this order, so a value saved under the wrong key shows as a
    // mismatch.
    for (int* field :
         {&theme.ceilingColor, &theme.floorColor, &theme.leftWallColor, &theme.rightWallColor,
          &theme.frontWallColor, &theme.infoTextColor, &theme.infoBorderColor, &theme.infoBackgroundColor,
          &theme.tableColor, &theme.markedFaceColor, &theme.dominoBorderColor, &theme.backColor,
          &theme.backBorderColor, &theme.dotsColor, &theme.centralPointColor, &theme.selectedDominoColor,
          &theme.movedDominoColor, &theme.normalTextColor, &theme.highlightTextColor}) {
        *field = ++colour;
    }
    // -2147483647 - 1 is the lowest int, written without the literal 2147483648, which does not
    // fit in an int.
    theme.infoBackgroundColor = -2147483647 - 1;
    int picture = 0;
    for (std::string* field :
         {&theme.ceilingTexture, &theme.floorTexture, &theme.leftWallTexture, &theme.rightWallTexture,
          &theme.frontWallTexture, &theme.tableTexture, &theme.markedFaceTexture, &theme.backTexture,
          &theme.dotsTexture, &theme.centralPointTexture}) {
        *field = "themes\\textures\\picture " + std::to_string(++picture) + ".jpg";
    }
    theme.infoFontSize = 11;
    theme.textFontSize = 13;
    theme.displayTable = false;
    theme.displayCentralPoint = false;
    // These values check that numbers are written with enough digits to read back exactly. 0.1 +
    // 0.2 and 1/3 have no short decimal form, 1e20 and 2.5e-300 need exponents, and one texture
    // holds a colon of its own.
    theme.objects = {
        Objet3D{"vase.3ds", 0.1 + 0.2, -1e-7, 123456.789, 359.99, -45.5, 1.0 / 3.0, 250, 255, ""},
        Objet3D{"palm tree.3ds", -300, 0, 400, 0, 0, 0, 1.0, 0, "themes\\textures\\bark.jpg"},
        Objet3D{"vase.3ds", 1e20, 2.5e-300, -0.0, 0, 0, 0, 100, 16777215, "c:\\textures\\odd:name.jpg"},
    };

    // Save writes into the themes folder under baseDirectory, which is why that field is set
    // first.
    ASSERT_TRUE(theme.Save().ok());
    const Theme loaded = Theme::Load("Round Trip.thm", dir_.programDirectory());

    EXPECT_TRUE(loaded.loaded);
    EXPECT_EQ(Look(loaded), Look(theme));
    ASSERT_EQ(loaded.objects.size(), theme.objects.size());
    for (std::size_t i = 0; i < theme.objects.size(); ++i) {
        EXPECT_EQ(Fields(loaded.objects[i]), Fields(theme.objects[i])) << "object " << i;
    }
}

TEST_F(ThemeTest, SaveReportsAThemeFileThatCannotBeWritten) {
    Theme theme;
    theme.baseDirectory = dir_.programDirectory();
    theme.fileName = "Locked.thm";
    // A folder at the theme file's path makes the write fail.
    fs::create_directories(themesDir() / "Locked.thm");

    EXPECT_FALSE(theme.Save().ok());
    // The failed save leaves that folder in place.
    EXPECT_TRUE(fs::is_directory(themesDir() / "Locked.thm"));
}

// A theme that cannot be loaded

TEST_F(ThemeTest, UnreadableThemeFallsBackToTheDefaultsAndWritesNothing) {
    addObjectFile("vase.3ds");
    const std::string standardTheme = "[Background]\r\nFloor Color=255\r\n";
    const std::string standardList = "Standard Theme : 3D Objects\r\n\r\nvase.3ds:1:2:3:0:0:0:100:0:\r\n";
    writeTheme("Standard Theme.thm", standardTheme);
    WriteBytes(themesDir() / "Standard Theme.3dl", standardList);
    // A folder in the theme file's place makes Folder.thm unreadable.
    fs::create_directories(themesDir() / "Folder.thm");

    struct Case {
        const char* name;
        const char* fileName;
    };
    const Case cases[] = {
        {"a folder in the theme file's place", "Folder.thm"},
        {"no file name", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Load falls back to the name Standard Theme.thm with a default look and no objects. It
        // does not read that theme's own floor colour or vase, and it writes to none of the files.
        const Theme theme = load(c.fileName);

        EXPECT_FALSE(theme.loaded);
        EXPECT_EQ(theme.fileName, "Standard Theme.thm");
        EXPECT_EQ(theme.themeName, "Standard Theme");
        EXPECT_EQ(theme.baseDirectory, dir_.programDirectory());
        EXPECT_EQ(Look(theme), Look(Theme()));
        EXPECT_TRUE(theme.objects.empty());
        EXPECT_EQ(read("Standard Theme.thm"), standardTheme);
        EXPECT_EQ(read("Standard Theme.3dl"), standardList);
        EXPECT_FALSE(fs::exists(themesDir() / "Folder.3dl"));
    }
}

TEST_F(ThemeTest, UnreadableObjectListGivesNoObjects) {
    addObjectFile("vase.3ds");
    writeTheme("Room.thm", "[Background]\r\nFloor Color=42\r\n");
    // A folder sits where the object list belongs. The keys are still read, the list gives
    // nothing, and the folder is left as it is.
    fs::create_directories(themesDir() / "Room.3dl");

    const Theme theme = load("Room.thm");

    EXPECT_TRUE(theme.loaded);
    EXPECT_EQ(theme.floorColor, 42);
    EXPECT_TRUE(theme.objects.empty());
    EXPECT_TRUE(fs::is_directory(themesDir() / "Room.3dl"));
}

// The sceneries we ship

fs::path ShippedThemes() {
#ifdef QUENLOR_DATA_DIR
    // A build can point the tests at the data through QUENLOR_DATA_DIR. Otherwise, going three
    // levels up from this source file, past tests/view, reaches the tree that holds data/themes.
    return fs::path(QUENLOR_DATA_DIR) / "themes";
#else
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "themes";
#endif
}

// Reads four bytes from `at` as a little-endian unsigned number, so 10 00 00 00 gives 16. The
// caller keeps at + 4 within the string.
std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

TEST(ShippedThemesTest, EverySceneryLoadsWithAllItsObjectsAndPicturesAndIsStoredAsItIsWritten) {
    ASSERT_TRUE(fs::is_directory(ShippedThemes())) << ShippedThemes();
    std::vector<std::string> themeFiles;
    for (const auto& entry : fs::directory_iterator(ShippedThemes())) {
        if (entry.path().extension() == ".thm") {
            themeFiles.push_back(entry.path().filename().string());
        }
    }
    std::sort(themeFiles.begin(), themeFiles.end());
    // Exactly these two sceneries are expected, so adding or removing one means changing this
    // list.
    EXPECT_EQ(themeFiles, (std::vector<std::string>{"Standard Theme.thm", "en la playa.thm"}));

    for (const std::string& fileName : themeFiles) {
        SCOPED_TRACE(fileName);
        // Loading writes back, so it works on a copy of the data tree.
        const TempDir dir;
        fs::copy(ShippedThemes(), dir.path() / "themes", fs::copy_options::recursive);
        // The theme name drops the last four characters, as Theme itself does.
        const std::string themeName = fileName.substr(0, fileName.size() - 4);
        const auto list = ReadTextFile(ShippedThemes() / (themeName + ".3dl"));
        ASSERT_TRUE(list);

        const Theme theme = Theme::Load(fileName, dir.programDirectory());

        EXPECT_TRUE(theme.loaded);
        // The list's two header lines carry no object, so every other line must have produced one.
        EXPECT_EQ(theme.objects.size() + 2, list->lines.size()) << "an object's mesh is missing";
        // Load writes both files back, and the shipped files must already be, byte for byte, what
        // it writes.
        EXPECT_EQ(ReadBytes(dir.path() / "themes" / fileName), ReadBytes(ShippedThemes() / fileName));
        EXPECT_EQ(ReadBytes(dir.path() / "themes" / (themeName + ".3dl")),
                  ReadBytes(ShippedThemes() / (themeName + ".3dl")));
        std::vector<std::string> pictures{
            theme.ceilingTexture,   theme.floorTexture,       theme.leftWallTexture,   theme.rightWallTexture,
            theme.frontWallTexture, theme.tableTexture,       theme.markedFaceTexture, theme.backTexture,
            theme.dotsTexture,      theme.centralPointTexture};
        for (const Objet3D& object : theme.objects) {
            pictures.push_back(object.texture);
        }
        for (const std::string& picture : pictures) {
            if (!picture.empty()) {
                // Each non-empty picture path, whether from the look or from an object, is
                // resolved against the copy's root and must be a regular file there.
                EXPECT_TRUE(fs::is_regular_file(ResolvePath(dir.path(), picture))) << picture;
            }
        }
    }
}

TEST(ShippedThemesTest, EveryMeshIsAWhole3dsFile) {
    int meshes = 0;
    for (const auto& entry : fs::directory_iterator(ShippedThemes() / "objects")) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = ReadBytes(entry.path());
        // Six bytes keep the read at offset 2 inside the string.
        ASSERT_GE(bytes.size(), 6u);
        // The first six bytes form a chunk header: two identifying bytes, then a length in
        // ReadU32's byte order that must equal the file size. A truncated or padded file therefore
        // fails.
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x4D);
        EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x4D);
        EXPECT_EQ(ReadU32(bytes, 2), bytes.size());
        ++meshes;
    }
    // The folder must hold at least five meshes, so an empty or wrong folder does not pass
    // unnoticed.
    EXPECT_GE(meshes, 5);
}

} // namespace
} // namespace quenlor
