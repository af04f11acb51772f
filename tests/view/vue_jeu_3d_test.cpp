// The 3D view's scene as a whole: the room, rebuilding, the theme's colours on existing objects,
// the camera with its limits, and the players' photos, names, scores and result lines.
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "view_fixture.h"

#include <osg/Material>

namespace quenlor::testing {
namespace {

// Returns the front emission colour of the shape's material, or a zero vector when its state set
// holds no material, so the colour checks below fail on a mismatch rather than reading a missing
// attribute.
osg::Vec4 EmissionOf(const scene::Shape& part) {
    const auto* material =
        dynamic_cast<const osg::Material*>(part.getStateSet()->getAttribute(osg::StateAttribute::MATERIAL));
    return material != nullptr ? material->getEmission(osg::Material::FRONT) : osg::Vec4();
}

std::string TextOf(VueJeu_3D& view, const std::string& name) {
    const scene::ScreenText* text = scene::AsScreenText(view.Root().Find(name));
    return text != nullptr ? text->Text() : "<none>";
}

// Room and rebuild

TEST_F(ViewTest, RoomHasFloorThreeWallsAndTheTable) {
    scene::Group* room = GroupNamed("fond");
    ASSERT_NE(room, nullptr);
    // The room group holds exactly the floor and three walls; the table sits in its own group
    // beside it.
    ASSERT_EQ(room->ChildCount(), 4);
    const char* materials[] = {"sol", "mur_droite", "mur_gauche", "mur_face"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(scene::AsShape(room->ChildAt(i))->MaterialName(), materials[i]);
    }
    // Every box is lowered by an eighth of the model unit.
    EXPECT_NEAR(scene::AsShape(room->ChildAt(3))->Position().z(), 11 - 0.03, 1e-12);
    // The slab's top face is its centre height plus half its height, and it should come to -0.01.
    scene::Group* table = GroupNamed("TABLE");
    ASSERT_NE(table, nullptr);
    const scene::Shape* slab = scene::AsShape(table->ChildAt(0));
    EXPECT_NEAR(slab->Position().y() + slab->Size().y() / 2, -0.01, 1e-12) << "table top";
}

TEST_F(ViewTest, ThemeWithoutTableHasNoTableGroupAndALowerCameraLimit) {
    // Set before the first View() call, which Child makes, because the view reads the theme when
    // it is built.
    theme.displayTable = false;
    EXPECT_EQ(Child("table"), nullptr);
    // MoveCamera applies twice the step it is given (see the free step in
    // MoveCameraKeepsToItsLimits), so 1.2 - 2 × 0.05 = 1.1 is kept with no table under the camera.
    View().SetCameraPosition(0, 1.2, -3);
    View().MoveCamera(0, 0, 0.05);
    EXPECT_NEAR(View().Scene().Camera().Position().y(), 1.1, 1e-12)
        << "over a table it would be lifted to 1.4";
}

TEST_F(ViewTest, RebuildKeepsOrDropsTheDominoes) {
    FakeGame game(4);
    game.Attach(View());
    View().RebuildScene(false);
    // One domino in seat 0's hand and one in seat 1's hand, each at index 0, and one on the table,
    // so that a rebuild that keeps them has three domino groups to carry over.
    View().AddToHand(0, 0, false, Domino(1, 2));
    View().AddToHand(1, 0, true, Domino(3, 4));
    View().PutOnTable(Domino(6, 6), 1);
    game.ends[0] = Extremite{0.5, 0, 2, 6};
    // Makes the drop marker "rect_0" for the first line end, so the rebuild below can be seen to
    // remove it.
    View().ShowDropTarget(0, true);
    ASSERT_NE(Child("rect_0"), nullptr);

    // true keeps the dominoes already placed; the room, the players' photos, names, scores and
    // previews come back in either case.
    View().RebuildScene(true);
    for (const char* name : {"dominoEnMain_0_0", "dominoEnMain_1_0", "dominoATerre_1", "fond", "table",
                             "photo_J0", "texte_J1", "score_J3", "preview_J2"}) {
        EXPECT_NE(Child(name), nullptr) << name;
    }
    // A drop marker does not survive a rebuild, even one that keeps the dominoes.
    EXPECT_EQ(Child("rect_0"), nullptr);
    // Root child count with the dominoes kept, used below to show that dropping them removes
    // exactly the three domino groups.
    const std::size_t kept = RootNames().size();

    View().RebuildScene(false);
    for (const char* name : {"dominoEnMain_0_0", "dominoEnMain_1_0", "dominoATerre_1"}) {
        EXPECT_EQ(Child(name), nullptr) << name;
    }
    EXPECT_EQ(RootNames().size(), kept - 3);
    // Dropping the dominoes also clears the highlight flag.
    EXPECT_FALSE(View().highlighted);
}

TEST_F(ViewTest, RebuildWithoutPlayersLeavesOnlyTheRoom) {
    // No game is attached, so there are no players to draw: only the room and table groups remain,
    // in that order.
    View().RebuildScene(false);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"fond", "table"}));
}

