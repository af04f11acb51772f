// Installing content archives: good ones land in their kind's folder, hostile or broken ones
// write nothing at all.
#include "content/archive_install.h"
#include "content/content_texts.h"
#include "support/temp_dir.h"
#include "zip_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quenlor::content {
namespace {

namespace fs = std::filesystem;
using quenlor::testing::MakeZip;
using quenlor::testing::ReadBytes;
using quenlor::testing::TempDir;
using quenlor::testing::TreeOf;
using quenlor::testing::WriteBytes;
using quenlor::testing::ZipEntry;

// A program folder with an installed player, as the hostile archives find it.
class ArchiveInstall : public ::testing::Test {
protected:
    // Lise is installed before each test, with her .omb naming her folder and an existing photo.
    // Any install that overwrites or adds to these files shows up in the TreeOf comparisons.
    void SetUp() override {
        fs::create_directories(program() / "players" / "Lise");
        fs::create_directories(program() / "themes" / "textures");
        fs::create_directories(program() / "lang");
        WriteBytes(program() / "players" / "lise.omb", "[General Properties]\r\nDirectory Name=Lise\r\n");
        WriteBytes(program() / "players" / "Lise" / "photo.bmp", "old photo");
    }
    fs::path program() const { return programDir_.path(); }
    fs::path archive(const std::string& name = "package.zip") const { return archives_.path() / name; }

