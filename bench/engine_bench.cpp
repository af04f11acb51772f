// Engine core costs: shuffling and dealing a set, laying a line and taking it back.
#include "common/random.h"
#include "engine/jeu.h"
#include "options/liste_options.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quenlor;

// Each iteration builds a fresh set of the given size, shuffles it and deals five dominoes to each
// of four players in turn, 20 draws in all, so every size benchmarked must hold at least 20
// dominoes.
void BM_ShuffleAndDeal(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    SetRandomSeed(1);
    std::vector<Joueur> players(4);
    for (auto _ : state) {
        Paquet set(size);
        set.Shuffle();
        for (Joueur& p : players) {
            // Hands are emptied first; without it they would keep growing across iterations and
            // the cost would change with the iteration count.
            p.ClearHand();
        }
        for (int k = 0; k < 5; ++k) {
            for (Joueur& p : players) {
                p.ReceiveDomino(*set.Draw());
            }
        }
        // Keeps the dealing from being optimised away.
        benchmark::DoNotOptimize(players.front().hand.data());
    }
}
BENCHMARK(BM_ShuffleAndDeal)->Arg(28)->Arg(55)->Arg(110);

// Lays a whole shuffled set where it fits (about 20 dominoes), then takes every move back.
void BM_PlayAndUndoLine(benchmark::State& state) {
    VueJeu view;
    VueHolder holder(view);
    const ListeOptions options;
    SetRandomSeed(7);
    // Shuffled once, outside the loop, so every iteration lays the same dominoes in the same
    // order.
    Paquet set(28);
    set.Shuffle();
    std::int64_t laid = 0;
    for (auto _ : state) {
        Jeu game(holder, options);
        game.players.resize(2);
        game.handVisible.assign(2, false);
        game.knocked.assign(2, false);
        game.ends.assign(2, Extremite());
        game.ends[0].direction = 2;
        for (const Domino& d : set.dominoes) {
            int end = -1;
            // Takes the first end that is still empty (value -1) or whose value the domino shows;
            // a domino fitting neither end is skipped.
            for (int e = 0; e < 2 && end < 0; ++e) {
                const int v = game.ends[static_cast<std::size_t>(e)].value;
                if (v == -1 || d.Shows(v)) {
                    end = e;
                }
            }
            if (end < 0) {
                continue;
            }
            // The domino passes through player 0's hand so that TakeFromHand builds the move from
            // the last hand slot, where it has just been put.
            game.players[0].ReceiveDomino(d);
            DominoJoue move =
                game.players[0].TakeFromHand(static_cast<int>(game.players[0].hand.size()) - 1, end,
                                             game.ends[static_cast<std::size_t>(end)].value);
            game.PlayDomino(move);
            ++laid;
        }
        // Undoes down to a single played domino, so the first domino laid stays on the table.
        for (std::size_t k = game.playedDominoes.size(); k > 1; --k) {
            game.UndoMove();
        }
        benchmark::DoNotOptimize(game.ends.data());
    }
    // laid is summed over all iterations; kIsRate divides it by the elapsed time.
    state.counters["dominoes/s"] = benchmark::Counter(static_cast<double>(laid), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayAndUndoLine);

} // namespace
