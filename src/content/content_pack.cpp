// Packing players, sceneries, language files and textures into the content base's archives.
#include "content/content_pack.h"

#include "common/program_path.h"
#include "common/text_file.h"
#include "content/archive_entry.h"
#include "content/download_link.h"
#include "content/zip_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace quenlor::content {
namespace {

namespace fs = std::filesystem;

// Lowers ASCII letters only; bytes outside 'A' to 'Z', including those at 128 and above, pass
// through unchanged, so extension, section and key matches ignore case only for ASCII.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

// Strips only spaces and tabs, so a trailing '\r' or other whitespace stays; a blank or all-space
// text gives an empty string.
std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// symlink_status makes a link count as not regular even when it points at a file, so links are
// never packed; an error reading the status also gives false.
bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

// The regular files of a folder whose extension is `extension` in any case, in byte order of
// their names (links are not followed: only the data's own files are published).
std::vector<fs::path> FilesOf(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    // An error opening or advancing the iterator ends the loop quietly, so an unreadable folder
    // yields the files seen so far, or none.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // An empty `extension` takes every regular file; the lowered extension is compared, so
        // "BOB.OMB" passes for ".omb".
        if (IsRegularFile(it->path()) &&
            (extension.empty() || Lower(it->path().extension().string()) == extension)) {
            files.push_back(it->path());
        }
    }
    // Sorting by file name bytes gives the same archive order on every run, whatever order the
    // file system lists entries in.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    return files;
}

// Reads the whole file as raw bytes; none when it cannot be opened or a read error sets badbit, so
// a member is never packed half-read.
std::optional<std::string> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

// The value of `key` in `section` of an INI-style file, both compared without regard to case.
std::string IniValue(const fs::path& file, std::string_view section, std::string_view key) {
    const auto text = ReadTextFile(file);
    if (!text) {
        return {};
    }
    // A header must be exactly "[section]" after trimming, so "[ General Properties ]" does not
    // match; any other header leaves the section, and a repeated one enters it again.
    bool inSection = false;
    for (const std::string& line : text->lines) {
        const std::string trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            inSection = Lower(trimmed) == "[" + Lower(std::string(section)) + "]";
        } else if (const std::size_t eq = trimmed.find('=');
                   inSection && eq != std::string::npos &&
                   Lower(Trim(trimmed.substr(0, eq))) == Lower(std::string(key))) {
            // The first matching key wins: "Directory Name = Bob" under "[general properties]"
            // gives "Bob"; lines without '=' are passed over, and a missing file or key gives "".
            return Trim(trimmed.substr(eq + 1));
        }
    }
    return {};
}

std::string StemOf(const fs::path& file) {
    return file.stem().string();
}

// Keeps the data and content folders and writes into the caller's report through a reference, so
// that report must outlive the packer; each public method packs one kind.
class Packer {
public:
    Packer(const fs::path& data, const fs::path& content, PackReport& report)
        : data_(data), content_(content), report_(report) {}

    void Players() {
        for (const fs::path& omb : FilesOf(data_ / "players", ".omb")) {
            // A missing or empty key falls back to the file's own name: "bob.omb" packs the folder
            // "bob" into "bob.zip".
            std::string folder = IniValue(omb, "General Properties", "Directory Name");
            if (folder.empty()) {
                folder = StemOf(omb);
            }
            // The .omb file comes first, then the folder entry with its trailing '/', then that
            // folder's files.
            std::vector<std::string> members = {Relative(omb)};
            const fs::path playerFolder = ResolvePath(data_ / "players", folder);
            std::error_code ec;
            // symlink_status keeps a linked folder out; the recursive walk stops quietly at its
            // first error and does not descend into linked folders.
            if (fs::is_directory(fs::symlink_status(playerFolder, ec))) {
                members.push_back(Relative(playerFolder) + "/");
                std::vector<std::string> files;
                for (fs::recursive_directory_iterator it(playerFolder, ec), end; !ec && it != end;
                     it.increment(ec)) {
                    if (IsRegularFile(it->path())) {
                        files.push_back(Relative(it->path()));
                    }
                }
                // Sorted paths keep the archive byte-for-byte the same on every rebuild.
                std::sort(files.begin(), files.end());
                members.insert(members.end(), files.begin(), files.end());
            } else {
                // Without a folder the archive is still written, holding the .omb alone.
                report_.notes.push_back(Relative(omb) + ": no player folder " + folder);
            }
            Write(ContentKind::Player, folder + ".zip", members);
        }
    }

