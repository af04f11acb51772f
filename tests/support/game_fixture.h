// A bare game on a recording view: players, two ends as the Block game sets them, and a helper
// that lays a chosen domino for a seat.
#pragma once

#include "engine/jeu.h"
#include "options/liste_options.h"
#include "support/recording_view.h"

#include <gtest/gtest.h>

#include <memory>

namespace quenlor::testing {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override { Seat(4); }

    // Rebuilds the game with `count` seats and a fresh pair of ends.
    void Seat(int count) {
        game.reset();
        game = std::make_unique<Jeu>(holder, options);
        game->playerCount = count;
        game->players.assign(static_cast<std::size_t>(count), Joueur());
        for (int s = 0; s < count; ++s) {
            game->players[static_cast<std::size_t>(s)].seat = s;
        }
        game->handVisible.assign(static_cast<std::size_t>(count), false);
        game->handVisible[1] = true;
        game->knocked.assign(static_cast<std::size_t>(count), false);
        game->ends.assign(2, Extremite());
        game->ends[0].direction = 2;
        game->ends[1].direction = 0;
        game->ends[0].runLimit = game->ends[1].runLimit = 4;
        view.calls.clear();
    }

    // Gives the seat the domino and lays it on the end, as a variant's turn does.
    DominoJoue Lay(int seat, Domino domino, int endIndex) {
        Joueur& player = game->players[static_cast<std::size_t>(seat)];
        player.ReceiveDomino(domino);
        game->currentSeat = seat;
        DominoJoue move = player.TakeFromHand(static_cast<int>(player.hand.size()) - 1, endIndex,
                                              game->ends[static_cast<std::size_t>(endIndex)].value);
        move.seat = seat;
        game->PlayDomino(move);
        return game->playedDominoes.back();
    }

    RecordingView view;
    VueHolder holder{view};
    ListeOptions options;
    std::unique_ptr<Jeu> game;
    const double u = 0.24;
};

} // namespace quenlor::testing
