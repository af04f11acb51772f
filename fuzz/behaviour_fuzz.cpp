// A player's behaviour file (players\<folder>\<rule>.def) over its rule file, and the tactic
// chooser running the lists read from them. The input is the rule file, a file break, then
// the behaviour file.
#include "common/random.h"
#include "fuzz_support.h"
#include "options/liste_options.h"
#include "players/regle_file.h"
#include "players/tactic_chooser.h"
#include "variants/variant_table.h"

#include <cstddef>
#include <cstdint>

using namespace quenlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::SplitFiles(std::string_view(reinterpret_cast<const char*>(data), size), 2);
    fuzz::WriteFile(fuzz::WorkFolder() / "games" / "Block game.def", parts[0]);
    fuzz::WriteFile(fuzz::WorkFolder() / "players" / "Fuzz" / "Block game.def", parts[1]);
    Regle regle = CreateRegle("Block game");
    LoadRule(regle);
    LoadPlayerBehaviour(regle, "Fuzz");
    const std::size_t reactions = regle.oralEvents.empty() ? 0 : regle.oralEvents.front().reactions.size();
    // An event may list no tactic (an empty block reads so): the chooser then picks any playable
    // domino, which the moves below check.

    // Every seat of a fresh deal chooses with these lists; the choice is a domino of its hand.
    // Seeded, so that a crash found replays with its input.
    SetRandomSeed(size);
    ListeOptions options;
    options.numberOfPlayers = 2 + static_cast<int>(reactions % 3);
    VueJeu view;
    VueHolder holder(view);
    std::unique_ptr<Jeu> game = CreateVariant("Block game", holder, options);
    fuzz::Check(game != nullptr, "no Block game variant");
    game->NewMatch();
    game->Deal();
    game->StartRound(-1);
    for (std::size_t seat = 0; seat < game->players.size(); ++seat) {
        Joueur& player = game->players[seat];
        player.SetRegle(regle);
        player.applyTactic = true;
        game->currentSeat = static_cast<int>(seat);
        const DominoJoue move = ChooseComputerMove(*game);
        if (move.domino) {
            fuzz::Check(
                move.handIndex >= 0 && static_cast<std::size_t>(move.handIndex) < player.hand.size() &&
                    player.hand[static_cast<std::size_t>(move.handIndex)].first == move.domino->first &&
                    player.hand[static_cast<std::size_t>(move.handIndex)].second == move.domino->second,
                "the chosen domino is not in the seat's hand");
        }
    }
    return 0;
}
