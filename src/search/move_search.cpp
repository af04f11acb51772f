// Determinised search: each deal of the hidden dominoes is set up in a silent game of the rule,
// every candidate move is laid in it, and the round is played out by a quick policy or, near its
// end, searched exactly.
#include "search/move_search.h"

#include "common/random.h"
#include "search/hidden_deal.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

namespace quenlor {
namespace {

// Outcome weights: a round won, and a match won or lost, count beyond the points they bring.
constexpr double kRoundWon = 10;
constexpr double kMatchWon = 100;
// A playout that has not ended by then is scored as it stands.
constexpr int kMaxTurns = 400;
// The playout policy lays its heaviest domino, except this share of turns, where it lays any.
constexpr int kRandomMovePercent = 25;
// Positions an exact search visits in one deal; past them it plays out.
constexpr int kExactNodes = 600;

// A silent game of one rule and seat count, kept between searches: building one reads the
// player files.
struct Table {
    std::string rule;
    int players = 0;
    VueJeu view;
    VueHolder holder{view};
    ListeOptions options;
    std::unique_ptr<Jeu> game;
};

Table& TableFor(const std::string& rule, int players, const ShadowGames& games) {
    thread_local std::vector<std::unique_ptr<Table>> tables;
    for (const auto& t : tables) {
        if (t->rule == rule && t->players == players) {
            return *t;
        }
    }
    auto t = std::make_unique<Table>();
    t->rule = rule;
    t->players = players;
    t->options.numberOfPlayers = players;
    // Seats without a profile: nobody speaks, and the tactic lists are never asked.
    for (std::string* file : {&t->options.leftPlayerFile, &t->options.meFile, &t->options.rightPlayerFile,
                              &t->options.oppositePlayerFile}) {
        *file = "";
    }
    t->game = games.Create(rule, players, t->holder, t->options);
    Jeu& g = *t->game;
    g.quiet = true;
    g.webGame = 1; // a finished match writes no statistics line
    for (Joueur& p : g.players) {
        p.kind = kLocalHuman; // every move comes in through the view, chosen here
        p.regle.reset();
    }
    tables.push_back(std::move(t));
    return *tables.back();
}

// Everything a round's play reads and changes, to set a game to and take it back from.
struct Position {
    std::vector<std::vector<Domino>> hands;
    std::vector<int> scores;
    std::vector<int> roundPoints;
    std::vector<Domino> boneyard;
    std::vector<Domino> aside;
    std::vector<DominoJoue> played;
    std::vector<Extremite> ends;
    std::vector<bool> knocked;
    int currentSeat = 0;
    int roundNumber = 0;
    int roundStarter = 0;
    int nextStarter = -1;
    int lastSeat = 0;
    int moveCount = 0;
    bool doublesInLine = false;
    bool pendingFlag = false;
    bool humanOpens = false;
};

Position FromView(const SeatView& view, HiddenDeal deal) {
    Position p;
    p.hands = std::move(deal.hands);
    p.scores = view.scores;
    p.roundPoints = view.roundPoints;
    p.boneyard = std::move(deal.boneyard);
    p.aside = std::move(deal.aside);
    p.played = view.played;
    p.ends = view.ends;
    p.knocked = view.knocked;
    p.currentSeat = view.currentSeat;
    p.roundNumber = view.roundNumber;
    p.roundStarter = view.roundStarter;
    p.nextStarter = view.nextStarter;
    p.lastSeat = view.lastSeat;
    p.moveCount = view.moveCount;
    p.doublesInLine = view.doublesInLine;
    p.pendingFlag = view.pendingFlag;
    p.humanOpens = view.humanOpens;
    return p;
}

Position Capture(Jeu& g, const ShadowGames& games) {
    Position p;
    for (const Joueur& player : g.players) {
        p.hands.push_back(player.hand);
        p.scores.push_back(player.score);
        p.roundPoints.push_back(player.roundPoints);
    }
    p.boneyard = g.boneyard.dominoes;
    if (const std::vector<Domino>* aside = games.Aside(g)) {
        p.aside = *aside;
    }
    p.played = g.playedDominoes;
    p.ends = g.ends;
    p.knocked = g.knocked;
    p.currentSeat = g.currentSeat;
    p.roundNumber = g.roundNumber;
    p.roundStarter = g.roundStarter;
    p.nextStarter = g.nextStarter;
    p.lastSeat = g.lastSeat;
    p.moveCount = g.moveCount;
    p.doublesInLine = g.doublesInLine;
    p.pendingFlag = g.pendingFlag;
    p.humanOpens = g.humanOpens;
    return p;
}

void SetUp(Jeu& g, const Position& p, const ShadowGames& games) {
    for (std::size_t s = 0; s < g.players.size(); ++s) {
        Joueur& player = g.players[s];
        player.hand = p.hands[s];
        player.score = p.scores[s];
        player.roundPoints = p.roundPoints[s];
    }
    g.boneyard.dominoes = p.boneyard;
    if (std::vector<Domino>* aside = games.Aside(g)) {
        *aside = p.aside;
    }
    g.playedDominoes = p.played;
    g.ends = p.ends;
    g.knocked = p.knocked;
    g.currentSeat = p.currentSeat;
    g.roundNumber = p.roundNumber;
    g.roundStarter = p.roundStarter;
    g.nextStarter = p.nextStarter;
    g.lastSeat = p.lastSeat;
    g.moveCount = p.moveCount;
    g.doublesInLine = p.doublesInLine;
    g.pendingFlag = p.pendingFlag;
    g.humanOpens = p.humanOpens;
    g.roundStarted = true;
    g.roundOver = false;
    g.matchOver = false;
    g.restartMatch = false;
    g.roundWinners.clear();
    g.roundLosers.clear();
    g.matchWinners.clear();
    g.matchLosers.clear();
    g.handVisible.assign(g.players.size(), false);
    g.moves.clear();
    g.passes.clear();
    g.View().dropMarkers.assign(g.ends.size(), false);
    g.RestoreAfterLoad();
}

struct Move {
    int handIndex;
    int endIndex;
};

std::vector<Move> LegalMoves(const Jeu& g) {
    std::vector<Move> moves;
    const int seat = g.currentSeat;
    const ControlJeu& control = g.Controller();
    const auto& hand = g.players[static_cast<std::size_t>(seat)].hand;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (!control.CanPlay(hand[i], g.ends, g.knocked, seat)) {
            continue;
        }
        for (std::size_t e = 0; e < g.ends.size(); ++e) {
            if (control.CanPlayOnEnd(hand[i], static_cast<int>(e), g.ends, g.knocked, seat)) {
                moves.push_back(Move{static_cast<int>(i), static_cast<int>(e)});
            }
        }
    }
    return moves;
}

// One tick for the seat to play: its move, or a pass (a knock or a draw) when it has none.
void Play(Jeu& g, const std::optional<Move>& move) {
    VueJeu& v = g.View();
    v.moveReady = move.has_value();
    if (move) {
        v.moveHandIndex = move->handIndex;
        v.moveEndIndex = move->endIndex;
    }
    g.PlayTurn(std::nullopt);
    v.moveReady = false;
}

bool Over(const Jeu& g) {
    return g.roundOver || g.matchOver;
}

std::size_t InHands(const Jeu& g) {
    std::size_t n = 0;
    for (const Joueur& p : g.players) {
        n += p.hand.size();
    }
    return n;
}

// The outcome for `seat`: its rise of score less the others' mean rise, and the premiums.
struct Outcome {
    double value = 0;
    double points = 0;
    double roundWin = 0;
};

Outcome Score(const Jeu& g, int seat, const std::vector<int>& scoresBefore) {
    Outcome o;
    double others = 0;
    const int n = static_cast<int>(g.players.size());
    for (int s = 0; s < n; ++s) {
        const int rise =
            g.players[static_cast<std::size_t>(s)].score - scoresBefore[static_cast<std::size_t>(s)];
        if (s == seat) {
            o.points = rise;
        } else {
            others += rise;
        }
    }
    o.value = o.points - (n > 1 ? others / (n - 1) : 0);
    const auto has = [seat](const std::vector<int>& seats) {
        return std::find(seats.begin(), seats.end(), seat) != seats.end();
    };
    if (has(g.roundWinners)) {
        o.roundWin = 1.0 / static_cast<double>(g.roundWinners.size());
    }
    o.value += kRoundWon * o.roundWin;
    if (g.matchOver) {
        o.value += has(g.matchWinners) ? kMatchWon / static_cast<double>(g.matchWinners.size()) : -kMatchWon;
    }
    return o;
}

Move PolicyMove(const Jeu& g, const std::vector<Move>& moves, SearchRandom& rng) {
    if (rng.Below(100) < kRandomMovePercent) {
        return moves[static_cast<std::size_t>(rng.Below(static_cast<int>(moves.size())))];
    }
    const auto& hand = g.players[static_cast<std::size_t>(g.currentSeat)].hand;
    const auto heavier = [&](const Move& a, const Move& b) {
        return hand[static_cast<std::size_t>(a.handIndex)].Pips() <
               hand[static_cast<std::size_t>(b.handIndex)].Pips();
    };
    return *std::max_element(moves.begin(), moves.end(), heavier);
}

void Playout(Jeu& g, SearchRandom& rng) {
    for (int turn = 0; turn < kMaxTurns && !Over(g); ++turn) {
        const std::vector<Move> moves = LegalMoves(g);
        if (moves.empty()) {
            Play(g, std::nullopt);
        } else {
            Play(g, PolicyMove(g, moves, rng));
        }
    }
}

class ExactSearch {
public:
    ExactSearch(Jeu& g, const ShadowGames& games, int seat, const std::vector<int>& scoresBefore,
                SearchRandom& rng)
        : g_(g), games_(games), seat_(seat), scoresBefore_(scoresBefore), rng_(rng) {}