// Theme

TEST_F(ViewTest, ThemeChangeRecoloursExistingDominoes) {
    FakeGame game(2);
    game.Attach(View());
    // A face-up 2|5 domino built straight into the scene, so that ApplyTheme has an existing
    // object to recolour.
    scene::Group& d =
        View().BuildDomino("dominoATerre_1", Domino(2, 5), 0, 0, 1, true, false, 0, false, false);
    // Child indices of the parts checked here: 0 is the back, 7 the marked face and 16 a pip.
    const scene::Shape& face = *scene::AsShape(d.ChildAt(7));
    const scene::Shape& back = *scene::AsShape(d.ChildAt(0));
    const scene::Shape& pip = *scene::AsShape(d.ChildAt(16));

    // Colours are in 0xBBGGRR order, so 0x0000FF is pure red, as the emissions below confirm.
    theme.markedFaceColor = 0x0000FF; // red
    theme.backColor = 0x00FF00;       // green
    theme.dotsColor = 0xFF0000;       // blue
    View().ApplyTheme();
    EXPECT_EQ(EmissionOf(face), osg::Vec4(1, 0, 0, 1));
    EXPECT_EQ(EmissionOf(back), osg::Vec4(0, 1, 0, 1));
    EXPECT_EQ(EmissionOf(pip), osg::Vec4(0, 0, 1, 1));
    // A face-up domino holds 14 parts plus 2 more plus one child per pip; 2|5 adds 7. The same
    // count after ApplyTheme shows the parts were recoloured in place.
    EXPECT_EQ(d.ChildCount(), 14 + 2 + 2 + 5) << "recoloured, not rebuilt";
}

TEST_F(ViewTest, SceneryObjectsArePlacedColouredAndDrawnWithTheRoom) {
    const std::filesystem::path previous = ProgramFolder();
    // Object files are looked up under the program folder, so it points at the source data while
    // View() loads them, and is restored once the scene is built.
    SetProgramFolder(QUENLOR_SOURCE_DATA);
    theme.objects = {
        {"vase.3ds", 180, 56, 1000, 0, 0, 0, 40, 9854010, ""},
        {"no such object.3ds", 0, 0, 0, 0, 0, 0, 100, 0, ""},
        {"CHAIR.3DS", 340, -250, -3, -90, 0, 0, 100, 255, ""},
    };
    View();
    SetProgramFolder(previous);

    auto* vase = dynamic_cast<scene::Mesh*>(Child("divers_0"));
    ASSERT_NE(vase, nullptr);
    // Objects keep their index in the theme list as their name, so a file that fails to load
    // leaves a gap at divers_1 rather than renumbering the chair.
    EXPECT_EQ(Child("divers_1"), nullptr) << "a missing file is left out";
    auto* chair = dynamic_cast<scene::Mesh*>(Child("divers_2"));
    ASSERT_NE(chair, nullptr) << "file names ignore letter case";
    // Hundredths of a unit: the vase stands on the sideboard by the front wall, at 40 percent.
    const osg::Vec3d at = vase->getMatrix().getTrans();
    // Positions are in hundredths of a unit: 180, 56 and 1000 give 1.8, 0.56 and 10.0, and the
    // size percent 40 gives a scale of 0.4.
    EXPECT_NEAR(at.x(), 1.8, 1e-9);
    EXPECT_NEAR(at.y(), 0.56, 1e-9);
    EXPECT_NEAR(at.z(), 10.0, 1e-9);
    EXPECT_NEAR(vase->getMatrix().getScale().x(), 0.4, 1e-9);
    // The chair's colour 255 is red in 0xBBGGRR order, so its emission has full red and no blue.
    EXPECT_FLOAT_EQ(chair->GetMaterial().Emissive().r(), 1.0f);
    EXPECT_FLOAT_EQ(chair->GetMaterial().Emissive().b(), 0.0f);
    EXPECT_TRUE(vase->GetMaterial().Backdrop());
    EXPECT_TRUE(chair->GetMaterial().Backdrop());
}

