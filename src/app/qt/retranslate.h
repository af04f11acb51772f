// Every window's texts in the chosen language, at once. Windows are made while the program's
// own English wording is in force; LearnTexts then notes, on each label, button, action, menu,
// tab, header, tooltip and window title, which interface text it shows. Retranslate sets them
// all again from the texts in force, so a new language reaches every open window.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace quenlor {

// Notes the interface text of every text of every window that is one of `english` (possibly
// behind a "&" or "<< "); texts already noted keep their note.
void LearnTexts(const std::set<std::string>& english);
// Sets every noted text again from the interface texts in force.
void Retranslate();
// The shown texts, with where they are, that still read as one of `english` although the texts
// in force translate it otherwise: what a language switch left behind.
std::vector<std::string> UntranslatedTexts(const std::set<std::string>& english);

} // namespace quenlor
