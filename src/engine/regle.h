// A behaviour profile as plain data: what a player knows of one rule variant. The files that
// fill it are read in players/; the engine only holds it and reads its reaction lists.
#pragma once

#include <string>
#include <vector>

namespace quenlor {

struct ReactionOrale {
    std::string soundPath; // voice file, relative to the program folder
};

struct EventOral {
    int number = 0;
    std::string name;
    std::vector<ReactionOrale> reactions;
};

struct Tactic {
    std::string text; // a criterion word, or any other text
    std::string note; // the catalogue's explanation; empty in a tactic list
};

struct EventTactic {
    std::string name;
    int minHand = 0;
    int maxHand = 0;
    std::vector<Tactic> tactics;
};

// A fresh profile has zero numbers, a false switch and empty lists.
struct Regle {
    std::string name;
    int gameTime = 0;
    bool ruleSwitch = false;
    int difficulty = 0;
    int ruleNumber3 = 0;
    std::string setLabel;
    int maxPlayers = 0;
    int minPlayers = 0;
    int ruleNumber9 = 0;
    int ruleNumber8 = 0;
    std::vector<EventOral> oralEvents;
    std::vector<EventTactic> tacticEvents;
    std::vector<Tactic> tacticCatalogue;
};

// Moments of table talk, by their position in the oral events of a rule.
enum class Moment : int {
    MatchStart = 0,
    Play = 1,
    Knock = 2,
    IdleFirst = 3,
    IdleSecond = 4,
    RoundWinner = 5,
    RoundLoser = 6,
    MatchWinner = 7,
    MatchLoser = 8,
    SharedDefeatWinner = 9,
};

} // namespace quenlor
