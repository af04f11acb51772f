// Sedma: four seats share the whole set, a double opens, the line then grows one way only, and
// doubles laid in rising order score; the highest points so far win each round.
#pragma once

#include "variants/jeu_bg.h"

namespace quenlor {

class ControlJeu_sedma : public ControlJeu_bg {
public:
    // An empty line takes only a double; an end closed by the line's direction takes nothing.
    bool CanPlay(const Domino& domino, const std::vector<Extremite>& ends, const std::vector<bool>& knocked,
                 int seat) const override;
    bool CanPlayOnEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends,
                      const std::vector<bool>& knocked, int seat) const override;
    void PickIdleRemark(const std::vector<Joueur>& players) override;
};

class Jeu_sedma : public Jeu_bg {
public:
    // Always four seats, whatever the "Number of players" option says: with fewer the whole set
    // could not be dealt, and rounds of empty hands would score nothing, forever.
    Jeu_sedma(VueHolder& view, const ListeOptions& options);

    void Deal() override;
    void StartRound(int starter) override;
    void PlayTurn(const std::optional<DominoJoue>& received) override;

protected:
    int DealCount() const override;
    // The highest points so far win the round; the seat after this round's starter opens the next.
    void ScoreRound() override;

private:
    // The length of the rising run of doubles that the last double laid completes.
    int RisingDoubles() const;
};

} // namespace quenlor
