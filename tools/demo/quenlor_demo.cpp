// A seeded demonstration round in the terminal: the engine deals, opens with the highest
// double and lets every seat lay its first legal domino until one goes out or all knock.
#include "common/random.h"
#include "engine/jeu.h"
#include "options/liste_options.h"
#include "variants/jeu_bg.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

using namespace quenlor;

// A run without arguments deals a round seeded with 1 to four seats.
struct Arguments {
    std::uint64_t seed = 1;
    int players = 4;
};

// Each option must be followed by its value; anything else, a lone option at the end included,
// prints the usage and fails. A value must be a non-negative base-10 number with nothing after it.
// For example, --players 5 passes that check and then fails the 2-to-4 range.
bool parseArguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--seed" || arg == "--players") && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0) {
                std::cerr << arg << " takes a whole number\n";
                return false;
            }
            if (arg == "--seed") {
                args.seed = static_cast<std::uint64_t>(value);
            } else if (value >= 2 && value <= 4) {
                args.players = static_cast<int>(value);
            } else {
                std::cerr << "--players takes 2, 3 or 4\n";
                return false;
            }
        } else {
            std::cerr << "usage: quenlor-demo [--seed N] [--players 2-4]\n";
            return false;
        }
    }
    return true;
}

// A domino with halves 6 and 4 shows as [6-4].
std::string show(const Domino& d) {
    return "[" + std::to_string(d.first) + "-" + std::to_string(d.second) + "]";
}

std::string showHand(const Joueur& p) {
    std::string text;
    for (const Domino& d : p.hand) {
        text += show(d) + " ";
    }
    return text;
}

// Lays the seat's domino at handIndex on the first end that takes it.
void lay(Jeu& game, int seat, int handIndex) {
    const Domino d = game.players[static_cast<std::size_t>(seat)].hand[static_cast<std::size_t>(handIndex)];
    int end = 0;
    // Callers pass a domino that CanPlay accepts, because this search over the ends has no bound
    // of its own.
    while (!game.Controller().CanPlayOnEnd(d, end, game.ends, game.knocked, seat)) {
        ++end;
    }
    // The move records the chosen end and that end's value and is given the seat before it is
    // played. The printed line reads back the last played domino.
    DominoJoue move = game.players[static_cast<std::size_t>(seat)].TakeFromHand(
        handIndex, end, game.ends[static_cast<std::size_t>(end)].value);
    move.seat = seat;
    game.PlayDomino(move);
    std::cout << game.players[static_cast<std::size_t>(seat)].name << " puts "
              << show(*game.playedDominoes.back().domino) << "\n";
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        return 2;
    }
    // The seed is set before the shuffle, so one seed always gives the same deal.
    SetRandomSeed(args.seed);

    VueJeu view;
    VueHolder holder(view);
    const ListeOptions options;
    // The controller is set on the view before the game is built on the holder.
    view.controller = std::make_unique<ControlJeu_bg>();
    Jeu game(holder, options);
    game.playerCount = args.players;
    // Names are taken by seat; with at most four seats, the index stays in range.
    const char* names[] = {"Left", "Me", "Right", "Opposite"};
    game.players.resize(static_cast<std::size_t>(args.players));
    game.handVisible.assign(static_cast<std::size_t>(args.players), true);
    game.knocked.assign(static_cast<std::size_t>(args.players), false);
    game.ends.assign(2, Extremite());
    game.ends[0].direction = 2;
    game.ends[0].runLimit = game.ends[1].runLimit = 4;

    game.boneyard.Shuffle();
    // Two seats get seven dominoes each, while three or four get five, dealt one per seat per
    // pass. Four seats take 20 dominoes.
    const int perSeat = args.players == 2 ? 7 : 5;
    for (int k = 0; k < perSeat; ++k) {
        for (int s = 0; s < args.players; ++s) {
            game.players[static_cast<std::size_t>(s)].ReceiveDomino(*game.boneyard.Draw());
        }
    }
    std::cout << "Seed " << args.seed << ", " << args.players << " players\n";
    for (int s = 0; s < args.players; ++s) {
        Joueur& p = game.players[static_cast<std::size_t>(s)];
        p.seat = s;
        p.name = names[s];
        std::cout << "  " << p.name << ": " << showHand(p) << "\n";
    }

    // The highest double opens; with none, the first seat opens with its first domino.
    int opener = 0;
    int openIndex = 0;
    // Doubles are tried from 6 down and seats in order, and found stops all three loops at the
    // first match. With no [6-6] and a [5-5] at seat 2, seat 2 opens; with no double at all, seat
    // 0 opens with its first domino.
    for (int v = 6, found = 0; v >= 0 && !found; --v) {
        for (int s = 0; s < args.players && !found; ++s) {
            const auto& hand = game.players[static_cast<std::size_t>(s)].hand;
            for (std::size_t i = 0; i < hand.size() && !found; ++i) {
                if (hand[i].first == v && hand[i].second == v) {
                    opener = s;
                    openIndex = static_cast<int>(i);
                    found = 1;
                }
            }
        }
    }
    game.currentSeat = opener;
    lay(game, opener, openIndex);

    int seat = opener;
    int knocksInARow = 0;
    // The round is blocked once every seat has knocked in a row; any play resets the count.
    while (knocksInARow < args.players) {
        // Turns move down by one seat and wrap around: with four seats, seat 1 is followed by 0,
        // then 3.
        seat = seat == 0 ? args.players - 1 : seat - 1;
        game.currentSeat = seat;
        Joueur& p = game.players[static_cast<std::size_t>(seat)];
        int playable = -1;
        // The first domino in hand order that can be played is laid.
        for (std::size_t i = 0; i < p.hand.size() && playable < 0; ++i) {
            if (game.Controller().CanPlay(p.hand[i], game.ends, game.knocked, seat)) {
                playable = static_cast<int>(i);
            }
        }
        if (playable < 0) {
            std::cout << p.name << " knocks\n";
            ++knocksInARow;
            continue;
        }
        knocksInARow = 0;
        lay(game, seat, playable);
        // A seat that empties its hand ends the program at once with status 0.
        if (p.hand.empty()) {
            std::cout << p.name << " went out and wins the round\n";
            return 0;
        }
    }
    std::cout << "The game is blocked. Pips left:";
    for (const Joueur& p : game.players) {
        std::cout << " " << p.name << " " << p.HandPips();
    }
    std::cout << "\n";
    return 0;
}
