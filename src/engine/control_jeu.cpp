// Table talk shared by every variant's controller.
#include "engine/control_jeu.h"

#include "common/random.h"

namespace quenlor {
namespace {

// Zero for a seat outside the table, so every picker leaves an out-of-range seat silent.
int reactionCount(const std::vector<Joueur>& players, int seat, int moment) {
    if (seat < 0 || seat >= static_cast<int>(players.size())) {
        return 0;
    }
    return static_cast<int>(players[static_cast<std::size_t>(seat)].Reactions(moment).size());
}

} // namespace

// A speaker of -1 and an empty remark both mean nothing is pending.
void ControlJeu::ClearRemark() {
    speaker = -1;
    remark.clear();
}

// Only end 0 is checked for -1: before the round's first domino any domino may open. With no ends
// at all nothing matches.
bool ControlJeu::MatchesSomeEnd(const Domino& domino, const std::vector<Extremite>& ends) {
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

// An index outside the ends is never playable; an end still at -1 accepts any domino.
bool ControlJeu::MatchesEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends) {
    if (endIndex < 0 || endIndex >= static_cast<int>(ends.size())) {
        return false;
    }
    const int value = ends[static_cast<std::size_t>(endIndex)].value;
    return value == -1 || domino.Shows(value);
}

// No bounds checks: callers pass a seat that reactionCount found valid and a reaction below that
// list's size.
void ControlJeu::Speak(const std::vector<Joueur>& players, int seat, int moment, int reaction) {
    speaker = seat;
    remark = players[static_cast<std::size_t>(seat)]
                 .Reactions(moment)[static_cast<std::size_t>(reaction)]
                 .soundPath;
}

// Relies on Random(n) staying below n, since the result indexes the list.
void ControlJeu::PickAlways(const std::vector<Joueur>& players, int seat, int moment) {
    const int n = reactionCount(players, seat, moment);
    if (n > 0) {
        Speak(players, seat, moment, Random(n));
    }
}

// Example: 3 reactions and extra 1 draw over four outcomes; draws 0 to 2 speak that reaction, draw
// 3 stays silent.
void ControlJeu::PickSometimes(const std::vector<Joueur>& players, int seat, int moment, int extra) {
    const int n = reactionCount(players, seat, moment);
    if (n > 0) {
        const int r = Random(n + extra);
        if (r < n) {
            Speak(players, seat, moment, r);
        }
    }
}

// If the drawn seat has no reactions for the moment nobody speaks; no other seat is tried.
void ControlJeu::PickFromRandomSeat(const std::vector<Joueur>& players, const std::vector<int>& seats,
                                    int moment) {
    if (seats.empty()) {
        return;
    }
    const int seat = seats[static_cast<std::size_t>(Random(static_cast<int>(seats.size())))];
    PickAlways(players, seat, moment);
}

// Random(5) values 3 and 4 choose IdleSecond, 0 to 2 IdleFirst; the seat is drawn before the
// reaction.
void ControlJeu::PickIdle(const std::vector<Joueur>& players, int extraFirst, int extraSecond) {
    const int playerCount = static_cast<int>(players.size());
    if (Random(5) >= 3) {
        PickSometimes(players, Random(playerCount), static_cast<int>(Moment::IdleSecond), extraSecond);
    } else {
        PickSometimes(players, Random(playerCount), static_cast<int>(Moment::IdleFirst), extraFirst);
    }
}

// Draws 0 to 2 of Random(5) give winners the word, 3 and 4 losers; an empty chosen list means
// silence, with no fallback to the other list.
void ControlJeu::PickWinnerOrLoser(const std::vector<Joueur>& players, const std::vector<int>& winners,
                                   const std::vector<int>& losers, int winnerMoment, int loserMoment) {
    if (Random(5) <= 2) {
        PickFromRandomSeat(players, winners, winnerMoment);
    } else {
        PickFromRandomSeat(players, losers, loserMoment);
    }
}

void ControlJeu::PickRoundEndRemark(const std::vector<Joueur>& players, const std::vector<int>& roundWinners,
                                    const std::vector<int>& roundLosers) {
    PickWinnerOrLoser(players, roundWinners, roundLosers, static_cast<int>(Moment::RoundWinner),
                      static_cast<int>(Moment::RoundLoser));
}

void ControlJeu::PickMatchEndRemark(const std::vector<Joueur>& players, const std::vector<int>& matchWinners,
                                    const std::vector<int>& matchLosers) {
    PickWinnerOrLoser(players, matchWinners, matchLosers, static_cast<int>(Moment::MatchWinner),
                      static_cast<int>(Moment::MatchLoser));
}

// matchLosers is ignored; only a winner may speak.
void ControlJeu::PickSharedDefeatRemark(const std::vector<Joueur>& players,
                                        const std::vector<int>& matchWinners,
                                        const std::vector<int>& matchLosers) {
    (void)matchLosers;
    if (matchWinners.empty()) {
        return;
    }
    const int winner = matchWinners[static_cast<std::size_t>(Random(static_cast<int>(matchWinners.size())))];
    // Extra 1: with 4 reactions the winner speaks 4 times in 5.
    PickSometimes(players, winner, static_cast<int>(Moment::SharedDefeatWinner), 1);
}

} // namespace quenlor
