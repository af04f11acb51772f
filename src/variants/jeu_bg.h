// The Block game, the reference variant: two to four seats, a double-six set, no drawing; play
// until a seat goes out or nobody can play. Its steps are the pattern the other variants follow.
#pragma once

#include "engine/control_jeu.h"
#include "engine/jeu.h"

#include <deque>
#include <string>
#include <vector>

namespace quenlor {

class ControlJeu_bg : public ControlJeu {
public:
    bool CanPlay(const Domino& domino, const std::vector<Extremite>& ends, const std::vector<bool>& knocked,
                 int seat) const override;
    bool CanPlayOnEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends,
                      const std::vector<bool>& knocked, int seat) const override;

    // A random seat greets the table with probability n / (n + 1).
    void PickOpeningRemark(const std::vector<Joueur>& players, int seat) override;
    // Rare chance remarks: + 400 and + 500 on the two idle lists.
    void PickIdleRemark(const std::vector<Joueur>& players) override;
    // A seat that plays or knocks speaks whenever its list has a sentence.
    void PickKnockRemark(const std::vector<Joueur>& players, int seat) override;
    void PickPlayRemark(const std::vector<Joueur>& players, int seat) override;
};

// What the block games differ in, in one table per variant.
struct BlockRules {
    std::string ruleName;
    int setSize = 28;
    int runLimit = 4;
    // Seats the variant always plays with; 0 takes the "Number of players" option. A four-seat
    // game dealt with fewer seats would never find its opening double and deal forever.
    int seats = 0;
};

class Jeu_bg : public Jeu {
public:
    // Seats and players from the options: "Number of players", the four seat files, "Player
    // name" and "Apply tactic".
    Jeu_bg(VueHolder& view, const ListeOptions& options);

    DominoJoue GetMove(int seat) override;
    DominoJoue ChooseMove(int seat) override;
    void NewMatch() override;
    void Deal() override;
    void StartRound(int starter) override;
    void PlayTurn(const std::optional<DominoJoue>& move) override;
    void ClearTable() override;
    void CancelRound() override;

    // The seat that plays after `seat`.
    virtual int NextSeat(int seat) const;

    // Whether the finished match reached the statistics log, for the window to report.
    Status matchLogStatus = Status::Ok();

    // Test hook: each deal takes the next of these as the boneyard's order instead of shuffling.
    std::deque<std::vector<Domino>> scriptedDeals;

protected:
    // Web games create their players themselves and show no photos.
    enum class Seating { Local, Web };
    Jeu_bg(VueHolder& view, const ListeOptions& options, BlockRules rules,
           std::unique_ptr<ControlJeu> controller, Seating seating = Seating::Local);

    // Steps the block games share.
    // The start of every turn: clears the message and the turn flags and takes the pending
    // flag. Nothing (the turn does nothing) once the round or the match is over.
    struct TurnStart {
        int seat;
        bool wasPending;
    };
    std::optional<TurnStart> BeginTurn(bool setLastSeat = true);
    // The knock remark and the "knocks" message of a seat that cannot play.
    void AnnounceKnock(int seat);
    // The first steps of every round: count it, reseed, forget the last round's table talk,
    // history and knocks.
    void BeginRound();
    void CreateLocalPlayers();
    void ShuffleOrScript();
    void DealHands(int perSeat);
    // Lays the highest double from 6-6 down among the first `searchDepth` dominoes of each hand.
    // False when no seat holds one.
    bool OpenWithHighestDouble(std::size_t searchDepth);
    // Lays a seat's move and writes the "puts" message.
    void LayMove(const DominoJoue& move);
    // Lowest pip count wins a blocked game; ties share it.
    void BlockedWinners();
    void WentOut(int seat);
    std::vector<int> OtherSeats(const std::vector<int>& seats) const;
    void EndOfTurnTalk();

    // Steps of the variants that draw, score fives or open spinners (shared_steps.cpp).
    // A seat that cannot play draws one domino while the boneyard holds at least
    // `minimumInBoneyard`; otherwise it knocks for good. True when it drew.
    bool DrawOrKnock(int seat, std::size_t minimumInBoneyard);
    // Appends the two cross ends of a spinner on end `endIndex`, placed around its double.
    void AddSpinnerArms(int endIndex);
    // The fives total: every end's value, twice after a double; `skipNotCounted` leaves out
    // the arms nothing has been laid on yet.
    int EndsTotal(bool skipNotCounted) const;
    // Pips rounded to the nearest multiple of five (3 and 4 round up).
    static int RoundedToFive(int pips);
    // The seats whose score rose the most over the round win (ties kept); the others lose.
    // `rise` holds every seat's rise, by seat.
    void BiggestRiseWinners(const std::vector<int>& rise);
    // Ends the match once the round is over and the target is reached: the highest scores win
    // (ties kept), the others lose, and the match goes into the statistics log.
    void CloseMatchAtTarget();
    // Points won after a domino was laid must reach that move's history record, or taking back
    // a later move would restore the scores without them.
    void RecordScoresOfLastMove();

    // Dominoes dealt per seat; 0 deals nothing and leaves the boneyard as it is (the server deals).
    virtual int DealCount() const;
    // Scores the finished round and sets who starts the next one.
    virtual void ScoreRound();
    virtual bool MatchTargetReached() const;

    BlockRules rules_;
};

} // namespace quenlor
