// Hands on the table and in front of the camera, the highlight of playable dominoes, the drop
// markers, and the human's mouse play with a fixed camera and viewport.
#include "view_fixture.h"

#include <functional>

namespace quenlor::testing {
namespace {

// Seat 1 is the human: DealHuman fills seat 1 face up, and the mouse tests pick its dominoes. The
// fake game has four seats.
class HandsTest : public ViewTest {
protected:
    HandsTest() : game(4) {}

    void SetUp() override {
        // The game is attached before the rebuild, so the rebuilt scene has the game's seats.
        game.Attach(View());
        View().RebuildScene(false);
    }

    // Seat 1's hand, shown as the game deals it.
    void DealHuman(const std::vector<Domino>& dominoes) {
        // The game's hand and the view's dominoes are filled together, so index i names the same
        // domino in both.
        game.players[1].hand = dominoes;
        for (std::size_t i = 0; i < dominoes.size(); ++i) {
            View().AddToHand(1, static_cast<int>(i), true, dominoes[i]);
        }
    }

    // End 0 takes the value left and end 1 the value right. The drop-marker test derives end 1's
    // marker from its place, x 0.6 and 0.1.
    void SetEnds(int left, int right) {
        game.ends[0] = Extremite{-0.5, 0, 2, left};
        game.ends[1] = Extremite{0.6, 0.1, 0, right};
    }

    // Where a point of the scene appears, in viewer pixels from the top-left corner.
    std::pair<int, int> OnScreen(const osg::Vec3d& point) {
        const scene::Scene& s = View().Scene();
        // After view and projection, translating by 1 moves the -1 to 1 range to 0 to 2, and
        // scaling by half the size turns that into pixels.
        const osg::Matrixd toWindow =
            s.Camera().ViewMatrix() * s.Camera().ProjectionMatrix(s.Width(), s.Height()) *
            osg::Matrixd::translate(1, 1, 1) * osg::Matrixd::scale(s.Width() / 2.0, s.Height() / 2.0, 0.5);
        const osg::Vec3d w = point * toWindow;
        // Window y grows upward, so it is flipped to count from the top.
        return {static_cast<int>(w.x()), static_cast<int>(s.Height() - w.y())};
    }

    // The middle of the face of seat 1's domino k on the screen.
    std::pair<int, int> HandDominoOnScreen(int k) {
        scene::Group* d = GroupNamed("dominoEnMain_1_" + std::to_string(k));
        // The local point (0, 0.06, -0.03) lies on the upper face, with the same -0.03 lengthwise
        // shift that the model gives every part.
        return OnScreen(d->GetPose().Apply(osg::Vec3d(0, 0.06, -0.03)));
    }

    std::string UpperSlabMaterial(const std::string& name) {
        // Child 10 belongs to the upper slab (children 7 to 13), the one the highlight repaints.
        return scene::AsShape(GroupNamed(name)->ChildAt(10))->MaterialName();
    }

