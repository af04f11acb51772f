// The footprint of a laid domino and the free table area, as docs/match-log.md gives them.
#include "sim/line_layout_check.h"

#include "sim/json_reader.h"

#include <algorithm>

namespace quenlor::testing {
namespace {

constexpr double kUnit = 0.24;
// Shared edges and rounding to 6 decimals in the log are no overlap.
constexpr double kTolerance = 1e-5;

} // namespace

LineLayoutCheck::LineLayoutCheck(int seats)
    : free_{seats >= 3 ? -1.5 : -2.15, 1.5, -0.7, seats == 4 ? 1.5 : 2.15} {}

void LineLayoutCheck::fail(int& count, const std::string& why, std::string_view line) {
    ++count;
    if (violations_.size() < 10) {
        violations_.push_back("match " + std::to_string(match_) + ", log line " +
                              std::to_string(lineNumber_) + ": " + why + ": " + std::string(line));
    }
}

void LineLayoutCheck::Line(std::string_view line) {
    ++lineNumber_;
    thread_local JsonValue v;
    if (!ParseJsonInto(line, v) || v.Find("type") == nullptr) {
        violations_.push_back("log line " + std::to_string(lineNumber_) + " is not a JSON object");
        return;
    }
    const std::string& type = v.Find("type")->text;
    if (type == "match") {
        ++match_;
    }
    if (type == "deal") {
        round_.clear();
        return;
    }
    const JsonValue* pos = v.Find("pos");
    if (pos == nullptr || pos->items.size() != 3) {
        return;
    }
    ++laid_;
    const double x = pos->items[0].number;
    const double z = pos->items[1].number;
    const int direction = static_cast<int>(pos->items[2].number);
    // u long along its heading, u/2 across, centred u/8 behind its place.
    const double dx = direction == 0 ? 1 : direction == 2 ? -1 : 0;
    const double dz = direction == 1 ? 1 : direction == 3 ? -1 : 0;
    const double cx = x - dx * kUnit / 8;
    const double cz = z - dz * kUnit / 8;
    const double halfX = dx != 0 ? kUnit / 2 : kUnit / 4;
    const double halfZ = dz != 0 ? kUnit / 2 : kUnit / 4;
    const Rect r{cx - halfX, cx + halfX, cz - halfZ, cz + halfZ};

    if (r.minX < free_.minX - kTolerance || r.maxX > free_.maxX + kTolerance ||
        r.minZ < free_.minZ - kTolerance || r.maxZ > free_.maxZ + kTolerance) {
        fail(outside_, "a domino outside the free table area", line);
    }
    const bool onAnother = std::any_of(round_.begin(), round_.end(), [&](const Rect& o) {
        return std::min(r.maxX, o.maxX) - std::max(r.minX, o.minX) > kTolerance &&
               std::min(r.maxZ, o.maxZ) - std::max(r.minZ, o.minZ) > kTolerance;
    });
    if (onAnother) {
        fail(overlaps_, "a domino on or across another", line);
    }
    round_.push_back(r);
}

} // namespace quenlor::testing
