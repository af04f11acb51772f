// A program folder for one run of the real program: links to the built data tree, with folders
// of its own for what the program writes (games, options).
#pragma once

#include "support/temp_dir.h"

#include <filesystem>

namespace quenlor::testing {

inline void MakeProgramFolder(const std::filesystem::path& data, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    for (const char* shared : {"players", "themes", "doc", "lang"}) {
        if (fs::exists(data / shared)) {
            fs::create_directory_symlink(data / shared, folder / shared);
        }
    }
    // The games folder takes saved games and statistics: its own, holding links to the rules.
    fs::create_directories(folder / "games");
    for (const fs::directory_entry& e : fs::directory_iterator(data / "games")) {
        if (e.is_regular_file()) {
            fs::create_symlink(e.path(), folder / "games" / e.path().filename());
        }
    }
}

} // namespace quenlor::testing
