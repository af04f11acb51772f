// The Block game's controller.
#include "variants/jeu_bg.h"

#include "common/random.h"

namespace quenlor {
namespace {

constexpr int kIdleFirstExtra = 400;
constexpr int kIdleSecondExtra = 500;

} // namespace

bool ControlJeu_bg::CanPlay(const Domino& domino, const std::vector<Extremite>& ends,
                            const std::vector<bool>& knocked, int seat) const {
    (void)knocked;
    (void)seat;
    if (!ends.empty() && ends.front().value == -1) {
        return true;
    }
    for (const Extremite& end : ends) {
        if (domino.Shows(end.value)) {
            return true;
        }
    }
    return false;
}

bool ControlJeu_bg::CanPlayOnEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends,
                                 const std::vector<bool>& knocked, int seat) const {
    (void)knocked;
    (void)seat;
    if (endIndex < 0 || endIndex >= static_cast<int>(ends.size())) {
        return false;
    }
    const int value = ends[static_cast<std::size_t>(endIndex)].value;
    return value == -1 || domino.Shows(value);
}

void ControlJeu_bg::PickOpeningRemark(const std::vector<Joueur>& players, int seat) {
    (void)seat;
    PickSometimes(players, Random(static_cast<int>(players.size())), static_cast<int>(Moment::MatchStart), 1);
}

void ControlJeu_bg::PickIdleRemark(const std::vector<Joueur>& players) {
    PickIdle(players, kIdleFirstExtra, kIdleSecondExtra);
}

void ControlJeu_bg::PickKnockRemark(const std::vector<Joueur>& players, int seat) {
    PickAlways(players, seat, static_cast<int>(Moment::Knock));
}

void ControlJeu_bg::PickPlayRemark(const std::vector<Joueur>& players, int seat) {
    PickAlways(players, seat, static_cast<int>(Moment::Play));
}

void ControlJeu_bg::PickRoundEndRemark(const std::vector<Joueur>& players,
                                       const std::vector<int>& roundWinners,
                                       const std::vector<int>& roundLosers) {
    PickWinnerOrLoser(players, roundWinners, roundLosers, static_cast<int>(Moment::RoundWinner),
                      static_cast<int>(Moment::RoundLoser));
}

void ControlJeu_bg::PickMatchEndRemark(const std::vector<Joueur>& players,
                                       const std::vector<int>& matchWinners,
                                       const std::vector<int>& matchLosers) {
    PickWinnerOrLoser(players, matchWinners, matchLosers, static_cast<int>(Moment::MatchWinner),
                      static_cast<int>(Moment::MatchLoser));
}

void ControlJeu_bg::PickSharedDefeatRemark(const std::vector<Joueur>& players,
                                           const std::vector<int>& matchWinners,
                                           const std::vector<int>& matchLosers) {
    (void)matchLosers;
    if (matchWinners.empty()) {
        return;
    }
    const int winner = matchWinners[static_cast<std::size_t>(Random(static_cast<int>(matchWinners.size())))];
    PickSometimes(players, winner, static_cast<int>(Moment::SharedDefeatWinner), 1);
}

} // namespace quenlor
