// The game's line in its rule's statistics log.
#include "engine/jeu.h"
#include "engine/stat_log.h"
#include "options/liste_options.h"

#include <algorithm>

namespace quenlor {
namespace {

bool holds(const std::vector<int>& seats, std::size_t seat) {
    return std::find(seats.begin(), seats.end(), static_cast<int>(seat)) != seats.end();
}

} // namespace

Status Jeu::LogMatch() {
    if (webGame != 0) {
        return Status::Ok();
    }
    constexpr std::size_t kHumanSeat = 1;
    LogEntry entry;
    entry.start = startTime;
    entry.duration = playTime;
    entry.end = lastTick;
    // Later checks win: a match left before its end is "A" whatever the lists say.
    if (holds(matchLosers, kHumanSeat)) {
        entry.result = "L";
    }
    if (holds(matchWinners, kHumanSeat)) {
        entry.result = "W";
    }
    if (abandoned) {
        entry.result = "A";
    }
    if (entry.result.empty()) {
        entry.result = "F";
    }
    const bool humanSeated = players.size() > kHumanSeat;
    entry.score = entry.result == "A" || !humanSeated ? 0 : players[kHumanSeat].score;
    entry.playerCount = playerCount;
    for (std::size_t seat = 0; seat < players.size(); ++seat) {
        if (seat != kHumanSeat) {
            entry.levels.push_back(players[seat].level);
        }
    }
    return AppendMatchLine(ruleName, Options().surname, entry);
}

} // namespace quenlor
