// The player-file cache: a second load reads nothing, an edited file is read again, and games
// without the cache read the files as before.
#include "players/player_file_cache.h"

#include "common/program_path.h"
#include "players/joueur_profile.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace quenlor {
namespace {

namespace fs = std::filesystem;

class PlayerFileCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path data = QUENLOR_DATA_DIR;
        fs::create_directories(dir.path() / "games");
        fs::create_directories(dir.path() / "players" / "Hiro");
        fs::copy_file(data / "games" / "Block game.def", dir.path() / "games" / "Block game.def");
        fs::copy_file(data / "players" / "Hiro" / "Block game.def",
                      dir.path() / "players" / "Hiro" / "Block game.def");
        writeProfile("Hiro Tamaguchi");
        saved = ProgramFolder();
        SetProgramFolder(dir.path());
    }
    void TearDown() override { SetProgramFolder(saved); }

    // A profile whose name changes, its modification time moved on so that the change shows.
    void writeProfile(const std::string& name) {
        const fs::path file = dir.path() / "players" / "hiro.omb";
        testing::WriteBytes(file, "[General Properties]\nName=" + name + "\nDirectory Name=Hiro\nLevel=3\n");
        static int edits = 0;
        fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(++edits));
    }

    Joueur load() { return CreateComputer("players\\HIRO.omb", "Block game", true, true, 0); }

    testing::TempDir dir;
    fs::path saved;
};

TEST_F(PlayerFileCacheTest, KeepsWhatWasReadUntilAFileChanges) {
    const Joueur uncached = load();
    ASSERT_TRUE(uncached.regle.has_value());

    PlayerFileCache cache;
    const PlayerFileCacheScope scope(cache);
    const Joueur first = load();
    EXPECT_EQ(first.name, uncached.name);
    EXPECT_EQ(first.level, 3);
    ASSERT_TRUE(first.regle.has_value());
    EXPECT_EQ(first.regle->tacticEvents.size(), uncached.regle->tacticEvents.size());
    ASSERT_NE(cache.Find("players\\HIRO.omb", "Block game", false), nullptr);

    // Removing the behaviour file shows in the next load: the entry no longer holds.
    fs::rename(dir.path() / "players" / "Hiro" / "Block game.def", dir.path() / "players" / "Hiro" / "kept");
    EXPECT_EQ(cache.Find("players\\HIRO.omb", "Block game", false), nullptr);
    fs::rename(dir.path() / "players" / "Hiro" / "kept", dir.path() / "players" / "Hiro" / "Block game.def");

    writeProfile("Hiro Edited");
    EXPECT_EQ(load().name, "Hiro Edited");
    EXPECT_EQ(load().name, "Hiro Edited");
    // The seat is the game's, not the cache's.
    EXPECT_EQ(CreateComputer("players\\HIRO.omb", "Block game", true, true, 2).seat, 2);
}

TEST_F(PlayerFileCacheTest, WithoutACacheEveryLoadReadsTheFiles) {
    EXPECT_EQ(ActivePlayerFileCache(), nullptr);
    EXPECT_EQ(load().name, "Hiro Tamaguchi");
    writeProfile("Hiro Edited");
    EXPECT_EQ(load().name, "Hiro Edited");
}

} // namespace
} // namespace quenlor
