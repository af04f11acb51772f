// The move searcher: what it is given is what the seat knows, and it finds the best move of end
// positions whose best move is known.
#include "search/move_search.h"

#include "common/program_path.h"
#include "common/random.h"
#include "engine/paquet.h"
#include "search/seat_view.h"
#include "support/temp_dir.h"
#include "variants/expert_player.h"
#include "variants/jeu_bergen.h"
#include "variants/variant_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quenlor {
namespace {

// Settings whose time budget is never reached, so that the same starting number always gives
// the same choice.
SearchSettings Untimed(int samples, std::uint64_t seed) {
    SearchSettings s;
    s.samples = samples;
    s.budgetMs = 1e9;
    s.seed = seed;
    return s;
}

bool Same(const Domino& a, const Domino& b) {
    return a.first == b.first && a.second == b.second;
}

class MoveSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ProgramFolder();
        SetProgramFolder(dir_.path()); // no player files: seats without profiles play at random
        SetRandomSeed(77);
    }
    void TearDown() override {
        game.reset();
        SetProgramFolder(saved_);
        ClearRandomSeed();
    }

    void NewGame(const std::string& rule, int seats) {
        options.numberOfPlayers = seats;
        game.reset();
        game = CreateVariant(rule, holder, options);
        ASSERT_NE(game, nullptr) << rule;
        for (Joueur& p : game->players) {
            p.kind = kComputer;
        }
        game->quiet = true;
        game->webGame = 1; // no statistics line
        game->NewMatch();
        game->Deal();
        game->StartRound(-1);
    }

    // Deals the dominoes `seat` cannot see again among the other hands, the boneyard and the
    // dominoes kept aside, every count kept. False when there was nothing to change.
    bool ShuffleHidden(int seat, std::mt19937& rng) {
        std::vector<std::vector<Domino>*> places;
        for (int s = 0; s < game->playerCount; ++s) {
            if (s != seat) {
                places.push_back(&game->players[static_cast<std::size_t>(s)].hand);
            }
        }
        places.push_back(&game->boneyard.dominoes);
        if (auto* bergen = dynamic_cast<Jeu_bergenFamily*>(game.get())) {
            places.push_back(&bergen->setAside);
        }
        std::vector<Domino> hidden;
        for (const auto* place : places) {
            hidden.insert(hidden.end(), place->begin(), place->end());
        }
        const std::vector<Domino> before = hidden;
        std::shuffle(hidden.begin(), hidden.end(), rng);
        std::size_t k = 0;
        for (auto* place : places) {
            for (Domino& d : *place) {
                d = hidden[k++];
            }
        }
        return !std::equal(hidden.begin(), hidden.end(), before.begin(), Same);
    }

    VueJeu view;
    VueHolder holder{view};
    ListeOptions options;
    std::unique_ptr<Jeu> game;

private:
    testing::TempDir dir_;
    std::filesystem::path saved_;
};

// In every variant, at several moments of a round: the searcher's ranking of the seat's moves,
// values included, stays the same whatever the dominoes it cannot see are.
TEST_F(MoveSearchTest, TheOtherHandsAndTheBoneyardNeverChangeTheChoice) {
    std::mt19937 rng(3);
    int compared = 0;
    for (const std::string& rule : VariantNames()) {
        for (const int seats : {2, 4}) {
            SCOPED_TRACE(rule + ", " + std::to_string(seats) + " seats");
            NewGame(rule, seats);
            for (int tick = 0; tick < 12 && !game->roundOver && !game->matchOver; ++tick) {
                const int seat = game->currentSeat;
                if (tick % 3 == 2) {
                    const SearchSettings settings = Untimed(6, 11 + static_cast<std::uint64_t>(tick));
                    const SearchResult before =
                        SearchMove(BuildSeatView(*game, seat), settings, VariantShadowGames());
                    if (!ShuffleHidden(seat, rng)) {
                        continue;
                    }
                    const SearchResult after =
                        SearchMove(BuildSeatView(*game, seat), settings, VariantShadowGames());
                    ASSERT_EQ(after.moves.size(), before.moves.size());
                    EXPECT_EQ(after.knock, before.knock);
                    for (std::size_t i = 0; i < before.moves.size(); ++i) {
                        EXPECT_EQ(after.moves[i].handIndex, before.moves[i].handIndex);
                        EXPECT_EQ(after.moves[i].endIndex, before.moves[i].endIndex);
                        EXPECT_EQ(after.moves[i].expected, before.moves[i].expected);
                    }
                    ++compared;
                }
                game->PlayTurn(std::nullopt);
            }
        }
    }
    EXPECT_GT(compared, 40);
}

