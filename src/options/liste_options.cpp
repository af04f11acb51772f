// The options store: the key table of param.ini, its read defaults, clamps and reset values.
#include "options/liste_options.h"

#include "common/program_path.h"
#include "common/text_format.h"
#include "options/ini_file.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace quenlor {
namespace {

// Shared by the read default in exchange and by ResetDefaults, so a fresh file and a reset agree
// on the rule.
constexpr std::string_view kRule = "Block Game";
// One constant serves as read default and reset value for all four player files.
constexpr std::string_view kPlayerFile = "standard player.omb";
// Web play and downloads talk to this site unless the user or --site names another.
constexpr std::string_view kGameSite = "http://127.0.0.1:8080/";
constexpr std::string_view kThemeFile = "Standard Theme.thm";
// Serves as both read default and reset value; cpuDelayFor turns it into a delay of 22.
constexpr int kDefaultCpuSpeed = 3;
// Upper bound of the clamp Load applies to the three volumes after reading; the lower bound is 0.
constexpr int kMaxVolume = 1000;
constexpr int kMasterVolume = 750;
constexpr int kVoicesVolume = 500;
constexpr int kMusicVolume = 380;
// Our own music track, shipped in themes\sounds.
constexpr const char* kGameSoundPath = "themes\\sounds\\Quenlor Lounge.wav";
constexpr int kRememberedAccounts = 5; // logins[5] is the default account

// The five numbers of an Observateur in its own field order, without the name, which cameraName
// supplies when a preset is applied.
struct CameraPreset {
    double x, y, z, angleX, angleY;
};
// Rows for game view 1 and 2.
constexpr CameraPreset kCameraPresets[2] = {{0, 1.7, -2.76, 160, 0.02}, {0, 1.79, -3.39, 15.02, -1.79}};
// What a read takes for a camera key that is missing.
constexpr CameraPreset kCameraReadDefault = {0, 1.88, -3.09, 10.02, -1.78};

// Index 0 gives "[CAMERA 1]" and index 3 gives "[CAMERA 4]", used both as read default and as
// reset name.
std::string cameraName(int index) {
    return "[CAMERA " + std::to_string(index + 1) + "]";
}

// Speed 3 gives (12 - 3) * 5 / 2 = 22, speed 8 gives 10 and speed 0 gives 30; speeds above 12 give
// zero or negative delays, 13 giving -2.
int cpuDelayFor(int cpuSpeed) {
    // Widened: a speed taken from the file may be any 32-bit value. Division truncates.
    const long long delay = (12LL - cpuSpeed) * 5 / 2;
    // A stored speed near INT_MIN makes a product beyond int range, which the clamp turns into
    // INT_MAX instead of letting it wrap.
    return static_cast<int>(std::clamp<long long>(delay, INT_MIN, INT_MAX));
}

std::filesystem::path iniLocation(const ListeOptions& options) {
    return ResolvePath(options.programDirectory, options.iniPath);
}

// Fills fields from a document, each missing or malformed value giving its read default.
class Reader {
public:
    // Holds only a reference, so the document must outlive the reader, as it does inside Load.
    explicit Reader(const IniFile& file) : file_(file) {}

    // Every later key is looked up in this section until the next call, so exchange names a
    // section before its keys.
    void Section(std::string_view name) { section_ = name; }
    // A key present with nothing after "=" reads as an empty string, not as the fallback.
    void Text(std::string_view key, std::string& value, std::string_view fallback) {
        value = file_.Value(section_, key).value_or(std::string(fallback));
    }
    void Password(std::string_view key, std::string& value) {
        value = UnscramblePassword(file_.Value(section_, key).value_or(""));
    }
    // A value ParseInt rejects falls back just like a missing key, so "abc" for "Number of
    // players" reads as 3.
    void Integer(std::string_view key, int& value, int fallback) {
        const auto text = file_.Value(section_, key);
        value = text ? ParseInt(*text).value_or(fallback) : fallback;
    }
    // Goes through Integer, so "2" and "-1" read as true, "0" as false, and a non-number takes the
    // fallback.
    void Flag(std::string_view key, bool& value, bool fallback) {
        int number = 0;
        Integer(key, number, fallback ? 1 : 0);
        value = number != 0;
    }
    void Real(std::string_view key, double& value, double fallback) {
        const auto text = file_.Value(section_, key);
        value = text ? ParseReal(*text).value_or(fallback) : fallback;
    }
    // "D:" reads as 'D'; a missing or empty value gives the blank.
    void Drive(std::string_view key, char& value) {
        const std::string text = file_.Value(section_, key).value_or("");
        // A drive is an ASCII letter. Any other first character takes more than one byte of
        // UTF-8; keeping its first byte alone would write back a byte that reads as another
        // character on every load.
        const bool ascii = !text.empty() && static_cast<unsigned char>(text.front()) < 0x80;
        value = ascii ? text.front() : ' ';
    }

private:
    const IniFile& file_;
    std::string section_;
};

// Puts fields into a document in their stored forms.
class Writer {
public:
    // Mirrors Reader's method names and argument order so exchange works with either; the fallback
    // parameters are unnamed because writing ignores them.
    explicit Writer(IniFile& file) : file_(file) {}