    // The value of the position in the game for the seat, every other seat playing against it
    // (the boneyard's order is the deal's).
    Outcome Value(double alpha, double beta, int depth) {
        if (Over(g_) || depth >= kMaxTurns) {
            return Score(g_, seat_, scoresBefore_);
        }
        if (++nodes_ > kExactNodes) {
            Playout(g_, rng_);
            return Score(g_, seat_, scoresBefore_);
        }
        const std::vector<Move> moves = LegalMoves(g_);
        if (moves.empty()) {
            Play(g_, std::nullopt);
            return Value(alpha, beta, depth + 1);
        }
        const bool mine = g_.currentSeat == seat_;
        const Position here = Capture(g_, games_);
        std::optional<Outcome> best;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            if (i > 0) {
                SetUp(g_, here, games_);
            }
            Play(g_, moves[i]);
            const Outcome o = Value(alpha, beta, depth + 1);
            if (!best || (mine ? o.value > best->value : o.value < best->value)) {
                best = o;
            }
            if (mine) {
                alpha = std::max(alpha, o.value);
            } else {
                beta = std::min(beta, o.value);
            }
            if (alpha >= beta) {
                break;
            }
        }
        return *best;
    }

private:
    Jeu& g_;
    const ShadowGames& games_;
    int seat_;
    const std::vector<int>& scoresBefore_;
    SearchRandom& rng_;
    int nodes_ = 0;
};

