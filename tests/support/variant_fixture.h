// A variant on a recording view in an empty program folder (no player files: every seat gets
// the default profile), with scripted deals and a helper for the human's choice.
#pragma once

#include "common/program_path.h"
#include "common/random.h"
#include "options/liste_options.h"
#include "support/recording_view.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace quenlor::testing {

template <typename Game>
class VariantFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedFolder_ = ProgramFolder();
        SetProgramFolder(dir_.path());
        SetRandomSeed(5);
        options.playerName = "Me";
    }
    void TearDown() override {
        game.reset();
        SetProgramFolder(savedFolder_);
        ClearRandomSeed();
    }

    // A new match with `seats` players whose first deals follow `deals`.
    void Start(int seats, std::vector<std::vector<Domino>> deals = {}) {
        options.numberOfPlayers = seats;
        game.reset();
        game = std::make_unique<Game>(holder, options);
        for (auto& deal : deals) {
            game->scriptedDeals.push_back(std::move(deal));
        }
        game->NewMatch();
        game->Deal();
        game->StartRound(-1);
    }

    Joueur& seat(int s) { return game->players[static_cast<std::size_t>(s)]; }

    // Makes seat 1 lay its hand domino `index` on `end` on its next turn.
    void HumanPlays(int index, int end) {
        view.moveReady = true;
        view.moveHandIndex = index;
        view.moveEndIndex = end;
    }

    // Gives every seat the hand and sets both ends to `value`.
    void SetTable(const std::vector<std::vector<Domino>>& hands, int value) {
        for (std::size_t s = 0; s < hands.size(); ++s) {
            game->players[s].hand = hands[s];
        }
        game->ends[0].value = game->ends[1].value = value;
    }

    const std::filesystem::path& programFolder() const { return dir_.path(); }

    RecordingView view;
    VueHolder holder{view};
    ListeOptions options;
    std::unique_ptr<Game> game;

private:
    TempDir dir_;
    std::filesystem::path savedFolder_;
};

} // namespace quenlor::testing