    // Archives live in a temp folder apart from the program folder, so the program tree never
    // includes the archive and the archive folder can be counted on its own.
    TempDir programDir_;
    TempDir archives_;
};

// unpackInto is appended to the program folder to give the destination. For textures it is
// themes/textures, so texture entry names carry no kind prefix.
TEST_F(ArchiveInstall, GoodArchivesLandInTheirKindsFolder) {
    struct Case {
        const char* what;
        ContentKind kind;
        std::vector<ZipEntry> entries;
        const char* unpackInto;                                    // below the program folder
        std::vector<std::pair<const char*, const char*>> expected; // below the program folder
    };
    // In the Windows case, backslash names in other letter cases must land in the existing players
    // and Lise folders, not in new ones. A folder entry such as players/Abena/ is not listed among
    // the written files.
    const Case cases[] = {
        {"player with its folder",
         ContentKind::Player,
         {{"players/abena.omb", "omb"}, {"players/Abena/", ""}, {"players/Abena/photo.bmp", "photo"}},
         "",
         {{"players/abena.omb", "omb"}, {"players/Abena/photo.bmp", "photo"}}},
        {"player made on Windows, folders in another case",
         ContentKind::Player,
         {{"Players\\LISE\\left.bmp", "left"}, {"PLAYERS\\lise.omb", "new omb"}},
         "",
         {{"players/Lise/left.bmp", "left"}, {"players/lise.omb", "new omb"}}},
        {"scenery with what it uses",
         ContentKind::Scenery,
         {{"themes/beach.thm", "thm"},
          {"themes/beach.3dl", "3dl"},
          {"themes/objects/palm.3ds", "mesh"},
          {"themes/textures/sand.jpg", "sand"}},
         "",
         {{"themes/beach.thm", "thm"},
          {"themes/beach.3dl", "3dl"},
          {"themes/objects/palm.3ds", "mesh"},
          {"themes/textures/sand.jpg", "sand"}}},
        {"language file", ContentKind::Language, {{"lang/q_fr.lng", "lng"}}, "", {{"lang/q_fr.lng", "lng"}}},
        {"texture",
         ContentKind::Texture,
         {{"wood.jpg", "wood"}, {"extra/wood.bmp", "bmp"}},
         "themes/textures",
         {{"themes/textures/wood.jpg", "wood"}, {"themes/textures/extra/wood.bmp", "bmp"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MakeZip(archive(), c.entries));
        const InstallResult result = InstallArchive(archive(), c.kind, program() / c.unpackInto);
        EXPECT_EQ(result.outcome, InstallOutcome::Installed) << result.entry;
        EXPECT_EQ(InstallMessage(result.outcome), "");
        for (const auto& [path, bytes] : c.expected) {
            EXPECT_EQ(ReadBytes(program() / path), bytes) << path;
        }
        // written lists files only. The Abena archive has three entries but two files, so two are
        // expected.
        EXPECT_EQ(result.written.size(), c.expected.size());
        // Nothing is left behind but the files themselves.
        for (const auto& [name, value] : TreeOf(program())) {
            // No path anywhere in the program tree may still contain .quenlor-unpack once an
            // install has finished.
            EXPECT_EQ(name.find(".quenlor-unpack"), std::string::npos) << name;
        }
    }
}

// Every entry here is valid, so Lise's existing photo.bmp is replaced. The hostile cases below
// check that this same replacement is held back when any entry is refused.
TEST_F(ArchiveInstall, ReplacesExistingFilesOnlyOnceAllEntriesAreGood) {
    ASSERT_TRUE(
        MakeZip(archive(), {{"players/Lise/photo.bmp", "new photo"}, {"players/Lise/left.bmp", "left"}}));
    EXPECT_EQ(InstallArchive(archive(), ContentKind::Player, program()).outcome, InstallOutcome::Installed);
    EXPECT_EQ(ReadBytes(program() / "players" / "Lise" / "photo.bmp"), "new photo");
}

// With all of themes removed, the install must create themes and themes/textures before writing
// sand.jpg.
TEST_F(ArchiveInstall, TextureFolderIsCreatedWhenMissing) {
    fs::remove_all(program() / "themes");
    ASSERT_TRUE(MakeZip(archive(), {{"sand.jpg", "sand"}}));
    const InstallResult result =
        InstallArchive(archive(), ContentKind::Texture, program() / "themes" / "textures");
    EXPECT_EQ(result.outcome, InstallOutcome::Installed);
    EXPECT_EQ(ReadBytes(program() / "themes" / "textures" / "sand.jpg"), "sand");
    // No top-level entry named exactly .quenlor-unpack may remain.
    EXPECT_EQ(TreeOf(program()).count(".quenlor-unpack"), 0u);
}

// A hostile or broken archive (its entries, or its raw bytes) and what installing it gives.
struct Hostile {
    const char* what;
    ContentKind kind;
    std::vector<ZipEntry> entries; // empty: `raw` is the file
    std::string raw;
    InstallOutcome outcome;
};

// Overwrites replace.size() bytes in place at the first match, so the archive keeps its length.
// With no match, the bytes come back unchanged.
std::string Corrupted(std::string bytes, const std::string& find, const std::string& replace) {
    const std::size_t at = bytes.find(find);
    if (at != std::string::npos) {
        bytes.replace(at, replace.size(), replace);
    }
    return bytes;
}

// Sets the unpacked size of every entry, in the local and the central headers, to `size`.
std::string WithStatedSize(std::string bytes, std::uint32_t size) {
    // Stores size as four little-endian bytes, least significant first; 100 becomes 0x64 0x00 0x00
    // 0x00.
    const auto put = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xff);
        }
    };
    for (std::size_t at = bytes.find("PK\x03\x04"); at != std::string::npos;
         at = bytes.find("PK\x03\x04", at + 4)) {
        // The uncompressed size of a local header sits 22 bytes after its signature.
        put(at + 22);
    }
    for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
         at = bytes.find("PK\x01\x02", at + 4)) {
        // In a central directory record the same field sits 24 bytes after the signature, so both
        // copies state the same size.
        put(at + 24);
    }
    return bytes;
}