// A hint names a domino of the seat's hand and an end the rule lets it go on, says why, and
// changes nothing: not the game, not the program's generator.
TEST_F(MoveSearchTest, HintNamesALegalMoveAndChangesNothing) {
    int hinted = 0;
    for (const std::string& rule : VariantNames()) {
        SCOPED_TRACE(rule);
        NewGame(rule, 2);
        for (int tick = 0; tick < 6 && !game->roundOver && !game->matchOver; ++tick) {
            const int seat = game->currentSeat;
            const std::vector<Domino> hand = game->players[static_cast<std::size_t>(seat)].hand;
            const std::size_t laid = game->playedDominoes.size();
            SetRandomSeed(9);
            const std::optional<MoveHint> hint = HintFor(*game, seat);
            const int drawAfterHint = Random(1 << 30);
            SetRandomSeed(9);
            EXPECT_EQ(Random(1 << 30), drawAfterHint);
            EXPECT_EQ(game->players[static_cast<std::size_t>(seat)].hand.size(), hand.size());
            EXPECT_EQ(game->playedDominoes.size(), laid);
            if (hint) {
                ASSERT_LT(static_cast<std::size_t>(hint->handIndex), hand.size());
                EXPECT_TRUE(Same(hand[static_cast<std::size_t>(hint->handIndex)], hint->domino));
                EXPECT_TRUE(game->Controller().CanPlayOnEnd(hint->domino, hint->endIndex, game->ends,
                                                            game->knocked, seat));
                EXPECT_FALSE(hint->reason.empty());
                ++hinted;
            }
            game->PlayTurn(std::nullopt);
        }
    }
    EXPECT_GT(hinted, 30);
}

// Block game end positions for two seats in which the whole line is known, so the one hidden
// hand is too: the best move is certain.
struct EndPosition {
    const char* what;
    int firstEnd;
    int secondEnd;
    std::vector<Domino> hand;
    std::vector<Domino> otherHand;
    Domino best;
    int bestEnd;
};

SeatView BlockGameView(const EndPosition& p) {
    SeatView v;
    v.ruleName = "Block game";
    v.seat = 0;
    v.playerCount = 2;
    v.setSize = 28;
    v.hand = p.hand;
    v.handCounts = {static_cast<int>(p.hand.size()), static_cast<int>(p.otherHand.size())};
    v.scores = {0, 0};
    v.roundPoints = {0, 0};
    v.knocked = {false, false};
    v.ends.assign(2, Extremite());
    v.ends[0].value = p.firstEnd;
    v.ends[0].direction = 2;
    v.ends[0].x = -3;
    v.ends[1].value = p.secondEnd;
    v.ends[1].x = 3;
    // Every other domino is on the line, laid far off the ends so that the layout never meets it.
    std::vector<Domino> line = Paquet(28).dominoes;
    for (const auto* hand : {&p.hand, &p.otherHand}) {
        for (const Domino& d : *hand) {
            line.erase(std::find_if(line.begin(), line.end(), [&](const Domino& l) { return Same(l, d); }));
        }
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        DominoJoue laid;
        laid.domino = line[i];
        laid.domino->x = 100 + static_cast<double>(i);
        laid.domino->z = 100;
        laid.seat = static_cast<int>(i % 2);
        v.played.push_back(laid);
    }
    v.moveCount = static_cast<int>(line.size());
    v.currentSeat = 0;
    return v;
}

TEST(MoveSearchEndPositions, FindsTheKnownBestMove) {
    const EndPosition positions[] = {
        {"keep the end the other seat needs closed",
         2,
         5,
         {Domino(6, 2), Domino(5, 3)},
         {Domino(6, 6)},
         Domino(5, 3),
         1},
        {"the double first, then go out",
         4,
         1,
         {Domino(3, 1), Domino(4, 4)},
         {Domino(5, 3)},
         Domino(4, 4),
         0},
        {"the end that blocks the game on fewer pips",
         2,
         5,
         {Domino(5, 2), Domino(1, 1)},
         {Domino(6, 5)},
         Domino(5, 2),
         1},
    };
    for (const EndPosition& p : positions) {
        SCOPED_TRACE(p.what);
        const SearchResult result = SearchMove(BlockGameView(p), Untimed(4, 1), VariantShadowGames());
        ASSERT_GE(result.moves.size(), 2u);
        EXPECT_TRUE(Same(result.moves.front().domino, p.best));
        EXPECT_EQ(result.moves.front().endIndex, p.bestEnd);
        EXPECT_GT(result.moves.front().expected, result.moves[1].expected);
    }
}

} // namespace
} // namespace quenlor
