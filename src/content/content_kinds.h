// The four kinds of content the site offers and where each one lives: in the program folder,
// under the content base, inside its archive, and which site page lists it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quenlor::content {

enum class ContentKind { Player = 0, Scenery = 1, Language = 2, Texture = 3 };

struct ContentKindInfo {
    ContentKind kind;
    std::string_view localFolder;   // data path of the folder that receives the downloaded file
    std::string_view baseFolder;    // folder under the content base, with its trailing '/'
    std::string_view unpackFolder;  // data path of the folder an archive unpacks into ("" = program folder)
    std::string_view archivePrefix; // first folder of every entry, relative to the unpack folder ("" = any)
    int downloadPage;               // site page that lists this kind
    bool pageCarriesVersion;        // the page is opened with "&ver=" and the program version
};

inline constexpr ContentKindInfo kContentKinds[] = {
    {ContentKind::Player, "players", "players/", "", "players", 3, false},
    {ContentKind::Scenery, "themes", "themes/", "", "themes", 1, false},
    {ContentKind::Language, "lang", "languages/", "", "lang", 4, true},
    {ContentKind::Texture, "themes", "textures/", "themes\\textures", "", 2, false},
};

const ContentKindInfo& InfoOf(ContentKind kind);
// The kind a link's number names; none outside 0 to 3.
std::optional<ContentKind> KindFromNumber(std::uint64_t number);

} // namespace quenlor::content
