// Installing a downloaded content archive: every entry is checked and unpacked into a temporary
// folder first, and only when all of them are good are the files moved into place. A refused
// or broken archive writes nothing. Nothing here ever runs a downloaded file.
#pragma once

#include "content/content_kinds.h"
#include "content/download_link.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor::content {

struct InstallLimits {
    std::size_t maxEntries = 4096;
    std::uint64_t maxEntrySize = 64ull << 20;  // bytes of one unpacked entry
    std::uint64_t maxTotalSize = 256ull << 20; // bytes of all unpacked entries together
};

enum class InstallOutcome {
    Installed,   // every entry is in place
    Empty,       // the archive has no entries
    Unreadable,  // not an archive, damaged, encrypted or an unknown compression
    UnsafeEntry, // an entry would leave its folder, is a link or a device, or clashes with another
    TooLarge,    // too many entries, or more bytes than the limits allow
    WriteFailed, // the files could not be written into the unpack folder
    KeptAsIs,    // not an archive: the downloaded file stays where it was written
};

struct InstallResult {
    InstallOutcome outcome = InstallOutcome::Unreadable;
    std::string entry;                          // the entry that was refused, when one was
    std::vector<std::filesystem::path> written; // files put in place
};

InstallResult InstallArchive(const std::filesystem::path& archive, ContentKind kind,
                             const std::filesystem::path& unpackFolder, const InstallLimits& limits = {});

// The text to show for an outcome; empty when there is nothing to say.
std::string_view InstallMessage(InstallOutcome outcome);

// The end of a download: a ".zip" file (any letter case) is installed into the target's unpack
// folder and deleted once installed; any other file, a program included, stays as written.
InstallResult FinishDownload(const DownloadTarget& target, const InstallLimits& limits = {});

} // namespace quenlor::content
