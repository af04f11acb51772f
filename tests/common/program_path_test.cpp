// Data paths with backslashes and any letter case resolve to the files on disk.
#include "common/program_path.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quenlor {
namespace {

// Each component is matched against the disk without regard to case. Backslashes split components
// as slashes do, and empty and dot components are dropped, so all three spellings reach Photo.BMP.
TEST(ProgramPathTest, MatchesEveryComponentIgnoringCase) {
    const testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "players" / "Standard Player");
    std::ofstream(dir.path() / "players" / "Standard Player" / "Photo.BMP") << "x";

    struct Case {
        const char* dataPath;
        std::filesystem::path expected;
    };
    // Only the part that already exists takes the disk's spelling. Players becomes players, while
    // New Player and hello.wav stay as given, and the games path keeps every component.
    const Case cases[] = {
        {"players\\Standard Player\\photo.bmp", dir.path() / "players" / "Standard Player" / "Photo.BMP"},
        {"PLAYERS/standard player/PHOTO.bmp", dir.path() / "players" / "Standard Player" / "Photo.BMP"},
        {"players\\\\Standard Player\\.\\photo.bmp",
         dir.path() / "players" / "Standard Player" / "Photo.BMP"},
        // What does not exist yet keeps its spelling, so it can be created.
        {"Players\\New Player\\hello.wav", dir.path() / "players" / "New Player" / "hello.wav"},
        {"games\\stat\\Block game.sta", dir.path() / "games" / "stat" / "Block game.sta"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolvePath(dir.path(), c.dataPath), c.expected) << c.dataPath;
    }
}

// When two folders differ only in case, the one spelled exactly as asked is returned for each
// spelling.
TEST(ProgramPathTest, ExactNameWinsOverOtherCase) {
    const testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "themes");
    std::filesystem::create_directories(dir.path() / "Themes");
    EXPECT_EQ(ResolvePath(dir.path(), "Themes"), dir.path() / "Themes");
    EXPECT_EQ(ResolvePath(dir.path(), "themes"), dir.path() / "themes");
}

// ProgramFolder is shared by every caller of ProgramPath, so the previous one is kept and set back
// at the end. ProgramPath resolves against it with the same case matching, so lang finds Lang.
TEST(ProgramPathTest, ProgramPathUsesTheProgramFolder) {
    const testing::TempDir dir;
    const auto previous = ProgramFolder();
    SetProgramFolder(dir.path());
    std::filesystem::create_directories(dir.path() / "Lang");
    EXPECT_EQ(ProgramPath("lang\\english.lng"), dir.path() / "Lang" / "english.lng");
    SetProgramFolder(previous);
}

} // namespace
} // namespace quenlor
