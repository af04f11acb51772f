// The variant controller: may this domino be played (here), and table talk. A picked remark
// is only stored; the main loop hands it to the sound part after each tick.
#pragma once

#include "engine/domino.h"
#include "engine/joueur.h"

#include <string>
#include <vector>

namespace quenlor {

class ControlJeu {
public:
    ControlJeu() = default;
    virtual ~ControlJeu() = default;

    // Slots, in order.
    virtual bool CanPlay(const Domino& domino, const std::vector<Extremite>& ends,
                         const std::vector<bool>& knocked, int seat) const = 0;
    virtual bool CanPlayOnEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends,
                              const std::vector<bool>& knocked, int seat) const = 0;
    virtual void PickOpeningRemark(const std::vector<Joueur>& players, int seat) {
        (void)players;
        (void)seat;
    }
    virtual void PickIdleRemark(const std::vector<Joueur>& players) { (void)players; }
    virtual void PickKnockRemark(const std::vector<Joueur>& players, int seat) {
        (void)players;
        (void)seat;
    }
    virtual void PickPlayRemark(const std::vector<Joueur>& players, int seat) {
        (void)players;
        (void)seat;
    }
    virtual void ClearRemark();

    // End of a round or match: 3/5 a random winner speaks, 2/5 a random loser.
    void PickRoundEndRemark(const std::vector<Joueur>& players, const std::vector<int>& roundWinners,
                            const std::vector<int>& roundLosers);
    void PickMatchEndRemark(const std::vector<Joueur>& players, const std::vector<int>& matchWinners,
                            const std::vector<int>& matchLosers);
    // A match lost by several seats: a random winner speaks with probability n / (n + 1).
    void PickSharedDefeatRemark(const std::vector<Joueur>& players, const std::vector<int>& matchWinners,
                                const std::vector<int>& matchLosers);

    int speaker = 0;    // seat whose remark is pending; -1 none
    std::string remark; // voice file of that seat's player; an empty remark is never played

protected:
    // The Block game's legality, which most variants share: a domino may open an empty line
    // (end 0 still at -1) or show the value of an end.
    static bool MatchesSomeEnd(const Domino& domino, const std::vector<Extremite>& ends);
    static bool MatchesEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends);

    // The pickers' building blocks: each leaves the controller unchanged when the list of that
    // moment is empty.

    // Picks a random reaction of the moment; always speaks when the list has any.
    void PickAlways(const std::vector<Joueur>& players, int seat, int moment);
    // Draws r = Random(n + extra) and speaks reaction r when r < n, so remarks come with
    // probability n / (n + extra).
    void PickSometimes(const std::vector<Joueur>& players, int seat, int moment, int extra);
    // Picks from the moment's list of a random seat among `seats`; nothing when it is empty.
    void PickFromRandomSeat(const std::vector<Joueur>& players, const std::vector<int>& seats, int moment);
    // The idle pickers' shape: 2/5 list 4 with Random(n + extraSecond), 3/5 list 3 with
    // Random(n + extraFirst), each from a random seat.
    void PickIdle(const std::vector<Joueur>& players, int extraFirst, int extraSecond);

private:
    void PickWinnerOrLoser(const std::vector<Joueur>& players, const std::vector<int>& winners,
                           const std::vector<int>& losers, int winnerMoment, int loserMoment);
    void Speak(const std::vector<Joueur>& players, int seat, int moment, int reaction);
};

} // namespace quenlor