    FakeGame game;
};

// Hands

TEST_F(HandsTest, RemoveFromHandRenumbersTheLaterDominoes) {
    // The node pointers are kept so that the renumbering can be checked as the same nodes renamed.
    std::vector<osg::Node*> before;
    for (int i = 0; i < 7; ++i) {
        View().AddToHand(2, i, false, Domino(i, 0));
        before.push_back(Child("dominoEnMain_2_" + std::to_string(i)));
    }
    View().RemoveFromHand(2, 2);
    for (int i = 0; i < 6; ++i) {
        // After index 2 goes, each later domino takes the index one lower. For example name _2 now
        // holds the node that was _3.
        EXPECT_EQ(Child("dominoEnMain_2_" + std::to_string(i)),
                  before[static_cast<std::size_t>(i < 2 ? i : i + 1)])
            << i;
    }
    EXPECT_EQ(Child("dominoEnMain_2_6"), nullptr);

    const std::size_t count = RootNames().size();
    // Index 9 is past the end of the hand and seat 0 has no dominoes, so both calls do nothing.
    View().RemoveFromHand(2, 9);
    View().RemoveFromHand(0, 0);
    EXPECT_EQ(RootNames().size(), count) << "removing what is not there changes nothing";
}

TEST_F(HandsTest, HandsOfTheOtherSeatsStandAtTheirSides) {
    struct Case {
        int seat;
        int index;
        osg::Vec3d position;
    };
    // Side seats sit at x ±1.7 (seat 3 at z 1.7), at height 0.54, spaced 0.13 from -0.455. For
    // example seat 0 index 3 is at -0.455 + 0.39 = -0.065.
    const Case cases[] = {
        {0, 0, {1.7, 0.54, -0.455}},
        {0, 3, {1.7, 0.54, -0.455 + 3 * 0.13}},
        {2, 1, {-1.7, 0.54, -0.455 + 0.13}},
        {3, 2, {-0.455 + 2 * 0.13, 0.54, 1.7}},
    };
    for (const Case& c : cases) {
        View().AddToHand(c.seat, c.index, false, Domino(1, 1));
        const scene::Group* d =
            GroupNamed("dominoEnMain_" + std::to_string(c.seat) + "_" + std::to_string(c.index));
        ASSERT_NE(d, nullptr);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(d->Position()[axis], c.position[axis], 1e-9) << "seat " << c.seat;
        }
        EXPECT_NEAR(d->GetPose().Direction().y(), 1, 1e-9) << "stands up";
    }
    const std::size_t count = RootNames().size();
    // With four seats, seat 4 does not exist, so nothing is added.
    View().AddToHand(4, 0, true, Domino(1, 1));
    EXPECT_EQ(RootNames().size(), count) << "no seat 4";
}

// The test relies on the default 800 x 600 viewport: x 400 is the middle, and 600 - 65 is the row
// 65 pixels above the bottom.
TEST_F(HandsTest, HumanHandStaysCentredUnderThePictureWhenTheCameraMoves) {
    DealHuman({Domino(1, 2), Domino(3, 4), Domino(5, 6), Domino(0, 0)});
    for (const osg::Vec3d& at : {osg::Vec3d(0, 1.79, -3.39), osg::Vec3d(0.4, 1.5, -2.5)}) {
        View().SetCameraPosition(at.x(), at.y(), at.z());
        // The same angles are used for both camera places, so only the position changes between
        // the two rounds.
        View().SetCameraAngles(12, 8);
        int previousX = -1;
        for (int k = 0; k < 4; ++k) {
            const scene::Group* d = GroupNamed("dominoEnMain_1_" + std::to_string(k));
            // Each hand domino is shown shrunk by 0.1 / 0.24, whatever the camera.
            EXPECT_NEAR(d->GetPose().scale.x(), 0.1 / 0.24, 1e-12);
            const auto [x, y] = OnScreen(d->Position());
            EXPECT_GT(x, previousX) << "index 0 leftmost";
            EXPECT_NEAR(y, 600 - 65, 1);
            previousX = x;
        }
        // Domino n/2 sits exactly under the middle of the picture, 65 pixels above the bottom.
        const auto [cx, cy] = OnScreen(GroupNamed("dominoEnMain_1_2")->Position());
        EXPECT_NEAR(cx, 400, 1);
        EXPECT_NEAR(cy, 600 - 65, 1);
    }
}

TEST_F(HandsTest, LineOfPlayAndTakingBack) {
    Domino opening(6, 6);
    opening.direction = 3;
    // The 1 is the table number, and it gives the domino the name dominoATerre_1.
    View().PutOnTable(opening, 1);
    scene::Group* d = GroupNamed("dominoATerre_1");
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->GetPose().Direction().z(), -1, 1e-9) << "a crosswise double heading -z";
    // A face-up 6-6 on the table has the full 28 children, as in the model's count.
    EXPECT_EQ(d->ChildCount(), 28);
    // Taking back number 2 leaves table domino 1 alone; only the matching number removes it.
    View().RemoveFromTable(2);
    EXPECT_NE(Child("dominoATerre_1"), nullptr);
    View().RemoveFromTable(1);
    EXPECT_EQ(Child("dominoATerre_1"), nullptr);
}

