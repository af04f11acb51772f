// The texts the game loop writes about results and time: winners' names joined for reading,
// the round and match results, and the play clock.
#pragma once

#include "engine/joueur.h"

#include <string>
#include <vector>

namespace quenlor {

// "A", "A and B", "A, B and C"; the word "and" from the interface texts.
std::string JoinNames(const std::vector<std::string>& names);

// "<names> has won the round" / "have won the round"; "No winner" when nobody won.
std::string RoundResultText(const std::vector<Joueur>& players, const std::vector<int>& winners);
// "<names> has won the match" / "have won the match"; empty when nobody won.
std::string MatchResultText(const std::vector<Joueur>& players, const std::vector<int>& winners);

// An elapsed time in days as hours, minutes and seconds ("00:04:09", "27:00:01"): the hours go
// on counting past a day.
std::string ElapsedText(double days);

} // namespace quenlor
