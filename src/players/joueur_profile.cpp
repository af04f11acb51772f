// Player profile files, the players of each kind of seat, and the installed-profile lists.
#include "players/joueur_profile.h"

#include "common/date_time.h"
#include "common/program_path.h"
#include "common/text_format.h"
#include "options/ini_file.h"
#include "players/player_file_cache.h"
#include "players/regle_file.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quenlor {
namespace {

constexpr std::size_t kNameLength = 15;
constexpr const char* kStandardPlayerFile = "standard player.omb";

// Profile file

// The first `count` characters. Counting UTF-8 sequences rather than bytes keeps a cut name
// valid text.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t taken = 0; taken < count && at < text.size(); ++taken) {
        do {
            ++at;
        } while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
    }
    return text.substr(0, at);
}

bool isDataFile(std::string_view dataPath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(ProgramPath(dataPath), ec);
}

void readProfileFile(Joueur& player, const std::string& profilePath) {
    // An unreadable file is treated as a missing one: every key takes its default.
    const IniFile ini = IniFile::Load(ProgramPath(profilePath)).value_or(IniFile());
    const auto value = [&ini](std::string_view section, std::string_view key, std::string_view fallback) {
        return ini.Value(section, key).value_or(std::string(fallback));
    };
    constexpr std::string_view general = "General Properties";
    constexpr std::string_view edition = "Edition Properties";

    player.name = firstCharacters(value(general, "Name", "Standard Player"), kNameLength);
    player.country = value(general, "Country", "Unknown");
    player.directoryName = value(general, "Directory Name", "Standard Player");
    const std::string folder = "players\\" + player.directoryName + "\\";
    player.photoPath = folder + value(general, "Photo File Name", "photo.bmp");
    player.leftPhotoPath = folder + value(general, "Left Photo File Name", "photo.bmp");
    player.rightPhotoPath = folder + value(general, "Right Photo File Name", "photo.bmp");
    player.previewPath = folder + value(general, "Preview File Name", "preview.jpg");
    if (!isDataFile(player.leftPhotoPath)) {
        player.leftPhotoPath = player.photoPath;
    }
    if (!isDataFile(player.rightPhotoPath)) {
        player.rightPhotoPath = player.photoPath;
    }
    player.level = ParseInt(value(general, "Level", "1")).value_or(1);
    player.author = value(edition, "Author", "Unknown");
    player.version = value(edition, "Version", "Unknown");
    player.helloSoundPath = value(edition, "Hello Sound File Path", "");
}

// What LoadProfile fills in, and nothing of the seat or the match.
void copyProfile(const Joueur& from, Joueur& to) {
    to.name = from.name;
    to.country = from.country;
    to.directoryName = from.directoryName;
    to.photoPath = from.photoPath;
    to.leftPhotoPath = from.leftPhotoPath;
    to.rightPhotoPath = from.rightPhotoPath;
    to.previewPath = from.previewPath;
    to.level = from.level;
    to.author = from.author;
    to.version = from.version;
    to.helloSoundPath = from.helloSoundPath;
    to.ruleName = from.ruleName;
    to.regle = from.regle;
}

// The picture that faces the human from this seat; the human's own seat shows none.
std::string photoForSeat(const Joueur& player) {
    switch (player.seat) {
    case 0:
        return player.leftPhotoPath;
    case 2:
        return player.rightPhotoPath;
    case 3:
        return player.photoPath;
    default:
        return {};
    }
}

Joueur createSeatPlayer(int kind, const std::string& profilePath, const std::string& ruleName,
                        bool withBehaviour, bool applyTactic, int seat) {
    Joueur player;
    player.applyTactic = applyTactic;
    player.skipBehaviour = !withBehaviour;
    player.kind = kind;
    player.seat = seat;
    LoadProfile(player, profilePath, ruleName);
    player.seatPhoto = photoForSeat(player);
    player.filePath = profilePath;
    return player;
}

// Profile lists

// Only ASCII letters, so that the resolver, which ignores the case of ASCII letters alone,
// still finds the file from the upper-case name.
std::string toUpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Base names of the regular files players\*.omb, spelled as on disk.
std::vector<std::string> profileBaseNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ProgramPath("players"), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        const std::string file = it->path().filename().string();
        if (it->is_regular_file(typeError) && file.size() > 4 &&
            EqualsIgnoreCase(std::string_view(file).substr(file.size() - 4), ".omb")) {
            names.push_back(file.substr(0, file.size() - 4));
        }
    }
    return names;
}

bool hasBehaviourFile(const std::string& baseName, const std::string& ruleName) {
    return isDataFile("players\\" + baseName + "\\" + ruleName + ".def");
}

// Two files differing only in case name the same entry, which the resolver turns into one path.
std::vector<std::string> upperCaseSorted(std::vector<std::string> names) {
    for (std::string& name : names) {
        name = toUpperAscii(std::move(name));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Desktop trash

// The home trash in the freedesktop.org layout; empty when there is none. A
// relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules require.
std::filesystem::path homeTrash() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && dataHome[0] == '/') {
        return std::filesystem::path(dataHome) / "Trash";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "Trash";
    }
    return {};
}

// Deleted files may be private, so only their owner may look into the trash.
bool makePrivateFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) &&
           std::filesystem::is_directory(folder, ec);
}