// Highlight

TEST_F(HandsTest, HighlightPaintsThePlayableUpperSlabs) {
    // Ends 3 and 5: 3-1 fits the 3 and 5-6 fits the 5, but 2-2 fits neither.
    SetEnds(3, 5);
    DealHuman({Domino(3, 1), Domino(2, 2), Domino(5, 6)});
    View().HighlightPlayable();
    EXPECT_TRUE(View().highlighted);
    EXPECT_EQ(UpperSlabMaterial("dominoEnMain_1_0"), "domino_sel");
    EXPECT_EQ(UpperSlabMaterial("dominoEnMain_1_1"), "face_dominos");
    EXPECT_EQ(UpperSlabMaterial("dominoEnMain_1_2"), "domino_sel");
    EXPECT_EQ(scene::AsShape(GroupNamed("dominoEnMain_1_0")->ChildAt(6))->MaterialName(), "dos_dominos")
        << "the lower slab keeps its material";
    View().ClearHighlight();
    EXPECT_FALSE(View().highlighted);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(UpperSlabMaterial("dominoEnMain_1_" + std::to_string(k)), "face_dominos");
    }
}

// With ends 3 and 5, the hint for index 2 is 5-6 going on end 1. Only that end's marker is shown,
// and that domino alone takes domino_dep.
TEST_F(HandsTest, AHintMarksItsDominoAndEndUntilThePlayersNextClick) {
    SetEnds(3, 5);
    DealHuman({Domino(3, 1), Domino(2, 2), Domino(5, 6)});
    View().HighlightPlayable();
    View().ShowHint(2, 1);
    EXPECT_EQ(UpperSlabMaterial("dominoEnMain_1_2"), "domino_dep");
    EXPECT_EQ(UpperSlabMaterial("dominoEnMain_1_0"), "domino_sel");
    EXPECT_EQ(Child("rect_0"), nullptr);
    EXPECT_NE(Child("rect_1"), nullptr);
    // Clearing the flag makes the next HighlightPlayable repaint instead of treating the call as a
    // repeat.
    View().highlighted = false;
    View().HighlightPlayable(); // the game's next tick keeps the hint's colour
    EXPECT_EQ(UpperSlabMaterial("dominoEnMain_1_2"), "domino_dep");

    // A click away from the hand: the hinted domino is playable again, the marker goes.
    View().MouseDown(MouseButton::Left, 5, 5);
    View().MouseUp(5, 5);
    EXPECT_EQ(UpperSlabMaterial("dominoEnMain_1_2"), "domino_sel");
    EXPECT_EQ(Child("rect_1"), nullptr);

    // Playing the hinted domino renumbers the hand: no other domino inherits the mark.
    View().ShowHint(0, 0);
    // The game's hand is shortened before the view's, in the same way the two are filled together
    // when dealing.
    game.players[1].hand.erase(game.players[1].hand.begin());
    View().RemoveFromHand(1, 0);
    View().highlighted = false;
    View().HighlightPlayable();
    // The old index 2 (5-6) is now index 1 and shows plain domino_sel, not the hint colour left on
    // index 0.
    EXPECT_EQ(UpperSlabMaterial("dominoEnMain_1_1"), "domino_sel");
}

// Frames

