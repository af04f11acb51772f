// Hand operations of a player.
#include "engine/joueur.h"

#include <utility>

namespace quenlor {

// Holds a player's hand in the order it was dealt, turns a chosen domino into a move, totals the
// hand's pips, and serves table-talk reactions from an optional shared profile.
void Joueur::ReceiveDomino(const Domino& domino) {
    hand.push_back(domino);
}

DominoJoue Joueur::TakeFromHand(int handIndex, int endIndex, int endValue) {
    const Domino& held = hand.at(static_cast<std::size_t>(handIndex));
    DominoJoue move;
    // The copy is made before the erase below, because the erase leaves `held` dangling.
    move.domino = Domino(held.first, held.second);
    move.endIndex = endIndex;
    // Side is 1 when the first value matches the end. Held (5,3) on an end showing 5 gives side 1;
    // on an end showing 3 it gives side 2.
    move.side = held.first == endValue ? 1 : 2;
    move.handIndex = handIndex;
    hand.erase(hand.begin() + handIndex);
    return move;
}

void Joueur::ClearHand() {
    hand.clear();
}

int Joueur::HandPips() const {
    int pips = 0;
    for (const Domino& d : hand) {
        pips += d.Pips();
    }
    return pips;
}

void Joueur::SetRegle(Regle profile) {
    regle.emplace(std::move(profile));
}

std::span<const ReactionOrale> Joueur::Reactions(int moment) const {
    if (!regle || moment < 0 || moment >= static_cast<int>(regle->oralEvents.size())) {
        return {};
    }
    return regle->oralEvents[static_cast<std::size_t>(moment)].reactions;
}

} // namespace quenlor