std::string percentEncoded(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (kept) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string trashInfo(const std::filesystem::path& original) {
    const CivilDateTime now = DecodeDateTime(Now());
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return "[Trash Info]\nPath=" + percentEncoded(original.string()) + "\nDeletionDate=" + date + "\n";
}

// Moves `item` into the home trash; false, with `item` left in place, when that cannot be done
// (no trash, or the trash is on another file system).
bool moveToTrash(const std::filesystem::path& item) {
    const std::filesystem::path trash = homeTrash();
    std::error_code ec;
    const std::filesystem::path original = std::filesystem::absolute(item, ec).lexically_normal();
    if (trash.empty() || ec) {
        return false;
    }
    std::filesystem::create_directories(trash.parent_path(), ec);
    if (!makePrivateFolder(trash) || !makePrivateFolder(trash / "files") ||
        !makePrivateFolder(trash / "info")) {
        return false;
    }
    const std::string info = trashInfo(original);
    const std::string name = item.filename().string();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const std::string entry = attempt == 1 ? name : name + "." + std::to_string(attempt);
        const std::filesystem::path infoFile = trash / "info" / (entry + ".trashinfo");
        const std::filesystem::path target = trash / "files" / entry;
        // Creating the info file exclusively claims the name against anything else trashing now.
        const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        // A few dozen bytes: a short write means a full disk, not a reason to retry.
        const bool written = ::write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
        const bool closed = ::close(fd) == 0;
        const bool nameFree = !std::filesystem::exists(std::filesystem::symlink_status(target, ec));
        if (written && closed && nameFree) {
            std::filesystem::rename(item, target, ec);
            if (!ec) {
                return true;
            }
        }
        ::unlink(infoFile.c_str());
        if (!written || !closed || nameFree) {
            return false;
        }
    }
    return false;
}

// The file name without its folder and its extension.
std::string baseNameOf(std::string_view file) {
    if (const std::size_t slash = file.find_last_of("\\/"); slash != std::string_view::npos) {
        file.remove_prefix(slash + 1);
    }
    return std::string(file.substr(0, file.rfind('.')));
}

} // namespace

void LoadProfile(Joueur& player, const std::string& profilePath, const std::string& ruleName) {
    PlayerFileCache* const cache = ActivePlayerFileCache();
    if (cache != nullptr) {
        if (const Joueur* kept = cache->Find(profilePath, ruleName, player.skipBehaviour)) {
            copyProfile(*kept, player);
            return;
        }
    }
    readProfileFile(player, profilePath);
    player.ruleName = ruleName;
    // A reload for another rule must not keep the behaviour of the previous one.
    player.regle.reset();
    if (!player.skipBehaviour) {
        Regle regle = CreateRegle(ruleName);
        if (LoadRule(regle)) {
            LoadPlayerBehaviour(regle, player.directoryName);
            player.SetRegle(std::move(regle));
        }
    }
    if (cache != nullptr) {
        cache->Store(profilePath, ruleName, player.skipBehaviour, player);
    }
}

Joueur CreateComputer(const std::string& profilePath, const std::string& ruleName, bool withBehaviour,
                      bool applyTactic, int seat) {
    return createSeatPlayer(kComputer, profilePath, ruleName, withBehaviour, applyTactic, seat);
}

Joueur CreateLocal(const std::string& localName, const std::string& ruleName, bool withBehaviour,
                   bool applyTactic, int seat, const std::string& profilePath) {
    Joueur player = createSeatPlayer(kLocalHuman, profilePath, ruleName, withBehaviour, applyTactic, seat);
    player.name = localName;
    return player;
}

Joueur CreateWeb(const std::string& profilePath, const std::string& ruleName, int serverIndex, int seat,
                 const std::string& webName) {
    Joueur player;
    player.kind = kWebPlayer;
    player.applyTactic = false;
    player.skipBehaviour = false;
    player.seat = seat;
    player.serverIndex = serverIndex;
    LoadProfile(player, profilePath, ruleName);
    player.filePath = profilePath;
    // These characters delimit items in the server's replies and the game's lists.
    player.name = webName;
    std::erase_if(player.name, [](char c) { return c == '*' || c == ';' || c == ']' || c == '&'; });
    return player;
}

std::vector<std::string> ListProfiles(const std::string& ruleName) {
    std::vector<std::string> names = profileBaseNames();
    std::erase_if(names, [&ruleName](const std::string& base) { return !hasBehaviourFile(base, ruleName); });
    return upperCaseSorted(std::move(names));
}

std::vector<std::string> ListAllProfiles() {
    return upperCaseSorted(profileBaseNames());
}

Status DeleteProfile(const std::string& baseName) {
    // Anything but a plain name could reach the players folder itself, or beyond it.
    if (baseName.empty() || baseName == "." || baseName == ".." ||
        baseName.find_first_of("\\/") != std::string::npos) {
        return Status::Error("Not a player name: \"" + baseName + "\"");
    }
    std::string left;
    for (const auto& item :
         {ProgramPath("players\\" + baseName + ".omb"), ProgramPath("players\\" + baseName)}) {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(item, ec))) {
            continue;
        }
        if (!moveToTrash(item)) {
            std::filesystem::remove_all(item, ec);
        }
        if (std::filesystem::exists(std::filesystem::symlink_status(item, ec))) {
            left += " " + item.string();
        }
    }
    return left.empty() ? Status::Ok() : Status::Error("Cannot delete" + left);
}

std::string SeatPlayerFile(const std::string& optionFile, const std::string& ruleName) {
    const std::string base = baseNameOf(optionFile);
    return !base.empty() && hasBehaviourFile(base, ruleName) ? optionFile : kStandardPlayerFile;
}

} // namespace quenlor
