// Player files read once for many games: the match runner creates a game per match, and each
// game would otherwise read every seat's profile, rule file and behaviour file again through the
// case-insensitive resolver. The game window does not use it: it reads the files whenever it
// creates a game, so that a player edited meanwhile plays as edited.
#pragma once

#include "engine/joueur.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quenlor {

class PlayerFileCache {
public:
    // The profile fields and behaviour that LoadProfile read for these arguments, when every
    // file it read still has the modification time it had; nullptr otherwise.
    const Joueur* Find(const std::string& profilePath, const std::string& ruleName, bool skipBehaviour) const;
    // Keeps what LoadProfile read into `loaded`, with the files it read as found now.
    void Store(const std::string& profilePath, const std::string& ruleName, bool skipBehaviour,
               const Joueur& loaded);

private:
    struct ReadFile {
        std::filesystem::path resolved;
        bool present = false;
        std::filesystem::file_time_type modified;
    };
    struct Entry {
        std::vector<ReadFile> files;
        Joueur loaded;
    };
    static std::string key(const std::string& profilePath, const std::string& ruleName, bool skipBehaviour);

    std::map<std::string, Entry> entries_;
};

// While one lives, LoadProfile reads through its cache. Program-wide, as the program folder is.
class PlayerFileCacheScope {
public:
    explicit PlayerFileCacheScope(PlayerFileCache& cache);
    PlayerFileCacheScope(const PlayerFileCacheScope&) = delete;
    PlayerFileCacheScope& operator=(const PlayerFileCacheScope&) = delete;
    ~PlayerFileCacheScope();

private:
    PlayerFileCache* saved_;
};

// The cache in use; nullptr when LoadProfile reads the files.
PlayerFileCache* ActivePlayerFileCache();

} // namespace quenlor
