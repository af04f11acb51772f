// The user's own photo in the lobby.
#include "web/lobby_photo.h"

#include "common/program_path.h"

#include <system_error>

namespace quenlor::web {
namespace {

// Resolves a program-relative path and returns it only when a regular file is there. Errors count
// as absent, so callers get an empty path instead of an exception.
std::filesystem::path ExistingOrNothing(std::string_view dataPath) {
    std::filesystem::path path = ProgramPath(dataPath);
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::filesystem::path{};
}

} // namespace

std::optional<std::filesystem::path> PhotoFile(std::string_view nickname) {
    // Rejects empty names, names over 200 characters, and the names "." and "..".
    if (nickname.empty() || nickname.size() > 200 || nickname == "." || nickname == "..") {
        return std::nullopt;
    }
    for (const char c : nickname) {
        // Control characters, both separators and the drive colon could otherwise carry the file
        // out of players\net.
        if (static_cast<unsigned char>(c) < 32 || c == '/' || c == '\\' || c == ':') {
            return std::nullopt;
        }
    }
    const std::filesystem::path folder = ProgramPath("players\\net");
    return folder / (std::string(nickname) + ".jpg");
}

std::filesystem::path OwnPhoto::Refresh(const WebEndpoints& site, std::string_view nickname, bool signedIn) {
    std::filesystem::path shown = ExistingOrNothing("players\\net\\none.jpg");
    if (!signedIn) {
        return shown;
    }
    if (std::filesystem::path standard = ExistingOrNothing("players\\net\\standard player.jpg");
        !standard.empty()) {
        shown = standard;
    }
    const std::optional<std::filesystem::path> target = PhotoFile(nickname);
    if (!target) {
        return shown;
    }
    std::error_code error;
    // Errors are ignored: if the folder cannot be made, GetToFile cannot open its file and the
    // earlier picture is returned.
    std::filesystem::create_directories(target->parent_path(), error);
    if (!slot_.GetToFile(PhotoUrl(site, nickname), *target, kMaxPhotoBytes).ok) {
        return shown;
    }
    // A body of 70 bytes or fewer (below kMinPhotoBytes 71) counts as no photo. It is deleted and
    // none.jpg is shown, not standard player.jpg.
    if (std::filesystem::is_regular_file(*target, error) &&
        std::filesystem::file_size(*target, error) >= kMinPhotoBytes) {
        return *target;
    }
    std::filesystem::remove(*target, error);
    return ExistingOrNothing("players\\net\\none.jpg");
}

} // namespace quenlor::web
