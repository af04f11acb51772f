// The real program under a virtual display with its tool windows: a match played to its end by
// the computer for the human, the statistics window on each page, the camera navigator moving the
// camera, and the scenery editor changing the table's colour and an object's place. Screenshots
// of each go to the build's tests/screenshots folder.
#include "app/core/key_sequences.h"
#include "app/qt/main_window.h"
#include "app/qt/navigator_window.h"
#include "app/qt/program.h"
#include "app/qt/scenery_editor.h"
#include "app/qt/scenery_objects_page.h"
#include "app/qt/statistics_window.h"
#include "app/qt/user_dialogs.h"
#include "program_folder.h"
#include "view/qt/view_widget.h"

#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quenlor::testing {
namespace {

namespace fs = std::filesystem;

// Stands in for the program's dialogs so no run waits on a person: every yes/no question is
// answered yes, and both file choosers return nothing, as if cancelled.
class YesDialogs : public UserDialogs {
public:
    bool AskYesNo(QWidget*, const QString&, const QString&) override { return true; }
    std::optional<QString> OpenFile(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> SaveFile(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
};

// Pending events are handled first so the last paint is in the widget before grab() copies it; the
// folder is made on each call, and a picture of the same name is overwritten.
void Shot(QWidget& widget, const std::string& name) {
    QApplication::processEvents();
    const fs::path folder = QUENLOR_SCREENSHOTS;
    fs::create_directories(folder);
    widget.grab().save(QString::fromStdString((folder / (name + ".png")).string()));
}

// Keeps the event loop turning for the given time so timers, repaints and queued signals run; each
// processEvents call spends at most 20 ms, so the wait ends at most about that much past the
// limit.
void Settle(int milliseconds = 200) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

osg::Vec3d CameraAt(MainWindow& w) {
    return w.View().Scene().Camera().Position();
}

// Only a press is sent, straight to the view area rather than the main window, and sendEvent
// delivers it before returning, so the caller can check its effect on the next line.
void Key(MainWindow& w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w.ViewArea(), &press);
}

// Expects the log to hold exactly the one match just played, under the rule set when the run
// started; cell (1, 1) of the general grid holds that match count.
void CheckStatistics(MainWindow& w) {
    w.Action("Statistiques1")->trigger();
    StatisticsWindow& stats = w.Statistics();
    EXPECT_TRUE(stats.isVisible());
    EXPECT_EQ(stats.ShownRule(), "Block game");
    EXPECT_EQ(stats.Log().matches, 1);
    EXPECT_EQ(stats.findChild<QTableWidget*>("StringGrid1")->item(1, 1)->text(), "1");
    auto* pages = stats.findChild<QTabWidget*>("PageControl1");
    for (const auto& [index, name] :
         {std::pair{0, "statistics-general"}, {1, "statistics-details"}, {2, "statistics-summary"}}) {
        // Each page is brought to the front and given time to draw before its picture is taken.
        pages->setCurrentIndex(index);
        Settle(100);
        Shot(stats, name);
    }
    stats.close();
}

void CheckNavigator(MainWindow& w) {
    w.Action("Navigator3D1")->trigger();
    NavigatorWindow& navigator = w.Navigator();
    EXPECT_TRUE(navigator.isVisible());
    EXPECT_TRUE(w.Action("Navigator3D1")->isChecked());
    const osg::Vec3d before = CameraAt(w);
    // Three moves over ZUp and two over YDown: the height must rise by exactly three steps, 3 ×
    // 0.06 = 0.18, and y must fall.
    for (const char* area : {"ZUp", "ZUp", "ZUp", "YDown", "YDown"}) {
        QWidget* hot = navigator.findChild<QWidget*>(area);
        // The hover point is given both in the area's own coordinates and in global ones through
        // mapToGlobal, since the window is really shown here.
        QMouseEvent move(QEvent::MouseMove, QPointF(8, 8), hot->mapToGlobal(QPointF(8, 8)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(hot, &move);
    }
    const osg::Vec3d after = CameraAt(w);
    EXPECT_NEAR(after.z() - before.z(), 3 * 0.06, 1e-9);
    EXPECT_LT(after.y(), before.y());
    Settle(100);
    Shot(w, "navigator-moved");
    Shot(navigator, "navigator");

    // F6 through the game window's keys: the navigator's buttons follow.
    Key(w, Qt::Key_F6);
    // F6 moves the observer to index 1, the second preset, so only the second button is disabled,
    // which the loop checks as k != 2.
    EXPECT_EQ(w.Options().observerIndex, 1);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(navigator.findChild<QToolButton*>(QString("BitBtn%1").arg(k))->isEnabled(), k != 2) << k;
    }
    Key(w, Qt::Key_Space);
    EXPECT_EQ(navigator.findChild<QToolButton*>("BitBtn2")->toolTip(), "[CAMERA 2]");
    navigator.close();
    // Closing the window also unchecks its menu action.
    EXPECT_FALSE(w.Action("Navigator3D1")->isChecked());
}

void CheckSceneryEditor(MainWindow& w, const fs::path& folder) {
    w.Action("EditScenery1")->trigger();
    SceneryEditor& editor = w.SceneryEdit();
    EXPECT_TRUE(editor.isVisible());
    editor.ShowPage(2);
    // The desktop's colour dialog, answered as a person would.
    QTimer::singleShot(300, [] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            dialog->setCurrentColor(QColor(200, 30, 30));
            dialog->accept();
        } else {
            ADD_FAILURE() << "no colour dialog";
        }
    });
    editor.findChild<QToolButton*>("tableColor")->click();
    editor.ShowPage(6);
    editor.findChild<SceneryObjectsPage*>("ObjectsPage")->SelectDisplayed(7); // the vase on the sideboard
    auto* x = editor.findChild<QSpinBox*>("SpinX");
    // The selected object's X moves 150 units lower from wherever it stood.
    x->setValue(x->value() - 150);
    Settle(100);
    Shot(editor, "scenery-editor");
    // Apply, then OK, which must close the editor and leave the theme files read below written.
    editor.findChild<QPushButton*>("BitBtnApply")->click();
    editor.findChild<QPushButton*>("BitBtnOK")->click();
    EXPECT_FALSE(editor.isVisible());
    Settle(300);
    Shot(w, "scenery-edited");
    const std::string thm = ReadBytes(folder / "themes" / "Standard Theme.thm");
    // << binds tighter than |, so the value is 200 + 30·256 + 30·65536 = 1973960, the red part in
    // the lowest byte.
    EXPECT_NE(thm.find("Table Color=" + std::to_string(200 | 30 << 8 | 30 << 16)), std::string::npos);
    EXPECT_NE(ReadBytes(folder / "themes" / "Standard Theme.3dl").find("vase.3ds:30:56:1000"),
              std::string::npos);
}

TEST(ToolWindowsProgramTest, StatisticsNavigatorAndSceneryOfTheRealProgram) {
    TempDir dir;
    MakeProgramFolder(QUENLOR_DATA_FOLDER, dir.path());
    // The sceneries are edited: copies of their own, the objects and pictures shared.
    fs::remove(dir.path() / "themes");
    fs::create_directories(dir.path() / "themes");
    for (const auto& e : fs::directory_iterator(fs::path(QUENLOR_DATA_FOLDER) / "themes")) {
        if (e.is_directory()) {
            fs::create_directory_symlink(e.path(), dir.path() / "themes" / e.path().filename());
        } else {
            fs::copy_file(e.path(), dir.path() / "themes" / e.path().filename());
        }
    }
    // Qt expects the runtime folder named by XDG_RUNTIME_DIR to belong to the user and be closed
    // to others; the temporary folder serves as that folder.
    fs::permissions(dir.path(), fs::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir.path().string()));

