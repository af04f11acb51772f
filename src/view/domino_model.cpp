// The domino model: two rounded slabs of seven parts each, and on a face-up domino the middle
// line, the central point and the pips. Parts only name their materials; the theme colours them.
#include "view/domino_model.h"

#include "view/theme.h"
#include "view/vue_jeu_3d.h"

#include <array>

namespace quenlor {
namespace {

// One row per value 0 to 9.
constexpr PipOffset kPips[] = {
    {0, 0},                                                                                // 1
    {-1, 1},  {1, -1},                                                                     // 2
    {0, 0},   {-1, 1},  {1, -1},                                                           // 3
    {-1, -1}, {1, 1},   {1, -1},  {-1, 1},                                                 // 4
    {0, 0},   {-1, -1}, {1, 1},   {1, -1},  {-1, 1},                                       // 5
    {1, 0},   {-1, 0},  {-1, -1}, {1, 1},   {1, -1},  {-1, 1},                             // 6
    {0, 0},   {1, 0},   {-1, 0},  {-1, -1}, {1, 1},   {1, -1},  {-1, 1},                   // 7
    {0, 1},   {0, -1},  {1, 0},   {-1, 0},  {-1, -1}, {1, 1},   {1, -1}, {-1, 1},          // 8
    {0, 1},   {0, -1},  {0, 0},   {1, 0},   {-1, 0},  {-1, -1}, {1, 1},  {1, -1}, {-1, 1}, // 9
};

// Height of a standing domino's group.
constexpr double kStandingLift = 0.3;

} // namespace

// Returns the pip offsets of one half; 0 and values outside 1 to 9 give an empty span, so a blank
// half draws no pips.
std::span<const PipOffset> PipLayout(int value) {
    if (value < 1 || value > 9) {
        return {};
    }
    // Value v starts after the pips of 1 .. v-1.
    const std::size_t start = static_cast<std::size_t>((value - 1) * value / 2);
    return std::span<const PipOffset>(kPips).subspan(start, static_cast<std::size_t>(value));
}

// Builds the domino at (x, y, z) from its two slabs and face marks, turns it to direction,
// optionally stands or shrinks it, adds it to the scene root and returns the new group.
scene::Group& VueJeu_3D::BuildDomino(const std::string& name, const Domino& domino, double x, double z,
                                     int direction, bool faceUp, bool standUp, double y, bool noStand,
                                     bool scaleDown) {
    const double u = modelUnit;
    osg::ref_ptr<scene::Group> group = new scene::Group(name);
    group->SetPosition(osg::Vec3d(x, y, z));

    // One slab of thickness u/8 at height yL: a central box, two thin end boxes and four corner
    // cylinders that round its corners.
    const auto slab = [&](double yL, const std::string& material) {
        const double h = u / 8;
        const double corner = u / 4 - 0.012;
        const double cornerZ = u / 2 - 0.012;
        const double endZ = u / 2 - 0.01;
        AddBox(*group, "", 0, yL, 0, u - 0.02, h, u / 2, 90, 0, 0, material);
        AddBox(*group, "", 0, yL, endZ, 0.02, h, u / 2 - 0.02, 90, 0, 0, material);
        AddCylinder(*group, "", corner, yL, cornerZ, 0.01, h, 90, 0, 0, material);
        AddCylinder(*group, "", -corner, yL, cornerZ, 0.01, h, 90, 0, 0, material);
        AddBox(*group, "", 0, yL, -endZ, 0.02, h, u / 2 - 0.02, 90, 0, 0, material);
        AddCylinder(*group, "", -corner, yL, -cornerZ, 0.01, h, 90, 0, 0, material);
        AddCylinder(*group, "", corner, yL, -cornerZ, 0.01, h, 90, 0, 0, material);
    };
    // Slab centres u/16 and 3u/16 with thickness u/8 stack the slabs without overlap; the small
    // offsets keep their faces apart.
    const double lower = u / 16 + 0.001;
    const double upper = 3 * u / 16 + 0.002;
    // Face up puts the face-material slab on top and adds the marks; face down swaps the slabs so
    // the back shows upward.
    if (faceUp) {
        slab(lower, "dos_dominos");
        slab(upper, "face_dominos");
        // The upper slab's top is 3u/16 + u/16 = u/4, so marks at u/4 + 0.0042 sit just above it.
        const double marks = u / 4 + 0.0042;
        AddBox(*group, "", 0, marks, 0, u / 17, 0.002, 3 * u / 8, 90, 0, 0, "pts_dominos");
        if (theme_->displayCentralPoint) {
            AddCylinder(*group, "", 0, marks, 0, u / 31, 0.004, 90, 0, 0, "pt_central");
        }
        // Offsets of -1 to 1 times u/8 keep every pip within u/8 of its half's centre.
        const double s = u / 8;
        const auto pips = [&](int value, double cz) {
            for (const PipOffset& p : PipLayout(value)) {
                AddCylinder(*group, "", p.dx * s, marks, cz + p.dz * s, u / 17, 0.002, 90, 0, 0,
                            "pts_dominos");
            }
        };
        // The first number goes on the half at -u/4 along z, the second on the half at +u/4.
        pips(domino.first, -u / 4);
        pips(domino.second, u / 4);
    } else {
        slab(lower, "face_dominos");
        slab(upper, "dos_dominos");
    }

    // Turned after all parts are added, so they rotate together: direction 1 stays at 0°,
    // direction 3 turns 180°.
    group->Turn((direction - 1) * 90.0);
    // noStand overrides standUp; a standing domino is pitched upright and lifted to u +
    // kStandingLift, ignoring the y it was given.
    if (standUp && !noStand) {
        group->Pitch(90);
        group->SetPosition(osg::Vec3d(x, u + kStandingLift, z));
    }
    // Scaling by handSize / modelUnit draws the domino at hand size instead of model size.
    if (scaleDown) {
        group->SetScale(handSize / modelUnit);
    }
    Root().addChild(group.get());
    // The new group is moved up by 3 × playerCount() − 1 within the root.
    Root().MoveUp(group.get(), 3 * playerCount() - 1);
    return *group;
}

} // namespace quenlor