TEST_F(ViewTest, RoomIsDrawnLastAndOnlyPicturesDrawnSmallerThanTheirSizeAreMipmapped) {
    scene::MaterialLibrary& materials = View().Scene().Materials();
    for (const char* name : {"sol", "mur_gauche", "mur_droite", "mur_face"}) {
        EXPECT_TRUE(materials.Get(name).Backdrop()) << name;
        // Walls and floor sit in a render bin above 10, so they are drawn after the photos.
        EXPECT_GT(materials.Get(name).StateSet()->getBinNumber(), 10) << "after the photos: " << name;
    }
    for (const char* name : {"table", "face_dominos", "joueur_0"}) {
        EXPECT_FALSE(materials.Get(name).Backdrop()) << name;
    }
    // Large pictures (room, table, full player photos) are not mipmapped, while domino textures
    // and the small player preview are.
    for (const char* large :
         {"sol", "mur_gauche", "mur_droite", "mur_face", "table", "joueur_0", "joueur_3"}) {
        EXPECT_FALSE(materials.Get(large).Mipmapped()) << large;
    }
    for (const char* small : {"face_dominos", "dos_dominos", "pts_dominos", "joueur_0_preview"}) {
        EXPECT_TRUE(materials.Get(small).Mipmapped()) << small;
    }
}

TEST_F(ViewTest, TextureModeFollowsTheLamp) {
    // ApplyTheme reads the lamp switch again, so flipping the option and reapplying changes the
    // texture mode of existing materials: decal with the lamp off, modulate with it on.
    options.switchLightOn = false;
    View().ApplyTheme();
    EXPECT_FALSE(View().Scene().GetLamp().On());
    EXPECT_EQ(View().Scene().Materials().Get("face_dominos").GetTextureMode(), scene::TextureMode::Decal);
    options.switchLightOn = true;
    View().ApplyTheme();
    EXPECT_EQ(View().Scene().Materials().Get("sol").GetTextureMode(), scene::TextureMode::Modulate);
}

// Camera

struct MoveCase {
    const char* what;
    osg::Vec3d start;
    double stepX;
    double stepZ;
    // A positive value lowers the camera: 1.5 with 0.04 becomes 1.42.
    double stepDown;
    osg::Vec3d expected;
};

TEST_F(ViewTest, MoveCameraKeepsToItsLimits) {
    // Each step is doubled before it is applied. The free step moves 0.08 on every axis; the
    // others overshoot by that amount and are held at the limit: x at ±0.5, z between -3.4 and
    // -2.2, height at 1.75 at the top, 1.42 - 0.08 = 1.34 held at 1.4, and 1.02 - 0.08 = 0.94 held
    // at 1.0.
    const MoveCase cases[] = {
        {"free step", {0, 1.5, -3}, 0.04, 0.04, 0.04, {0.08, 1.42, -2.92}},
        {"sideways limit", {0.45, 1.5, -3}, 0.04, 0, 0, {0.5, 1.5, -3}},
        {"other side", {-0.45, 1.5, -3}, -0.04, 0, 0, {-0.5, 1.5, -3}},
        {"nearest", {0, 1.5, -2.25}, 0, 0.04, 0, {0, 1.5, -2.2}},
        {"farthest", {0, 1.5, -3.35}, 0, -0.04, 0, {0, 1.5, -3.4}},
        {"highest", {0, 1.72, -3}, 0, 0, -0.04, {0, 1.75, -3}},
        {"lowest over the table", {0, 1.42, -3}, 0, 0, 0.04, {0, 1.4, -3}},
        {"never below 1", {0, 1.02, -3}, 0, 0, 0.04, {0, 1.0, -3}},
    };
    for (const MoveCase& c : cases) {
        View().SetCameraPosition(c.start.x(), c.start.y(), c.start.z());
        View().MoveCamera(c.stepX, c.stepZ, c.stepDown);
        const osg::Vec3d at = View().Scene().Camera().Position();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(at[axis], c.expected[axis], 1e-9) << c.what;
        }
        // The clamped position is written back to the preset in use, which is preset 0 in this
        // fixture.
        EXPECT_NEAR(options.cameras[0].y, c.expected.y(), 1e-9) << c.what << ": written back";
    }
}

// Setting the position or angles directly applies no limits: 1.88 is above the 1.75 that
// MoveCamera allows, and a pitch of 160 is far beyond the 20 that RotateCamera allows.
TEST_F(ViewTest, SetCameraPositionAndAnglesAreNotLimited) {
    View().SetCameraPosition(0, 1.88, -3.09);
    EXPECT_NEAR(View().Scene().Camera().Position().y(), 1.88, 1e-12);
    View().SetCameraAngles(160, 0.02);
    EXPECT_EQ(options.cameras[0].angleX, 160);
    EXPECT_EQ(View().Scene().Camera().PitchAngle(), 160);
}

