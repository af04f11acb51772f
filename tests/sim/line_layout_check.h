// Checks the places of the laid dominoes in a match log: within a round no domino lies on or
// across another, and every domino lies in the free table area of docs/match-log.md. Written
// from that description alone, not from the engine's code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenlor::testing {

class LineLayoutCheck {
public:
    explicit LineLayoutCheck(int seats);

    // One log line; lines without a laid domino only mark new matches and rounds.
    void Line(std::string_view line);

    const std::vector<std::string>& Violations() const { return violations_; }
    int laid() const { return laid_; }
    int overlaps() const { return overlaps_; }
    int outside() const { return outside_; }

private:
    struct Rect {
        double minX, maxX, minZ, maxZ;
    };

    void fail(int& count, const std::string& why, std::string_view line);

    Rect free_;
    std::vector<Rect> round_;
    std::vector<std::string> violations_;
    int match_ = 0;
    int lineNumber_ = 0;
    int laid_ = 0;
    int overlaps_ = 0;
    int outside_ = 0;
};

} // namespace quenlor::testing