// What the move itself does: the points it scores on the line, or that it ends the round (whose
// points depend on the hidden hands, so they are left to the search).
void Immediate(Jeu& g, const Position& start, const Move& move, int seat, const ShadowGames& games,
               MoveValue& value) {
    SetUp(g, start, games);
    const int before = g.players[static_cast<std::size_t>(seat)].score;
    Play(g, move);
    value.endsRound = Over(g);
    value.pointsNow = value.endsRound ? 0 : g.players[static_cast<std::size_t>(seat)].score - before;
}

} // namespace

SearchResult SearchMove(const SeatView& view, const SearchSettings& settings, const ShadowGames& games) {
    SearchResult result;
    const auto& hand = view.hand;
    // The engine draws from the program's generator for its table talk: put it back afterwards.
    const RandomStateScope keepGenerator;
    Table& table = TableFor(view.ruleName, view.playerCount, games);
    Jeu& g = *table.game;
    SearchRandom rng(settings.seed);

    // The candidates, from the position as the seat sees it (its own hand is all that counts).
    const Position seen = FromView(view, SampleHiddenDeal(view, g.Controller(), rng));
    SetUp(g, seen, games);
    g.currentSeat = view.seat;
    const std::vector<Move> moves = LegalMoves(g);
    if (moves.empty()) {
        result.knock = true;
        return result;
    }
    for (const Move& m : moves) {
        MoveValue mv;
        mv.handIndex = m.handIndex;
        mv.endIndex = m.endIndex;
        mv.domino = hand[static_cast<std::size_t>(m.handIndex)];
        result.moves.push_back(mv);
    }
    Position atTurn = seen;
    atTurn.currentSeat = view.seat;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        Immediate(g, atTurn, moves[i], view.seat, games, result.moves[i]);
    }
    if (moves.size() == 1) {
        return result;
    }

    const auto started = std::chrono::steady_clock::now();
    std::vector<Outcome> totals(moves.size());
    for (int sample = 0; sample < settings.samples; ++sample) {
        if (sample > 0) {
            const std::chrono::duration<double, std::milli> spent =
                std::chrono::steady_clock::now() - started;
            if (spent.count() >= settings.budgetMs) {
                break;
            }
        }
        Position deal = FromView(view, SampleHiddenDeal(view, g.Controller(), rng));
        deal.currentSeat = view.seat;
        const std::uint64_t playoutSeed = rng.Next();
        for (std::size_t i = 0; i < moves.size(); ++i) {
            SetUp(g, deal, games);
            Play(g, moves[i]);
            Outcome o;
            // The same playout draws for every candidate, so that they differ by the move alone.
            SearchRandom playout(playoutSeed);
            const bool drawing = !g.boneyard.dominoes.empty() && games.Draws(g);
            if (!drawing && InHands(g) <= static_cast<std::size_t>(std::max(settings.exactHandTotal, 0))) {
                ExactSearch search(g, games, view.seat, view.scores, playout);
                o = search.Value(-std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::infinity(), 0);
            } else {
                Playout(g, playout);
                o = Score(g, view.seat, view.scores);
            }
            totals[i].value += o.value;
            totals[i].points += o.points;
            totals[i].roundWin += o.roundWin;
        }
        ++result.samples;
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const double n = std::max(result.samples, 1);
        result.moves[i].expected = totals[i].value / n;
        result.moves[i].points = totals[i].points / n;
        result.moves[i].roundWins = totals[i].roundWin / n;
    }
    std::stable_sort(result.moves.begin(), result.moves.end(),
                     [](const MoveValue& a, const MoveValue& b) { return a.expected > b.expected; });
    return result;
}

} // namespace quenlor
