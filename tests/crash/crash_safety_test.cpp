// Every file the program writes survives the program being killed while writing it: a child
// process writes in a loop and is killed with SIGKILL at random moments, and afterwards each file
// holds one complete version, never a mixture, a cut or nothing.
#include "common/program_path.h"
#include "common/random.h"
#include "engine/stat_log.h"
#include "options/liste_options.h"
#include "support/temp_dir.h"
#include "variants/variant_table.h"
#include "view/theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quenlor {
namespace {

using testing::ReadBytes;
using testing::TempDir;

constexpr int kKills = 250;
// Versions differ in size, so that a file cut short or mixed from two of them is never equal
// to a third.
constexpr int kVersions = 4;

std::string padding(int version) {
    return std::string(static_cast<std::size_t>(version) * 900 + 1, static_cast<char>('a' + version));
}

// One kind of file: how version n is written into a folder, and the files it writes there.
struct FileKind {
    const char* name;
    std::function<void(const std::filesystem::path& folder, int version)> write;
    std::vector<std::string> files;
};

// Kills a child that writes version after version, `kills` times, at random moments spread over
// about two writes; after each kill every file must equal one of the versions written alone.
void CheckKillsLeaveCompleteVersions(const FileKind& kind) {
    TempDir reference;
    std::vector<std::vector<std::string>> versions(kind.files.size());
    const auto started = std::chrono::steady_clock::now();
    for (int v = 0; v < kVersions; ++v) {
        kind.write(reference.path(), v);
        for (std::size_t f = 0; f < kind.files.size(); ++f) {
            versions[f].push_back(ReadBytes(reference.path() / kind.files[f]));
        }
    }
    const auto perWrite = std::max<long long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
                .count() /
            kVersions,
        50);

    TempDir dir;
    kind.write(dir.path(), 0);
    std::mt19937 rng(11);
    std::set<std::string> seen;
    for (int kill = 0; kill < kKills; ++kill) {
        const int first = kill % kVersions;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int v = first;; v = (v + 1) % kVersions) {
                kind.write(dir.path(), v);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % (2 * perWrite)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        for (std::size_t f = 0; f < kind.files.size(); ++f) {
            const std::string bytes = ReadBytes(dir.path() / kind.files[f]);
            const auto& complete = versions[f];
            ASSERT_NE(std::find(complete.begin(), complete.end(), bytes), complete.end())
                << kind.name << ": " << kind.files[f] << " after kill " << kill << " holds " << bytes.size()
                << " bytes that are no complete version";
            seen.insert(bytes);
        }
    }
    // The kills fell while versions were being written, not only before the first one.
    EXPECT_GT(seen.size(), 1U) << kind.name;
}

TEST(CrashSafetyTest, OptionsFile) {
    CheckKillsLeaveCompleteVersions({"options",
                                     [](const std::filesystem::path& folder, int version) {
                                         ListeOptions options;
                                         options.programDirectory = folder.string() + "/";
                                         options.iniPath = "param.ini";
                                         options.playerName = padding(version);
                                         options.cpuSpeed = version;
                                         ASSERT_TRUE(options.Save().ok());
                                     },
                                     {"param.ini"}});
}

TEST(CrashSafetyTest, SavedGame) {
    SetRandomSeed(3);
    ListeOptions options;
    options.numberOfPlayers = 4;
    VueJeu view;
    VueHolder holder(view);
    const std::unique_ptr<Jeu> game = CreateVariant("Block game", holder, options);
    ASSERT_NE(game, nullptr);
    game->NewMatch();
    game->Deal();
    game->StartRound(-1);
    CheckKillsLeaveCompleteVersions({"saved game",
                                     [&game](const std::filesystem::path& folder, int version) {
                                         game->players[0].filePath = padding(version);
                                         game->players[0].score = version;
                                         ASSERT_TRUE(game->SaveGame(folder / "game.gme").ok());
                                     },
                                     {"game.gme"}});
    ClearRandomSeed();
}

TEST(CrashSafetyTest, ThemeAndObjectList) {
    CheckKillsLeaveCompleteVersions({"theme",
                                     [](const std::filesystem::path& folder, int version) {
                                         Theme theme;
                                         theme.baseDirectory = folder.string() + "/";
                                         theme.fileName = "Crash.thm";
                                         theme.tableTexture = padding(version);
                                         Objet3D chair;
                                         chair.file = "chair.3ds";
                                         theme.objects.assign(static_cast<std::size_t>(version) * 20, chair);
                                         std::filesystem::create_directories(folder / "themes");
                                         ASSERT_TRUE(theme.Save().ok());
                                     },
                                     {"themes/Crash.thm", "themes/Crash.3dl"}});
}

// A statistics log only grows: after a kill it holds its header and the first m match lines
// whole, for an m no smaller than before.
TEST(CrashSafetyTest, StatisticsLogAppends) {
    TempDir dir;
    const std::filesystem::path saved = ProgramFolder();
    SetProgramFolder(dir.path());
    const auto entry = [](int match) {
        LogEntry e;
        e.start = 46000 + match;
        e.end = 46000.5 + match;
        e.result = "W";
        e.score = match;
        e.playerCount = 2 + match % 3;
        e.levels.assign(static_cast<std::size_t>(e.playerCount - 1), match % 7);
        return e;
    };
    const std::filesystem::path log = StatLogPath("Block game", "");
    std::string expected = "Block game\r\n";
    std::vector<std::string> prefixes{expected}; // prefixes[m]: the log with m match lines
    const auto prefixFor = [&](std::size_t m) -> const std::string& {
        while (prefixes.size() <= m) {
            expected += FormatLogLine(entry(static_cast<int>(prefixes.size() - 1))) + "\r\n";
            prefixes.push_back(expected);
        }
        return prefixes[m];
    };
    ASSERT_TRUE(AppendMatchLine("Block game", "", entry(0)).ok());
    std::size_t lines = 1;
    std::mt19937 rng(12);
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (std::size_t m = lines;; ++m) {
                if (!AppendMatchLine("Block game", "", entry(static_cast<int>(m))).ok()) {
                    ::_exit(1);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the appending child failed";
        const std::string bytes = ReadBytes(log);
        const auto lineEnds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        ASSERT_GE(lineEnds, 1U) << "kill " << kill << " left a log without its header";
        const std::size_t now = lineEnds - 1;
        ASSERT_GE(now, lines) << "kill " << kill << " lost match lines";
        ASSERT_EQ(bytes, prefixFor(now)) << "kill " << kill << " left a log that is not whole lines";
        lines = now;
    }
    EXPECT_GT(lines, 1U);
    SetProgramFolder(saved);
}

} // namespace
} // namespace quenlor
