// The lobby's two grids as rows of texts: the competitions and the connected players.
#pragma once

#include "web/web_replies.h"

#include <array>
#include <string>
#include <vector>

namespace quenlor::web {

// A competition grid row: name, game, and "X" when the user is signed up, else one space.
struct CompetitionRow {
    std::string name;
    std::string game;
    std::string mark;
};
inline constexpr const char* kNoCompetition = "None competition";

// The rows below the heading; an empty list gives the single row "None competition".
std::vector<CompetitionRow> CompetitionRows(const std::vector<cCompetition>& competitions);
bool IsConnectable(const CompetitionRow& row);
bool CanSignUp(const CompetitionRow& row);

// A player grid row of four cells.
using PlayerRow = std::array<std::string, 4>;

// The rows below the heading for the players of a list: the nickname (the display name when
// `byDisplayName`), the second column's text, the state's text, the fourth column's text. An
// unknown state code adds no cell, so the following cell moves into its place. No player gives
// the single row "None connected player". Texts go through the interface language.
std::vector<PlayerRow> PlayerRows(const std::vector<cJoueur>& players, bool byDisplayName);
// The single row shown while not connected.
std::vector<PlayerRow> NotConnectedRows();
// The heading and one empty row: the grid between replies.
std::vector<PlayerRow> EmptyPlayerRows();

// The state code's text: "fr" Free, "lk" Linked, "bs" Playing; empty for any other code.
std::string StateText(std::string_view code);

} // namespace quenlor::web
