// The domino model: parts and their order, materials, pips, heading, standing and hand size,
// and where a new domino enters the draw order.
#include "view/domino_model.h"
#include "view_fixture.h"

namespace quenlor::testing {
namespace {

// Length unit that the expected geometry below is derived from; the hand scale 0.1 / 0.24 checked
// later uses the same 0.24.
constexpr double kU = 0.24;

// Collects the material of each child in child order. Every child must be a shape, because the
// result of AsShape is dereferenced without a check.
std::vector<std::string> MaterialsOf(scene::Group& domino) {
    std::vector<std::string> names;
    for (int i = 0; i < domino.ChildCount(); ++i) {
        names.push_back(scene::AsShape(domino.ChildAt(i))->MaterialName());
    }
    return names;
}

// One row of ChildCounts: which side is up, the two values, whether the theme draws the central
// point, and the child count expected.
struct CountCase {
    bool faceUp;
    int first;
    int second;
    bool centralPoint;
    int children;
};

class DominoModelTest : public ViewTest {
protected:
    scene::Group& Build(const Domino& d, bool faceUp, int direction = 1, bool standUp = false,
                        bool noStand = false, bool scaleDown = false) {
        // Every domino built here gets the same table name and the same place, x 0.5 and -0.25,
        // with 0 for the argument between standUp and noStand. The defaults give direction 1,
        // flat, at full size.
        return View().BuildDomino("dominoATerre_1", d, 0.5, -0.25, direction, faceUp, standUp, 0, noStand,
                                  scaleDown);
    }
};

// The count is 14 slab parts, plus a line, a centre and one pip per point when face up. For
// example 9-9 gives 16 + 18 = 34, and 3-10 gives 16 + 3 = 19 because 10 adds no pips.
TEST_F(DominoModelTest, ChildCounts) {
    const CountCase cases[] = {
        {false, 6, 6, true, 14}, // two slabs only
        {true, 6, 6, true, 28},  // 14 + line + centre + 12 pips
        {true, 6, 6, false, 27}, // without the central point
        {true, 0, 0, true, 16},  // the blank: slabs, line and centre
        {true, 9, 9, true, 34},  // double-nine
        {true, 3, 10, true, 19}, // a value outside 0 to 9 draws nothing
        {true, -1, 2, true, 18},
    };
    for (const CountCase& c : cases) {
        // The theme is set on the view before each build, so the central-point flag applies to
        // that case's domino.
        theme.displayCentralPoint = c.centralPoint;
        View().SetTheme(theme);
        scene::Group& d = Build(Domino(c.first, c.second), c.faceUp);
        EXPECT_EQ(d.ChildCount(), c.children) << c.first << "-" << c.second << (c.faceUp ? " up" : " down");
        // Each case's domino is deleted so that the next build, under the same name, starts from a
        // root without it.
        Root().Delete(&d);
    }
}

// Face up, the lower slab's 7 parts come first, then the upper slab's 7, the line, the centre, and
// one pip per point (1 + 2 = 3 here).
TEST_F(DominoModelTest, ChildOrderAndMaterials) {
    scene::Group& up = Build(Domino(1, 2), true);
    std::vector<std::string> expected(7, "dos_dominos");
    expected.insert(expected.end(), 7, "face_dominos");
    expected.insert(expected.end(),
                    {"pts_dominos", "pt_central", "pts_dominos", "pts_dominos", "pts_dominos"});
    EXPECT_EQ(MaterialsOf(up), expected);

    scene::Group& down =
        View().BuildDomino("dominoEnMain_0_0", Domino(1, 2), 0, 0, 1, false, false, 0, false, false);
    std::vector<std::string> back(7, "face_dominos");
    back.insert(back.end(), 7, "dos_dominos");
    EXPECT_EQ(MaterialsOf(down), back);
}

TEST_F(DominoModelTest, SlabPartsAndHeights) {
    scene::Group& d = Build(Domino(0, 0), true);
    using Kind = scene::Shape::Kind;
    const Kind kinds[] = {Kind::Box, Kind::Box,      Kind::Cylinder, Kind::Cylinder,
                          Kind::Box, Kind::Cylinder, Kind::Cylinder};
    // Corner cylinders sit at x ±0.048. Their z is 0.078 at one end and -0.138 at the other,
    // because every part is shifted -kU / 8 = -0.03 along the length.
    const double corner = kU / 4 - 0.012;
    const double cornerZ = kU / 2 - 0.012 - kU / 8;
    const osg::Vec3d corners[] = {{corner, 0, cornerZ},
                                  {-corner, 0, cornerZ},
                                  {-corner, 0, -kU / 2 + 0.012 - kU / 8},
                                  {corner, 0, -kU / 2 + 0.012 - kU / 8}};
    for (int slab = 0; slab < 2; ++slab) {
        // Each slab has its own height: 0.016 for the lower slab (children 0 to 6) and 0.047 for
        // the upper (children 7 to 13).
        const double y = slab == 0 ? kU / 16 + 0.001 : 3 * kU / 16 + 0.002;
        int corner_index = 0;
        for (int i = 0; i < 7; ++i) {
            const scene::Shape* part = scene::AsShape(d.ChildAt(slab * 7 + i));
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->GetKind(), kinds[i]) << i;
            EXPECT_NEAR(part->Position().y(), y, 1e-9) << i;
            if (part->GetKind() == Kind::Cylinder) {
                EXPECT_NEAR(part->Position().x(), corners[corner_index].x(), 1e-9) << i;
                EXPECT_NEAR(part->Position().z(), corners[corner_index].z(), 1e-9) << i;
                ++corner_index;
            }
        }
    }
    // The turn of 90 lays a box's width along the domino's length.
    const scene::Shape* block = scene::AsShape(d.ChildAt(0));
    // Subtracting the part's own position from the mapped unit x vector leaves only the turn,
    // which must point along +z.
    EXPECT_NEAR(block->GetPose().Apply(osg::Vec3d(1, 0, 0)).z() - block->Position().z(), 1, 1e-9);
}

TEST_F(DominoModelTest, PipsFollowTheTableFirstValueFirst) {
    // Pip spacing, 0.03. Each offset in the pip table is a multiple of it.
    const double s = kU / 8;
    scene::Group& d = Build(Domino(3, 8), true);
    // Children 16 onwards: the 3 pips of the first half, then the 8 of the second.
    std::vector<osg::Vec3d> expected;
    // The first value is centred at z -0.06 and the second at +0.06, plus the common -0.03 shift.
    // For example the centre pip of the 3 lands at z -0.09.
    for (const auto& [value, cz] : {std::pair{3, -kU / 4}, std::pair{8, kU / 4}}) {
        for (const PipOffset& p : PipLayout(value)) {
            expected.emplace_back(p.dx * s, 0, cz + p.dz * s - kU / 8);
        }
    }
    // Checked first so that the loop below never reads past the last child.
    ASSERT_EQ(d.ChildCount(), 16 + static_cast<int>(expected.size()));
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const osg::Vec3d at = scene::AsShape(d.ChildAt(16 + static_cast<int>(k)))->Position();
        EXPECT_NEAR(at.x(), expected[k].x(), 1e-9) << k;
        // Every pip sits at the same height, 0.0642, above the upper slab.
        EXPECT_NEAR(at.y(), kU / 4 + 0.0042, 1e-9) << k;
        EXPECT_NEAR(at.z(), expected[k].z(), 1e-9) << k;
    }
}