TEST_F(ViewTest, RotateCameraStopsAtItsLimits) {
    struct Case {
        double startX, startY, dPitch, dTurn, x, y;
    };
    // Pitch (angleX) is held between 7 and 20, and turn (angleY) between -20 and 20. For example,
    // 10 - 10 = 0 is held at 7, 15 + 10 = 25 is held at 20, and 15 + 10 on the turn is held at 20.
    const Case cases[] = {{10, 0, 5, 5, 15, 5},
                          {10, 0, -10, 0, 7, 0},
                          {15, 0, 10, 0, 20, 0},
                          {10, 15, 0, 10, 10, 20},
                          {10, -15, 0, -10, 10, -20}};
    for (const Case& c : cases) {
        View().SetCameraAngles(c.startX, c.startY);
        View().RotateCamera(c.dPitch, c.dTurn);
        EXPECT_DOUBLE_EQ(options.cameras[0].angleX, c.x);
        EXPECT_DOUBLE_EQ(options.cameras[0].angleY, c.y);
        EXPECT_DOUBLE_EQ(View().Scene().Camera().TurnAngle(), c.y);
    }
}

TEST_F(ViewTest, CameraDragAcrossTheWholeViewTurnsFortyFiveDegrees) {
    FakeGame game(2);
    game.Attach(View());
    game.currentSeat = 0; // not the human's turn: any press drags the camera
    View().SetCameraAngles(10, -10);
    // A drag across the full 800-pixel width turns the camera by 45 degrees. The mouse-up ends the
    // drag.
    View().MouseDown(MouseButton::Left, 0, 300);
    View().MouseMove(true, 800, 300);
    View().MouseUp(800, 300);
    EXPECT_DOUBLE_EQ(options.cameras[0].angleY, 20) << "-10 + 45 stops at 20";
    EXPECT_FALSE(View().cameraDragging);
}

TEST_F(ViewTest, UsesThePresetInUse) {
    options.observerIndex = 2;
    // Selected before the view is built, so the camera starts from preset 2's position.
    options.cameras[2] = Observateur{0.1, 1.5, -2.5, 12, 3, "[CAMERA 3]"};
    EXPECT_NEAR(View().Scene().Camera().Position().z(), -2.5, 1e-12);
    // The doubled step moves x from 0.1 to 0.12, and only the preset in use is written.
    View().MoveCamera(0.01, 0, 0);
    EXPECT_NEAR(options.cameras[2].x, 0.12, 1e-12);
    EXPECT_NEAR(options.cameras[0].x, 0, 1e-12) << "other presets untouched";
}

// Players

TEST_F(ViewTest, PhotosAndTextsFollowThePlayerCount) {
    // The same view is attached to a new game and rebuilt for each player count.
    for (const int seats : {2, 3, 4}) {
        FakeGame game(seats);
        game.Attach(View());
        View().RebuildScene(false);
        for (int s : {0, 2, 3}) {
            // Seat 1 is left out of these checks. Seat 0's photo is always shown here, while seats
            // 2 and 3 get a photo only when the table has more seats than their number; every seat
            // below the count gets a preview.
            const bool shown = seats > std::max(s, 1);
            EXPECT_EQ(Child("photo_J" + std::to_string(s)) != nullptr, shown)
                << seats << " seats, seat " << s;
            EXPECT_EQ(Child("preview_J" + std::to_string(s)) != nullptr, s < seats)
                << seats << " seats, seat " << s;
        }
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(Child("texte_J" + std::to_string(s)) != nullptr, s < seats);
            EXPECT_EQ(Child("score_J" + std::to_string(s)) != nullptr, s < seats);
        }
        // Names are shown in capitals: "Hiro" becomes "HIRO".
        EXPECT_EQ(TextOf(View(), "texte_J0"), "HIRO");
    }
}

// Only 0 and 1 read "point"; from 2 on, the word takes an s.
TEST_F(ViewTest, ScoresReadPointOrPoints) {
    FakeGame game(2);
    game.Attach(View());
    View().RebuildScene(false);
    const std::pair<int, std::string> cases[] = {
        {0, "0 point"}, {1, "1 point"}, {2, "2 points"}, {12, "12 points"}};
    for (const auto& [score, text] : cases) {
        game.players[0].score = score;
        View().RefreshScores();
        EXPECT_EQ(TextOf(View(), "score_J0"), text);
    }
}