// The window draws only when the view asks: every change of the table asks for a frame, and
// the game's idle ticks, which highlight the same dominoes again and again, ask for none.
TEST_F(HandsTest, TableChangesAskForAFrameAndRepeatsDoNot) {
    int frames = 0;
    // Only the first hook is set here; it counts the frames the view asks for.
    View().SetHooks(ViewHooks{[&frames] { ++frames; }, {}, {}, {}, {}});
    SetEnds(3, 5);
    struct Step {
        const char* what;
        std::function<void()> run;
        bool asks;
    };
    Domino opening(6, 6);
    // The steps run in order and build on each other. "Nothing to take back" follows the removal
    // of table domino 1, and "a domino leaves the hand" uses the dealt pair.
    const Step steps[] = {
        {"a dealt domino",
         [&] {
             DealHuman({Domino(3, 1), Domino(2, 2)});
         },
         true},
        {"a domino laid", [&] { View().PutOnTable(opening, 1); }, true},
        {"the highlight", [&] { View().HighlightPlayable(); }, true},
        {"the same highlight again", [&] { View().HighlightPlayable(); }, false},
        {"a marker shown", [&] { View().ShowDropTarget(0, true); }, true},
        {"the same marker again", [&] { View().ShowDropTarget(0, true); }, false},
        {"the marker hidden", [&] { View().ShowDropTarget(0, false); }, true},
        {"the highlight cleared", [&] { View().ClearHighlight(); }, true},
        {"cleared again", [&] { View().ClearHighlight(); }, false},
        {"a domino taken back", [&] { View().RemoveFromTable(1); }, true},
        {"nothing to take back", [&] { View().RemoveFromTable(1); }, false},
        {"a domino leaves the hand", [&] { View().RemoveFromHand(1, 1); }, true},
        {"the scores", [&] { View().RefreshScores(); }, true},
        {"the camera placed", [&] { View().SetCameraPosition(0, 2, -3); }, true},
        {"the theme", [&] { View().ApplyTheme(); }, true},
        {"the scene rebuilt", [&] { View().RebuildScene(true); }, true},
    };
    for (const Step& step : steps) {
        // The count is reset before each step. Only frames > 0 is checked, so a step may ask more
        // than once.
        frames = 0;
        step.run();
        EXPECT_EQ(frames > 0, step.asks) << step.what;
    }
}

// Drop markers

TEST_F(HandsTest, DropMarkersAndWhatIsOverThem) {
    SetEnds(3, 5);
    View().ShowDropTarget(1, true);
    const scene::Shape* marker = scene::AsShape(Child("rect_1"));
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(View().dropMarkers[1]);
    // The marker for end 1 is 0.2 wide and sits at the end's 0.1 less 0.03.
    EXPECT_NEAR(marker->Size().x(), 0.2, 1e-12);
    EXPECT_NEAR(marker->Position().z(), 0.1 - 0.03, 1e-12);
    EXPECT_EQ(marker->MaterialName(), "domino_dep");

    scene::Group& dragged =
        View().BuildDomino("dominoEnMain_1_0", Domino(5, 1), 0, 0, 1, true, true, 0, true, true);
    View().draggedObject = &dragged;
    struct Case {
        double x, z;
        bool over;
    };
    // Around the marker centre (0.6, 0.07), offsets of 0.19 in both x and z count as over. Offsets
    // of 0.21 in x or -0.21 in z do not.
    const Case cases[] = {{0.6, 0.07, true}, {0.79, 0.26, true}, {0.81, 0.07, false}, {0.6, -0.14, false}};
    for (const Case& c : cases) {
        dragged.SetPosition(osg::Vec3d(c.x, 0, c.z));
        EXPECT_EQ(View().IsOverDropTarget(1), c.over) << c.x << ", " << c.z;
    }
    // End 0 has no marker, so nothing can be over it.
    EXPECT_FALSE(View().IsOverDropTarget(0)) << "no marker at end 0";
    View().ShowDropTarget(1, false);
    EXPECT_EQ(Child("rect_1"), nullptr);
    EXPECT_FALSE(View().dropMarkers[1]);
}

// Mouse play

