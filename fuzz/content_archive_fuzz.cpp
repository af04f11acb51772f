// Downloaded content archives: the first byte picks the kind (player, scenery, language,
// texture), the rest is the archive. An archive is either installed inside its folder or
// refused with nothing written.
#include "content/archive_install.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <system_error>

using namespace quenlor;
using namespace quenlor::content;

namespace {

bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const std::filesystem::path relative = file.lexically_normal().lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const ContentKind kind = static_cast<ContentKind>(data[0] % 4);
    const std::filesystem::path archive = fuzz::WorkFolder() / "download.zip";
    const std::filesystem::path program = fuzz::WorkFolder() / "program";
    const std::filesystem::path unpack =
        kind == ContentKind::Texture ? program / "themes" / "textures" : program;
    std::error_code ec;
    std::filesystem::remove_all(program, ec);
    std::filesystem::create_directories(unpack);
    fuzz::WriteFile(archive, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    // Small limits: the cases are the same, and a run never fills the disk.
    InstallLimits limits;
    limits.maxEntries = 64;
    limits.maxEntrySize = 1 << 20;
    limits.maxTotalSize = 4 << 20;
    const InstallResult result = InstallArchive(archive, kind, unpack, limits);

    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fuzz::WorkFolder())) {
        fuzz::Check(!entry.is_symlink(), "a link was written", entry.path().string());
        if (entry.is_regular_file() && entry.path() != archive) {
            ++files;
            fuzz::Check(isInside(entry.path(), unpack), "a file was written outside the unpack folder",
                        entry.path().string());
        }
    }
    if (result.outcome != InstallOutcome::Installed) {
        fuzz::Check(files == 0, "a refused archive wrote files");
    } else {
        fuzz::Check(files == result.written.size(), "the files written are not the files reported");
    }
    return 0;
}
