// Bringing a game to a known position on the real view.
#include "table_position.h"

#include "common/program_path.h"
#include "common/random.h"
#include "common/text_format.h"
#include "players/joueur_profile.h"
#include "variants/open_saved_game.h"
#include "variants/variant_table.h"

#include <algorithm>
#include <system_error>

namespace quenlor {
namespace {

constexpr int kHumanSeat = 1;

} // namespace

// Preset 1 is also returned for any number other than 2, 3 or 4.
Observateur ToolCameraPreset(int k) {
    switch (k) {
    case 2:
        return {0, 1.88, -3.09, 10.02, -1.78, "[CAMERA 2]"};
    case 3:
        return {0, 1.75, -2.2, 20, 0, "[CAMERA 3]"};
    case 4:
        return {0.5, 1.4, -3.0, 12, 12, "[CAMERA 4]"};
    default:
        return {0, 1.79, -3.39, 15.02, -1.79, "[CAMERA 1]"};
    }
}

// On any failure, status_ is set and the constructor returns early, so the view or the game may
// not exist. Callers check status() first.
Table::Table(const TablePosition& position) {
    SetProgramFolder(position.dataFolder);
    options_.ResetDefaults();
    options_.programDirectory = position.dataFolder.string() + "/";
    options_.gameView = 2;
    options_.previousGameView = 2;
    // Camera slots 0 to 3 get presets 1 to 4. The chosen camera is clamped, so 7 picks slot 3 and
    // 0 picks slot 0.
    for (int k = 1; k <= 4; ++k) {
        options_.cameras[static_cast<std::size_t>(k - 1)] = ToolCameraPreset(k);
    }
    options_.observerIndex = std::clamp(position.camera, 1, 4) - 1;
    options_.displayTextures = true;
    options_.displayBackgroundTexture = true;
    options_.displayTableTexture = true;
    options_.displayDominoesTexture = true;
    options_.switchLightOn = true;
    options_.rule = position.rule;
    options_.numberOfPlayers = position.players;
    options_.playerName = "You";
    options_.leftPlayerFile = SeatPlayerFile("hiro.omb", position.rule);
    options_.meFile = "standard player.omb";
    options_.rightPlayerFile = SeatPlayerFile("lise.omb", position.rule);
    options_.oppositePlayerFile = SeatPlayerFile("marta.omb", position.rule);
    if (!position.themeFile.empty()) {
        // Loading a missing scenery would create it with the defaults: a misspelt name must not
        // leave new files in the data folder.
        std::error_code ec;
        const bool exists = std::filesystem::is_regular_file(
            ResolvePath(position.dataFolder, "themes\\" + position.themeFile), ec);
        if (exists) {
            theme_ = Theme::Load(position.themeFile, options_.programDirectory);
        }
        if (!exists || !theme_.loaded) {
            status_ = Status::Error("no scenery \"" + position.themeFile + "\" in " +
                                    (position.dataFolder / "themes").string());
            return;
        }
    }

    view_ = std::make_unique<VueJeu_3D>(options_, theme_);
    view_->Resize(position.width, position.height);
    holder_ = std::make_unique<VueHolder>(*view_);
    // The seed is set before the match is dealt, so one seed always gives the same deal.
    SetRandomSeed(position.seed);

    // An empty room has a view but no game.
    if (position.emptyRoom) {
        return;
    }
    if (!position.savedGame.empty()) {
        OpenedGame opened = OpenSavedGame(position.savedGame, *holder_, options_);
        if (!opened.game) {
            // A failed open that gives no reason still gets a message.
            status_ =
                opened.status.ok() ? Status::Error("the saved game could not be opened") : opened.status;
            return;
        }
        game_ = std::move(opened.game);
    } else {
        const std::vector<std::string> names = VariantNames();
        // Rule names are compared without regard to case before the variant is created.
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& name) { return EqualsIgnoreCase(name, position.rule); })) {
            status_ = Status::Error("unknown rule \"" + position.rule + "\"");
            return;
        }
        game_ = CreateVariant(position.rule, *holder_, options_);
        Jeu& g = *game_;
        if (!position.humanPlays) {
            // The computer plays the human's seat, as in an autoplay.
            g.players[kHumanSeat].kind = kComputer;
            g.autoPlay = true;
        }
        g.NewMatch();
        g.Deal();
        g.StartRound(-1);
        // At most position.turns turns are played. Play stops earlier at the end of the round or
        // match, or, when the human plays, at seat 1's turn so that the human moves next.
        for (int turn = 0; turn < position.turns && !g.roundOver && !g.matchOver; ++turn) {
            if (position.humanPlays && g.currentSeat == kHumanSeat) {
                break;
            }
            g.PlayTurn(std::nullopt);
        }
        // The view shows the result when play has ended the round.
        if (g.roundOver || g.matchOver) {
            view_->ShowRoundEnd(g.roundWinners, g.roundLosers, g.matchWinners, g.matchLosers);
        }
    }
    if (position.allHandsUp) {
        Jeu& g = *game_;
        for (int seat = 0; seat < static_cast<int>(g.players.size()); ++seat) {
            const auto& hand = g.players[static_cast<std::size_t>(seat)].hand;
            // RemoveFromHand at index 0 runs hand.size()+1 times for the seat. Then each domino is
            // added back at its own index, face up.
            for (std::size_t k = 0; k <= hand.size(); ++k) {
                view_->RemoveFromHand(seat, 0);
            }
            for (std::size_t i = 0; i < hand.size(); ++i) {
                view_->AddToHand(seat, static_cast<int>(i), true, hand[i]);
            }
        }
    }
    // The layout is marked out of date so that RefreshLayout redoes it.
    view_->layoutDirty = true;
    view_->RefreshLayout();
}

Table::~Table() {
    // The game holds the view's controller and published links; it goes first.
    game_.reset();
}

} // namespace quenlor