    void Section(std::string_view name) { section_ = name; }
    void Text(std::string_view key, const std::string& value, std::string_view) {
        file_.SetValue(section_, key, value);
    }
    void Password(std::string_view key, const std::string& value) {
        file_.SetValue(section_, key, ScramblePassword(value));
    }
    void Integer(std::string_view key, int value, int) {
        file_.SetValue(section_, key, std::to_string(value));
    }
    // A flag is written back as "1" or "0" whatever number the file held, so a stored "2" becomes
    // "1" after a load.
    void Flag(std::string_view key, bool value, bool) { file_.SetValue(section_, key, value ? "1" : "0"); }
    void Real(std::string_view key, double value, double) {
        file_.SetValue(section_, key, FormatReal(value));
    }
    // A blank drive is written as a single space, which Value trims to an empty string, reading
    // back as the blank again.
    void Drive(std::string_view key, char value) { file_.SetValue(section_, key, std::string(1, value)); }

private:
    IniFile& file_;
    std::string section_;
};

// Every stored key once, in the order of the file, with its read default; reading and
// writing both walk this list, so the two can never disagree.
template <typename Options, typename Io>
void exchange(Options& o, Io& io) {
    // In Save, Options is deduced as const ListeOptions, which is why Writer takes fields by value
    // or const reference while Reader needs plain references.
    io.Section("Game Options");
    io.Text("Rule", o.rule, kRule);
    io.Text("Player name", o.playerName, "Me");
    io.Text("Web competition", o.webCompetition, "");
    io.Integer("Number of players", o.numberOfPlayers, 3);
    io.Integer("CPU speed", o.cpuSpeed, kDefaultCpuSpeed);
    io.Flag("Apply tactic", o.applyTactic, true);
    io.Text("Left player file", o.leftPlayerFile, kPlayerFile);
    io.Text("Me file", o.meFile, kPlayerFile);
    io.Text("Right player file", o.rightPlayerFile, kPlayerFile);
    io.Text("Player of opposite file", o.oppositePlayerFile, kPlayerFile);
    io.Integer("Game View", o.gameView, 2);
    io.Integer("Previous Game View", o.previousGameView, 1);
    io.Flag("Display textures", o.displayTextures, true);
    io.Flag("Display back ground texture", o.displayBackgroundTexture, true);
    io.Flag("Display table texture", o.displayTableTexture, true);
    io.Flag("Display dominoes texture", o.displayDominoesTexture, true);
    io.Flag("Switch the light on", o.switchLightOn, true);
    io.Flag("Display information", o.displayInformation, true);

    io.Section("Login Parameters");
    // Indices 0 to 4 become "User 1".."User 5" with "Password 1".."Password 5"; index 5 is stored
    // under the Default keys below.
    for (int i = 0; i < kRememberedAccounts; ++i) {
        const std::string number = std::to_string(i + 1);
        io.Text("User " + number, o.logins[i].login, "");
        io.Password("Password " + number, o.logins[i].password);
    }
    io.Text("Default User", o.logins[kRememberedAccounts].login, "");
    io.Password("Default Password", o.logins[kRememberedAccounts].password);
    io.Flag("Is Auto Login", o.autoLogin, false);
    io.Flag("Is Remember Password", o.rememberPassword, false);

    io.Section("3D View");
    // Six keys per camera, four cameras: from "Camera 1 postion x" to "Camera 4 name".
    for (int i = 0; i < static_cast<int>(o.cameras.size()); ++i) {
        // "postion" is the spelling files in use already have.
        const std::string prefix = "Camera " + std::to_string(i + 1);
        auto& camera = o.cameras[i];
        io.Real(prefix + " postion x", camera.x, kCameraReadDefault.x);
        io.Real(prefix + " postion y", camera.y, kCameraReadDefault.y);
        io.Real(prefix + " postion z", camera.z, kCameraReadDefault.z);
        io.Real(prefix + " angle X", camera.angleX, kCameraReadDefault.angleX);
        io.Real(prefix + " angle Y", camera.angleY, kCameraReadDefault.angleY);
        io.Text(prefix + " name", camera.name, cameraName(i));
    }
    io.Integer("Observator index", o.observerIndex, 0);

    io.Section("Sound");
    io.Flag("Master sound mute", o.masterMute, true);
    io.Flag("Music mute", o.musicMute, true);
    io.Flag("Voices mute", o.voicesMute, true);
    io.Integer("Sound mode", o.soundMode, 0);
    io.Drive("CD directory", o.cdDrive);
    io.Text("Game sound path", o.gameSoundPath, kGameSoundPath);
    io.Flag("Display sound form", o.displaySoundForm, false);
    io.Integer("Master volume", o.masterVolume, kMasterVolume);
    io.Integer("Voices volume", o.voicesVolume, kVoicesVolume);
    io.Integer("Music volume", o.musicVolume, kMusicVolume);

    io.Section("General");
    io.Text("Theme file path", o.themeFile, kThemeFile);
    io.Text("LNG file path", o.languageFile, "zentorra35_english.lng");
    io.Integer("Check new version", o.checkNewVersion, 1);
    io.Integer("Do not ask parameters", o.doNotAskParameters, 0);
    io.Text("Univers language", o.universLanguage, "us");

    io.Section("Network Options");
    io.Integer("Play with CPU", o.playWithCpu, 1);
    io.Text("Surname", o.surname, "");
    io.Password("Password", o.password);
    io.Integer("Be server", o.beServer, 1);
    io.Flag("Is proxy", o.useProxy, false);
    io.Text("Proxy address", o.proxyAddress, "");
    io.Integer("Proxy port", o.proxyPort, 80);
    io.Integer("Server port", o.serverPort, 2032);
    io.Flag("Is socks proxy", o.useSocksProxy, false);
    io.Text("Proxy socks address", o.socksAddress, "");
    io.Integer("Proxy socks port", o.socksPort, 1080);
    io.Flag("Is authentification socks", o.socksAuthentication, false);
    io.Text("Proxy socks login", o.socksLogin, "");
    io.Text("Proxy socks password", o.socksPassword, "");
    io.Text("Game site", o.gameSite, kGameSite);
}

} // namespace