// Offsets are in pip spacings, from -1 to 1, and their order fixes the order of the pip children.
// Each odd value has a (0, 0) pip, and 9 adds (0, 0) after its two vertical pips. Values outside 0
// to 9 give an empty layout.
TEST(PipTable, LayoutsOfEveryValue) {
    struct Row {
        int value;
        std::vector<std::pair<int, int>> pips;
    };
    const Row rows[] = {
        {0, {}},
        {1, {{0, 0}}},
        {2, {{-1, 1}, {1, -1}}},
        {3, {{0, 0}, {-1, 1}, {1, -1}}},
        {4, {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}}},
        {5, {{0, 0}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}}},
        {6, {{1, 0}, {-1, 0}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}}},
        {7, {{0, 0}, {1, 0}, {-1, 0}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}}},
        {8, {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}}},
        {9, {{0, 1}, {0, -1}, {0, 0}, {1, 0}, {-1, 0}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}}},
        {10, {}},
        {-1, {}},
    };
    for (const Row& row : rows) {
        std::vector<std::pair<int, int>> actual;
        for (const PipOffset& p : PipLayout(row.value)) {
            actual.emplace_back(p.dx, p.dz);
        }
        EXPECT_EQ(actual, row.pips) << "value " << row.value;
    }
}

TEST_F(DominoModelTest, HeadingStandingAndHandSize) {
    struct Case {
        int direction;
        bool standUp;
        bool noStand;
        osg::Vec3d heading;
        osg::Vec3d up;
        double y;
    };
    const Case cases[] = {
        {0, false, false, {1, 0, 0}, {0, 1, 0}, 0},
        {1, false, false, {0, 0, 1}, {0, 1, 0}, 0},
        {2, false, false, {-1, 0, 0}, {0, 1, 0}, 0},
        {3, false, false, {0, 0, -1}, {0, 1, 0}, 0},
        // Standing on its first half, second half up, upper slab facing away from the heading.
        {0, true, false, {0, 1, 0}, {-1, 0, 0}, kU + 0.3},
        {2, true, false, {0, 1, 0}, {1, 0, 0}, kU + 0.3},
        {1, true, true, {0, 0, 1}, {0, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        scene::Group& d = Build(Domino(1, 2), true, c.direction, c.standUp, c.noStand);
        const scene::Pose& pose = d.GetPose();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(pose.Direction()[axis], c.heading[axis], 1e-9) << "direction " << c.direction;
            EXPECT_NEAR(pose.Up()[axis], c.up[axis], 1e-9) << "direction " << c.direction;
        }
        EXPECT_NEAR(d.Position().y(), c.y, 1e-9);
        // x stays 0.5 in every case, so standing only raises the domino.
        EXPECT_NEAR(d.Position().x(), 0.5, 1e-9);
        Root().Delete(&d);
    }
    // scaleDown shrinks the domino by 0.1 / 0.24, about 0.417.
    scene::Group& small = Build(Domino(1, 2), true, 1, true, true, true);
    EXPECT_NEAR(small.GetPose().scale.x(), 0.1 / 0.24, 1e-12);
}

// Four players and a rebuilt scene are needed before the build, so that the trailing screen items
// exist.
TEST_F(DominoModelTest, NewDominoesGoInFrontOfThePlayersScreenItems) {
    FakeGame game(4);
    game.Attach(View());
    View().RebuildScene(false);
    // Names are taken before the build, so the expected index counts the list without the new
    // domino.
    const std::vector<std::string> before = RootNames();
    scene::Group& d = Build(Domino(1, 2), true);
    // Moved up 3 x 4 - 1 = 11 places from the end of the list.
    EXPECT_EQ(Root().IndexOf(&d), static_cast<int>(before.size()) - 11);
    // The last item stays last, so the domino went in before the trailing items, not after them.
    EXPECT_EQ(RootNames().back(), before.back());
}

} // namespace
} // namespace quenlor::testing
