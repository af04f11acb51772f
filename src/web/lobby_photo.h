// The user's own photo in the lobby: the default pictures of players\net\ and the photo the
// site keeps for the nickname, fetched into players\net\<nickname>.jpg.
#pragma once

#include "web/http_slot.h"
#include "web/web_requests.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace quenlor::web {

// A fetched photo of this size or less is no photo.
inline constexpr std::uintmax_t kMinPhotoBytes = 71;
inline constexpr qint64 kMaxPhotoBytes = 2 * 1024 * 1024;

// Where the nickname's photo is kept, below the program folder; none for a nickname that
// would name a file outside players\net\ (a separator, a control character, a drive).
std::optional<std::filesystem::path> PhotoFile(std::string_view nickname);

class OwnPhoto {
public:
    // The picture to show now (empty for nothing): players\net\none.jpg; when signed in,
    // players\net\standard player.jpg, then the fetched photo when it holds more than 70 bytes.
    // A fetch that fails leaves the picture as it was.
    std::filesystem::path Refresh(const WebEndpoints& site, std::string_view nickname, bool signedIn);

private:
    HttpSlot slot_;
};

} // namespace quenlor::web
