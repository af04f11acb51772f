// Where the line of play may lie: what a laid domino covers, the part of the table top that the
// hands and the human's score label leave free, and where the next domino on an end goes when
// the line's own turning rule would lay it on another domino or off that part of the table.
// docs/match-log.md states the rule; saved games, logs and the view depend on it.
#pragma once

#include "engine/domino.h"

#include <vector>

namespace quenlor {

// An axis-aligned rectangle of the table plane (x, z).
struct TableRect {
    double minX = 0;
    double maxX = 0;
    double minZ = 0;
    double maxZ = 0;
};

// What a domino lying at (x, z) with heading `direction` covers, for the domino unit u: u long
// along its heading, u/2 across, its centre u/8 behind (x, z), as the view draws it.
TableRect Footprint(double x, double z, int direction, double u);

// Whether two footprints share more than a touching edge.
bool Overlap(const TableRect& a, const TableRect& b);

// Whether `inner` lies within `outer`.
bool Inside(const TableRect& inner, const TableRect& outer);

// The table top less a margin at its edges, the places of the standing hands of the seats that
// play (seat 0 on +x, seat 2 on -x from three seats, seat 3 on +z with four) and the near side
// of the table, under the human's hand and score label.
TableRect FreeTableArea(int playerCount);

// Where the next domino laid on an end goes and which way the end runs.
struct EndAim {
    double x = 0;
    double z = 0;
    int direction = 0;
};

// The aim for the next domino on `end`, a crosswise double when `crosswise`: the end's own aim
// when the domino laid there would lie in `area` clear of every domino in `line`; otherwise the
// alternative of the end (straight on or the other turn where the end has just turned, a turn
// either way where it runs straight) that fits and leaves the longest straight run free ahead;
// failing those, the nearest free place. Only for an end that already shows a value.
EndAim AimNextDomino(const Extremite& end, bool crosswise, const std::vector<DominoJoue>& line,
                     const TableRect& area, double u);

} // namespace quenlor
