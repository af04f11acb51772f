// quenlor: the game.
#include "app/qt/program.h"

int main(int argc, char** argv) {
    return quenlor::RunProgram(argc, argv);
}
