// Saved games (.gme): the file read into plain values and checked as a whole, so that a game
// only ever takes over a complete and consistent position; and the rule a file belongs to.
#pragma once

#include "common/status.h"
#include "engine/domino.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quenlor {

// One seat as the file holds it.
struct SavedPlayer {
    std::string filePath; // profile file as loaded, e.g. "players\standard player.omb"
    int score = 0;
    int roundPoints = 0;
    std::vector<Domino> hand;
};

// Everything a saved game holds, in the order of the file. The laid dominoes keep only what
// the file stores: the domino as it lies and the end it went to.
struct SavedGame {
    std::string ruleName;
    double startTime = 0;
    double playTime = 0;
    double lastTick = 0;
    bool roundOver = false;
    bool matchOver = false;
    std::vector<SavedPlayer> players; // index = seat
    int roundNumber = 0;
    int currentSeat = 0;
    int lastSeat = 0;
    std::vector<bool> knocked;
    int nextStarter = -1;
    int roundStarter = 0;
    bool doublesInLine = false;
    bool pendingSeen = false;
    bool pendingFlag = false;
    bool humanOpens = false;
    bool knockedThisTurn = false;
    std::vector<int> matchWinners;
    std::vector<int> matchLosers;
    std::vector<int> roundWinners;
    std::vector<int> roundLosers;
    std::vector<DominoJoue> playedDominoes;
    std::vector<Extremite> ends;
    std::vector<Domino> boneyard;
};

struct SavedGameRead {
    std::optional<SavedGame> game; // none when the file could not be read or is damaged
    Status status = Status::Ok();  // names the file and the first line that failed
};

// Reads and checks the whole file: every value in its form and range, seats within the file's
// player count, laid dominoes on ends the file has, nothing after the boneyard.
SavedGameRead ReadSavedGame(const std::filesystem::path& path);

// The rule a saved game belongs to (its first line); none when the file cannot be read or is
// empty. The open command builds the variant of that name before loading the file.
std::optional<std::string> GetRegleFromFile(const std::filesystem::path& path);

} // namespace quenlor
