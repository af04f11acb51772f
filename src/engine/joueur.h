// A seat's player: its hand and score, and the profile data the CPU players fill in.
#pragma once

#include "engine/domino.h"
#include "engine/regle.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quenlor {

enum PlayerKind : int { kComputer = 0, kLocalHuman = 1, kWebPlayer = 2 };

class Joueur {
public:
    // Hand
    void ReceiveDomino(const Domino& domino);
    // Removes the domino at handIndex and returns a move carrying a copy of it.
    DominoJoue TakeFromHand(int handIndex, int endIndex, int endValue);
    void ClearHand();
    int HandPips() const;

    // Behaviour
    void SetRegle(const Regle& profile);
    // Reactions of one moment of table talk; empty without a profile or without that moment.
    std::span<const ReactionOrale> Reactions(int moment) const;

    // Profile (filled from the player files)
    std::string filePath;
    std::string name;
    std::string country;
    std::string seatPhoto;
    std::string photoPath;
    std::string leftPhotoPath;
    std::string rightPhotoPath;
    std::string previewPath;
    int kind = kComputer;
    int level = 1;
    std::string directoryName;
    int seat = 0;
    int serverIndex = 0;
    std::string ruleName;

    // Match
    int score = 0;
    int roundPoints = 0;
    std::vector<Domino> hand; // in the order received

    std::string author;
    std::string version;
    std::string helloSoundPath;
    std::optional<Regle> regle; // none when behaviour was not loaded
    bool applyTactic = true;
    bool skipBehaviour = false;
};

} // namespace quenlor