TEST_F(HandsTest, DraggingAHandDominoOntoAMarkerMakesTheMove) {
    SetEnds(3, 5);
    // With ends 3 and 5, only the 5-1 at index 1 is playable, and only on end 1.
    DealHuman({Domino(2, 2), Domino(5, 1), Domino(4, 4)});
    View().HighlightPlayable();
    const auto [x, y] = HandDominoOnScreen(1);
    View().MouseDown(MouseButton::Left, x, y);
    EXPECT_EQ(View().pickedIndex, 1);
    ASSERT_TRUE(View().draggedObject.valid());
    EXPECT_EQ(View().draggedObject->getName(), "dominoEnMain_1_1");
    EXPECT_EQ(Child("rect_0"), nullptr) << "5-1 does not go on the 3";
    ASSERT_NE(Child("rect_1"), nullptr);
    EXPECT_EQ(UpperSlabMaterial("dominoEnMain_1_1"), "domino_dep");
    EXPECT_NEAR(View().draggedObject->GetPose().scale.x(), 1, 1e-12) << "full size while dragged";

    const auto [mx, my] = OnScreen(scene::AsShape(Child("rect_1"))->Position());
    // The pointer passes a halfway point before reaching the marker, so the drag goes through two
    // moves.
    View().MouseMove(true, (x + mx) / 2, (y + my) / 2);
    View().MouseMove(true, mx, my);
    View().MouseUp(mx, my);
    // The release over the marker sets the move (hand index 1, end 1), clears the pick and removes
    // the marker.
    EXPECT_TRUE(View().moveReady);
    EXPECT_EQ(View().moveHandIndex, 1);
    EXPECT_EQ(View().moveEndIndex, 1);
    EXPECT_EQ(View().pickedIndex, -1);
    EXPECT_EQ(Child("rect_1"), nullptr);
}

TEST_F(HandsTest, ReleasingAwayFromEveryMarkerPutsTheDominoBack) {
    SetEnds(3, 5);
    DealHuman({Domino(2, 2), Domino(5, 1), Domino(4, 4)});
    const osg::Vec3d home = GroupNamed("dominoEnMain_1_1")->Position();
    const auto [x, y] = HandDominoOnScreen(1);
    View().MouseDown(MouseButton::Left, x, y);
    // The release at 20, 300 is away from the marker, so no move is set. The domino returns
    // exactly to where it was and shows domino_sel.
    View().MouseMove(true, 20, 300);
    View().MouseUp(20, 300);
    EXPECT_FALSE(View().moveReady);
    EXPECT_EQ(UpperSlabMaterial("dominoEnMain_1_1"), "domino_sel");
    const osg::Vec3d back = GroupNamed("dominoEnMain_1_1")->Position();
    EXPECT_NEAR((back - home).length(), 0, 1e-9);
}

TEST_F(HandsTest, ClickingADominoNoEndAcceptsLiftsNothing) {
    SetEnds(3, 5);
    // With ends 3 and 5 neither domino fits, and 2-2 at index 0 is the one pressed.
    DealHuman({Domino(2, 2), Domino(5, 1)});
    const osg::Vec3d home = GroupNamed("dominoEnMain_1_0")->Position();
    const auto [x, y] = HandDominoOnScreen(0);
    View().MouseDown(MouseButton::Left, x, y);
    // The press still records index 0, but it lifts nothing and shows no marker. The release
    // resets the index to -1.
    EXPECT_EQ(View().pickedIndex, 0);
    EXPECT_FALSE(View().draggedObject.valid());
    EXPECT_EQ(Child("rect_0"), nullptr);
    EXPECT_EQ(Child("rect_1"), nullptr);
    View().MouseUp(x, y);
    EXPECT_EQ(View().pickedIndex, -1);
    EXPECT_FALSE(View().moveReady);
    EXPECT_NEAR((GroupNamed("dominoEnMain_1_0")->Position() - home).length(), 0, 1e-9);
}

