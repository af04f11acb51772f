// Slosh and its controller.
#include "variants/jeu_slosh.h"

#include "common/interface_texts.h"

#include <array>

namespace quenlor {
namespace {

// Slosh's rules.
struct SloshRules {
    const char* name;
    int setSize;
    int runLimit;
    int dealt;                         // per seat, whatever the number of seats
    std::array<int, 6> openingDoubles; // by round; the match lasts one round per entry
};
constexpr SloshRules kRules{"Slosh", 28, 4, 6, {4, 5, 6, 1, 2, 3}};
constexpr int kRounds = static_cast<int>(kRules.openingDoubles.size());

constexpr int kHumanSeat = 1;

// A seat builds on its own arm, and on the arm of the seat that played just before it (seat + 1)
// while that seat has knocked. The number of seats is the length of `knocked`.
bool mayUse(int seat, int endIndex, const std::vector<bool>& knocked) {
    if (endIndex == seat) {
        return true;
    }
    const int seats = static_cast<int>(knocked.size());
    const int previous = seats > 0 ? (seat + 1) % seats : -1;
    return previous >= 0 && endIndex == previous && knocked[static_cast<std::size_t>(previous)];
}

} // namespace

// Controller

bool ControlJeu_slosh::CanPlay(const Domino& domino, const std::vector<Extremite>& ends,
                               const std::vector<bool>& knocked, int seat) const {
    for (int end = 0; end < static_cast<int>(ends.size()); ++end) {
        if (CanPlayOnEnd(domino, end, ends, knocked, seat)) {
            return true;
        }
    }
    return false;
}

bool ControlJeu_slosh::CanPlayOnEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends,
                                    const std::vector<bool>& knocked, int seat) const {
    // An end at -1 shows no pip, so it never accepts a domino: the line is never empty in play.
    return endIndex >= 0 && endIndex < static_cast<int>(ends.size()) && mayUse(seat, endIndex, knocked) &&
           domino.Shows(ends[static_cast<std::size_t>(endIndex)].value);
}

// Slosh

Jeu_slosh::Jeu_slosh(VueHolder& view, const ListeOptions& options)
    : Jeu_fourway(view, options, BlockRules{kRules.name, kRules.setSize, kRules.runLimit},
                  std::make_unique<ControlJeu_slosh>()) {}

int Jeu_slosh::OpeningDouble(int round) {
    // Rounds past the sixth (a match continued after its end) cycle through the table again.
    const int index = ((round - 1) % kRounds + kRounds) % kRounds;
    return kRules.openingDoubles[static_cast<std::size_t>(index)];
}

int Jeu_slosh::DealCount() const {
    return kRules.dealt;
}

bool Jeu_slosh::OpenRound() {
    const int v = OpeningDouble(roundNumber);
    for (int seat = 0; seat < playerCount; ++seat) {
        Joueur& holder = players[static_cast<std::size_t>(seat)];
        for (std::size_t i = 0; i < holder.hand.size(); ++i) {
            if (holder.hand[i].first != v || holder.hand[i].second != v) {
                continue;
            }
            currentSeat = seat;
            DominoJoue move = holder.TakeFromHand(static_cast<int>(i), 0, ends[0].value);
            move.seat = seat;
            const std::string pips = std::to_string(v);
            message = holder.name + " " + Tr("puts") + " [" + pips + "-" + pips + "]";
            PlayDomino(move);
            View().RefreshScores();
            currentSeat = NextSeat(seat);
            humanOpens = currentSeat == kHumanSeat;
            View().RefreshScores();
            roundStarter = currentSeat;
            AddFourWayArms();
            // Seat s's arm becomes end s: the line's +x end, the arm towards -z, the line's -x
            // end, the arm towards +z.
            ends = {ends[1], ends[3], ends[0], ends[2]};
            return true;
        }
    }
    return false;
}

void Jeu_slosh::ScoreRound() {
    Jeu_bg::ScoreRound();
    FollowSingleWinner(*this);
}

bool Jeu_slosh::MatchTargetReached() const {
    return roundNumber >= kRounds;
}

} // namespace quenlor
