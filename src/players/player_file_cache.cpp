// The player-file cache: entries checked against the modification times of the files read.
#include "players/player_file_cache.h"

#include "common/program_path.h"

#include <system_error>

namespace quenlor {
namespace {

// The cache LoadProfile reads through. Each scope saves the one before it and restores it on
// destruction, so nested scopes stack.
PlayerFileCache* activeCache = nullptr;

bool sameAsNow(const std::filesystem::path& resolved, bool present,
               std::filesystem::file_time_type modified) {
    std::error_code ec;
    const std::filesystem::file_time_type now = std::filesystem::last_write_time(resolved, ec);
    // Still as stored: a file missing at Store must still be missing, and a present one must exist
    // with the same time. For example, present=false with a failing lookup gives true.
    return ec ? !present : present && now == modified;
}

} // namespace

std::string PlayerFileCache::key(const std::string& profilePath, const std::string& ruleName,
                                 bool skipBehaviour) {
    // The program folder is part of the key, so entries stored for one folder never match under
    // another. The final "-" or "+" separates loads without and with behaviour.
    return ProgramFolder().string() + '\n' + profilePath + '\n' + ruleName + (skipBehaviour ? "\n-" : "\n+");
}

const Joueur* PlayerFileCache::Find(const std::string& profilePath, const std::string& ruleName,
                                    bool skipBehaviour) const {
    const auto it = entries_.find(key(profilePath, ruleName, skipBehaviour));
    if (it == entries_.end()) {
        return nullptr;
    }
    for (const ReadFile& file : it->second.files) {
        if (!sameAsNow(file.resolved, file.present, file.modified)) {
            return nullptr;
        }
    }
    // Points into entries_, so it lives as long as the cache; a later Store of the same key
    // overwrites what it shows.
    return &it->second.loaded;
}

void PlayerFileCache::Store(const std::string& profilePath, const std::string& ruleName, bool skipBehaviour,
                            const Joueur& loaded) {
    Entry entry;
    std::vector<std::string> read = {profilePath};
    if (!skipBehaviour) {
        read.push_back("games\\" + ruleName + ".def");
        // The same files LoadProfile reads: the profile, the rule file and the player's behaviour
        // file, found through the loaded directoryName.
        read.push_back("players\\" + loaded.directoryName + "\\" + ruleName + ".def");
    }
    for (const std::string& dataPath : read) {
        ReadFile file;
        file.resolved = ProgramPath(dataPath);
        std::error_code ec;
        file.modified = std::filesystem::last_write_time(file.resolved, ec);
        // A missing file is kept as absent rather than dropped, so its later appearance
        // invalidates the entry.
        file.present = !ec;
        entry.files.push_back(std::move(file));
    }
    entry.loaded = loaded;
    entries_[key(profilePath, ruleName, skipBehaviour)] = std::move(entry);
}

PlayerFileCacheScope::PlayerFileCacheScope(PlayerFileCache& cache) : saved_(activeCache) {
    activeCache = &cache;
}

PlayerFileCacheScope::~PlayerFileCacheScope() {
    activeCache = saved_;
}

PlayerFileCache* ActivePlayerFileCache() {
    return activeCache;
}

} // namespace quenlor
