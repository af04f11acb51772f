// Opening a saved game: the variant the file names, built with the file's seats and brought
// to the file's position on the view.
#pragma once

#include "common/status.h"
#include "engine/jeu.h"

#include <filesystem>
#include <memory>
#include <string>

namespace quenlor {

struct OpenedGame {
    std::unique_ptr<Jeu> game; // none when the file could not be opened
    Status status = Status::Ok();
};

// Builds the game a saved file belongs to and loads the file into it; afterwards the main loop
// carries on from the loaded position. The whole file is read and checked before anything is
// built, and a file whose rule names no variant opens nothing.
//
// The game is built for the file's number of players, and that count and the file's rule
// become the "Number of players" and "Rule" options; the options are only changed when the game
// opens. They are the program's store and not a copy because the game keeps referring to them.
// Building takes over the view (its controller and published state), so the caller releases
// its current game first, as for a new game.
OpenedGame OpenSavedGame(const std::filesystem::path& file, VueHolder& view, ListeOptions& options);

// The save dialog's rule: a name whose extension, with its dot, is shorter than four characters
// gets ".gme" appended ("game" and "game.ab" do, "game.sav" does not).
std::string WithSaveExtension(const std::string& name);

} // namespace quenlor