TEST_F(HandsTest, PressesThatPickNothingDragTheCamera) {
    SetEnds(3, 5);
    DealHuman({Domino(5, 1)});
    struct Case {
        const char* what;
        MouseButton button;
        int x, y;
        int seat;
        bool roundStarted;
    };
    const auto [hx, hy] = HandDominoOnScreen(0);
    // A press picks only when seat 1 is playing a started round and the press is on its domino;
    // every other press drags the camera.
    const Case cases[] = {
        {"empty table", MouseButton::Left, 400, 250, 1, true},
        {"not the human's turn", MouseButton::Left, hx, hy, 2, true},
        {"round not started", MouseButton::Left, hx, hy, 1, false},
    };
    for (const Case& c : cases) {
        game.currentSeat = c.seat;
        game.roundStarted = c.roundStarted;
        View().MouseDown(c.button, c.x, c.y);
        EXPECT_TRUE(View().cameraDragging) << c.what;
        EXPECT_EQ(View().pickedIndex, -1) << c.what;
        View().MouseUp(c.x, c.y);
    }
    // The game is put back in a state where a left press would pick, so only the button differs.
    game.currentSeat = 1;
    game.roundStarted = true;
    View().MouseDown(MouseButton::Right, hx, hy);
    EXPECT_FALSE(View().cameraDragging) << "the right button never picks nor drags";
    EXPECT_EQ(View().pickedIndex, -1);
}

// One double-click case: the two ends, the single domino dealt, and the state expected afterwards,
// including the beep count.
struct DoubleClickCase {
    const char* what;
    int left;
    int right;
    Domino domino;
    bool moveReady;
    int endIndex;
    int pickedIndex;
    int beeps;
};

TEST_F(HandsTest, DoubleClickPlaysOnlyWhereOneValueTakesTheDomino) {
    // When both ends take the domino at different values, no move is made. When both ends show the
    // same value, the move goes to end 0. When only one end fits, the move goes to that end.
    const DoubleClickCase cases[] = {
        {"two values take it: beep", 3, 5, Domino(3, 5), false, 0, -1, 1},
        {"the same value at both ends", 5, 5, Domino(3, 5), true, 0, -2, 0},
        {"one end", 3, 6, Domino(6, 1), true, 1, -2, 0},
        {"not playable", 3, 5, Domino(1, 1), false, 0, -2, 0},
    };
    // With this option set, the ambiguous case beeps; the next test shows that with it cleared, no
    // beep is made.
    options.masterMute = true;
    int beeps = 0;
    View().SetHooks(ViewHooks{{}, {}, [&beeps] { ++beeps; }, {}, {}});
    for (const DoubleClickCase& c : cases) {
        // Each case rebuilds the scene, and moveReady and pickedIndex are reset by hand, so that
        // no result carries over.
        View().RebuildScene(false);
        View().moveReady = false;
        View().pickedIndex = -1;
        beeps = 0;
        SetEnds(c.left, c.right);
        DealHuman({c.domino});
        const auto [x, y] = HandDominoOnScreen(0);
        View().DoubleClick(x, y);
        EXPECT_EQ(View().moveReady, c.moveReady) << c.what;
        if (c.moveReady) {
            EXPECT_EQ(View().moveHandIndex, 0) << c.what;
            EXPECT_EQ(View().moveEndIndex, c.endIndex) << c.what;
        }
        EXPECT_EQ(View().pickedIndex, c.pickedIndex) << c.what;
        EXPECT_EQ(beeps, c.beeps) << c.what;
    }
    // After a double-click that made no move the next press drags the camera.
    View().MouseDown(MouseButton::Left, 400, 300);
    EXPECT_TRUE(View().cameraDragging);
}

