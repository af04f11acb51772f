// The content base packed from the shipped data: every player, scenery, language file and texture
// becomes an archive that installs back into a program folder as the original files.
#include "content/archive_install.h"
#include "content/content_pack.h"
#include "support/temp_dir.h"
#include "zip_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quenlor::content {
namespace {

namespace fs = std::filesystem;
using quenlor::testing::ReadBytes;
using quenlor::testing::TempDir;
using quenlor::testing::TreeOf;
using quenlor::testing::WriteBytes;

const fs::path kData = QUENLOR_DATA_DIR;

const PackedArchive* Find(const PackReport& report, ContentKind kind, const std::string& name) {
    for (const PackedArchive& a : report.archives) {
        if (a.kind == kind && a.fileName == name) {
            return &a;
        }
    }
    return nullptr;
}

bool Holds(const PackedArchive& archive, const std::string& member) {
    return std::find(archive.members.begin(), archive.members.end(), member) != archive.members.end();
}

TEST(ContentPack, EveryShippedItemInstallsAsTheOriginalFiles) {
    TempDir content;
    fs::create_directories(content.path() / "players" / "community");
    WriteBytes(content.path() / "players" / "community" / "someone.jpg", "photo");
    const PackReport report = PackContent(kData, content.path());
    ASSERT_TRUE(report.ok);
    EXPECT_TRUE(report.notes.empty()) << report.notes.front();
    EXPECT_EQ(ReadBytes(content.path() / "players" / "community" / "someone.jpg"), "photo");

    std::size_t players = 0, sceneries = 0, languages = 0, textures = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(kData / "players")) {
        players += e.path().extension() == ".omb";
    }
    for (const fs::directory_entry& e : fs::directory_iterator(kData / "themes")) {
        sceneries += e.path().extension() == ".thm";
    }
    languages = static_cast<std::size_t>(std::distance(fs::directory_iterator(kData / "lang"), {}));
    textures =
        static_cast<std::size_t>(std::distance(fs::directory_iterator(kData / "themes" / "textures"), {}));
    const auto count = [&](ContentKind kind) {
        return static_cast<std::size_t>(
            std::count_if(report.archives.begin(), report.archives.end(),
                          [&](const PackedArchive& a) { return a.kind == kind; }));
    };
    EXPECT_EQ(count(ContentKind::Player), players);
    EXPECT_EQ(count(ContentKind::Scenery), sceneries);
    EXPECT_EQ(count(ContentKind::Language), languages);
    EXPECT_EQ(count(ContentKind::Texture), textures);

    for (const PackedArchive& archive : report.archives) {
        SCOPED_TRACE(archive.fileName);
        const fs::path file =
            content.path() / std::string(InfoOf(archive.kind).baseFolder) / archive.fileName;
        EXPECT_EQ(fs::file_size(file), archive.size);
        TempDir program;
        const std::string_view unpack = InfoOf(archive.kind).unpackFolder;
        const fs::path into = unpack.empty() ? program.path() : program.path() / "themes" / "textures";
        const InstallResult result = InstallArchive(file, archive.kind, into);
        ASSERT_EQ(result.outcome, InstallOutcome::Installed) << result.entry;
        const fs::path original =
            archive.kind == ContentKind::Texture ? kData / "themes" / "textures" : kData;
        std::size_t files = 0;
        for (const auto& [name, bytes] : TreeOf(into)) {
            if (bytes != "folder") {
                EXPECT_EQ(bytes, ReadBytes(original / name)) << name;
                ++files;
            }
        }
        EXPECT_EQ(files, result.written.size());
    }

    // A player travels with its whole folder; a scenery with what it uses and nothing more.
    const PackedArchive* lise = Find(report, ContentKind::Player, "Lise.zip");
    ASSERT_TRUE(lise);
    EXPECT_TRUE(Holds(*lise, "players/lise.omb"));
    EXPECT_TRUE(Holds(*lise, "players/Lise/"));
    EXPECT_EQ(lise->members.size(), 2 + static_cast<std::size_t>(std::distance(
                                            fs::directory_iterator(kData / "players" / "Lise"), {})));
    const PackedArchive* beach = Find(report, ContentKind::Scenery, "en la playa.zip");
    ASSERT_TRUE(beach);
    for (const char* member :
         {"themes/en la playa.thm", "themes/en la playa.3dl", "themes/objects/palm trunk.3ds",
          "themes/textures/bark.jpg", "themes/textures/sand.jpg"}) {
        EXPECT_TRUE(Holds(*beach, member)) << member;
    }
    const PackedArchive* standard = Find(report, ContentKind::Scenery, "Standard Theme.zip");
    ASSERT_TRUE(standard);
    EXPECT_FALSE(Holds(*standard, "themes/textures/sand.jpg"));
    EXPECT_TRUE(Find(report, ContentKind::Language, "quenlorseries22_french.zip"));
    EXPECT_TRUE(Find(report, ContentKind::Texture, "sand.zip"));
}

TEST(ContentPack, RebuildingGivesTheSameBytes) {
    TempDir first;
    TempDir second;
    ASSERT_TRUE(PackContent(kData, first.path()).ok);
    ASSERT_TRUE(PackContent(kData, second.path()).ok);
    const auto a = TreeOf(first.path());
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == TreeOf(second.path()));
    // Packing over an existing content base changes nothing either.
    ASSERT_TRUE(PackContent(kData, first.path()).ok);
    EXPECT_TRUE(a == TreeOf(first.path()));
}

TEST(ContentPack, MissingDataFolderIsAnError) {
    TempDir content;
    const PackReport report = PackContent(content.path() / "no data", content.path());
    EXPECT_FALSE(report.ok);
    EXPECT_TRUE(report.archives.empty());
}

} // namespace
} // namespace quenlor::content