OptionsLoad ListeOptions::Load(std::string iniPath, std::string programDirectory) {
    OptionsLoad result;
    ListeOptions& o = result.options;
    o.iniPath = std::move(iniPath);
    o.programDirectory = std::move(programDirectory);

    std::string error;
    // A missing file reads as an empty document, so every field takes its read default here, not
    // ResetDefaults.
    if (const auto file = IniFile::Load(iniLocation(o), &error)) {
        Reader reader(*file);
        exchange(o, reader);
        // Any stored view other than 1 or 2, such as 0 or 3, becomes 2, the range
        // ResetCameraPreset needs to pick a preset row.
        for (int* view : {&o.gameView, &o.previousGameView}) {
            if (*view != 1 && *view != 2) {
                *view = 2;
            }
        }
        // A stored 1200 becomes 1000 and -5 becomes 0.
        for (int* volume : {&o.masterVolume, &o.voicesVolume, &o.musicVolume}) {
            *volume = std::clamp(*volume, 0, kMaxVolume);
        }
        // cpuDelay has no key in the table, so it must be derived again after every read.
        o.cpuDelay = cpuDelayFor(o.cpuSpeed);
    } else {
        result.readStatus = Status::Error(error + "; the default options are used");
        o.ResetDefaults();
    }
    // Runs after either branch: a stored 3 or -1 becomes 0, the "nothing" mode.
    if (o.soundMode < 0 || o.soundMode > 2) {
        o.soundMode = 0;
    }
    // Every load ends with a save, so keys missing from the file are added with the values just
    // read; its outcome is kept apart from readStatus.
    result.saveStatus = o.Save();
    return result;
}

