// Player profiles (players\*.omb): the keys of the profile, with the rule's behaviour left out.
#include "common/text_file.h"
#include "fuzz_support.h"
#include "players/joueur_profile.h"

#include <cstddef>
#include <cstdint>

using namespace quenlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::WriteFile(fuzz::WorkFolder() / "players" / "fuzz.omb", bytes);
    Joueur player;
    player.skipBehaviour = true;
    LoadProfile(player, "players\\fuzz.omb", "Block game");
    // The name is cut to fit the score board, and never in the middle of a character.
    fuzz::Check(IsValidUtf8(player.name), "the cut name is not UTF-8", player.name);
    const Joueur seated = CreateComputer("players\\fuzz.omb", "Block game", false, true, 0);
    fuzz::Check(seated.name == player.name && seated.level == player.level, "the seat's player differs");
    return 0;
}