TEST_F(HandsTest, DoubleClickBeepsOnlyWithTheMasterMuteOption) {
    options.masterMute = false;
    int beeps = 0;
    // The third hook counts beeps.
    View().SetHooks(ViewHooks{{}, {}, [&beeps] { ++beeps; }, {}, {}});
    SetEnds(3, 5);
    DealHuman({Domino(3, 5)});
    const auto [x, y] = HandDominoOnScreen(0);
    View().DoubleClick(x, y);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(View().pickedIndex, -1);
    EXPECT_FALSE(View().moveReady);
}

TEST_F(HandsTest, AnAmbiguousDoubleClickShowsBothEndsAndSaysHowToChoose) {
    std::vector<std::string> notices;
    // The fifth hook collects notice texts.
    View().SetHooks(
        ViewHooks{{}, {}, {}, {}, [&notices](const std::string& text) { notices.push_back(text); }});
    SetEnds(3, 5);
    DealHuman({Domino(3, 5)});
    const auto [x, y] = HandDominoOnScreen(0);
    View().DoubleClick(x, y);
    // The double-click is given its closing release before the markers are checked.
    View().MouseUp(x, y); // the release that ends the double-click
    EXPECT_FALSE(View().moveReady);
    EXPECT_NE(Child("rect_0"), nullptr);
    EXPECT_NE(Child("rect_1"), nullptr);
    EXPECT_EQ(notices,
              std::vector<std::string>{"Double click on the domino or drag it where you want to play."});
    // The next click elsewhere takes the markers away.
    View().MouseDown(MouseButton::Left, 400, 100);
    View().MouseUp(400, 100);
    EXPECT_EQ(Child("rect_0"), nullptr);
    EXPECT_EQ(Child("rect_1"), nullptr);
}

TEST_F(HandsTest, APausedTableTakesNoMove) {
    SetEnds(3, 6);
    DealHuman({Domino(6, 1)});
    // While paused, neither a double-click nor a press sets a move or picks.
    View().SetPaused(true);
    const auto [x, y] = HandDominoOnScreen(0);
    View().DoubleClick(x, y);
    View().MouseDown(MouseButton::Left, x, y);
    EXPECT_FALSE(View().moveReady);
    EXPECT_EQ(View().pickedIndex, -1);
    View().MouseUp(x, y);
    View().SetPaused(false);
    // Once unpaused, the same double-click plays 6-1 on the 6, the only end that takes it.
    View().DoubleClick(x, y);
    EXPECT_TRUE(View().moveReady);
}

TEST_F(HandsTest, ALongHandStaysWithinANarrowWindow) {
    std::vector<Domino> dominoes;
    // The hand is the first 14 dominoes in order: 0-0 to 0-6, 1-1 to 1-6, then 2-2.
    for (int a = 0; a <= 6 && dominoes.size() < 14; ++a) {
        for (int b = a; b <= 6 && dominoes.size() < 14; ++b) {
            dominoes.emplace_back(a, b);
        }
    }
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{360, 760}, std::pair{300, 900}}) {
        // Rebuilding before each size clears the hand dealt at the previous size.
        View().RebuildScene(false);
        View().Resize(width, height);
        DealHuman(dominoes);
        // The layout is marked dirty so that RefreshLayout refits the hand to the new size.
        View().layoutDirty = true;
        View().RefreshLayout();
        for (const int k : {0, 13}) {
            // ±0.12 is half the full length of 0.24, so these points are the outer ends of the
            // first and last dominoes.
            const osg::Vec3d outer = k == 0 ? osg::Vec3d(-0.12, 0.06, -0.03) : osg::Vec3d(0.12, 0.06, -0.03);
            const auto [x, y] =
                OnScreen(GroupNamed("dominoEnMain_1_" + std::to_string(k))->GetPose().Apply(outer));
            EXPECT_GE(x, 0) << width << "x" << height << " domino " << k;
            EXPECT_LT(x, width) << width << "x" << height << " domino " << k;
        }
    }
}

} // namespace
} // namespace quenlor::testing
