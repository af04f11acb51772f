// The scene layer on its own: orientation conventions, the child list operations, shared
// materials, colours, ray-plane intersection and picking with a fixed camera and viewport.
#include "view/scene/names.h"
#include "view/scene/scene.h"

#include <gtest/gtest.h>

namespace quenlor::scene {
namespace {

// Compares component by component with an absolute tolerance of 1e-9, and tags each failure with
// `what` so a failing row inside a loop names itself.
void ExpectVec(const osg::Vec3d& actual, const osg::Vec3d& expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(actual.z(), expected.z(), 1e-9) << what;
}

// Orientation

struct PoseCase {
    const char* what;
    void (*apply)(Pose&);
    osg::Vec3d direction;
    osg::Vec3d up;
};

// Each row starts from the default frame of the first row, with direction +z and up +y. The
// combined row holds for turn followed by pitch: after Turn(-90) the direction is +x, and
// Pitch(90) then lifts it to +y while up becomes -x.
const PoseCase kPoseCases[] = {
    {"reset", [](Pose&) {}, {0, 0, 1}, {0, 1, 0}},
    {"turn -90 brings z onto +x", [](Pose& p) { p.Turn(-90); }, {1, 0, 0}, {0, 1, 0}},
    {"turn 90 brings z onto -x", [](Pose& p) { p.Turn(90); }, {-1, 0, 0}, {0, 1, 0}},
    {"pitch +90 after turn -90 stands the node up",
     [](Pose& p) {
         p.Turn(-90);
         p.Pitch(90);
     },
     {0, 1, 0},
     {-1, 0, 0}},
    {"roll 90 turns up about z", [](Pose& p) { p.Roll(90); }, {0, 0, 1}, {1, 0, 0}},
    {"pose with angle X 90 looks straight down",
     [](Pose& p) { p.SetAngles(90, 0, 0); },
     {0, -1, 0},
     {0, 0, 1}},
    {"pose with angle Y 90 looks towards -x", [](Pose& p) { p.SetAngles(0, 90, 0); }, {-1, 0, 0}, {0, 1, 0}},
};

TEST(ScenePose, RotationsFollowTheConventions) {
    for (const PoseCase& c : kPoseCases) {
        Pose pose;
        c.apply(pose);
        ExpectVec(pose.Direction(), c.direction, c.what);
        ExpectVec(pose.Up(), c.up, c.what);
    }
}

// Worked numbers: local z turns onto +x, is doubled by the scale to (2, 0, 0) and moved by the
// position to (3, 2, 3). Local x goes to (0, 0, -2) and then to (1, 2, 1). Local y is only scaled,
// to (0, 2, 0), and lands at (1, 4, 3).
TEST(ScenePose, MatrixMapsLocalAxesOntoTheFrame) {
    Pose pose;
    pose.position = osg::Vec3d(1, 2, 3);
    pose.scale = osg::Vec3d(2, 2, 2);
    pose.Turn(-90); // local z onto +x, local x onto -z
    ExpectVec(osg::Vec3d(0, 0, 1) * pose.Matrix(), osg::Vec3d(3, 2, 3), "local z");
    ExpectVec(osg::Vec3d(1, 0, 0) * pose.Matrix(), osg::Vec3d(1, 2, 1), "local x");
    ExpectVec(pose.Apply(osg::Vec3d(0, 1, 0)), osg::Vec3d(1, 4, 3), "local y");
}

// Names and children

TEST(SceneGroup, FindsDirectChildrenWithoutRegardToCase) {
    osg::ref_ptr<Group> root = new Group("Cube");
    Group& a = root->AddGroup("dominoEnMain_1_0");
    a.AddGroup("inner");
    // Both spellings reach the same child, so Find ignores case. The prefix below shows it still
    // needs the whole name.
    EXPECT_EQ(root->Find("DOMINOENMAIN_1_0"), &a);
    EXPECT_EQ(root->Find("dominoenmain_1_0"), &a);
    EXPECT_EQ(root->Find("inner"), nullptr) << "only direct children are found";
    EXPECT_EQ(root->Find("dominoEnMain_1_"), nullptr);
}

TEST(SceneGroup, MovesChildrenUpAndDeletesThem) {
    osg::ref_ptr<Group> root = new Group("Cube");
    for (const char* name : {"a", "b", "c", "d"}) {
        root->AddGroup(name);
    }
    osg::Node* d = root->Find("d");
    // Worked numbers: d starts at index 3, and two steps up put it at 1. Ten more steps stop at 0
    // rather than going negative.
    root->MoveUp(d, 2);
    EXPECT_EQ(root->IndexOf(d), 1);
    root->MoveUp(d, 10);
    EXPECT_EQ(root->IndexOf(d), 0) << "stops at the front";
    EXPECT_TRUE(root->Delete(root->Find("b")));
    EXPECT_EQ(root->ChildCount(), 3);
    // DeleteWhere hands each child's name to the predicate and returns how many children it
    // removed. Here a and c go, and d is left.
    EXPECT_EQ(root->DeleteWhere([](const std::string& name) { return name == "a" || name == "c"; }), 2);
    EXPECT_EQ(root->ChildCount(), 1);
}

TEST(SceneNames, CompareWithoutCase) {
    EXPECT_TRUE(SameName("Table", "TABLE"));
    EXPECT_FALSE(SameName("table", "tables"));
    EXPECT_TRUE(NameStartsWith("DIVERS_3", "divers_"));
    EXPECT_FALSE(NameStartsWith("div", "divers_"));
}

// Shapes

osg::BoundingBox BoundsOf(const Shape& shape) {
    osg::BoundingBox box;
    // The static_cast assumes the shape stores its vertices as a Vec3Array. The box grows over
    // every vertex, so it covers exactly the drawn points.
    const auto* vertices = static_cast<const osg::Vec3Array*>(shape.getVertexArray());
    for (const osg::Vec3& v : *vertices) {
        box.expandBy(v);
    }
    return box;
}

TEST(SceneShapes, AFlatCylinderIsDrawnAsItsTopAndATallOneIsClosed) {
    osg::ref_ptr<Group> group = new Group("g");
    Material material("pts_dominos");
    Pose pose;
    pose.position = osg::Vec3d(0, 1, 0);
    // A pip: only its top, every normal up, all at the top's height.
    const Shape& pip = group->AddCylinder("", pose, 0.014, 0.002, material);
    const auto* normals = static_cast<const osg::Vec3Array*>(pip.getNormalArray());
    for (const osg::Vec3& n : *normals) {
        EXPECT_NEAR(n.y(), 1.0, 1e-6);
    }
    // 1.001 is y = 1 plus half the 0.002 height. The lowest vertex therefore lies on the top face,
    // so no bottom or side is drawn.
    EXPECT_NEAR(BoundsOf(pip).yMin(), 1.001, 1e-6);
    EXPECT_NEAR(BoundsOf(pip).xMax(), 0.014, 1e-6);
    // A corner of a slab: side and both caps.
    const Shape& corner = group->AddCylinder("", pose, 0.01, 0.03, material);
    // The closed cylinder spans 1 ± 0.015, half its 0.03 height each way around the pose.
    EXPECT_NEAR(BoundsOf(corner).yMin(), 0.985, 1e-6);
    EXPECT_NEAR(BoundsOf(corner).yMax(), 1.015, 1e-6);
    // Of a closed cylinder's side, top and bottom, a disc keeps the top: a quarter of the triangles.
    const Shape& tall = group->AddCylinder("", pose, 0.014, 0.03, material);
    EXPECT_EQ(tall.getPrimitiveSet(0)->getNumIndices(), 4 * pip.getPrimitiveSet(0)->getNumIndices());
}

// Materials

TEST(SceneMaterials, OneStateSetPerNameSharedByEveryPart) {
    // Get returns one Material per name whatever the case. Shapes built from it share its StateSet
    // pointer, so a colour set later reaches every one of them.
    MaterialLibrary library;
    Material& face = library.Get("face_dominos");
    EXPECT_EQ(&library.Get("FACE_DOMINOS"), &face);
    osg::ref_ptr<Group> group = new Group("g");
    Pose pose;
    Shape& one = group->AddBox("", pose, osg::Vec3d(1, 1, 1), face);
    Shape& two = group->AddCylinder("", pose, 0.5, 1, face);
    EXPECT_EQ(one.getStateSet(), two.getStateSet());
    // The emissive change comes after both shapes were added and still shows on the second one
    // through the shared state set. WinColorToVec4(255) gives red 1.
    face.SetEmissive(WinColorToVec4(255));
    const auto* material =
        dynamic_cast<const osg::Material*>(two.getStateSet()->getAttribute(osg::StateAttribute::MATERIAL));
    ASSERT_NE(material, nullptr);
    EXPECT_FLOAT_EQ(material->getEmission(osg::Material::FRONT).r(), 1.0f);
    EXPECT_EQ(one.MaterialName(), "face_dominos");
}

TEST(SceneMaterials, MissingTextureLeavesTheTextureOff) {
    Material material("sol");
    material.SetTextureOn(true);
    EXPECT_FALSE(material.LoadTexture("/nonexistent/picture.jpg"));
    EXPECT_FALSE(material.TextureOn());
}

struct ColorCase {
    int color;
    float r;
    float g;
    float b;
};

// Colours are Windows COLORREF values, 0x00BBGGRR: 255 is red, 65280 (0xFF00) is green and
// 16711680 (0xFF0000) is blue. Each byte is divided by 255, so 47 gives 47/255, and alpha is
// always 1.
TEST(SceneMaterials, WindowsColoursAreBlueGreenRed) {
    const ColorCase cases[] = {
        {0, 0, 0, 0},        {255, 1, 0, 0},      {65280, 0, 1, 0},
        {16711680, 0, 0, 1}, {16777215, 1, 1, 1}, {47, 47 / 255.0f, 0, 0},
    };
    for (const ColorCase& c : cases) {
        const osg::Vec4 v = WinColorToVec4(c.color);
        EXPECT_FLOAT_EQ(v.r(), c.r) << c.color;
        EXPECT_FLOAT_EQ(v.g(), c.g) << c.color;
        EXPECT_FLOAT_EQ(v.b(), c.b) << c.color;
        EXPECT_FLOAT_EQ(v.a(), 1.0f) << c.color;
    }
}

// Camera, rays and picking

class SceneCameraTest : public ::testing::Test {
protected:
    SceneCameraTest() {
        scene.SetViewport(800, 600);
        scene.Camera().SetLens(90, 1000, 96);
        // Straight down from 2 units above the origin, screen up towards +z.
        scene.Camera().SetPosition(osg::Vec3d(0, 2, 0));
        scene.Camera().SetAngles(90, 0, 0);
    }
    Scene scene;
};

TEST_F(SceneCameraTest, LensSpansAboutSixtySixDegreesAcrossEightHundredPixels) {
    // The full angle is twice the arctangent of the half-angle tangent, so 66.3 degrees means a
    // tangent near 0.653.
    const double degrees = 2 * osg::RadiansToDegrees(std::atan(scene.Camera().HalfAngleTangent(800)));
    EXPECT_NEAR(degrees, 66.3, 0.2);
}

TEST_F(SceneCameraTest, RayThroughTheCentreMeetsTheTableBelowTheCamera) {
    // Pixel centres run from 0 to 799 and from 0 to 599, so 399.5, 299.5 is the exact middle of
    // the 800 by 600 viewport. The plane is given by a point and its normal, here the floor y = 0.
    const auto hit = scene.RayPlane(399.5, 299.5, osg::Vec3d(0, 0, 0), osg::Vec3d(0, 1, 0));
    ASSERT_TRUE(hit.has_value());
    ExpectVec(*hit, osg::Vec3d(0, 0, 0), "centre");
    const auto left = scene.RayPlane(0, 299.5, osg::Vec3d(0, 0, 0), osg::Vec3d(0, 1, 0));
    ASSERT_TRUE(left.has_value());
    EXPECT_GT(left->x(), 0.5) << "the left of the picture is +x when looking down with +z up";
    // The camera at y = 2 looks down, so the plane y = 5 lies behind it, and RayPlane returns an
    // empty optional instead of a point.
    EXPECT_FALSE(scene.RayPlane(400, 300, osg::Vec3d(0, 5, 0), osg::Vec3d(0, 1, 0)).has_value())
        << "a plane behind the camera is not met";
}

// The high box at y = 0.5 is nearer to the camera at y = 2 than the low box at y = 0, so it sorts
// first by distance. The label drawn at the same pixels must not come before it.
TEST_F(SceneCameraTest, PicksTheNearestPartFirstAndItsGroup) {
    Material& m = scene.Materials().Get("m");
    Group& low = scene.Root().AddGroup("low");
    Group& high = scene.Root().AddGroup("high");
    Pose pose;
    low.AddBox("", pose, osg::Vec3d(0.5, 0.1, 0.5), m);
    pose.position = osg::Vec3d(0, 0.5, 0);
    high.AddBox("", pose, osg::Vec3d(0.2, 0.1, 0.2), m);
    scene.AddText("label", "text over everything", 399, 299, 1, false);

    const std::vector<Hit> hits = scene.Pick(399, 299, 401, 301);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits.front().parent, &high);
    EXPECT_EQ(hits.back().parent, &low);
    for (std::size_t i = 1; i < hits.size(); ++i) {
        EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    }
    EXPECT_TRUE(scene.Pick(10, 10, 12, 12).empty()) << "nothing drawn in the corner";
}

} // namespace
} // namespace quenlor::scene
