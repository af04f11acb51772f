// Notes on deals and laid dominoes, taken from the watched game.
#include "sim/table_watcher.h"

#include <algorithm>
#include <array>

namespace quenlor {
namespace {

// Values run from 0 to 9 in every set in use.
constexpr int kValues = 10;

int key(const Domino& d) {
    return std::max(d.first, d.second) * kValues + std::min(d.first, d.second);
}

// The set's dominoes (in set order) that none of the places holds; a double set holds each twice.
std::vector<Domino> missingFrom(const Paquet& fresh, const std::vector<const std::vector<Domino>*>& places) {
    std::array<int, kValues * kValues> held{};
    for (const std::vector<Domino>* place : places) {
        for (const Domino& d : *place) {
            ++held[static_cast<std::size_t>(key(d))];
        }
    }
    std::vector<Domino> missing;
    for (const Domino& d : fresh.dominoes) {
        int& count = held[static_cast<std::size_t>(key(d))];
        if (count > 0) {
            --count;
        } else {
            missing.push_back(d);
        }
    }
    return missing;
}

} // namespace

std::vector<SeenEvent> TableWatcher::Take() {
    settleDeal();
    std::vector<SeenEvent> seen;
    seen.swap(events_);
    return seen;
}

void TableWatcher::RebuildScene(bool keepDominoes) {
    if (keepDominoes || !recording_) {
        return;
    }
    settleDeal();
    dealing_ = true;
    // Deal runs before StartRound counts the round.
    dealRound_ = game_->roundNumber + 1;
}

void TableWatcher::PutOnTable(const Domino& domino, int number) {
    (void)domino;
    (void)number;
    if (!recording_) {
        return;
    }
    settleDeal();
    // PlayDomino shows the domino once it is in the line and the ends have moved.
    events_.push_back(LaidDomino{game_->playedDominoes.back(), game_->ends});
}

void TableWatcher::settleDeal() {
    if (!dealing_) {
        return;
    }
    dealing_ = false;
    SeenDeal deal;
    deal.round = dealRound_;
    deal.again = dealRound_ == lastDealRound_;
    lastDealRound_ = dealRound_;
    std::vector<const std::vector<Domino>*> places;
    for (const Joueur& p : game_->players) {
        deal.hands.push_back(p.hand);
        places.push_back(&p.hand);
    }
    deal.boneyard = game_->boneyard.dominoes;
    places.push_back(&game_->boneyard.dominoes);
    std::vector<Domino> line;
    for (const DominoJoue& move : game_->playedDominoes) {
        line.push_back(move.domino.value_or(Domino()));
    }
    places.push_back(&line);
    deal.aside = missingFrom(Paquet(game_->boneyard.size), places);
    events_.push_back(std::move(deal));
}

} // namespace quenlor
