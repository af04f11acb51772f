// The Draw game and its controller.
#include "variants/jeu_drawgame.h"

#include "common/interface_texts.h"
#include "common/random.h"

#include <algorithm>
#include <array>

namespace quenlor {
namespace {

// The Draw game's rules.
struct DrawGameRules {
    const char* name;
    int setSize;
    int runLimit;
    std::array<int, 3> dealt; // per seat with 2, 3 and 4 seats
    int idleExtra;            // added to the length of each idle list when a remark is drawn
};
constexpr DrawGameRules kRules{"Draw game", 28, 4, {7, 7, 6}, 5};

constexpr int kHumanSeat = 1;
// DrawOrKnock draws while the boneyard holds at least this many.
constexpr std::size_t kDrawWhileAtLeast = 1;

} // namespace

void ControlJeu_drawgame::PickIdleRemark(const std::vector<Joueur>& players) {
    PickIdle(players, kRules.idleExtra, kRules.idleExtra);
}

void FollowSingleWinner(Jeu& game) {
    game.nextStarter = game.roundWinners.size() == 1 ? game.roundWinners.front() : game.roundStarter;
    game.roundStarter = game.nextStarter;
}

Jeu_drawgame::Jeu_drawgame(VueHolder& view, const ListeOptions& options)
    : Jeu_bg(view, options, BlockRules{kRules.name, kRules.setSize, kRules.runLimit},
             std::make_unique<ControlJeu_drawgame>()) {}

int Jeu_drawgame::DealCount() const {
    return kRules.dealt[static_cast<std::size_t>(std::clamp(playerCount, 2, 4) - 2)];
}

void Jeu_drawgame::Deal() {
    // Every round's first domino, if a double, lies crosswise; only the later ones lie in line.
    doublesInLine = false;
    Jeu_bg::Deal();
}

void Jeu_drawgame::StartRound(int starter) {
    (void)starter;
    BeginRound();
    if (!roundStarted) {
        if (roundNumber == 1 || nextStarter == -1) {
            currentSeat = Random(playerCount);
            humanOpens = currentSeat == kHumanSeat;
            View().RefreshScores();
            roundStarter = currentSeat;
        } else {
            currentSeat = NextSeat(roundStarter);
            roundStarter = currentSeat;
            humanOpens = currentSeat == kHumanSeat;
            View().RefreshScores();
        }
    }
    roundStarted = true;
}

bool Jeu_drawgame::CanPlayAny(int seat) const {
    const ControlJeu& control = Controller();
    const auto& hand = players[static_cast<std::size_t>(seat)].hand;
    return std::any_of(hand.begin(), hand.end(),
                       [&](const Domino& d) { return control.CanPlay(d, ends, knocked, seat); });
}

void Jeu_drawgame::PlayTurn(const std::optional<DominoJoue>& received) {
    // The seat would knock (GetMove knocks exactly when nothing is playable): while the boneyard
    // lasts it draws instead. With an empty boneyard the knock is the Block game's.
    if (!roundOver && !matchOver && !boneyard.dominoes.empty() && !CanPlayAny(currentSeat)) {
        DrawingTurn();
        return;
    }
    Jeu_bg::PlayTurn(received);
    if (!playedDominoes.empty()) {
        doublesInLine = true;
    }
}

void Jeu_drawgame::DrawingTurn() {
    const auto turn = BeginTurn();
    const int seat = turn->seat;
    const bool wasPending = turn->wasPending;
    AnnounceKnock(seat);
    DrawOrKnock(seat, kDrawWhileAtLeast);
    restartMatch = false;
    View().RefreshScores();
    pendingSeen = wasPending && !pendingFlag;
}

void Jeu_drawgame::ScoreRound() {
    Jeu_bg::ScoreRound();
    FollowSingleWinner(*this);
}

} // namespace quenlor
