// The steps Muggins, Five up, Sniff and All fives share: free opening, fives scored while the
// line grows, drawing instead of knocking, and the round's pips charged rounded to five.
#include "variants/jeu_fives.h"

#include "common/interface_texts.h"
#include "common/random.h"

#include <algorithm>

namespace quenlor {
namespace {

constexpr int kIdleExtra = 5;
constexpr int kHumanSeat = 1;

} // namespace

// Controller

void ControlJeu_fives::PickIdleRemark(const std::vector<Joueur>& players) {
    PickIdle(players, kIdleExtra, kIdleExtra);
}

// Construction

Jeu_fives::Jeu_fives(VueHolder& view, const ListeOptions& options, const FivesRules& rules,
                     std::unique_ptr<ControlJeu> controller)
    : Jeu_bg(view, options, rules.block, std::move(controller)), fives_(rules) {}

int Jeu_fives::DealCount() const {
    return fives_.dealt[static_cast<std::size_t>(std::clamp(playerCount, 2, 4) - 2)];
}

bool Jeu_fives::MatchTargetReached() const {
    const int target = playerCount == 2 ? fives_.targetTwoSeats : fives_.targetMoreSeats;
    return std::any_of(players.begin(), players.end(),
                       [target](const Joueur& p) { return p.score >= target; });
}

// Round

void Jeu_fives::Deal() {
    Jeu_bg::Deal();
    if (fives_.doublesAtDeal == DoublesAtDeal::InLine) {
        doublesInLine = true;
    } else if (fives_.doublesAtDeal == DoublesAtDeal::Crosswise) {
        doublesInLine = false;
    }
}

void Jeu_fives::StartRound(int starter) {
    (void)starter;
    // Cleared before the shared first steps, whose score refresh should already show them.
    for (Joueur& p : players) {
        p.roundPoints = 0;
    }
    spinnerSet = false;
    BeginRound();
    if (!roundStarted) {
        // The round's first seat opens with any domino; nothing is laid for it.
        currentSeat = roundNumber == 1 || nextStarter == -1 ? Random(playerCount) : nextStarter;
        roundStarter = currentSeat;
        humanOpens = currentSeat == kHumanSeat;
        View().RefreshScores();
    }
    roundStarted = true;
}

// Turns

bool Jeu_fives::OpensSpinner(int endIndex) const {
    if (fives_.spinners == Spinners::None) {
        return false;
    }
    // While only the round's first domino lies on the table both ends point at it: an opening
    // double opens its cross ends when its second side is played on.
    if (!ends[static_cast<std::size_t>(endIndex)].lastIsDouble || ends[0].lastIndex == ends[1].lastIndex) {
        return false;
    }
    return fives_.spinners == Spinners::EveryDouble || !spinnerSet;
}

void Jeu_fives::ScoreFives(int seat) {
    const int total = EndsTotal(fives_.skipNotCounted);
    if (total % 5 == 0) {
        Joueur& player = players[static_cast<std::size_t>(seat)];
        player.score += total;
        player.roundPoints += total;
        // The move's history record was made before these points; an undo of a later move
        // must return to the score with them.
        RecordScoresOfLastMove();
    }
}

void Jeu_fives::EndRound() {
    roundOver = true;
    // A seat's rise over the round is what it scored in fives less what its hand costs now, so
    // a seat that went out after scoring always beats one left holding dominoes.
    std::vector<int> rise;
    rise.reserve(players.size());
    for (Joueur& p : players) {
        const int paid = RoundedToFive(p.HandPips());
        p.score -= paid;
        rise.push_back(p.roundPoints - paid);
    }
    BiggestRiseWinners(rise);
}

void Jeu_fives::PlayTurn(const std::optional<DominoJoue>& received) {
    (void)received;
    const auto turn = BeginTurn();
    if (!turn) {
        return;
    }
    const bool wasPending = turn->wasPending;
    const int seat = turn->seat;
    const DominoJoue move = GetMove(seat);
    Joueur& player = players[static_cast<std::size_t>(seat)];

    const bool laid = !move.knock && !move.waiting && move.domino.has_value();
    bool turnPasses = laid;
    if (laid) {
        if (OpensSpinner(move.endIndex)) {
            if (fives_.spinners == Spinners::FirstDouble) {
                spinnerSet = true;
                doublesInLine = false;
            }
            AddSpinnerArms(move.endIndex);
        }
        LayMove(move);
        ScoreFives(seat);
    } else if (move.knock) {
        AnnounceKnock(seat);
        // A seat that drew keeps the turn and is asked again on the next tick.
        turnPasses = !DrawOrKnock(seat, 1);
    }

    if (player.hand.empty()) {
        nextStarter = seat;
        EndRound();
    } else if (std::all_of(knocked.begin(), knocked.end(), [](bool k) { return k; })) {
        std::fill(handVisible.begin(), handVisible.end(), true);
        nextStarter = Random(playerCount);
        EndRound();
    } else if (turnPasses) {
        currentSeat = NextSeat(seat);
        if (move.knock) {
            RecordMove(move);
        }
    }

    CloseMatchAtTarget();
    restartMatch = false;
    EndOfTurnTalk();
    View().RefreshScores();
    pendingSeen = wasPending && !pendingFlag;
}

} // namespace quenlor
