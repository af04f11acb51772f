// The options store: every user setting of the program, kept in param.ini.
#pragma once

#include "common/status.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quenlor {

// One stored viewpoint of the 3D view.
struct Observateur {
    double x = 0;
    double y = 0;
    double z = 0;
    double angleX = 0;
    double angleY = 0;
    std::string name;

    bool operator==(const Observateur&) const = default;
};

// One web account; the password is plain here and scrambled in the file.
struct LoginParameter {
    std::string login;
    std::string password;

    bool operator==(const LoginParameter&) const = default;
};

struct OptionsLoad;

class ListeOptions {
public:
    // Loading and saving

    // Fills a new store from the file (a missing file gives the read defaults, a file that
    // cannot be read gives ResetDefaults) and then saves it, so the file holds every key.
    // A relative iniPath is taken below programDirectory; names match without regard to case.
    static OptionsLoad Load(std::string iniPath, std::string programDirectory);
    // Writes every key from the current fields. Keys and sections the store does not know,
    // and the order of those already in the file, are kept. Nothing is written when the
    // existing file cannot be read, so a save never replaces settings it could not see.
    Status Save() const;

    // Defaults

    // Built-in defaults; they differ from the read defaults in places, and leave the three
    // per-texture flags, the music file, the CD drive and the web content language alone.
    void ResetDefaults();
    // The preset of the current gameView (1 or 2) into cameras[index]; other views leave it.
    void ResetCameraPreset(int index);

    bool operator==(const ListeOptions&) const = default;

    std::string programDirectory; // with trailing separator
    std::string iniPath;
    std::string playerName;
    std::string languageFile;
    std::string themeFile;
    std::string leftPlayerFile;
    std::string rightPlayerFile;
    std::string meFile;
    std::string oppositePlayerFile;
    int checkNewVersion = 0;
    int playWithCpu = 0;
    std::string surname;
    std::string password;
    bool socksAuthentication = false;
    std::string socksLogin;
    std::string socksPassword;
    std::string gameSite; // the web site's address, ending with '/'
    bool useProxy = false;
    bool useSocksProxy = false;
    std::string proxyAddress;
    std::string socksAddress;
    int serverPort = 0;
    int proxyPort = 0;
    int socksPort = 0;
    int beServer = 0;
    bool applyTactic = false;
    int cpuSpeed = 0; // 0 slowest .. 8 fastest
    bool displayInformation = false;
    int cpuDelay = 0; // derived from cpuSpeed, never stored
    bool masterMute = false;
    bool musicMute = false;
    bool voicesMute = false;
    int soundMode = 0;  // 0 nothing, 1 music file, 2 audio CD
    char cdDrive = ' '; // a blank when no drive is set
    bool displaySoundForm = false;
    std::string gameSoundPath;
    std::array<Observateur, 4> cameras;
    int observerIndex = 0;
    int doNotAskParameters = 0;
    std::string universLanguage;
    bool displayTextures = false;
    bool displayBackgroundTexture = false;
    bool displayTableTexture = false;
    bool displayDominoesTexture = false;
    int masterVolume = 0; // 0..1000
    int voicesVolume = 0;
    int musicVolume = 0;
    std::array<LoginParameter, 6> logins; // "User 1".."User 5", then the default account
    bool autoLogin = false;
    bool rememberPassword = false;
    std::uint8_t charset = 0; // of the current language file, never stored
    bool switchLightOn = false;
    std::string rule;
    std::string webCompetition;
    int gameView = 0; // 1 or 2
    int previousGameView = 0;
    int numberOfPlayers = 0;
};

struct OptionsLoad {
    ListeOptions options;
    // Failing when the file could not be read and the built-in defaults are in use.
    Status readStatus = Status::Ok();
    // Outcome of the save that ends every load; the window shows a failure.
    Status saveStatus = Status::Ok();
};

// Stored form of a password: each byte b as the three digits of b + 37 ("abc" -> "134135136").
std::string ScramblePassword(std::string_view plain);
// Back to the bytes; any group of three that is not a number gives an empty password.
std::string UnscramblePassword(std::string_view stored);

} // namespace quenlor
