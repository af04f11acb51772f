// Rule files (games\<rule>.def): the header, the oral events and the lists of tactics.
#include "fuzz_support.h"
#include "players/regle_file.h"

#include <cstddef>
#include <cstdint>

using namespace quenlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::WriteFile(fuzz::WorkFolder() / "games" / "Fuzz.def", bytes);
    Regle regle = CreateRegle("Fuzz");
    if (!LoadRule(regle)) {
        return 0;
    }
    // The bounds the seat choice and the game options count on.
    fuzz::Check(regle.gameTime >= 1 && regle.difficulty >= 1 && regle.ruleNumber3 >= 1 &&
                    regle.minPlayers >= 1,
                "a header number below 1");
    fuzz::Check(regle.maxPlayers <= 4, "more than four players");
    return 0;
}
