// Unpacking content archives with libzip, all or nothing.
#include "content/archive_install.h"

#include "common/program_path.h"
#include "content/archive_entry.h"
#include "content/content_texts.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace quenlor::content {
namespace {

namespace fs = std::filesystem;

// zip_discard closes the archive without writing anything back to it.
struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileClose>;

// The temporary folder goes away whatever happens.
class TempFolder {
public:
    // mkdtemp replaces XXXXXX with a unique name and creates the folder. If it fails, path_ stays
    // empty, which InstallArchive checks for.
    explicit TempFolder(const fs::path& beside) {
        std::string pattern = (beside / ".quenlor-unpack-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    // Anything the moves did not take out, such as partly unpacked files after a failure, is
    // removed with the folder; errors are ignored.
    ~TempFolder() {
        if (!path_.empty()) {
            std::error_code ec;
            fs::remove_all(path_, ec);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// One checked entry: its index for reading, its stored name (reported on failure), its checked
// destination, and the size the archive directory claims for it.
struct Entry {
    zip_uint64_t index = 0;
    std::string name;
    EntryPath path;
    std::uint64_t size = 0;
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

InstallResult Outcome(InstallOutcome outcome, std::string entry = {}) {
    InstallResult result;
    result.outcome = outcome;
    result.entry = std::move(entry);
    return result;
}

// The folder (or nearest existing folder above it) that holds the temporary folder, so that
// moving into place is a rename on one file system.
fs::path ExistingFolder(fs::path folder) {
    std::error_code ec;
    // Climbs until an existing folder is found. The parent == folder test stops at a root, whose
    // parent is itself. If unpackFolder does not exist yet, the temporary folder goes in its
    // nearest existing ancestor.
    while (!folder.empty() && !fs::is_directory(folder, ec)) {
        const fs::path parent = folder.parent_path();
        if (parent == folder) {
            break;
        }
        folder = parent;
    }
    return folder;
}

// Links, devices and pipes are refused; only files and folders are unpacked. Archives made on
// Unix keep the file type in the high half of the external attributes.
bool AcceptableType(zip_t* archive, zip_uint64_t index, bool& directory) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    // On Unix the top 16 bits hold st_mode, and masking with S_IFMT keeps only the type. A type of
    // 0, as written where no Unix type is stored, counts as a plain file.
    const unsigned type = (attributes >> 16) & S_IFMT;
    if (type == S_IFDIR) {
        directory = true;
        return true;
    }
    return type == 0 || type == S_IFREG;
}

// Reads the directory and checks every entry before anything is unpacked; Installed when all
// of them may be.
InstallResult ReadEntries(zip_t* archive, ContentKind kind, const InstallLimits& limits,
                          std::vector<Entry>& entries) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) {
        return Outcome(InstallOutcome::Unreadable);
    }
    if (count == 0) {
        return Outcome(InstallOutcome::Empty);
    }
    // The entry count is limited before any single entry is examined.
    if (static_cast<zip_uint64_t>(count) > limits.maxEntries) {
        return Outcome(InstallOutcome::TooLarge);
    }
    std::set<std::string> files;
    std::set<std::string> folders;
    std::uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, i, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0 ||
            (stat.valid & ZIP_STAT_SIZE) == 0) {
            return Outcome(InstallOutcome::Unreadable);
        }
        Entry entry;
        entry.index = i;
        entry.name = stat.name;
        entry.size = stat.size;
        bool typedDirectory = false;
        const auto path = CheckEntryName(entry.name, kind);
        if (!path || !AcceptableType(archive, i, typedDirectory)) {
            return Outcome(InstallOutcome::UnsafeEntry, entry.name);
        }
        entry.path = *path;
        // A folder is recognised either by a trailing separator in its name or by its Unix type.
        entry.path.directory = entry.path.directory || typedDirectory;
        // An encrypted entry cannot be read here, so it ends as Unreadable.
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
            return Outcome(InstallOutcome::Unreadable, entry.name);
        }
        // These sizes come from the directory and may be wrong; Unpack checks again against the
        // bytes that actually arrive.
        total += entry.size;
        if (entry.size > limits.maxEntrySize || total > limits.maxTotalSize) {
            return Outcome(InstallOutcome::TooLarge, entry.name);
        }
        // The program folder is matched without regard to case, so names differing only in case
        // would land on one file.
        const std::string key = Lower(entry.path.relative);
        // A folder may be listed more than once, but a file name repeated in any letter case is
        // refused.
        if (entry.path.directory) {
            folders.insert(key);
        } else if (!files.insert(key).second) {
            return Outcome(InstallOutcome::UnsafeEntry, entry.name);
        }
        // Every ancestor of an entry is recorded as a folder: "maps/a/b" adds "maps" and "maps/a".
        for (std::size_t cut = key.find('/'); cut != std::string::npos; cut = key.find('/', cut + 1)) {
            folders.insert(key.substr(0, cut));
        }
        entries.push_back(std::move(entry));
    }
    // A file whose path is also a folder would collide. Example: a file "maps/a" alongside
    // "maps/a/b" fails, reporting the lowered path.
    for (const std::string& file : files) {
        if (folders.count(file) != 0) {
            return Outcome(InstallOutcome::UnsafeEntry, file);
        }
    }
    return Outcome(InstallOutcome::Installed);
}

// Copies one entry out, counting what actually arrives rather than trusting the directory.
InstallOutcome Unpack(zip_t* archive, const Entry& entry, const fs::path& to, const InstallLimits& limits,
                      std::uint64_t& total) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    const ZipFilePtr file(zip_fopen_index(archive, entry.index, 0));
    // Without a zip file handle the result is Unreadable; otherwise a failure to create the folder
    // or the output stream is WriteFailed.
    if (ec || !out || !file) {
        return file ? InstallOutcome::WriteFailed : InstallOutcome::Unreadable;
    }
    std::array<char, 64 * 1024> buffer;
    std::uint64_t size = 0;
    while (true) {
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
        if (n < 0) {
            return InstallOutcome::Unreadable;
        }
        if (n == 0) {
            break;
        }
        size += static_cast<std::uint64_t>(n);
        total += static_cast<std::uint64_t>(n);
        // The limits are checked after each chunk, so an entry that unpacks to more than its
        // directory claims stops within one buffer of the limit.
        if (size > limits.maxEntrySize || total > limits.maxTotalSize) {
            return InstallOutcome::TooLarge;
        }
        out.write(buffer.data(), n);
    }
    out.close();
    if (!out) {
        return InstallOutcome::WriteFailed;
    }
    // A size that differs from the directory's, larger or smaller, counts as an unreadable
    // archive.
    return size == entry.size ? InstallOutcome::Installed : InstallOutcome::Unreadable;
}

