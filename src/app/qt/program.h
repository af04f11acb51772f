// The program's entry: one instance per user, the options from the program folder, the game
// window, and an orderly end on a close, a log-out or a stop signal.
#pragma once

#include <functional>

namespace quenlor {

class MainWindow;
class UserDialogs;
class SoundOutput;

struct ProgramSetup {
    // Replace the desktop's dialogs and the sound (tests); null: the real ones.
    UserDialogs* dialogs = nullptr;
    SoundOutput* sound = nullptr;
    // Called once the window is shown.
    std::function<void(MainWindow&)> started;
};

// Runs the program to its end and returns the process's exit code. Options:
//   --program-folder DIR   the data tree and param.ini (default: the executable's folder)
//   --seed N               replays the same deals (demonstrations, tests)
int RunProgram(int argc, char** argv, const ProgramSetup& setup = {});

} // namespace quenlor
