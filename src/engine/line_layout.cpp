// The line's footprints, the free table area and the choice of an end's aim.
#include "engine/line_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quenlor {
namespace {

// Half the table slab's side, and what stays clear along its edge.
constexpr double kTableHalf = 2.25;
constexpr double kEdgeMargin = 0.1;
// The standing hands are 1.7 from the table's centre; the line keeps 0.2 from them.
constexpr double kHandLimit = 1.5;
// The human's hand and score label hide the table nearer than this from the default cameras.
constexpr double kNearLimit = -0.7;

// Depth below which two footprints count as touching, not overlapping: rounding of the
// positions, never a visible overlap.
constexpr double kTouch = 1e-6;

// Straight dominoes looked ahead to compare alternatives.
constexpr int kRoomAhead = 6;
// The nearest free place is looked for on a grid of u/4, this many steps around the end.
constexpr int kSearchRings = 40;

// Direction steps by code, here rather than through DirectionStep: every laid domino of the round
// is measured for every domino laid, and this is the inner loop.
constexpr double kStepX[4] = {1, 0, -1, 0};
constexpr double kStepZ[4] = {0, 1, 0, -1};

inline TableRect footprintOf(double x, double z, int direction, double u) {
    const auto d = static_cast<std::size_t>(direction & 3);
    const double cx = x - kStepX[d] * u / 8;
    const double cz = z - kStepZ[d] * u / 8;
    const double alongX = kStepX[d] != 0 ? u / 2 : u / 4;
    const double alongZ = kStepZ[d] != 0 ? u / 2 : u / 4;
    return {cx - alongX, cx + alongX, cz - alongZ, cz + alongZ};
}

inline bool overlaps(const TableRect& a, const TableRect& b) {
    return std::min(a.maxX, b.maxX) - std::max(a.minX, b.minX) > kTouch &&
           std::min(a.maxZ, b.maxZ) - std::max(a.minZ, b.minZ) > kTouch;
}

int turned(int direction, int quarterTurns) {
    return (direction + quarterTurns) % 4;
}

// The footprint of the domino an aim lays: a crosswise double is pulled back by 3u/8 and lies
// across the line.
TableRect laidAt(const EndAim& aim, bool crosswise, double u) {
    if (!crosswise) {
        return footprintOf(aim.x, aim.z, aim.direction, u);
    }
    const Step s = DirectionStep(aim.direction);
    return footprintOf(aim.x - s.dx * u * 0.375, aim.z - s.dz * u * 0.375, turned(aim.direction, 1), u);
}

// The footprints of the round's laid dominoes, measured once per aim rather than once for every
// place tried: a boxed-in end tries dozens of places against every domino of the line.
class LaidFootprints {
public:
    LaidFootprints(const std::vector<DominoJoue>& line, double u) : rects_(buffer()) {
        rects_.clear();
        for (const DominoJoue& laid : line) {
            if (laid.domino) {
                rects_.push_back(footprintOf(laid.domino->x, laid.domino->z, laid.domino->direction, u));
            }
        }
    }
    LaidFootprints(const LaidFootprints&) = delete;
    LaidFootprints& operator=(const LaidFootprints&) = delete;

    bool isFree(const TableRect& spot, const TableRect& area) const {
        if (!Inside(spot, area)) {
            return false;
        }
        return std::none_of(rects_.begin(), rects_.end(),
                            [&](const TableRect& r) { return overlaps(spot, r); });
    }

private:
    // One buffer per thread, reused: an aim is looked for at every domino laid.
    static std::vector<TableRect>& buffer() {
        thread_local std::vector<TableRect> rects;
        return rects;
    }

    std::vector<TableRect>& rects_;
};

} // namespace

TableRect Footprint(double x, double z, int direction, double u) {
    return footprintOf(x, z, direction, u);
}

bool Overlap(const TableRect& a, const TableRect& b) {
    return overlaps(a, b);
}

bool Inside(const TableRect& inner, const TableRect& outer) {
    return inner.minX >= outer.minX - kTouch && inner.maxX <= outer.maxX + kTouch &&
           inner.minZ >= outer.minZ - kTouch && inner.maxZ <= outer.maxZ + kTouch;
}

TableRect FreeTableArea(int playerCount) {
    const double edge = kTableHalf - kEdgeMargin;
    return {playerCount >= 3 ? -kHandLimit : -edge, kHandLimit, kNearLimit,
            playerCount >= 4 ? kHandLimit : edge};
}

