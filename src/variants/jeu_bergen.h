// Bergen, and the turn it shares with Double Bergen and Seven-Toed Pete: dominoes set aside after
// the deal, drawing while the boneyard holds enough, points for the domino just laid, the
// opening double's arms and another turn for some dominoes.
#pragma once

#include "variants/jeu_bg.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace quenlor {

// What the three games differ in besides their points, one table each.
struct BergenRules {
    enum class Opening {
        LowestDouble, // laid at once by its holder, every round
        Free,         // a random seat, then the seat that went out; any legal domino
    };

    BlockRules block;
    std::array<int, 3> perSeat{}; // dominoes dealt with 2, 3 and 4 seats
    int setAside = 0;             // drawn after the deal and kept out of the round
    int openingPoints = 0;        // won by the holder of the lowest double
    // A seat that cannot play draws while the boneyard holds at least this many.
    std::size_t drawWhileAtLeast = 1;
    Opening opening = Opening::LowestDouble;
    // The opening double opens two more ends once both its sides are covered.
    bool spinner = false;
    // A seat that goes out shows every hand.
    bool showHandsWhenOut = true;
    int targetTwoSeats = 0;
    int targetMoreSeats = 0;
};

class Jeu_bergenFamily : public Jeu_bg {
public:
    void NewMatch() override;
    void Deal() override;
    void StartRound(int starter) override;
    void PlayTurn(const std::optional<DominoJoue>& received) override;
    void ClearTable() override;

    // This round's dominoes kept out of play: in no hand, and never drawn.
    std::vector<Domino> setAside;

protected:
    Jeu_bergenFamily(VueHolder& view, const ListeOptions& options, BergenRules rules,
                     std::unique_ptr<ControlJeu> controller);

    // Points `seat` wins for the domino it has just laid on `endIndex`.
    virtual int PointsForLaid(int seat, int endIndex) const = 0;
    // The seat that laid this domino plays again.
    virtual bool PlaysAgain(const Domino& laid) const;
    void ScoreRound() override = 0;

    int DealCount() const override;
    bool MatchTargetReached() const override;

private:
    // False when no seat holds a double.
    bool OpenWithLowestDouble();
    void OpenFreely();
    void EndWentOut(int seat);
    void EndBlocked();

    BergenRules bergen_;
};

class ControlJeu_bergen : public ControlJeu_bg {
public:
    void PickIdleRemark(const std::vector<Joueur>& players) override;
};

class Jeu_bergen : public Jeu_bergenFamily {
public:
    Jeu_bergen(VueHolder& view, const ListeOptions& options);

protected:
    // Both ends of the line showing the same number.
    int PointsForLaid(int seat, int endIndex) const override;
    // The first round winner scores.
    void ScoreRound() override;
};

} // namespace quenlor
