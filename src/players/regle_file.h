// Behaviour profiles from their files: the rule files games\<rule>.def, each player's
// behaviour files players\<folder>\<rule>.def, and the list of every installed rule.
#pragma once

#include "engine/regle.h"

#include <string>
#include <vector>

namespace quenlor {

// A profile with that name, zero numbers, a false switch and empty lists.
Regle CreateRegle(const std::string& name);

// Fills `regle` from games\<regle.name>.def below the program folder. The three lists are
// emptied first. False when the file is missing (header fields untouched) or a line fails to
// read; what was read before the failing line stays in the profile.
bool LoadRule(Regle& regle);

// Completes a profile loaded by LoadRule from players\<playerFolder>\<regle.name>.def. Never
// fails: without the file, or from the line where reading fails, every tactic event falls back
// to the band 0..48 with "&anything;" appended to its list.
void LoadPlayerBehaviour(Regle& regle, const std::string& playerFolder);

// One profile per regular file games\*.def, named after the file without its extension and
// loaded from it; a profile whose file fails to load is kept as far as it was read. Sorted by
// name, because the order of a directory listing is not stable.
std::vector<Regle> BuildRuleList();

// One entry of the web lobby's competition list, as the server's reply gives it.
struct cCompetition {
    std::string name;          // also becomes the "Rule" option of a web game
    int number1 = 0;           // the lobby reads it as a flag
    std::string serverAddress; // base address of this competition's game requests
    int number2 = 0;
    std::string gameLabel; // the rule played, shown in the lobby's "Game" column
    bool signedUp = false;
};

} // namespace quenlor
