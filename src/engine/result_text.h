// How results read: the winners' names joined for reading, and the round and match results
// in the interface's language. The table and the game window say them alike.
#pragma once

#include "engine/joueur.h"

#include <string>
#include <vector>

namespace quenlor {

// "A", "A and B", "A, B and C"; the word "and" from the interface texts.
std::string JoinNames(const std::vector<std::string>& names);

// "<names> has won the round" / "have won the round"; "You have won the round" when the human's
// seat, named "You", won alone; "No winner" when nobody won.
std::string RoundResultText(const std::vector<Joueur>& players, const std::vector<int>& winners);
// The same for the match; empty when nobody won.
std::string MatchResultText(const std::vector<Joueur>& players, const std::vector<int>& winners);

// "1 point", "-1 point", "0 point", "2 points", "-30 points".
std::string PointsText(int points);

} // namespace quenlor
