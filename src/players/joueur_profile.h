// Player profiles: the players\*.omb files, the player of each kind of seat, and the lists of
// installed profiles that the options dialogs show and delete.
#pragma once

#include "common/status.h"
#include "engine/joueur.h"

#include <string>
#include <vector>

namespace quenlor {

// Loading

// Fills the profile fields from the profile file (a missing or unreadable file gives every
// default) and sets ruleName. Unless skipBehaviour is set, loads the rule's behaviour profile
// and completes it from the player's folder; a rule file that fails leaves the player none.
void LoadProfile(Joueur& player, const std::string& profilePath, const std::string& ruleName);

// The player of a seat

Joueur CreateComputer(const std::string& profilePath, const std::string& ruleName, bool withBehaviour,
                      bool applyTactic, int seat);
// The local human; the name from the options is kept whole.
Joueur CreateLocal(const std::string& localName, const std::string& ruleName, bool withBehaviour,
                   bool applyTactic, int seat, const std::string& profilePath);
// A player of a web game: always with behaviour, never applying tactics, no seat photo.
Joueur CreateWeb(const std::string& profilePath, const std::string& ruleName, int serverIndex, int seat,
                 const std::string& webName);

// Installed profiles

// Upper-case base names of players\*.omb whose folder players\<base> holds <ruleName>.def,
// sorted: a directory listing has no stable order. "players\" + entry + ".omb" finds the file
// again, because upper-casing touches ASCII letters only and the resolver ignores their case.
std::vector<std::string> ListProfiles(const std::string& ruleName);
// Every installed profile, as ListProfiles without the rule test.
std::vector<std::string> ListAllProfiles();

// Moves players\<baseName>.omb and the folder players\<baseName> to the desktop trash, or
// deletes them outright where there is no usable trash. Asking the user first is the caller's
// part. An error when something could not be removed or baseName is not a plain file name.
Status DeleteProfile(const std::string& baseName);

// The seat option's profile file, or "standard player.omb" when the profile has no behaviour
// file for the rule (players\<base name of optionFile>\<ruleName>.def).
std::string SeatPlayerFile(const std::string& optionFile, const std::string& ruleName);

} // namespace quenlor