// Most entry lists put the good entry first. A passing case therefore proves that even its valid
// photo replacement was held back once a later entry was refused.
TEST_F(ArchiveInstall, HostileAndBrokenArchivesWriteNothing) {
    const ZipEntry good{"players/Lise/photo.bmp", "replaced photo"};
    TempDir scratch;
    const fs::path goodZip = scratch.path() / "good.zip";
    ASSERT_TRUE(
        MakeZip(goodZip, {good, {"players/Lise/voice.wav", std::string(4000, 'v'), S_IFREG | 0644, true}}));
    const std::string goodBytes = ReadBytes(goodZip);
    const fs::path zerosZip = scratch.path() / "zeros.zip";
    ASSERT_TRUE(MakeZip(zerosZip, {good, {"players/Lise/big.wav", std::string(1 << 20, '\0')}}));

    const InstallOutcome unsafe = InstallOutcome::UnsafeEntry;
    // Refused names climb with .. under either separator, are absolute or carry a drive, hold dot
    // components or control characters, are links or pipes, leave the kind's folder, repeat a name
    // in another case, or use one name as both file and folder. The empty case is a 22-byte end
    // record alone and must give Empty.
    const std::vector<Hostile> cases = {
        {"climbs with ..", ContentKind::Player, {good, {"../x", "x"}}, {}, unsafe},
        {"absolute", ContentKind::Player, {good, {"/abs", "x"}}, {}, unsafe},
        {"climbs out of its folder", ContentKind::Player, {good, {"players/../../x", "x"}}, {}, unsafe},
        {"climbs with backslashes", ContentKind::Player, {good, {"players\\..\\..\\x", "x"}}, {}, unsafe},
        {"drive name", ContentKind::Player, {good, {"C:\\x", "x"}}, {}, unsafe},
        {"dot folder", ContentKind::Player, {good, {"players/./x", "x"}}, {}, unsafe},
        {"control character", ContentKind::Player, {good, {"players/a\nb", "x"}}, {}, unsafe},
        {"symbolic link",
         ContentKind::Player,
         {good, {"players/Lise/link", "/etc", S_IFLNK | 0777}},
         {},
         unsafe},
        {"named pipe", ContentKind::Player, {good, {"players/Lise/pipe", "", S_IFIFO | 0644}}, {}, unsafe},
        {"player writing a scenery", ContentKind::Player, {good, {"themes/evil.thm", "x"}}, {}, unsafe},
        {"player writing beside its folder", ContentKind::Player, {good, {"param.ini", "x"}}, {}, unsafe},
        {"player named like its folder", ContentKind::Player, {good, {"players", "x"}}, {}, unsafe},
        {"scenery writing a player", ContentKind::Scenery, {{"players/x.omb", "x"}}, {}, unsafe},
        {"language writing a scenery", ContentKind::Language, {{"themes/x.thm", "x"}}, {}, unsafe},
        {"texture climbing", ContentKind::Texture, {{"sand.jpg", "s"}, {"../../param.ini", "x"}}, {}, unsafe},
        {"same file twice in two cases",
         ContentKind::Player,
         {good, {"PLAYERS/lise/PHOTO.bmp", "x"}},
         {},
         unsafe},
        {"file where a folder goes",
         ContentKind::Player,
         {{"players/a", "x"}, {"players/a/b", "y"}},
         {},
         unsafe},
        {"no entries",
         ContentKind::Player,
         {},
         std::string("PK\x05\x06", 4) + std::string(18, '\0'),
         InstallOutcome::Empty},
        {"not an archive", ContentKind::Player, {}, "this is not an archive", InstallOutcome::Unreadable},
        {"cut short",
         ContentKind::Player,
         {},
         goodBytes.substr(0, goodBytes.size() / 2),
         InstallOutcome::Unreadable},
        {"damaged data",
         ContentKind::Player,
         {},
         Corrupted(goodBytes, "vvvv", "vXvv"),
         InstallOutcome::Unreadable},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty entry list means raw is the whole file, written without MakeZip.
        if (c.entries.empty()) {
            WriteBytes(archive(), c.raw);
        } else {
            ASSERT_TRUE(MakeZip(archive(), c.entries));
        }
        // The tree is captured before each install. Afterwards it must be unchanged, and written
        // must be empty.
        const auto before = TreeOf(program());
        const InstallResult result = InstallArchive(archive(), c.kind, program());
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_TRUE(result.written.empty());
        EXPECT_EQ(TreeOf(program()), before);
        // Exactly one file: the refused archive stays, and no extracted copy or leftover appears
        // beside it.
        EXPECT_EQ(TreeOf(archives_.path()).size(), 1u);
    }
}