    void Sceneries() {
        for (const fs::path& theme : FilesOf(data_ / "themes", ".thm")) {
            const std::string name = StemOf(theme);
            std::vector<std::string> members = {Relative(theme)};
            std::set<std::string> uses;
            // The object list shares the theme's name: "lake.thm" looks for "lake.3dl" beside it.
            const fs::path objectList = ResolvePath(data_ / "themes", name + ".3dl");
            if (IsRegularFile(objectList)) {
                members.push_back(Relative(objectList));
                ObjectListUses(objectList, uses);
            }
            if (const auto text = ReadTextFile(theme)) {
                for (const std::string& line : text->lines) {
                    const std::size_t eq = line.find('=');
                    // With no '=' the key is the whole line, so the npos test is what keeps such
                    // lines out; any key ending in "texture file" after lowering, such as "Ground
                    // Texture File", names a file.
                    const std::string key = Lower(Trim(line.substr(0, eq)));
                    if (eq != std::string::npos && key.ends_with("texture file")) {
                        Use(Trim(line.substr(eq + 1)), theme, uses);
                    }
                }
            }
            // The set drops duplicates and orders the uses, so a texture named by both the object
            // list and the theme is packed once.
            members.insert(members.end(), uses.begin(), uses.end());
            Write(ContentKind::Scenery, name + ".zip", members);
        }
    }

    void Languages() {
        for (const fs::path& language : FilesOf(data_ / "lang", ".lng")) {
            Write(ContentKind::Language, StemOf(language) + ".zip", {Relative(language)});
        }
    }

    // A texture archive unpacks into the textures folder itself; files sharing a name but for
    // the extension travel together.
    void Textures() {
        const fs::path folder = ResolvePath(data_, "themes\\textures");
        // std::map orders the groups by stem, so archives come out in name order; "rock.bmp" and
        // "rock.jpg" both land in "rock.zip".
        std::map<std::string, std::vector<std::string>> byName;
        for (const fs::path& texture : FilesOf(folder, "")) {
            byName[StemOf(texture)].push_back(texture.filename().string());
        }
        for (const auto& [name, files] : byName) {
            // The textures folder is the read root, so each member is a bare file name such as
            // "rock.bmp".
            Write(ContentKind::Texture, name + ".zip", files, folder);
        }
    }

private:
    std::string Relative(const fs::path& path) const {
        // Gives '/'-separated paths relative to the data folder, such as "players/bob.omb"; a path
        // outside it begins with "..".
        return path.lexically_relative(data_).generic_string();
    }

    // Objects and textures named by an object list: file, seven numbers, colour, then texture.
    void ObjectListUses(const fs::path& objectList, std::set<std::string>& uses) {
        const auto text = ReadTextFile(objectList);
        if (!text) {
            return;
        }
        // The first two lines are skipped.
        for (std::size_t i = 2; i < text->lines.size(); ++i) {
            const std::string& line = text->lines[i];
            const std::size_t colon = line.find(':');
            // A line with no colon, or one starting with a colon, names no object and is skipped.
            if (colon == std::string::npos || colon == 0) {
                continue;
            }
            Use("themes\\objects\\" + line.substr(0, colon), objectList, uses);
            std::size_t at = colon;
            // From the colon after the file name, eight more searches land on the ninth colon,
            // just before the texture: "tree.3do:1:2:3:4:5:6:7:red:bark.bmp" yields "bark.bmp";
            // with fewer colons only the object is used.
            for (int field = 2; field <= 9 && at != std::string::npos; ++field) {
                at = line.find(':', at + 1);
            }
            if (at != std::string::npos) {
                Use(Trim(line.substr(at + 1)), objectList, uses);
            }
        }
    }

