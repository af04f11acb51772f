// The render tool's pictures: the table's colour where the table shows, and domino faces where
// the line of play lies. Positions come from the same table built in-process; the tool draws it
// under a display (CTest runs this under xvfb-run). Regions are compared, not exact pixels.
#include "common/program_path.h"
#include "screen_point.h"
#include "table_position.h"
#include "view/scene/names.h"

#include <osg/Image>
#include <osgDB/ReadFile>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quenlor::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

class RenderedTable : public ::testing::Test {
protected:
    // Draws the table with the tool and builds the same table here.
    void Render(const TablePosition& position, const std::string& extra = {}) {
        picture_ = fs::temp_directory_path() / ("quenlor-render-test-" + std::to_string(::getpid()) + ".png");
        const std::string command =
            std::string("\"") + QUENLOR_RENDER_TOOL + "\" --data \"" + QUENLOR_DATA_FOLDER + "\" --rule \"" +
            position.rule + "\" --players " + std::to_string(position.players) + " --seed " +
            std::to_string(position.seed) + " --turns " + std::to_string(position.turns) + " --camera " +
            std::to_string(position.camera) + " --size " + std::to_string(kWidth) + "x" +
            std::to_string(kHeight) + " " + extra + " --output \"" + picture_.string() + "\" > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        image_ = osgDB::readRefImageFile(picture_.string());
        ASSERT_TRUE(image_.valid());
        ASSERT_EQ(image_->s(), kWidth);
        ASSERT_EQ(image_->t(), kHeight);

        TablePosition same = position;
        same.dataFolder = QUENLOR_DATA_FOLDER;
        same.width = kWidth;
        same.height = kHeight;
        table_ = std::make_unique<Table>(same);
        ASSERT_TRUE(table_->status().ok()) << table_->status().message();
    }

    void TearDown() override {
        std::error_code ec;
        fs::remove(picture_, ec);
    }

    // Viewer pixel (top-left origin) of a scene point.
    std::pair<int, int> OnScreen(const osg::Vec3d& point) const {
        return ScreenPoint(table_->view().Scene(), point);
    }

    // Colour of a picture pixel, top-left origin.
    osg::Vec4 Pixel(int x, int y) const {
        return image_->getColor(static_cast<unsigned>(x), static_cast<unsigned>(kHeight - 1 - y));
    }

    // Whether a square of pixels around the point holds a white domino face.
    bool FaceNear(const osg::Vec3d& point, int radius) const {
        const auto [cx, cy] = OnScreen(point);
        for (int y = cy - radius; y <= cy + radius; ++y) {
            for (int x = cx - radius; x <= cx + radius; ++x) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
                    continue;
                }
                const osg::Vec4 c = Pixel(x, y);
                if (c.r() > 0.75f && c.g() > 0.75f && c.b() > 0.75f) {
                    return true;
                }
            }
        }
        return false;
    }

    fs::path picture_;
    osg::ref_ptr<osg::Image> image_;
    std::unique_ptr<Table> table_;
};

TEST_F(RenderedTable, TableColourAroundTheLineAndDominoFacesOnIt) {
    TablePosition position;
    position.rule = "Block game";
    position.players = 4;
    position.seed = 3;
    position.turns = 6;
    Render(position);

    // The default table colour 47 (dark red) plus the lamp's grey shading: red stands above green
    // by the colour's own share, green and blue are equal.
    const double tableRed = 47 / 255.0;
    for (const osg::Vec3d& at :
         {osg::Vec3d(-0.8, -0.01, -0.6), osg::Vec3d(0.8, -0.01, -0.6), osg::Vec3d(0, -0.01, 0.9)}) {
        const auto [x, y] = OnScreen(at);
        double r = 0;
        double g = 0;
        double b = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const osg::Vec4 c = Pixel(x + dx, y + dy);
                r += c.r() / 25;
                g += c.g() / 25;
                b += c.b() / 25;
            }
        }
        EXPECT_NEAR(r - g, tableRed, 0.04) << "table at " << at.x() << ", " << at.z();
        EXPECT_NEAR(g, b, 0.02) << "table at " << at.x() << ", " << at.z();
        EXPECT_LT(r, 0.5);
    }

    int laid = 0;
    scene::Group& root = table_->view().Root();
    for (int i = 0; i < root.ChildCount(); ++i) {
        const auto* domino = scene::AsGroup(root.ChildAt(i));
        if (domino == nullptr || !scene::NameStartsWith(domino->getName(), "dominoATerre_")) {
            continue;
        }
        ++laid;
        for (const double half : {-0.06, 0.06}) {
            EXPECT_TRUE(FaceNear(domino->GetPose().Apply(osg::Vec3d(0, 0.065, -0.03 + half)), 3))
                << domino->getName() << " half " << half;
        }
    }
    EXPECT_GE(laid, 4) << "a line of several dominoes";
}

