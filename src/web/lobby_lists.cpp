// The lobby's two grids as rows of texts.
#include "web/lobby_lists.h"

#include "common/interface_texts.h"

namespace quenlor::web {

// Each competition becomes one row, in input order. The mark is a single space when the user is
// not signed up, so that cell is never empty.
std::vector<CompetitionRow> CompetitionRows(const std::vector<cCompetition>& competitions) {
    std::vector<CompetitionRow> rows;
    for (const cCompetition& c : competitions) {
        rows.push_back({c.name, c.gameLabel, c.signedUp ? "X" : " "});
    }
    // IsConnectable and CanSignUp recognise this placeholder by its translated name, so a
    // competition with exactly that name is also treated as the placeholder.
    if (rows.empty()) {
        rows.push_back({Tr(kNoCompetition), "", ""});
    }
    return rows;
}

bool IsConnectable(const CompetitionRow& row) {
    return row.mark == "X" && row.name != Tr(kNoCompetition);
}

bool CanSignUp(const CompetitionRow& row) {
    return row.mark != "X" && row.name != Tr(kNoCompetition);
}

std::string StateText(std::string_view code) {
    if (code == "fr") {
        return Tr("Free");
    }
    if (code == "lk") {
        return Tr("Linked");
    }
    if (code == "bs") {
        return Tr("Playing");
    }
    return {};
}

std::vector<PlayerRow> PlayerRows(const std::vector<cJoueur>& players, bool byDisplayName) {
    std::vector<PlayerRow> rows;
    for (const cJoueur& p : players) {
        // With a known state the row is name, column2, state, column4. With an unknown state it is
        // name, column2, column4, and the fourth cell stays empty.
        std::vector<std::string> cells{byDisplayName ? p.displayName : p.nickname, p.column2};
        if (std::string state = StateText(p.state); !state.empty()) {
            cells.push_back(std::move(state));
        }
        cells.push_back(p.column4);
        PlayerRow row;
        // cells holds three or four strings, so the copy fits the four-cell array.
        std::copy(cells.begin(), cells.end(), row.begin());
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        rows.push_back({Tr("None connected player"), "", "", ""});
    }
    return rows;
}

std::vector<PlayerRow> NotConnectedRows() {
    return {{Tr("Not connected"), "", "", ""}};
}

std::vector<PlayerRow> EmptyPlayerRows() {
    // A single row of four empty strings.
    return {{}};
}

} // namespace quenlor::web