TEST_F(ViewTest, NamesAreLaidOutByCharactersNotBytes) {
    FakeGame game(3);
    game.Attach(View());
    const auto rightNameX = [&](const std::string& name) {
        game.players[2].name = name;
        View().RebuildScene(false);
        // Forces the layout to be worked out again, so the new name is placed before its x is
        // read.
        View().layoutDirty = true;
        View().RefreshLayout();
        return scene::AsScreenText(Child("texte_J2"))->X();
    };
    // Seat 2's name ends 20 pixels from the right edge whatever its letters.
    EXPECT_DOUBLE_EQ(rightNameX("Zoé"), rightNameX("Zoe"));
    EXPECT_LT(rightNameX("Zoeline"), rightNameX("Zoe"));
}

TEST_F(ViewTest, NameOfTheSeatToPlayIsHighlighted) {
    // The colours are set before Attach, which is where the view is first built.
    theme.normalTextColor = 0x000080;
    theme.highlightTextColor = 0x00FF00;
    FakeGame game(3);
    game.Attach(View());
    View().RebuildScene(false);
    game.currentSeat = 2;
    // RefreshScores recolours the names, so a change of the seat to play shows up only after this
    // call.
    View().RefreshScores();
    const auto colour = [&](const char* name) { return scene::AsScreenText(Child(name))->Color(); };
    EXPECT_EQ(colour("texte_J2"), scene::WinColorToVec4(0x00FF00));
    EXPECT_EQ(colour("texte_J0"), scene::WinColorToVec4(0x000080));
    game.currentSeat = 0;
    View().RefreshScores();
    EXPECT_EQ(colour("texte_J0"), scene::WinColorToVec4(0x00FF00));
    EXPECT_EQ(colour("texte_J2"), scene::WinColorToVec4(0x000080));
}

TEST_F(ViewTest, RoundEndLines) {
    struct Case {
        std::vector<int> roundWinners;
        std::vector<int> matchWinners;
        std::string round;
        std::string match;
    };
    const Case cases[] = {
        {{}, {}, "NO WINNER", "<none>"},
        {{2}, {}, "LISE HAS WON THE ROUND", "<none>"},
        {{0, 2}, {0, 2}, "HIRO AND LISE HAVE WON THE ROUND", "HIRO AND LISE HAVE WON THE MATCH"},
        {{3}, {3}, "MARTA HAS WON THE ROUND", "MARTA HAS WON THE MATCH"},
    };
    FakeGame game(4);
    game.Attach(View());
    View().RebuildScene(false);
    for (const Case& c : cases) {
        // Round winners are joined with AND and take HAVE when there are two or more. An empty
        // list reads NO WINNER, and with no match winners there is no match line at all.
        View().ShowRoundEnd(c.roundWinners, {}, c.matchWinners, {});
        EXPECT_EQ(TextOf(View(), "win_round"), c.round);
        EXPECT_EQ(TextOf(View(), "win_match"), c.match);
        const auto* line = scene::AsScreenText(Child("win_round"));
        // The line is centred at 10.5 pixels per character in the 800-pixel view. For example, "NO
        // WINNER" has 9 characters: (800 - 94.5) / 2 = 352.75, which rounds to 353.
        EXPECT_DOUBLE_EQ(line->X(), std::round((800 - 10.5 * c.round.size()) / 2));
        // 80 pixels above the middle of the 600-pixel height.
        EXPECT_DOUBLE_EQ(line->Y(), 300 - 80);
    }
}

TEST_F(ViewTest, RoundEndTurnsEveryHandFaceUp) {
    FakeGame game(2);
    game.Attach(View());
    View().RebuildScene(false);
    // The game's hand for seat 0 lists the same two dominoes the view holds for that seat.
    game.players[0].hand = {Domino(1, 2), Domino(3, 3)};
    View().AddToHand(0, 0, false, Domino(1, 2));
    View().AddToHand(0, 1, false, Domino(3, 3));
    // A face-down hand domino has only its 14 base parts.
    EXPECT_EQ(GroupNamed("dominoEnMain_0_1")->ChildCount(), 14);
    View().ShowRoundEnd({0}, {1}, {}, {});
    // Turned face up, each domino gains 2 parts plus one child per pip: 1|2 adds 3 and 3|3 adds 6.
    EXPECT_EQ(GroupNamed("dominoEnMain_0_0")->ChildCount(), 14 + 2 + 3);
    EXPECT_EQ(GroupNamed("dominoEnMain_0_1")->ChildCount(), 14 + 2 + 6);
    // Only the dominoes already in the hand are turned; none is added.
    EXPECT_EQ(Child("dominoEnMain_0_2"), nullptr);
}

} // namespace
} // namespace quenlor::testing