TEST_F(RenderedTable, PreviewPictureShowsOverThePhoto) {
    TablePosition position;
    position.rule = "Block game";
    position.players = 4;
    position.seed = 3;
    position.turns = 2;
    Render(position, "--theme \"Standard Theme.thm\"");
    // Seat 0's preview picture, 60 pixels square at (50, h/2 - 50), lies over the seat's photo
    // and the wall. Its dark shirt, near the bottom, must show (at 0.9 alpha) over the light photo.
    const Jeu* game = table_->game();
    ASSERT_NE(game, nullptr);
    osg::ref_ptr<osg::Image> preview =
        osgDB::readRefImageFile(ProgramPath(game->players[0].previewPath).string());
    ASSERT_TRUE(preview.valid());
    // Image rows count from the bottom.
    const osg::Vec4 shirt =
        preview->getColor(static_cast<unsigned>(preview->s() / 2), static_cast<unsigned>(preview->t() / 10));
    ASSERT_LT(shirt.r() + shirt.g() + shirt.b(), 1.5) << "the picture's shirt is dark";
    const osg::Vec4 shown = Pixel(50, kHeight / 2 - 50 + 24);
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(shown[channel], shirt[channel], 0.12) << "channel " << channel;
    }
}

TEST_F(RenderedTable, EmptyTableCentreShowsTheTable) {
    TablePosition position;
    position.rule = "Block game";
    position.players = 2;
    position.seed = 5;
    position.turns = 0;
    position.camera = 3;
    Render(position);
    // Only the opening double lies at the centre; next to it the table shows.
    const auto [x, y] = OnScreen(osg::Vec3d(0.5, -0.01, 0));
    const osg::Vec4 c = Pixel(x, y);
    EXPECT_NEAR(c.r() - c.g(), 47 / 255.0, 0.04);
    EXPECT_TRUE(FaceNear(osg::Vec3d(0.04, 0.065, 0.03), 4)) << "the opening double";
}

TEST_F(RenderedTable, SavedGameShowsItsLine) {
    TablePosition position;
    position.rule = "Block game";
    position.players = 3;
    position.seed = 11;
    position.turns = 5;
    position.dataFolder = QUENLOR_DATA_FOLDER;
    position.width = kWidth;
    position.height = kHeight;
    const fs::path saved =
        fs::temp_directory_path() / ("quenlor-render-test-" + std::to_string(::getpid()) + ".gme");
    {
        Table played(position);
        ASSERT_TRUE(played.status().ok()) << played.status().message();
        ASSERT_TRUE(played.game()->SaveGame(saved).ok());
    }
    Render(position, "--game \"" + saved.string() + "\"");
    std::error_code ec;
    fs::remove(saved, ec);

    // The in-process table played the same seeded turns, so its line is the saved one.
    int checked = 0;
    scene::Group& root = table_->view().Root();
    for (int i = 0; i < root.ChildCount(); ++i) {
        const auto* domino = scene::AsGroup(root.ChildAt(i));
        if (domino != nullptr && scene::NameStartsWith(domino->getName(), "dominoATerre_")) {
            EXPECT_TRUE(FaceNear(domino->GetPose().Apply(osg::Vec3d(0, 0.065, 0.03)), 3))
                << domino->getName();
            ++checked;
        }
    }
    EXPECT_GE(checked, 3);
}

TEST_F(RenderedTable, ToolRejectsBadArguments) {
    const std::string tool = std::string("\"") + QUENLOR_RENDER_TOOL + "\"";
    for (const char* arguments : {"--camera 5", "--size 12x", "--players 7", "--rule \"No such game\"",
                                  "--theme \"No such scenery.thm\"", "--bogus 1"}) {
        const std::string command =
            tool + " --data \"" + QUENLOR_DATA_FOLDER + "\" " + arguments + " 2> /dev/null";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2) << arguments;
    }
    std::error_code ec;
    EXPECT_FALSE(fs::exists(fs::path(QUENLOR_DATA_FOLDER) / "themes" / "No such scenery.thm", ec))
        << "a misspelt scenery is not created";
}

} // namespace
} // namespace quenlor::testing