    std::string folderArg = dir.path().string();
    char name[] = "quenlor";
    char flag[] = "--program-folder";
    char seedFlag[] = "--seed";
    char seed[] = "3";
    // argv ends with a null entry and argc counts the five before it; both must stay alive as long
    // as the QApplication, which keeps references to them.
    char* argv[] = {name, flag, folderArg.data(), seedFlag, seed, nullptr};
    int argc = 5;
    QApplication app(argc, argv);

    YesDialogs dialogs;
    ProgramSetup setup;
    setup.dialogs = &dialogs;
    QTimer driver;
    QElapsedTimer clock;
    bool checked = false;
    // Runs once the main window exists; the options are set before NewGame1 is triggered so the
    // new match is built with them.
    setup.started = [&](MainWindow& w) {
        w.resize(1024, 720);
        w.Options().rule = "Block game";
        w.Options().numberOfPlayers = 2;
        w.Options().cpuDelay = 0;
        w.Loop().SetLocalTickInterval(10);
        // Straight to the table, as with "Do not ask parameters".
        w.Options().doNotAskParameters = 1;
        w.Action("NewGame1")->trigger();
        // Typing the auto-play word one character at a time through the game loop hands the
        // human's seat to the computer.
        for (const char c : KeySequenceWatcher::AutoPlayWord()) {
            w.Loop().KeyTyped(c);
        }
        clock.start();
        // Polled every 50 ms; after 90 s without an ended match the run fails and the window is
        // closed so RunProgram still returns.
        QObject::connect(&driver, &QTimer::timeout, &w, [&] {
            if (clock.elapsed() > 90000) {
                driver.stop();
                ADD_FAILURE() << "the match did not end";
                w.close();
                return;
            }
            Jeu* g = w.Loop().Game();
            auto* following = w.findChild<QPushButton*>("Button1");
            // Button1 holds the game between stages; it is pressed whenever shown until the match
            // is over.
            if (g != nullptr && !g->matchOver && following->isVisible()) {
                following->click();
            }
            // The checks wait until the match is over and Timer1 has stopped, so no game step runs
            // while the tool windows are used.
            if (g == nullptr || !g->matchOver || w.Timer1().isActive()) {
                return;
            }
            // The driver stops before the checks: Settle and Shot turn the event loop, and a
            // running driver would enter this slot again inside them.
            driver.stop();
            Settle(300);
            Shot(w, "tools-match-end");
            CheckStatistics(w);
            CheckNavigator(w);
            CheckSceneryEditor(w, dir.path());
            checked = true;
            w.close();
        });
        driver.start(50);
    };
    // Closing the window ends RunProgram with 0; checked proves the tool-window checks ran rather
    // than the run stopping first.
    EXPECT_EQ(RunProgram(argc, argv, setup), 0);
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace quenlor::testing
