// The layout check itself: it catches a domino on another and one off the free table area, and
// forgets the table at each deal.
#include "sim/line_layout_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quenlor::testing {
namespace {

// Builds a turn line with the given pos; the check reads only its type and pos, and the other
// fields only make it look like a played domino.
std::string laidAt(const std::string& pos) {
    return R"({"type":"turn","seat":0,"action":"play","hand_index":0,"domino":[1,2],"end":0,"side":1,"pos":)" +
           pos + R"(,"ends":[],"scores":[0,0],"next":1})";
}

// With u = 0.24, [0,0,0] covers x -0.15 to 0.09 and z -0.06 to 0.06; [0.255,0,0] starts at x
// 0.105, a gap of u/16, while [0,0,2] covers x -0.09 to 0.15 and so overlaps it.
TEST(LineLayoutCheck, CatchesOverlapsAndDominoesOffTheFreeArea) {
    const std::string deal = R"({"type":"deal","round":1,"hands":[],"boneyard":[],"aside":[]})";
    struct Case {
        const char* what;
        int seats;
        std::vector<std::string> lines;
        int overlaps;
        int outside;
    };
    const Case cases[] = {
        {"a straight run u/16 apart",
         4,
         {deal, laidAt("[0,0,0]"), laidAt("[0.255,0,0]"), laidAt("[0.51,0,0]")},
         0,
         0},
        {"the same place twice", 4, {deal, laidAt("[0,0,0]"), laidAt("[0,0,2]")}, 1, 0},
        {"across another", 4, {deal, laidAt("[0,0,0]"), laidAt("[0,0.1,1]")}, 1, 0},
        {"a new deal clears the table", 4, {deal, laidAt("[0,0,0]"), deal, laidAt("[0,0,0]")}, 0, 0},
        {"into seat 0's hand", 2, {deal, laidAt("[1.5,0,0]")}, 0, 1},
        {"over the human's hand", 4, {deal, laidAt("[0,-0.7,3]")}, 0, 1},
        {"where seat 3's hand stands with four seats", 4, {deal, laidAt("[0,1.5,1]")}, 0, 1},
        {"the same place is free with two seats", 2, {deal, laidAt("[0,1.5,1]"), laidAt("[-1.8,0,2]")}, 0, 0},
    };
    // Four seats end the free area at z 1.5, so [0,1.5,1], reaching z 1.59, is outside; two seats
    // let z reach 2.15 and x go down to -2.15.
    for (const Case& c : cases) {
        LineLayoutCheck check(c.seats);
        for (const std::string& line : c.lines) {
            check.Line(line);
        }
        EXPECT_EQ(check.overlaps(), c.overlaps) << c.what;
        EXPECT_EQ(check.outside(), c.outside) << c.what;
        EXPECT_EQ(check.Violations().size(), static_cast<std::size_t>(c.overlaps + c.outside)) << c.what;
    }
}

} // namespace
} // namespace quenlor::testing