// Every folder on the way to each file must be a folder and each file must not be one, so that
// moving cannot stop half-way on something foreseeable.
bool DestinationsFit(const std::vector<Entry>& entries, const fs::path& unpackFolder) {
    // For each entry, every component is walked from unpackFolder. An existing intermediate
    // component must be a folder, and the last one must be a folder exactly when the entry is one;
    // a missing path is fine. Example: an existing file "maps/a" stops the entry "maps/a/b".
    std::error_code ec;
    for (const Entry& entry : entries) {
        fs::path at = unpackFolder;
        std::string_view rest = entry.path.relative;
        while (true) {
            const std::size_t cut = rest.find('/');
            at = ResolvePath(at, rest.substr(0, cut));
            const bool last = cut == std::string_view::npos;
            // A status error leaves exists false, so that component is treated as missing.
            const fs::file_status status = fs::status(at, ec);
            if (fs::exists(status) && fs::is_directory(status) != (!last || entry.path.directory)) {
                return false;
            }
            if (last) {
                break;
            }
            rest.remove_prefix(cut + 1);
        }
    }
    return true;
}

} // namespace

InstallResult InstallArchive(const fs::path& archive, ContentKind kind, const fs::path& unpackFolder,
                             const InstallLimits& limits) {
    int error = 0;
    // ZIP_CHECKCONS makes libzip run extra consistency checks on the archive while opening it.
    ZipPtr zip(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) {
        return Outcome(InstallOutcome::Unreadable);
    }
    std::vector<Entry> entries;
    // Nothing is unpacked unless every entry passed the checks.
    InstallResult checked = ReadEntries(zip.get(), kind, limits, entries);
    if (checked.outcome != InstallOutcome::Installed) {
        return checked;
    }
    if (!DestinationsFit(entries, unpackFolder)) {
        return Outcome(InstallOutcome::WriteFailed);
    }
    const TempFolder temp(ExistingFolder(unpackFolder));
    if (temp.path().empty()) {
        return Outcome(InstallOutcome::WriteFailed);
    }
    std::uint64_t total = 0;
    // Folder entries need nothing in the temporary folder; they are created at their destination
    // during the moves.
    for (const Entry& entry : entries) {
        if (entry.path.directory) {
            continue;
        }
        // total adds up across all files, which limits the archive's real unpacked size as a
        // whole.
        const InstallOutcome outcome =
            Unpack(zip.get(), entry, temp.path() / entry.path.relative, limits, total);
        if (outcome != InstallOutcome::Installed) {
            return Outcome(outcome, entry.name);
        }
    }
    // The archive is closed before any move, because one of the destinations may be the archive
    // file itself (see FinishDownload).
    zip.reset();

    InstallResult result;
    result.outcome = InstallOutcome::Installed;
    std::error_code ec;
    // Moves run in archive order. A failure stops the loop: moves already made stay in place and
    // are listed in written, and the rest go away with the temporary folder.
    for (const Entry& entry : entries) {
        const fs::path destination = ResolvePath(unpackFolder, entry.path.relative);
        if (entry.path.directory) {
            fs::create_directories(destination, ec);
        } else {
            fs::create_directories(destination.parent_path(), ec);
            if (!ec) {
                fs::rename(temp.path() / entry.path.relative, destination, ec);
            }
            if (!ec) {
                result.written.push_back(destination);
            }
        }
        if (ec) {
            result.outcome = InstallOutcome::WriteFailed;
            result.entry = entry.name;
            return result;
        }
    }
    return result;
}

