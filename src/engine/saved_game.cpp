// Saving the current round and the match scores to a .gme file, and putting a checked file's
// position into a game.
#include "engine/saved_game.h"

#include "common/date_time.h"
#include "common/text_file.h"
#include "common/text_format.h"
#include "engine/jeu.h"

#include <algorithm>

namespace quenlor {
namespace {

constexpr const char* kSeparator = "&";

std::string integerList(const std::vector<int>& values) {
    std::vector<std::string> items;
    for (const int v : values) {
        items.push_back(std::to_string(v));
    }
    return JoinList(items);
}

std::string handList(const std::vector<Domino>& hand) {
    std::vector<std::string> items;
    for (const Domino& d : hand) {
        items.push_back(std::to_string(d.first));
        items.push_back(std::to_string(d.second));
    }
    return JoinList(items);
}

std::string shortFlagList(const std::vector<bool>& flags) {
    std::vector<std::string> items;
    for (const bool f : flags) {
        items.push_back(FormatShortFlag(f));
    }
    return JoinList(items);
}

std::string laidLine(const DominoJoue& move) {
    const Domino d = move.domino.value_or(Domino());
    return JoinList({std::to_string(d.first), std::to_string(d.second), std::to_string(d.direction),
                     std::to_string(move.endIndex), FormatReal(d.x), FormatReal(d.z)});
}

std::string endLine(const Extremite& e) {
    return JoinList({FormatReal(e.x), FormatReal(e.z), std::to_string(e.direction), std::to_string(e.value),
                     std::to_string(e.lastIndex), std::to_string(e.runLength), std::to_string(e.runLimit),
                     FormatShortFlag(e.openedOnDouble), FormatShortFlag(e.lastIsDouble),
                     FormatShortFlag(e.notCounted), FormatShortFlag(e.spareFlag)});
}

std::string boneyardLine(const Domino& d) {
    return JoinList({std::to_string(d.first), std::to_string(d.second), std::to_string(d.direction),
                     FormatReal(d.x), FormatReal(d.z)});
}

template <typename T>
std::string count(const std::vector<T>& items) {
    return std::to_string(items.size());
}

} // namespace

Status Jeu::SaveGame(const std::filesystem::path& path) const {
    std::vector<std::string> lines = {ruleName,
                                      FormatDateTime23(startTime),
                                      FormatDateTime23(playTime),
                                      FormatDateTime23(lastTick),
                                      FormatFlag(roundOver),
                                      FormatFlag(matchOver),
                                      ruleName,
                                      count(players)};
    for (const Joueur& p : players) {
        lines.insert(lines.end(), {kSeparator, p.filePath, std::to_string(p.score),
                                   std::to_string(p.roundPoints), handList(p.hand)});
    }
    lines.insert(lines.end(),
                 {kSeparator, std::to_string(roundNumber), std::to_string(currentSeat),
                  std::to_string(lastSeat), shortFlagList(knocked), std::to_string(nextStarter),
                  std::to_string(roundStarter), FormatFlag(doublesInLine), FormatFlag(pendingSeen),
                  FormatFlag(pendingFlag), FormatFlag(humanOpens), FormatFlag(knockedThisTurn),
                  integerList(matchWinners), integerList(matchLosers), integerList(roundWinners),
                  integerList(roundLosers)});

    lines.insert(lines.end(), {kSeparator, count(playedDominoes)});
    for (const DominoJoue& move : playedDominoes) {
        lines.push_back(laidLine(move));
    }
    lines.insert(lines.end(), {kSeparator, count(ends)});
    for (const Extremite& e : ends) {
        lines.push_back(endLine(e));
    }
    lines.insert(lines.end(), {kSeparator, count(boneyard.dominoes)});
    for (const Domino& d : boneyard.dominoes) {
        lines.push_back(boneyardLine(d));
    }
    return WriteFileAtomically(path, JoinLinesCrLf(lines));
}

Status Jeu::LoadGame(const std::filesystem::path& path, const ProfileLoader& loadProfile) {
    const SavedGameRead read = ReadSavedGame(path);
    if (!read.game) {
        return read.status;
    }
    const SavedGame& saved = *read.game;
    if (!EqualsIgnoreCase(saved.ruleName, ruleName)) {
        return Status::Error("The saved game " + path.string() + " is a game of \"" + saved.ruleName +
                             "\", not of \"" + ruleName + "\".");
    }
    // A player can only be loaded into a seat the game has: the seats carry the kinds, the
    // view's places and the order of play.
    if (saved.players.size() != players.size()) {
        return Status::Error("The saved game " + path.string() + " has " + count(saved.players) +
                             " players, but this game has " + count(players) + " seats.");
    }

    // Profiles are loaded into copies, so that the players change together with the rest of
    // the position and not before it.
    std::vector<Joueur> loaded = players;
    for (std::size_t seat = 0; seat < loaded.size(); ++seat) {
        Joueur& player = loaded[seat];
        const SavedPlayer& from = saved.players[seat];
        if (loadProfile) {
            const std::string ownName = player.name;
            loadProfile(player, from.filePath, ruleName);
            // The local player goes by the name in the options, not by the profile that seats it.
            if (player.kind == kLocalHuman) {
                player.name = ownName;
            }
        }
        player.filePath = from.filePath;
        player.score = from.score;
        player.roundPoints = from.roundPoints;
        player.hand = from.hand;
    }

    players = std::move(loaded);
    startTime = saved.startTime;
    playTime = saved.playTime;
    // The clock runs on from now: the time the file lay on disk is no playing time.
    lastTick = Now();
    roundOver = saved.roundOver;
    matchOver = saved.matchOver;
    roundNumber = saved.roundNumber;
    currentSeat = saved.currentSeat;
    lastSeat = saved.lastSeat;
    knocked = saved.knocked;
    nextStarter = saved.nextStarter;
    roundStarter = saved.roundStarter;
    doublesInLine = saved.doublesInLine;
    pendingSeen = saved.pendingSeen;
    pendingFlag = saved.pendingFlag;
    humanOpens = saved.humanOpens;
    knockedThisTurn = saved.knockedThisTurn;
    matchWinners = saved.matchWinners;
    matchLosers = saved.matchLosers;
    roundWinners = saved.roundWinners;
    roundLosers = saved.roundLosers;
    playedDominoes = saved.playedDominoes;
    ends = saved.ends;
    boneyard.dominoes = saved.boneyard;

    // The history still describes the round dealt before the file was read. Its last counted
    // record becomes the loaded position and the records before it stay empty, so that a move
    // laid from here can be taken back to this position and nothing earlier can.
    moveCount = std::max(static_cast<int>(playedDominoes.size()), 1);
    moves.assign(static_cast<std::size_t>(moveCount - 1), CoupRecord());
    RecordMove(playedDominoes.empty() ? DominoJoue() : playedDominoes.back());
    return Status::Ok();
}

} // namespace quenlor