EndAim AimNextDomino(const Extremite& end, bool crosswise, const std::vector<DominoJoue>& line,
                     const TableRect& area, double u) {
    const EndAim own{end.x, end.z, end.direction};
    const LaidFootprints laid(line, u);
    const auto fits = [&](const EndAim& aim) { return laid.isFree(laidAt(aim, crosswise, u), area); };
    if (fits(own)) {
        return own;
    }

    // The corner of a turn, taken back or taken the other way. An end that has just turned has
    // an empty stretch; so has a spinner arm, which has not turned and is still uncounted.
    std::array<EndAim, 2> alternatives;
    const bool justTurned = end.runLength == 0 && !end.notCounted;
    if (justTurned) {
        const int before = turned(end.direction, 3);
        const Step d = DirectionStep(before);
        // The straight aim the turn started from: the turn moved it back 3u/8 and 1u/2 aside.
        const double x = own.x + (0.375 * d.dx + 0.5 * d.dz) * u;
        const double z = own.z + (0.375 * d.dz - 0.5 * d.dx) * u;
        alternatives[0] = {x, z, before};
        alternatives[1] = {x - (0.375 * d.dx - 0.5 * d.dz) * u, z - (0.375 * d.dz + 0.5 * d.dx) * u,
                           turned(before, 3)};
    } else {
        const Step d = DirectionStep(end.direction);
        alternatives[0] = {own.x - (0.375 * d.dx + 0.5 * d.dz) * u, own.z - (0.375 * d.dz - 0.5 * d.dx) * u,
                           turned(end.direction, 1)};
        alternatives[1] = {own.x - (0.375 * d.dx - 0.5 * d.dz) * u, own.z - (0.375 * d.dz + 0.5 * d.dx) * u,
                           turned(end.direction, 3)};
    }
    const EndAim* best = nullptr;
    int bestRoom = -1;
    for (const EndAim& aim : alternatives) {
        if (!fits(aim)) {
            continue;
        }
        // Lengthwise dominoes that would follow straight on from this one.
        const Step d = DirectionStep(aim.direction);
        const double step = u * 17 / 16 - (crosswise ? u / 2 : 0);
        int room = 0;
        for (int k = 1; k <= kRoomAhead; ++k) {
            const double along = step + (k - 1) * u * 17 / 16;
            if (!laid.isFree(footprintOf(aim.x + d.dx * along, aim.z + d.dz * along, aim.direction, u),
                             area)) {
                break;
            }
            ++room;
        }
        if (room > bestRoom) {
            best = &aim;
            bestRoom = room;
        }
    }
    if (best != nullptr) {
        return *best;
    }

    // Boxed in: the nearest free place, ring by ring on a grid of u/4 around the end's aim,
    // each ring from -x -z row by row, each place tried in the end's heading, then turned left,
    // right and back.
    const double grid = u / 4;
    // Most places of the rings lie off the free area; they are skipped by row and column. A
    // lengthwise domino tried at a place covers u/4 on each side of it along x and along z,
    // whichever way it turns, and a crosswise double comes within u/8 of it on each side: a place
    // farther out than that (1e-5 more, for rounding) cannot fit.
    const double reach = (crosswise ? u / 8 : -u / 4) + 1e-5;
    const auto outside = [reach](double v, double low, double high) {
        return v < low - reach || v > high + reach;
    };
    for (int ring = 1; ring <= kSearchRings; ++ring) {
        for (int j = -ring; j <= ring; ++j) {
            if (outside(own.z + j * grid, area.minZ, area.maxZ)) {
                continue;
            }
            // Only the ring's border: whole rows at its top and bottom, two places on the others.
            const bool edgeRow = j == -ring || j == ring;
            for (int i = -ring; i <= ring; i += edgeRow ? 1 : 2 * ring) {
                if (outside(own.x + i * grid, area.minX, area.maxX)) {
                    continue;
                }
                for (const int quarterTurns : {0, 1, 3, 2}) {
                    const EndAim aim{own.x + i * grid, own.z + j * grid, turned(end.direction, quarterTurns)};
                    if (fits(aim)) {
                        return aim;
                    }
                }
            }
        }
    }
    return own;
}

} // namespace quenlor
