// A scenery theme: how the room, the table and the dominoes look, and the decorative objects
// of the room. Kept in "themes\<name>.thm" (INI) and "themes\<name>.3dl" (object list).
#pragma once

#include "common/status.h"

#include <string>
#include <string_view>
#include <vector>

namespace quenlor {

// Colours are Windows colour values 0x00BBGGRR (16777215 white, 255 pure red).
using WinColor = int;

struct Objet3D {
    std::string file; // 3DS file name inside "themes\objects\"
    double x = 0;     // position in hundredths of a scene unit
    double y = 0;
    double z = 0;
    double turn = 0; // degrees, applied in this order
    double pitch = 0;
    double roll = 0;
    double scale = 1.0;  // percent, the same on all three axes
    WinColor color = 0;  // emissive colour
    std::string texture; // picture path; empty for none
};

class Theme {
public:
    // A theme with every default and no file behind it.
    Theme();

    // Loads "themes\<fileName>" below the program folder (`baseDirectory`), normalises it and
    // writes it back. A theme that cannot be loaded at all takes the defaults under the name
    // "Standard Theme.thm" and overwrites no file.
    static Theme Load(const std::string& fileName, const std::string& baseDirectory);

    void SetDefaults();
    // Writes both files from the fields.
    Status Save() const;

    std::string baseDirectory;
    std::string fileName;
    std::string themeName;
    WinColor ceilingColor = 21760;
    std::string ceilingTexture;
    WinColor floorColor = 21760;
    std::string floorTexture;
    WinColor leftWallColor = 21760;
    std::string leftWallTexture;
    WinColor rightWallColor = 21760;
    std::string rightWallTexture;
    WinColor frontWallColor = 21760;
    std::string frontWallTexture;
    WinColor infoTextColor = 0;
    WinColor infoBorderColor = 128;
    WinColor infoBackgroundColor = 16777215;
    int infoFontSize = 8;
    WinColor tableColor = 47;
    std::string tableTexture;
    WinColor markedFaceColor = 16777215;
    WinColor dominoBorderColor = 35466;
    WinColor backColor = 0;
    WinColor backBorderColor = 3947580;
    WinColor dotsColor = 0;
    WinColor centralPointColor = 65535;
    std::string markedFaceTexture;
    std::string backTexture;
    std::string dotsTexture;
    std::string centralPointTexture;
    bool displayCentralPoint = true;
    bool displayTable = true;
    WinColor selectedDominoColor = 33023;
    WinColor movedDominoColor = 34823;
    WinColor normalTextColor = 32768;
    WinColor highlightTextColor = 65280;
    int textFontSize = 8;
    std::vector<Objet3D> objects;

    // Whether Load found and read the theme's file (false: the defaults stand in).
    bool loaded = false;
};

// The sceneries in "themes\" below the program folder: their names without ".thm", sorted
// without regard to letter case.
std::vector<std::string> InstalledSceneries();

// The two sceneries the program ships ("Standard Theme", "en la playa"), by name with or
// without ".thm" and in any letter case: never deleted nor replaced by a copy.
bool IsShippedScenery(std::string_view name);

} // namespace quenlor
