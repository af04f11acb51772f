// Opening a saved game, and the save dialog's file name rule.
#include "variants/open_saved_game.h"

#include "engine/saved_game.h"
#include "options/liste_options.h"
#include "players/joueur_profile.h"
#include "variants/variant_table.h"

#include <algorithm>

namespace quenlor {
namespace {

constexpr int kHumanSeat = 1;
constexpr std::size_t kShortestKeptExtension = 4;

// The picture that faces the human from the player's seat, chosen as when the seats are created.
std::string seatPhotoOf(const Joueur& player) {
    switch (player.seat) {
    case 0:
        return player.leftPhotoPath;
    case 2:
        return player.rightPhotoPath;
    case 3:
        return player.photoPath;
    default:
        return {};
    }
}

// The seats take the file's players, and with them their pictures.
void loadSeatPlayer(Joueur& player, const std::string& profilePath, const std::string& ruleName) {
    LoadProfile(player, profilePath, ruleName);
    player.seatPhoto = seatPhotoOf(player);
}

OpenedGame failure(std::string message) {
    return {nullptr, Status::Error(std::move(message))};
}

// The deal, opening and table of a fresh game, which the loaded position then replaces.
void prepareTable(Jeu& game) {
    game.NewMatch();
    game.Controller().PickOpeningRemark(game.players, game.currentSeat);
    game.Deal();
    game.StartRound(-1);
    game.humanOpens = false;
    game.View().RebuildScene(false);
    game.message.clear();
    game.roundOver = false;
}

// Puts the loaded position on the view: seat photos, the line, the hands, the scores.
void showPosition(Jeu& game) {
    VueJeu& view = game.View();
    for (std::size_t seat = 0; seat < game.players.size(); ++seat) {
        game.handVisible[seat] = static_cast<int>(seat) == kHumanSeat;
        view.SetPlayerPhoto(static_cast<int>(seat), game.players[seat].seatPhoto);
    }
    view.dropMarkers.assign(game.ends.size(), false);
    for (std::size_t n = 0; n < game.playedDominoes.size(); ++n) {
        view.PutOnTable(game.playedDominoes[n].domino.value_or(Domino()), static_cast<int>(n + 1));
    }
    for (std::size_t seat = 0; seat < game.players.size(); ++seat) {
        const std::vector<Domino>& hand = game.players[seat].hand;
        for (std::size_t j = 0; j < hand.size(); ++j) {
            view.AddToHand(static_cast<int>(seat), static_cast<int>(j), game.handVisible[seat], hand[j]);
        }
    }
    view.RefreshScores();
    if (game.lastSeat == kHumanSeat) {
        view.ClearHighlight();
    }
}

} // namespace

OpenedGame OpenSavedGame(const std::filesystem::path& file, VueHolder& view, ListeOptions& options) {
    const std::optional<std::string> rule = GetRegleFromFile(file);
    if (!rule) {
        return failure("The saved game " + file.string() + " cannot be read or is empty.");
    }
    const SavedGameRead read = ReadSavedGame(file);
    if (!read.game) {
        return failure(read.status.message());
    }

    const int previousCount = options.numberOfPlayers;
    options.numberOfPlayers = static_cast<int>(read.game->players.size());
    std::unique_ptr<Jeu> game = CreateVariant(*rule, view, options);
    if (!game) {
        options.numberOfPlayers = previousCount;
        return failure("The saved game " + file.string() + " is a game of \"" + *rule +
                       "\", which this program does not play.");
    }

    prepareTable(*game);
    const Status loaded = game->LoadGame(file, loadSeatPlayer);
    if (!loaded) {
        // A variant with a fixed number of seats cannot take another count of players.
        options.numberOfPlayers = previousCount;
        return failure(loaded.message());
    }
    game->RestoreAfterLoad();
    showPosition(*game);
    game->roundStarted = true;
    options.rule = game->ruleName;
    return {std::move(game), Status::Ok()};
}

std::string WithSaveExtension(const std::string& name) {
    const std::string extension = std::filesystem::path(name).extension().string();
    return extension.size() < kShortestKeptExtension ? name + ".gme" : name;
}

} // namespace quenlor
