// Scenery themes: the ".thm" keys with their defaults, the ".3dl" object list, loading and saving.
#include "view/theme.h"

#include "common/program_path.h"
#include "common/text_file.h"
#include "common/text_format.h"
#include "options/ini_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <ios>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace quenlor {
namespace {

// The name a theme falls back to when its own file cannot be read.
constexpr std::string_view kStandardThemeFile = "Standard Theme.thm";

constexpr int kMinTextFontSize = 8;
constexpr int kMaxTextFontSize = 16;

// One key of the ".thm" file and the field it fills. The defaults are the fields' initial
// values in theme.h, so a default-constructed Theme is the default look.
struct ThemeKey {
    std::string_view section;
    std::string_view key;
    std::variant<int Theme::*, bool Theme::*, std::string Theme::*> field;
};

// In the order the keys are written.
constexpr std::array<ThemeKey, 33> kKeys{{
    {"Background", "Ceiling Color", &Theme::ceilingColor},
    {"Background", "Ceiling Texture File", &Theme::ceilingTexture},
    {"Background", "Left Wall Color", &Theme::leftWallColor},
    {"Background", "Left Wall Texture File", &Theme::leftWallTexture},
    {"Background", "Right Wall Color", &Theme::rightWallColor},
    {"Background", "Right Wall Texture File", &Theme::rightWallTexture},
    {"Background", "Front Wall Color", &Theme::frontWallColor},
    {"Background", "Front Wall Texture File", &Theme::frontWallTexture},
    {"Background", "Floor Color", &Theme::floorColor},
    {"Background", "Floor Texture File", &Theme::floorTexture},
    {"Information", "Text Color", &Theme::infoTextColor},
    {"Information", "Border Color", &Theme::infoBorderColor},
    {"Information", "Background Color", &Theme::infoBackgroundColor},
    {"Information", "Font Size", &Theme::infoFontSize},
    {"Table", "Table Color", &Theme::tableColor},
    {"Table", "Texture File", &Theme::tableTexture},
    {"Table", "Display Table", &Theme::displayTable},
    {"Domino", "Marked Face Color", &Theme::markedFaceColor},
    {"Domino", "Border Color", &Theme::dominoBorderColor},
    {"Domino", "Back Color", &Theme::backColor},
    {"Domino", "Back Border Color", &Theme::backBorderColor},
    {"Domino", "Dots Color", &Theme::dotsColor},
    {"Domino", "Central Point Color", &Theme::centralPointColor},
    {"Domino", "Marked Face Texture File", &Theme::markedFaceTexture},
    {"Domino", "Back Texture File", &Theme::backTexture},
    {"Domino", "Dots Texture File", &Theme::dotsTexture},
    {"Domino", "Central Point Texture File", &Theme::centralPointTexture},
    {"Domino", "Display Central Point", &Theme::displayCentralPoint},
    {"Selected Domino", "Text Color", &Theme::selectedDominoColor},
    {"Moved Domino", "Text Color", &Theme::movedDominoColor},
    {"Text", "Normal Text Color", &Theme::normalTextColor},
    {"Text", "Highlighten Text Color", &Theme::highlightTextColor},
    {"Text", "Font Size", &Theme::textFontSize},
}};

// The file name without its last four characters (".thm").
std::string ThemeNameOf(const std::string& fileName) {
    return fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
}

std::filesystem::path ThemeFilePath(const std::string& baseDirectory, const std::string& fileName) {
    return ResolvePath(baseDirectory, "themes\\" + fileName);
}

std::filesystem::path ObjectListPath(const std::string& baseDirectory, const std::string& themeName) {
    return ResolvePath(baseDirectory, "themes\\" + themeName + ".3dl");
}

bool ObjectFileExists(const std::string& baseDirectory, const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(ResolvePath(baseDirectory, "themes\\objects\\" + file), ec);
}

// A missing key, or a number that does not read, keeps the field's default.
void ReadKeys(const IniFile& ini, Theme& theme) {
    for (const ThemeKey& key : kKeys) {
        const auto value = ini.Value(key.section, key.key);
        if (!value) {
            continue;
        }
        std::visit(
            [&](auto member) {
                using Field = std::remove_reference_t<decltype(theme.*member)>;
                if constexpr (std::is_same_v<Field, std::string>) {
                    theme.*member = *value;
                } else if (const auto number = ParseInt(*value)) {
                    if constexpr (std::is_same_v<Field, bool>) {
                        theme.*member = *number != 0;
                    } else {
                        theme.*member = *number;
                    }
                }
            },
            key.field);
    }
}

void WriteKeys(const Theme& theme, IniFile& ini) {
    for (const ThemeKey& key : kKeys) {
        std::visit(
            [&](auto member) {
                const auto& field = theme.*member;
                using Field = std::remove_cvref_t<decltype(field)>;
                if constexpr (std::is_same_v<Field, std::string>) {
                    ini.SetValue(key.section, key.key, field);
                } else if constexpr (std::is_same_v<Field, bool>) {
                    ini.SetValue(key.section, key.key, field ? "1" : "0");
                } else {
                    ini.SetValue(key.section, key.key, std::to_string(field));
                }
            },
            key.field);
    }
}

// The shortest form that reads back as the same value, always with "." whatever the locale
// (the GUI toolkit switches the C library to the user's locale, where printf may write ",").
std::string FormatObjectNumber(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Cuts the fields of an object line off one at a time at each ":".
class FieldReader {
public:
    explicit FieldReader(std::string_view line) : rest_(line) {}

    std::string_view Next() {
        const auto colon = rest_.find(':');
        if (colon == std::string_view::npos) {
            const std::string_view field = rest_;
            rest_ = {};
            separated_ = false;
            return field;
        }
        const std::string_view field = rest_.substr(0, colon);
        rest_.remove_prefix(colon + 1);
        separated_ = true;
        return field;
    }

    // Whether the last field was followed by a ":"; the text after it is Rest().
    bool separated() const { return separated_; }
    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
    bool separated_ = false;
};

// "file:x:y:z:turn:pitch:roll:scale:color:texture"; nullopt when the 3DS file is missing.
std::optional<Objet3D> ParseObjectLine(std::string_view line, const std::string& baseDirectory) {
    FieldReader fields(line);
    Objet3D object;
    object.file = std::string(fields.Next());
    if (!ObjectFileExists(baseDirectory, object.file)) {
        return std::nullopt;
    }
    for (double Objet3D::*number : {&Objet3D::x, &Objet3D::y, &Objet3D::z, &Objet3D::turn, &Objet3D::pitch,
                                    &Objet3D::roll, &Objet3D::scale}) {
        object.*number = ParseReal(fields.Next()).value_or(0.0);
    }
    object.color = ParseInt(fields.Next()).value_or(0);
    // The texture is the whole rest of the line: a path may itself hold ":".
    if (fields.separated()) {
        object.texture = std::string(fields.Rest());
    }
    return object;
}

std::string FormatObjectLine(const Objet3D& object) {
    std::string line = object.file;
    for (const double number :
         {object.x, object.y, object.z, object.turn, object.pitch, object.roll, object.scale}) {
        line += ':';
        line += FormatObjectNumber(number);
    }
    line += ':';
    line += std::to_string(object.color);
    line += ':';
    line += object.texture;
    return line;
}

// The first two lines (title and a blank line) are never objects. A list that cannot be read
// gives no objects; a missing one is written by the save that follows the load.
std::vector<Objet3D> ReadObjects(const std::string& baseDirectory, const std::string& themeName) {
    std::optional<TextFile> text;
    try {
        text = ReadTextFile(ObjectListPath(baseDirectory, themeName));
    } catch (const std::ios_base::failure&) {
        // The stream library throws when a read fails part-way (a folder in the file's place).
    }
    std::vector<Objet3D> objects;
    if (!text) {
        return objects;
    }
    for (std::size_t i = 2; i < text->lines.size(); ++i) {
        if (auto object = ParseObjectLine(text->lines[i], baseDirectory)) {
            objects.push_back(std::move(*object));
        }
    }
    return objects;
}

// nullopt when the theme file exists but cannot be read (a folder in its place, no permission).
std::optional<Theme> LoadOrFail(const std::string& fileName, const std::string& baseDirectory) {
    const auto ini = IniFile::Load(ThemeFilePath(baseDirectory, fileName));
    if (!ini) {
        return std::nullopt;
    }
    Theme theme;
    theme.baseDirectory = baseDirectory;
    theme.fileName = fileName;
    theme.themeName = ThemeNameOf(fileName);
    ReadKeys(*ini, theme);
    theme.objects = ReadObjects(baseDirectory, theme.themeName);
    theme.textFontSize = std::clamp(theme.textFontSize, kMinTextFontSize, kMaxTextFontSize);
    theme.loaded = true;
    // A theme that cannot be written back is still used as read.
    theme.Save();
    return theme;
}

// The defaults under the standard name. Nothing is written, so no existing file is replaced.
Theme Fallback(const std::string& baseDirectory) {
    Theme theme;
    theme.baseDirectory = baseDirectory;
    theme.fileName = std::string(kStandardThemeFile);
    theme.themeName = ThemeNameOf(theme.fileName);
    return theme;
}

} // namespace

Theme::Theme() = default;

Theme Theme::Load(const std::string& fileName, const std::string& baseDirectory) {
    try {
        if (auto theme = LoadOrFail(fileName, baseDirectory)) {
            return std::move(*theme);
        }
    } catch (const std::exception&) {
        // Out of memory or a file system error thrown from a library: the defaults stand in.
    }
    return Fallback(baseDirectory);
}

void Theme::SetDefaults() {
    const Theme defaults;
    for (const ThemeKey& key : kKeys) {
        std::visit([&](auto member) { this->*member = defaults.*member; }, key.field);
    }
    objects.clear();
}

Status Theme::Save() const {
    try {
        const auto thmPath = ThemeFilePath(baseDirectory, fileName);
        std::string error;
        // Into the existing document, so keys of other versions and comments stay.
        auto ini = IniFile::Load(thmPath, &error);
        if (!ini) {
            return Status::Error(error);
        }
        WriteKeys(*this, *ini);
        if (Status saved = ini->Save(thmPath); !saved) {
            return saved;
        }
        const std::string name = ThemeNameOf(fileName);
        std::vector<std::string> lines{name + " : 3D Objects", ""};
        for (const Objet3D& object : objects) {
            lines.push_back(FormatObjectLine(object));
        }
        // The theme itself is saved; an object list that cannot be written is left as it was.
        WriteFileAtomically(ObjectListPath(baseDirectory, name), JoinLinesCrLf(lines));
        return Status::Ok();
    } catch (const std::exception& e) {
        // A read that fails part-way throws from the stream library.
        return Status::Error(std::string("Cannot save the theme ") + fileName + ": " + e.what());
    }
}

std::vector<std::string> InstalledSceneries() {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ProgramPath("themes"), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec) && EqualsIgnoreCase(it->path().extension().string(), ".thm")) {
            names.push_back(it->path().stem().string());
        }
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    });
    return names;
}

bool IsShippedScenery(std::string_view name) {
    if (name.size() >= 4 && EqualsIgnoreCase(name.substr(name.size() - 4), ".thm")) {
        name.remove_suffix(4);
    }
    return EqualsIgnoreCase(name, "Standard Theme") || EqualsIgnoreCase(name, "en la playa");
}

} // namespace quenlor
