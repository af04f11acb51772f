// The view's Qt widget on a (virtual) display: it draws the table into its own frame buffer,
// gives the view its size, and hands the mouse to the view. CTest runs it under xvfb-run.
#include "screen_point.h"
#include "table_position.h"
#include "view/qt/view_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace quenlor::testing {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

class ViewWidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "view_widget_test";
            static char* argv[] = {name, nullptr};
            // Lives as long as the process: Qt allows one application object.
            new QApplication(argc, argv);
        }
    }

    void Open(const TablePosition& position) {
        TablePosition at = position;
        at.dataFolder = QUENLOR_DATA_FOLDER;
        // Built at another size: the widget must hand the view its own.
        at.width = kWidth / 2;
        at.height = kHeight / 2;
        table_ = std::make_unique<Table>(at);
        ASSERT_TRUE(table_->status().ok()) << table_->status().message();
        widget_ = std::make_unique<ViewWidget>(table_->view());
        widget_->resize(kWidth, kHeight);
        widget_->show();
        Settle();
        ASSERT_TRUE(widget_->isVisible());
    }

    void TearDown() override {
        widget_.reset();
        table_.reset();
    }

    // Lets Qt expose, lay out and paint the widget.
    static void Settle() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), widget_->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget_.get(), &event);
    }

    // Widget pixel of a scene point, top-left origin.
    QPoint OnScreen(const osg::Vec3d& point) const {
        const auto [x, y] = ScreenPoint(table_->view().Scene(), point);
        return {x, y};
    }

    std::unique_ptr<Table> table_;
    std::unique_ptr<ViewWidget> widget_;
};

TEST_F(ViewWidgetTest, DrawsTheTableIntoItsFrameBufferAtItsOwnSize) {
    TablePosition position;
    position.rule = "Block game";
    position.seed = 3;
    position.turns = 6;
    Open(position);
    EXPECT_EQ(table_->view().Scene().Width(), kWidth * widget_->devicePixelRatio());
    EXPECT_EQ(table_->view().Scene().Height(), kHeight * widget_->devicePixelRatio());

    const QImage picture = widget_->grabFramebuffer();
    ASSERT_EQ(picture.width(), table_->view().Scene().Width());
    // The default table colour (dark red, 47) with the lamp's grey shading, beside the line.
    for (const osg::Vec3d& at : {osg::Vec3d(-0.8, -0.01, -0.6), osg::Vec3d(0.8, -0.01, -0.6)}) {
        const QColor c = picture.pixelColor(OnScreen(at));
        EXPECT_NEAR(c.redF() - c.greenF(), 47 / 255.0, 0.04) << at.x() << ", " << at.z();
        EXPECT_NEAR(c.greenF(), c.blueF(), 0.02) << at.x() << ", " << at.z();
    }
}

TEST_F(ViewWidgetTest, LeftDragTurnsTheCameraUntilReleased) {
    TablePosition position;
    position.emptyRoom = true;
    Open(position);
    const QImage first = widget_->grabFramebuffer();
    const osg::Matrixd before = table_->view().Scene().Camera().ViewMatrix();
    const QPoint start(kWidth / 2, kHeight / 2);
    Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, start + QPoint(120, 0), Qt::NoButton, Qt::LeftButton);
    const osg::Matrixd turned = table_->view().Scene().Camera().ViewMatrix();
    EXPECT_NE(turned, before) << "dragging turns the camera";
    Mouse(QEvent::MouseButtonRelease, start + QPoint(120, 0), Qt::LeftButton, Qt::NoButton);
    Mouse(QEvent::MouseMove, start + QPoint(240, 80), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(table_->view().Scene().Camera().ViewMatrix(), turned) << "a free move leaves it";

    // The next frame shows the room from the turned camera.
    Settle();
    EXPECT_NE(widget_->grabFramebuffer(), first);
}

} // namespace
} // namespace quenlor::testing