// Empty, unsafe and oversized archives share one message, and unreadable archives and write
// failures share another. Outcomes with nothing to report give an empty view.
std::string_view InstallMessage(InstallOutcome outcome) {
    switch (outcome) {
    case InstallOutcome::Empty:
    case InstallOutcome::UnsafeEntry:
    case InstallOutcome::TooLarge:
        return kCannotInstallText;
    case InstallOutcome::Unreadable:
    case InstallOutcome::WriteFailed:
        return kCannotUnzipText;
    case InstallOutcome::Installed:
    case InstallOutcome::KeptAsIs:
        break;
    }
    return {};
}

InstallResult FinishDownload(const DownloadTarget& target, const InstallLimits& limits) {
    // The extension is compared in lower case, so "X.ZIP" is unpacked too. Any other file is left
    // where it was downloaded.
    const std::string extension = Lower(target.targetPath.extension().string());
    if (extension != ".zip") {
        return Outcome(InstallOutcome::KeptAsIs);
    }
    InstallResult result = InstallArchive(target.targetPath, target.kind, target.unpackFolder, limits);
    // An archive that holds a file of its own name has just replaced itself: keep that file.
    const bool replacedItself =
        std::any_of(result.written.begin(), result.written.end(), [&](const fs::path& p) {
            std::error_code ec;
            return fs::equivalent(p, target.targetPath, ec);
        });
    // The archive is removed only after a complete install; after any failure it stays where it
    // was downloaded.
    if (result.outcome == InstallOutcome::Installed && !replacedItself) {
        std::error_code ec;
        fs::remove(target.targetPath, ec);
    }
    return result;
}

} // namespace quenlor::content
