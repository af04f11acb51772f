// A seat's player: its hand and score, and the profile data the CPU players fill in.
#pragma once

#include "engine/domino.h"
#include "engine/regle.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quenlor {

enum PlayerKind : int { kComputer = 0, kLocalHuman = 1, kWebPlayer = 2 };

// A behaviour profile that is never changed once loaded, shared by the players loaded from the
// same files: the match runner creates a game per match, and copying every seat's reaction and
// tactic lists each time cost more than playing a round. Reads like an optional Regle.
class SharedRegle {
public:
    SharedRegle() = default;
    explicit operator bool() const { return profile_ != nullptr; }
    bool has_value() const { return profile_ != nullptr; }
    const Regle& operator*() const { return *profile_; }
    const Regle* operator->() const { return profile_.get(); }
    void reset() { profile_.reset(); }
    void emplace(Regle profile) { profile_ = std::make_shared<const Regle>(std::move(profile)); }

private:
    std::shared_ptr<const Regle> profile_;
};

class Joueur {
public:
    // Hand
    void ReceiveDomino(const Domino& domino);
    // Removes the domino at handIndex and returns a move carrying a copy of it.
    DominoJoue TakeFromHand(int handIndex, int endIndex, int endValue);
    void ClearHand();
    int HandPips() const;

    // Behaviour
    void SetRegle(Regle profile);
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
    SharedRegle regle; // none when behaviour was not loaded
    bool applyTactic = true;
    bool skipBehaviour = false;
};

} // namespace quenlor
