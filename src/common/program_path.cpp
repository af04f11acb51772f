// Case-insensitive resolution of data paths below the program folder.
#include "common/program_path.h"

#include "common/text_format.h"

#include <string>
#include <system_error>

namespace quenlor {
namespace {

std::filesystem::path& programFolder() {
    // Until SetProgramFolder is called, the folder is the working directory at first use.
    static std::filesystem::path folder = std::filesystem::current_path();
    return folder;
}

// The entry of `dir` whose name equals `name` ignoring letter case, or `name` itself.
std::filesystem::path matchComponent(const std::filesystem::path& dir, const std::string& name) {
    std::error_code ec;
    // An exact name wins without scanning; a directory that cannot be read ends the scan and keeps
    // the name as written.
    if (std::filesystem::exists(dir / name, ec)) {
        return dir / name;
    }
    const std::string wanted = ToLowerAscii(name);
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (ToLowerAscii(candidate) == wanted) {
            return it->path();
        }
    }
    return dir / name;
}

} // namespace

void SetProgramFolder(const std::filesystem::path& folder) {
    programFolder() = folder;
}

const std::filesystem::path& ProgramFolder() {
    return programFolder();
}

std::filesystem::path ResolvePath(const std::filesystem::path& base, std::string_view dataPath) {
    std::filesystem::path result = base;
    // A leading separator makes the path absolute from the root, ignoring base.
    if (!dataPath.empty() && (dataPath.front() == '/' || dataPath.front() == '\\')) {
        result = "/";
    }
    std::string component;
    const auto flush = [&] {
        // Empty components from doubled separators and "." are skipped; ".." is appended without
        // lookup. Example: base /opt/q and "Players\std\..\Photo.bmp" matches Players to the name
        // on disk, appends std and .., then matches Photo.bmp in that folder.
        if (!component.empty() && component != ".") {
            result = component == ".." ? result / component : matchComponent(result, component);
        }
        component.clear();
    };
    for (const char c : dataPath) {
        if (c == '\\' || c == '/') {
            flush();
        } else {
            component += c;
        }
    }
    flush();
    return result;
}

std::filesystem::path ProgramPath(std::string_view dataPath) {
    return ResolvePath(ProgramFolder(), dataPath);
}

std::filesystem::path ExecutableFolder(const char* argv0) {
    std::error_code ec;
    // The link target of /proc/self/exe names the running executable; if it cannot be read, argv0
    // (or an empty path) is made absolute against the working directory.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        return self.parent_path();
    }
    return std::filesystem::absolute(argv0 != nullptr ? argv0 : "", ec).parent_path();
}

} // namespace quenlor