    void Use(const std::string& dataPath, const fs::path& from, std::set<std::string>& uses) {
        if (dataPath.empty()) {
            return;
        }
        // A path that is not a regular file, or whose relative name CheckEntryName refuses for a
        // scenery, is noted as left out instead of failing the archive; an empty path is ignored
        // without a note.
        const fs::path file = ResolvePath(data_, dataPath);
        const std::string relative = Relative(file);
        if (!IsRegularFile(file) || !CheckEntryName(relative, ContentKind::Scenery)) {
            report_.notes.push_back(Relative(from) + ": left out " + dataPath);
            return;
        }
        uses.insert(relative);
    }

    void Write(ContentKind kind, const std::string& fileName, const std::vector<std::string>& members) {
        // Members are read relative to the data folder.
        Write(kind, fileName, members, data_);
    }

    // `members` are relative to `root`, as they unpack relative to the kind's unpack folder.
    void Write(ContentKind kind, const std::string& fileName, const std::vector<std::string>& members,
               const fs::path& root) {
        // The link carries kind, name and size separated by '!'.
        if (!IsSafeFileName(fileName) || fileName.find('!') != std::string::npos) {
            report_.notes.push_back(fileName + ": not a name a download link can carry");
            return;
        }
        std::vector<ZipMember> zip;
        for (const std::string& member : members) {
            // A refused member is dropped with a note, and the rest of the archive is still
            // packed.
            if (!CheckEntryName(member, kind)) {
                report_.notes.push_back(fileName + ": left out " + member);
                continue;
            }
            ZipMember m{member, {}};
            // A name ending in '/' is a folder entry and carries no bytes.
            if (member.back() != '/') {
                const auto bytes = ReadAll(root / member);
                if (!bytes) {
                    // One unreadable member abandons this archive entirely, writing nothing for it
                    // and marking the whole report failed.
                    report_.ok = false;
                    report_.notes.push_back(fileName + ": cannot read " + member);
                    return;
                }
                m.bytes = *bytes;
            }
            zip.push_back(std::move(m));
        }
        // When every member was refused, no archive is written and only the per-member notes
        // remain.
        if (zip.empty()) {
            return;
        }
        const fs::path folder = content_ / std::string(InfoOf(kind).baseFolder);
        std::error_code ec;
        fs::create_directories(folder, ec);
        std::string error;
        if (ec || !WriteZip(folder / fileName, zip, error)) {
            report_.ok = false;
            // WriteZip's own message is preferred; when it gave none, the folder and the
            // create_directories error are reported.
            report_.notes.push_back(error.empty() ? folder.string() + ": " + ec.message() : error);
            return;
        }
        // The recorded size is that of the file just written; members are listed in the order they
        // were packed.
        PackedArchive archive{kind, fileName, fs::file_size(folder / fileName, ec), {}};
        for (const ZipMember& m : zip) {
            archive.members.push_back(m.name);
        }
        report_.archives.push_back(std::move(archive));
    }

    fs::path data_;
    fs::path content_;
    PackReport& report_;
};

} // namespace

PackReport PackContent(const fs::path& dataFolder, const fs::path& contentFolder) {
    PackReport report;
    std::error_code ec;
    // A data folder that is missing or cannot be checked stops packing before anything is written.
    if (!fs::is_directory(dataFolder, ec)) {
        report.ok = false;
        report.notes.push_back(dataFolder.string() + ": no such folder");
        return report;
    }
    Packer packer(dataFolder, contentFolder, report);
    // This call order fixes the order of report.archives: players, sceneries, languages, then
    // textures.
    packer.Players();
    packer.Sceneries();
    packer.Languages();
    packer.Textures();
    return report;
}

} // namespace quenlor::content