// With at most 3 entries, 1000 bytes each and 1500 bytes in all, the cases break the caps by size
// (1001 > 1000), by count (4 > 3) and in total (800 + 800 = 1600 > 1500).
TEST_F(ArchiveInstall, SizesAreCappedWhileReading) {
    InstallLimits limits;
    limits.maxEntries = 3;
    limits.maxEntrySize = 1000;
    limits.maxTotalSize = 1500;
    const std::string kb(800, 'k');
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        std::uint32_t statedSize; // 0: as written
        std::vector<InstallOutcome> outcomes;
    };
    // The lying header states 100 bytes while a megabyte comes out. Either TooLarge or Unreadable
    // is accepted, but nothing may be written.
    const Case cases[] = {
        {"one entry too large", {{"players/a", std::string(1001, 'a')}}, 0, {InstallOutcome::TooLarge}},
        {"too many entries",
         {{"players/a", "a"}, {"players/b", "b"}, {"players/c", "c"}, {"players/d", "d"}},
         0,
         {InstallOutcome::TooLarge}},
        {"too large together", {{"players/a", kb}, {"players/b", kb}}, 0, {InstallOutcome::TooLarge}},
        // The directory claims 100 bytes; a megabyte of zeros comes out.
        {"header that lies",
         {{"players/a", std::string(1 << 20, '\0')}},
         100,
         {InstallOutcome::TooLarge, InstallOutcome::Unreadable}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MakeZip(archive(), c.entries));
        // Patching happens after MakeZip, so only the stated sizes change while the stored data
        // stays the same.
        if (c.statedSize != 0) {
            WriteBytes(archive(), WithStatedSize(ReadBytes(archive()), c.statedSize));
        }
        const auto before = TreeOf(program());
        const InstallResult result = InstallArchive(archive(), ContentKind::Player, program(), limits);
        EXPECT_NE(std::find(c.outcomes.begin(), c.outcomes.end(), result.outcome), c.outcomes.end())
            << static_cast<int>(result.outcome);
        EXPECT_EQ(TreeOf(program()), before);
    }
    // 800 + 700 = 1500 equals the total cap and installs, so each cap is met inclusively. Two
    // entries stay under the count cap.
    ASSERT_TRUE(MakeZip(archive(), {{"players/a", kb}, {"players/b", std::string(700, 'b')}}));
    EXPECT_EQ(InstallArchive(archive(), ContentKind::Player, program(), limits).outcome,
              InstallOutcome::Installed);
}

// A folder already sits where left.bmp goes. photo.bmp comes first in the archive, yet the tree
// must stay unchanged, so the conflict is found before any file moves into place.
TEST_F(ArchiveInstall, FolderInTheWayOfAFileStopsBeforeAnythingMoves) {
    fs::create_directories(program() / "players" / "Lise" / "left.bmp");
    ASSERT_TRUE(MakeZip(archive(), {{"players/Lise/photo.bmp", "new"}, {"players/Lise/left.bmp", "left"}}));
    const auto before = TreeOf(program());
    const InstallResult result = InstallArchive(archive(), ContentKind::Player, program());
    EXPECT_EQ(result.outcome, InstallOutcome::WriteFailed);
    EXPECT_EQ(InstallMessage(result.outcome), kCannotUnzipText);
    EXPECT_EQ(TreeOf(program()), before);
}

