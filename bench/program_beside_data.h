// Runs the real program on the data tree beside the benchmark's own executable, as a user would
// start it from the build folder.
#pragma once

#include "app/qt/program.h"
#include "common/program_path.h"

#include <string>
#include <vector>

namespace quenlor::bench {

inline int RunProgramBesideData(const char* argv0, const ProgramSetup& setup) {
    const std::string folder = ExecutableFolder(argv0).string();
    std::vector<char> folderArg(folder.begin(), folder.end());
    folderArg.push_back('\0');
    char name[] = "quenlor";
    char flag[] = "--program-folder";
    char* args[] = {name, flag, folderArg.data(), nullptr};
    return RunProgram(3, args, setup);
}

} // namespace quenlor::bench
