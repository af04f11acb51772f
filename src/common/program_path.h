// The program folder and the one resolver that turns data paths into real paths.
//
// Data paths are relative to the program folder and written with backslashes
// ("players\Standard Player\photo.bmp"). The resolver accepts "\" and "/" and matches every
// component without regard to letter case, as files made on Windows expect.
#pragma once

#include <filesystem>
#include <string_view>

namespace quenlor {

// The folder of the running executable (the absolute folder of `argv0` where /proc is missing).
std::filesystem::path ExecutableFolder(const char* argv0);

// The folder that holds the program's data tree; the executable's folder in a normal run.
void SetProgramFolder(const std::filesystem::path& folder);
const std::filesystem::path& ProgramFolder();

// Resolves a data path below `base`. Each component that exists under another letter case is
// replaced by the name on disk (an exact match wins); components that do not exist are kept
// as written, so the result can also name a file still to be created.
std::filesystem::path ResolvePath(const std::filesystem::path& base, std::string_view dataPath);

// ResolvePath below the program folder.
std::filesystem::path ProgramPath(std::string_view dataPath);

} // namespace quenlor