// Empty, refused-name and oversize archives share one text. An unreadable archive asks the user to
// unzip it by hand, and a file kept as is shows no text, as Installed does.
TEST_F(ArchiveInstall, EachOutcomeShowsItsText) {
    EXPECT_EQ(InstallMessage(InstallOutcome::Empty), "Impossible to install this plug-in.");
    EXPECT_EQ(InstallMessage(InstallOutcome::UnsafeEntry), "Impossible to install this plug-in.");
    EXPECT_EQ(InstallMessage(InstallOutcome::TooLarge), "Impossible to install this plug-in.");
    EXPECT_EQ(InstallMessage(InstallOutcome::Unreadable),
              "Impossible to automatically unzip the file you downloaded. Please do it by yourself.");
    EXPECT_EQ(InstallMessage(InstallOutcome::KeptAsIs), "");
}

TEST_F(ArchiveInstall, EndOfDownloadInstallsArchivesAndKeepsOtherFiles) {
    const fs::path root = program();
    // TargetOf returns an optional that is dereferenced, so each kind and name used here must
    // yield a target.
    const auto target = [&](ContentKind kind, const std::string& name) {
        return *TargetOf(DownloadLink{kind, name, 0}, root, "http://s/files/");
    };
    // A player archive is written into "players" and unpacks into the program folder.
    const DownloadTarget player = target(ContentKind::Player, "Hiro.ZIP");
    ASSERT_TRUE(MakeZip(player.targetPath, {{"players/hiro.omb", "omb"}, {"players/Hiro/photo.bmp", "p"}}));
    // The upper-case .ZIP name is still treated as an archive: it installs, and the downloaded
    // file is then removed.
    EXPECT_EQ(FinishDownload(player).outcome, InstallOutcome::Installed);
    EXPECT_FALSE(fs::exists(player.targetPath));
    EXPECT_EQ(ReadBytes(root / "players" / "Hiro" / "photo.bmp"), "p");

    // A texture archive is written into "themes" and unpacks into "themes/textures".
    const DownloadTarget texture = target(ContentKind::Texture, "sand.zip");
    ASSERT_TRUE(MakeZip(texture.targetPath, {{"sand.jpg", "sand"}}));
    // sand.jpg goes only to themes/textures; none appears in themes itself.
    EXPECT_EQ(FinishDownload(texture).outcome, InstallOutcome::Installed);
    EXPECT_EQ(ReadBytes(root / "themes" / "textures" / "sand.jpg"), "sand");
    EXPECT_FALSE(fs::exists(root / "themes" / "sand.jpg"));

    // A refused archive stays where it was written and nothing else changes.
    const DownloadTarget hostile = target(ContentKind::Player, "evil.zip");
    ASSERT_TRUE(MakeZip(hostile.targetPath, {{"players/../param.ini", "x"}}));
    const auto before = TreeOf(root);
    // The refused archive gives UnsafeEntry, and the whole tree, including the archive under
    // players, matches the snapshot.
    EXPECT_EQ(FinishDownload(hostile).outcome, InstallOutcome::UnsafeEntry);
    EXPECT_EQ(TreeOf(root), before);

    // Files that are not archives, programs included, stay as written and are never run.
    for (const char* name : {"q_fr.lng", "setup.exe"}) {
        const DownloadTarget file = target(ContentKind::Language, name);
        WriteBytes(file.targetPath, "#!/bin/sh\ntouch ran\n");
        EXPECT_EQ(FinishDownload(file).outcome, InstallOutcome::KeptAsIs) << name;
        EXPECT_TRUE(fs::exists(file.targetPath)) << name;
        EXPECT_EQ(fs::status(file.targetPath).permissions() & fs::perms::owner_exec, fs::perms::none);
    }
    EXPECT_FALSE(fs::exists(root / "lang" / "ran"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "ran"));
}

} // namespace
} // namespace quenlor::content
