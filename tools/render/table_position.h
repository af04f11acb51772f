// A table to draw: the real view with a game brought to a known position, either a seeded match
// between computer players stopped after some turns or a saved game. Used by the render tool,
// its tests and the frame-rate benchmark.
#pragma once

#include "common/status.h"
#include "engine/jeu.h"
#include "options/liste_options.h"
#include "view/theme.h"
#include "view/vue_jeu_3d.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace quenlor {

struct TablePosition {
    std::filesystem::path dataFolder;
    std::string themeFile; // a .thm of themes/; empty: the theme defaults
    std::string rule = "Block game";
    int players = 4;
    std::uint64_t seed = 1;
    int turns = 8;
    std::filesystem::path savedGame; // when set, the saved game instead of a seeded match
    int camera = 1;                  // preset 1 to 4
    int width = 1280;
    int height = 720;
    // Every hand shown face up, as at the end of a round.
    bool allHandsUp = false;
    // Only the room, with no game attached.
    bool emptyRoom = false;
    // Seat 1 stays the human's: play stops at its turn and waits for the mouse.
    bool humanPlays = false;
};

// Owns everything a drawn table needs, in the order it must be torn down.
class Table {
public:
    // Builds the table; check status() before drawing.
    explicit Table(const TablePosition& position);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table();

    const Status& status() const { return status_; }
    VueJeu_3D& view() { return *view_; }
    Jeu* game() { return game_.get(); }

private:
    ListeOptions options_;
    Theme theme_;
    std::unique_ptr<VueJeu_3D> view_;
    std::unique_ptr<VueHolder> holder_;
    std::unique_ptr<Jeu> game_;
    Status status_ = Status::Ok();
};

// The viewpoints of the four presets the tools use: 1 the program's default view, 2 the view of
// a fresh options file, 3 close and high over the table, 4 low from the left corner.
Observateur ToolCameraPreset(int k);

} // namespace quenlor