Status ListeOptions::Save() const {
    const std::filesystem::path path = iniLocation(*this);
    std::string error;
    // The file is read afresh at each save, so the edits land on what it holds now, including keys
    // other code added after the load.
    auto file = IniFile::Load(path, &error);
    if (!file) {
        return Status::Error("The options were not saved: " + error);
    }
    Writer writer(*file);
    // SetValue rewrites each known key where it stands and adds missing ones to the end of their
    // section.
    exchange(*this, writer);
    const Status written = file->Save(path);
    if (!written) {
        return Status::Error("The options were not saved: " + written.message());
    }
    return written;
}

void ListeOptions::ResetDefaults() {
    rule = kRule;
    playerName.clear();
    webCompetition.clear();
    numberOfPlayers = 3;
    themeFile = kThemeFile;
    languageFile = "zentorra30_english.lng";
    surname.clear();
    doNotAskParameters = 1;
    playWithCpu = 1;
    beServer = 0;
    checkNewVersion = 1;
    masterMute = true;
    musicMute = true;
    voicesMute = true;
    observerIndex = 0;
    soundMode = 0;
    applyTactic = true;
    cpuSpeed = kDefaultCpuSpeed;
    cpuDelay = cpuDelayFor(cpuSpeed);
    displayInformation = true;
    serverPort = 2320;
    password.clear();
    useProxy = false;
    proxyAddress.clear();
    proxyPort = 80;
    useSocksProxy = false;
    socksAddress.clear();
    socksPort = 1080;
    socksAuthentication = false;
    socksLogin.clear();
    socksPassword.clear();
    gameSite = kGameSite;
    leftPlayerFile = kPlayerFile;
    meFile = kPlayerFile;
    rightPlayerFile = kPlayerFile;
    oppositePlayerFile = kPlayerFile;
    logins = {};
    autoLogin = false;
    rememberPassword = false;
    // Set before the camera loop below, because ResetCameraPreset reads gameView: all four cameras
    // take the view 1 row.
    gameView = 1;
    previousGameView = 1;
    displayTextures = false;
    switchLightOn = true;
    for (int i = 0; i < static_cast<int>(cameras.size()); ++i) {
        ResetCameraPreset(i);
    }
    displaySoundForm = true;
    masterVolume = kMasterVolume;
    voicesVolume = kVoicesVolume;
    musicVolume = kMusicVolume;
}

void ListeOptions::ResetCameraPreset(int index) {
    // An index outside the four cameras, or a view other than 1 or 2, leaves the camera unchanged
    // instead of reading past the preset table.
    if (index < 0 || index >= static_cast<int>(cameras.size()) || (gameView != 1 && gameView != 2)) {
        return;
    }
    const CameraPreset& preset = kCameraPresets[gameView - 1];
    cameras[index] =
        Observateur{preset.x, preset.y, preset.z, preset.angleX, preset.angleY, cameraName(index)};
}

std::string ScramblePassword(std::string_view plain) {
    std::string stored;
    // Each byte becomes exactly three digits, since b + 37 lies between 37 and 292; "%03d" pads
    // the small ones, so a zero byte becomes "037".
    stored.reserve(plain.size() * 3);
    for (const char c : plain) {
        char group[8];
        // Casting to unsigned char first makes bytes above 127 give 165..292 rather than negative
        // numbers.
        std::snprintf(group, sizeof group, "%03d", static_cast<unsigned char>(c) + 37);
        stored += group;
    }
    return stored;
}

std::string UnscramblePassword(std::string_view stored) {
    std::string plain;
    for (std::size_t i = 0; i < stored.size(); i += 3) {
        // A last group shorter than three is read as it stands.
        const auto number = ParseInt(stored.substr(i, 3));
        // The first bad group discards any bytes already decoded, so the result is empty rather
        // than partial.
        if (!number) {
            return {};
        }
        // Subtracting 37 and wrapping into 0..255 undoes the scramble: "134" gives 97, 'a', while
        // "010" gives -27, wrapped to 229.
        plain += static_cast<char>(static_cast<unsigned char>(((*number - 37) % 256 + 256) % 256));
    }
    return plain;
}

} // namespace quenlor
