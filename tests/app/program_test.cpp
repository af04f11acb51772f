// The real program, driven as a player drives it: under a (virtual) display, the test starts it
// on a program folder of its own, starts games from the menu, plays the human's seat with the
// mouse on the 3D table (double-click, or drag onto a marker where the domino fits two ends),
// clicks "Following round", takes a move back, pauses, and quits. CTest runs it under xvfb-run.
#include "app/core/interface_language.h"
#include "app/qt/game_options_dialog.h"
#include "app/qt/help_window.h"
#include "app/qt/main_window.h"
#include "app/qt/options_dialog.h"
#include "app/qt/players_list.h"
#include "app/qt/program.h"
#include "app/qt/retranslate.h"
#include "app/qt/start_menu_panel.h"
#include "app/qt/user_dialogs.h"
#include "common/program_path.h"
#include "options/liste_options.h"
#include "program_folder.h"
#include "view/qt/view_widget.h"
#include "view/scene/screen_items.h"
#include "view/screen_point.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <string>

namespace quenlor::testing {
namespace {

namespace fs = std::filesystem;
// Seat index the test plays. Its hand pictures are the scene nodes named "dominoEnMain_1_<k>", and
// Step acts only when both currentSeat and lastSeat equal it.
constexpr int kHuman = 1;

// Stands in for the program's dialogs so nothing blocks. Every yes/no question is answered yes and
// kept in questions for the tests to check, and every file chooser is cancelled.
class AnsweringDialogs : public UserDialogs {
public:
    // Answering yes lets a quit during a match go through; the question text is what the quitting
    // test compares.
    bool AskYesNo(QWidget*, const QString&, const QString& question) override {
        questions << question;
        return true;
    }
    // An empty optional reads as the user cancelling, so no file is opened or saved through these.
    std::optional<QString> OpenFile(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> SaveFile(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    // Questions asked, in order: the first test expects none, the second exactly the quit
    // question.
    QStringList questions;
};

// One match to play: the rule name and the number of seats, copied into the options before
// "NewGame1" fires.
struct Match {
    std::string rule;
    int players;
};

// Plays the human's seat through the window's real widgets, one step per timer tick.
class Player {
public:
    // The window must outlive the player. clock_ starts here, so the time limit counts from
    // construction, not from the first match.
    Player(MainWindow& window, std::vector<Match> matches, fs::path shots)
        : w_(window), matches_(std::move(matches)), shots_(std::move(shots)) {}

    // Called every 20 ms by the test's driver timer. Each call does at most one thing and returns,
    // so the program's own event loop runs between steps. The order of checks is time limit, next
    // match, end of match, end of round, then the human's move.
    void Step() {
        // Twelve minutes for all matches together; quitting through the menu ends RunProgram, so
        // the test reaches its expectations instead of hanging.
        if (clock_.elapsed() > kLimitMilliseconds) {
            ADD_FAILURE() << "the matches took too long";
            w_.Action("Quitter1")->trigger();
            return;
        }
        Jeu* g = w_.Loop().Game();
        // No game yet means the very first tick, which starts match one. A finished match whose
        // screenshot is taken moves on to the next match, or quits after the last.
        if (g == nullptr || (g->matchOver && matchShot_)) {
            nextMatch();
            return;
        }
        if (g->matchOver) {
            // Waiting for Timer1 to stop lets the end-of-match display settle before the
            // screenshot. The shot and the count happen once, because the next tick sees
            // matchShot_ set.
            if (!w_.Timer1().isActive()) {
                shot("match-end-" + std::to_string(played_));
                matchShot_ = true;
                ++matchesOver;
            }
            return;
        }
        // The "Following round" button is looked up by object name; while it shows, the round is
        // over and a click starts the next one.
        auto* following = w_.findChild<QWidget*>("Button1");
        if (following != nullptr && following->isVisible()) {
            // Only the first round end of the whole run is photographed, as roundShots_ is never
            // reset.
            if (roundShots_ < 1) {
                shot("round-end");
                ++roundShots_;
            }
            ++roundsEnded;
            std::cerr << "  round " << g->roundNumber << " over after " << clock_.elapsed() / 1000 << " s\n";
            clickWidget(following);
            return;
        }
        // Acts only when the human seat is both current and last to move, the round runs, no move
        // already waits in the view, and the game is not paused; otherwise the tick passes.
        if (g->currentSeat == kHuman && g->lastSeat == kHuman && !g->roundOver && !w_.View().moveReady &&
            !g->paused) {
            humanTurn(*g);
        }
    }

    int matchesOver = 0;
    int roundsEnded = 0;
    int doubleClicks = 0;
    int drags = 0;
    int undos = 0;
    int pauses = 0;
    std::vector<std::string> failures;

private:
    static constexpr qint64 kLimitMilliseconds = 12 * 60 * 1000;

    // played_ counts the matches started and indexes the next one; after the last, "Quitter1"
    // closes the program. Example: with three matches, the fourth call sees played_ == 3 and
    // quits.
    void nextMatch() {
        if (played_ == static_cast<int>(matches_.size())) {
            w_.Action("Quitter1")->trigger();
            return;
        }
        const Match& m = matches_[static_cast<std::size_t>(played_++)];
        std::cerr << "match " << played_ << ": " << m.rule << ", " << m.players << " players\n";
        w_.Options().rule = m.rule;
        w_.Options().numberOfPlayers = m.players;
        // A short computer delay and a 15 ms tick keep three whole matches within the time limit.
        w_.Options().cpuDelay = 1;
        w_.Loop().SetLocalTickInterval(15);
        // Reset per match: the end-of-match shot and the human's move count, which the undo and
        // pause steps key on.
        matchShot_ = false;
        humanMoves_ = 0;
        // Straight to the table, as with "Do not ask parameters".
        w_.Options().doNotAskParameters = 1;
        w_.Action("NewGame1")->trigger();
    }

    // Finds the first domino in the hand that the controller lets the human play and acts on that
    // one only. A hand with none playable returns without acting.
    void humanTurn(Jeu& g) {
        VueJeu_3D& view = w_.View();
        const std::vector<Domino>& hand = g.players[kHuman].hand;
        for (int k = 0; k < static_cast<int>(hand.size()); ++k) {
            if (!g.Controller().CanPlay(hand[static_cast<std::size_t>(k)], g.ends, g.knocked, kHuman)) {
                continue;
            }
            // The hand picture for index k; its name must follow the hand's order, or the test
            // clicks a different domino than the one it checked.
            auto* domino =
                dynamic_cast<scene::Group*>(view.Root().Find("dominoEnMain_1_" + std::to_string(k)));
            if (domino == nullptr) {
                failures.push_back("no picture of a playable domino");
                return;
            }
            // highlightedShot_ is never reset, so only the first human turn of the run is
            // photographed.
            if (!highlightedShot_) {
                shot("human-turn");
                highlightedShot_ = true;
            }
            // The loop marks them on the first tick of the turn; a mark missing for longer is a fault.
            if (!isMarked(*domino) && ++unmarkedSteps_ < 15) {
                return;
            }
            // After the wait, a still-unmarked domino is recorded with the rule, its position and
            // the table counts, and the turn goes on anyway.
            if (!isMarked(*domino)) {
                failures.push_back("a playable domino is not highlighted: " + g.ruleName + ", domino " +
                                   std::to_string(k) + " of " + std::to_string(hand.size()) + ", boneyard " +
                                   std::to_string(g.boneyard.dominoes.size()) + ", " +
                                   std::to_string(g.playedDominoes.size()) + " laid");
            }
            // While the human thinks nothing changes: the table is not drawn again.
            if (!idleChecked_) {
                // idleChecked_ is never reset, so this check runs once per run, on the first human
                // turn. The frame count is taken on the first of 40 ticks, about 800 ms at 20 ms a
                // tick, and compared after the last.
                if (idleSteps_ == 0) {
                    idleFrames_ = w_.ViewArea().FramesDrawn();
                }
                if (++idleSteps_ < 40) {
                    return;
                }
                idleChecked_ = true;
                if (w_.ViewArea().FramesDrawn() != idleFrames_) {
                    failures.push_back("the table was drawn again while waiting for the human");
                }
                // Once: the hint names a domino, marks it and its end.
                w_.Action("Hint1")->trigger();
                // rfind with position 0 tests for a prefix, so the message must start with "Hint:
                // [". Either marker, rect_0 or rect_1, satisfies the check.
                const std::string said = w_.MessageText().toStdString();
                const bool marker =
                    view.Root().Find("rect_0") != nullptr || view.Root().Find("rect_1") != nullptr;
                if (said.rfind("Hint: [", 0) != 0 || !marker) {
                    failures.push_back("the hint showed no marker or said: " + said);
                }
                shot("hint");
            }
            // Picking needs a pixel where this domino is the front-most hand domino, not just its
            // projected centre.
            const std::optional<QPoint> at = pixelOf(*domino);
            if (!at) {
                failures.push_back("a playable domino is not on the screen");
                return;
            }
            // Reset only when a move is made, so each later turn gets its own fifteen ticks.
            unmarkedSteps_ = 0;
            play(g, *at);
            return;
        }
    }

    // Sends the press, release, double-click, release sequence Qt delivers for a real
    // double-click. If the view then holds a ready move, the domino fit one end only; otherwise
    // the test expects markers and advice, and drags onto a marker.
    void play(Jeu& g, QPoint at) {
        VueJeu_3D& view = w_.View();
        const std::size_t before = g.players[kHuman].hand.size();
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        if (view.moveReady) {
            ++doubleClicks;
        } else {
            // Two ends take it: the markers show both, and the player drags it onto one.
            auto* marker =
                view.Root().Find("rect_0") ? view.Root().Find("rect_0") : view.Root().Find("rect_1");
            const std::string message = w_.MessageText().toStdString();
            if (marker == nullptr || message.find("drag it") == std::string::npos) {
                failures.push_back("an ambiguous double-click showed no markers or no advice");
                return;
            }
            // The drag passes through a midpoint, so the view sees a movement with the button held
            // before the release on the marker. Example: from (100, 600) to (300, 400) it passes
            // (200, 500).
            const auto [x, y] = screenPoint(marker->getBound().center());
            mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            mouse(QEvent::MouseMove, (at + QPoint(x, y)) / 2, Qt::NoButton, Qt::LeftButton);
            mouse(QEvent::MouseMove, QPoint(x, y), Qt::NoButton, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, QPoint(x, y), Qt::LeftButton, Qt::NoButton);
            if (!view.moveReady) {
                failures.push_back("a drag onto a marker made no move");
                return;
            }
            ++drags;
        }
        // Counted for both ways of playing; nextMatch resets it per match.
        ++humanMoves_;
        // On the way: take the second move of the first match back, and pause once.
        if (played_ == 1 && humanMoves_ == 2) {
            // First waits for the domino to leave the hand and the turn to pass, then for the turn
            // to come back without a knock, so the undo takes back a finished move. Each wait
            // gives up after 5 s, hence the checks after them.
            waitFor([&] { return g.players[kHuman].hand.size() < before && g.currentSeat != kHuman; });
            waitFor([&] { return g.currentSeat == kHuman && g.lastSeat == kHuman && !g.knockedThisTurn; });
            // If the round or match ended meanwhile, there is no move to take back, and undos
            // stays at zero.
            if (g.roundOver || g.matchOver) {
                return;
            }
            const std::size_t handAfter = g.players[kHuman].hand.size();
            w_.Action("Undo1")->trigger();
            // Undo should give back exactly one domino and leave the human to play.
            waitFor([&] { return g.players[kHuman].hand.size() == handAfter + 1; });
            if (g.players[kHuman].hand.size() != handAfter + 1 || g.currentSeat != kHuman) {
                failures.push_back("undo did not give the human's domino back");
            }
            ++undos;
        }
        if (played_ == 1 && humanMoves_ == 3) {
            w_.Action("Pause1")->trigger();
            // moveCount taken just after pausing must not change while events are pumped for 400
            // ms; a condition that is never true just waits out the time.
            const int moves = g.moveCount;
            auto* banner = w_.findChild<QWidget*>("PausedLabel");
            waitFor([] { return false; }, 400);
            if (!g.paused || banner == nullptr || !banner->isVisible() || g.moveCount != moves) {
                failures.push_back("pause did not hold the game");
            }
            shot("paused");
            // Triggering Pause1 again resumes the game so the match can finish.
            w_.Action("Pause1")->trigger();
            ++pauses;
        }
    }

    // The domino's eighth child must be a shape with the material "domino_sel". Anything else,
    // including a missing child, reads as unmarked.
    bool isMarked(scene::Group& domino) const {
        auto* slab = dynamic_cast<scene::Shape*>(domino.ChildAt(7));
        return slab != nullptr && slab->MaterialName() == "domino_sel";
    }

    std::pair<int, int> screenPoint(const osg::Vec3d& p) const {
        // View() is reached through a non-const window, hence the const_cast in this const helper.
        return ScreenPoint(const_cast<MainWindow&>(w_).View().Scene(), p);
    }

    // A pixel where picking finds this domino, searched around its centre.
    std::optional<QPoint> pixelOf(scene::Group& domino) {
        // Searches squares of growing half-width r, from 0 to 24 in steps of 3, sampling every
        // third pixel. r = 0 tries the centre alone, and r = 24 tries 17 by 17 points, inner ones
        // again. Each pick covers 3 by 3 pixels.
        const auto [cx, cy] = screenPoint(domino.getBound().center());
        scene::Scene& s = w_.View().Scene();
        for (int r = 0; r <= 24; r += 3) {
            for (int dy = -r; dy <= r; dy += 3) {
                for (int dx = -r; dx <= r; dx += 3) {
                    const int x = cx + dx;
                    const int y = cy + dy;
                    // Points outside the scene's size are skipped rather than picked.
                    if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height()) {
                        continue;
                    }
                    for (const scene::Hit& hit : s.Pick(x - 1, y - 1, x + 1, y + 1)) {
                        if (hit.parent == &domino) {
                            return QPoint(x, y);
                        }
                        // The break only leaves this point's hits; the search goes on with the
                        // next point.
                        if (hit.parent != nullptr && hit.parent->getName().rfind("dominoEnMain_1_", 0) == 0) {
                            break; // another hand domino lies in front here
                        }
                    }
                }
            }
        }
        // No point within 24 pixels of the centre picks the domino, and humanTurn records a
        // failure.
        return std::nullopt;
    }

    // sendEvent delivers synchronously, so the view has handled each event before the next line
    // runs. The global position is mapped from the widget position.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        ViewWidget& area = w_.ViewArea();
        QMouseEvent event(type, QPointF(at), area.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&area, &event);
    }

    // Presses then releases at the widget's centre, so the button sees a whole click as from a
    // user.
    void clickWidget(QWidget* widget) {
        const QPoint c = widget->rect().center();
        for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(t, QPointF(c), widget->mapToGlobal(QPointF(c)), Qt::LeftButton,
                              t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        }
    }

    // Pumps events in slices of up to 20 ms until done is true or the time runs out. It does not
    // say which happened, so callers check the state again.
    void waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < milliseconds) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    // update plus processEvents lets the view repaint before the grab; the folder is created on
    // every shot.
    void shot(const std::string& name) {
        w_.ViewArea().update();
        QApplication::processEvents();
        fs::create_directories(shots_);
        w_.grab().save(QString::fromStdString((shots_ / (name + ".png")).string()));
    }

    MainWindow& w_;
    std::vector<Match> matches_;
    fs::path shots_;
    // Started at construction by a lambda run on the spot, since a default QElapsedTimer is not
    // started.
    QElapsedTimer clock_ = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Matches started so far, which is also the 1-based number of the match being played.
    int played_ = 0;
    int humanMoves_ = 0;
    int roundShots_ = 0;
    int unmarkedSteps_ = 0;
    bool idleChecked_ = false;
    int idleSteps_ = 0;
    // Frame count read at the start of the idle check, compared after 40 ticks.
    int idleFrames_ = 0;
    bool matchShot_ = false;
    bool highlightedShot_ = false;
};

// The program's command line, kept alive for the application object.
struct CommandLine {
    // argv needs writable char pointers, so each argument is a char array or a string buffer owned
    // by this object. argv points into these members and is valid only while this object lives.
    explicit CommandLine(const fs::path& folder) : folder_(folder.string()) {
        folder_.push_back('\0');
        argv = {name_, folderFlag_, folder_.data(), seedFlag_, seed_, nullptr};
    }
    // Five arguments: name, folder flag, folder, seed flag and seed. The trailing null in argv is
    // not counted.
    int argc = 5;
    std::vector<char*> argv;

private:
    std::string folder_;
    char name_[8] = "quenlor";
    // Each array is its text's length plus the null: "--program-folder" has 16 characters, hence
    // 17.
    char folderFlag_[17] = "--program-folder";
    char seedFlag_[7] = "--seed";
    char seed_[2] = "7";
};

// A folder of its own for the program's data and the user's runtime files.
void PrepareRun(const TempDir& dir) {
    // The shared data folders are linked, and games gets links to each rule file, so whatever the
    // program writes lands in the temporary folder.
    MakeProgramFolder(QUENLOR_DATA_FOLDER, dir.path());
    // Qt expects XDG_RUNTIME_DIR to be owned by the user with 0700 permissions, so the folder is
    // restricted before being named as such.
    fs::permissions(dir.path(), fs::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir.path().string()));
}

// Counts non-empty lines only, so blank lines are ignored; a missing file gives 0.
int lineCount(const fs::path& file) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        n += line.empty() ? 0 : 1;
    }
    return n;
}

// Drives three matches through Player, then checks its counters, the statistics files and
// param.ini after the program has quit.
TEST(ProgramTest, APersonPlaysWholeMatchesWithTheMouseAndQuits) {
    TempDir dir;
    PrepareRun(dir);
    const fs::path shots = fs::path(QUENLOR_SCREENSHOTS);
    CommandLine line(dir.path());
    // Built from the same argc and argv that RunProgram receives; line must outlive it.
    QApplication app(line.argc, line.argv.data());

    AnsweringDialogs dialogs;
    // Player is created only after 800 ms, so ASSERT_TRUE(player) catches a run that ended before
    // then.
    std::unique_ptr<Player> player;
    QTimer driver;
    ProgramSetup setup;
    setup.dialogs = &dialogs;
    // Runs once the window exists; the size is set before the first screenshot.
    setup.started = [&](MainWindow& window) {
        window.resize(1024, 720);
        QTimer::singleShot(800, [&] {
            fs::create_directories(shots);
            window.grab().save(QString::fromStdString((shots / "start.png").string()));
            player = std::make_unique<Player>(
                window, std::vector<Match>{{"Block game", 2}, {"Block game", 4}, {"Draw game", 3}}, shots);
            // Step runs on every 20 ms timeout until RunProgram returns and driver is stopped.
            QObject::connect(&driver, &QTimer::timeout, [&] { player->Step(); });
            driver.start(20);
        });
    };
    const int code = RunProgram(line.argc, line.argv.data(), setup);
    driver.stop();

    EXPECT_EQ(code, 0);
    ASSERT_TRUE(player);
    std::cerr << player->doubleClicks << " moves by double-click, " << player->drags << " by drag\n";
    EXPECT_EQ(player->matchesOver, 3);
    EXPECT_GE(player->roundsEnded, 3);
    // More than ten double-click moves shows most moves needed no drag.
    EXPECT_GT(player->doubleClicks, 10);
    EXPECT_EQ(player->undos, 1);
    EXPECT_EQ(player->pauses, 1);
    EXPECT_TRUE(player->failures.empty()) << player->failures.front();
    // A finished match needs no confirmation to quit.
    EXPECT_TRUE(dialogs.questions.isEmpty()) << dialogs.questions.join("; ").toStdString();
    // Each statistics file holds a header line plus one line per match: two Block game matches and
    // one Draw game match are listed.
    EXPECT_EQ(lineCount(dir.path() / "games" / "stat" / "Block game.sta"), 1 + 2);
    EXPECT_EQ(lineCount(dir.path() / "games" / "stat" / "Draw game.sta"), 1 + 1);
    std::ifstream ini(dir.path() / "param.ini");
    const std::string options((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    // The last rule played and the window section are written to param.ini on quitting.
    EXPECT_NE(options.find("Draw game"), std::string::npos);
    EXPECT_NE(options.find("[Window]"), std::string::npos);
}

// Starts a four-player Muggins match and closes the window 1.5 s in. The quit question must be
// asked and the match logged.
TEST(ProgramTest, QuittingDuringAMatchAsksAndLogsItAsAbandoned) {
    TempDir dir;
    PrepareRun(dir);
    CommandLine line(dir.path());
    QApplication app(line.argc, line.argv.data());
    AnsweringDialogs dialogs;
    ProgramSetup setup;
    setup.dialogs = &dialogs;
    bool runningBeforeQuit = false;
    setup.started = [&](MainWindow& window) {
        window.Options().rule = "Muggins";
        window.Options().numberOfPlayers = 4;
        // A zero computer delay and a 10 ms tick keep the match moving, so it is running when the
        // window closes.
        window.Options().cpuDelay = 0;
        window.Loop().SetLocalTickInterval(10);
        // Straight to the table, as with "Do not ask parameters".
        window.Options().doNotAskParameters = 1;
        window.Action("NewGame1")->trigger();
        QTimer::singleShot(1500, &window, [&] {
            runningBeforeQuit = window.Loop().MatchRunning();
            // Closing during a match asks the yes/no question, which AnsweringDialogs answers yes.
            window.close();
        });
    };
    EXPECT_EQ(RunProgram(line.argc, line.argv.data(), setup), 0);
    EXPECT_TRUE(runningBeforeQuit);
    EXPECT_EQ(dialogs.questions, QStringList{"Do you really want to quit Quenlor Series?"});
    std::ifstream log(dir.path() / "games" / "stat" / "Muggins.sta");
    std::string header;
    std::string match;
    // The first line is the rule header, the second the match that was cut short.
    std::getline(log, header);
    std::getline(log, match);
    // getline keeps the carriage return of a CRLF line ending, so the header is compared with it.
    EXPECT_EQ(header, "Muggins\r");
    // The match line must carry the "&A&" token; the match text is printed if it does not.
    EXPECT_NE(match.find("&A&"), std::string::npos) << match;
}

TEST(ProgramTest, EveryWindowSpeaksTheChosenLanguageAtOnce) {
    TempDir dir;
    PrepareRun(dir);
    CommandLine line(dir.path());
    QApplication app(line.argc, line.argv.data());
    const fs::path shots = fs::path(QUENLOR_SCREENSHOTS);
    std::vector<std::string> leftInFrench;
    std::vector<std::string> leftInEnglish;
    QString newGameFr;
    QString panelFr;
    QString newGameEn;
    ProgramSetup setup;
    setup.started = [&](MainWindow& window) {
        QTimer::singleShot(300, &window, [&] {
            window.Options().rule = "Block game";
            window.Options().numberOfPlayers = 4;
            // Straight to the table, as with "Do not ask parameters".
            window.Options().doNotAskParameters = 1;
            window.Action("NewGame1")->trigger();
            // The language is switched with a game on the table, so the 3D view's texts are
            // covered too.
            window.ChooseLanguage("quenlorseries22_french.lng");
            // The test expects an empty list here; the texts left in it are printed on failure.
            leftInFrench = UntranslatedTexts(EnglishTexts());
            newGameFr = window.Action("NewGame1")->text();
            // Label5 on the start menu panel, expected in upper case.
            panelFr = window.MenuPanel().findChild<QLabel*>("Label5")->text();
            window.MenuPanel().ShowCentred();
            QApplication::processEvents();
            fs::create_directories(shots);
            window.grab().save(QString::fromStdString((shots / "french.png").string()));
            // The game options dialog, the options dialog and a rule page, in French too.
            window.GameOptions().FormShow();
            window.GameOptions().show();
            QApplication::processEvents();
            window.GameOptions().grab().save(
                QString::fromStdString((shots / "french-game-options.png").string()));
            window.GameOptions().hide();
            // Set to "fr" before the Language page opens, so the page is captured with that
            // setting.
            window.Options().universLanguage = "fr";
            window.ShowPreferences(OptionsDialog::Language);
            QApplication::processEvents();
            window.Preferences().grab().save(
                QString::fromStdString((shots / "french-preferences.png").string()));
            window.Preferences().close();
            window.Action("VoirlaRegle1")->trigger();
            QApplication::processEvents();
            window.Help().grab().save(QString::fromStdString((shots / "french-rule.png").string()));
            window.Help().close();
            window.ChooseLanguage("quenlorseries22_english.lng");
            leftInEnglish = UntranslatedTexts(EnglishTexts());
            newGameEn = window.Action("NewGame1")->text();
            // ShutDownQuietly ends the run without the quit question, so RunProgram returns.
            window.ShutDownQuietly();
        });
    };
    EXPECT_EQ(RunProgram(line.argc, line.argv.data(), setup), 0);
    // The failure message lists each text still in English, one per line.
    EXPECT_TRUE(leftInFrench.empty()) << leftInFrench.size() << " texts left in English: " << [&] {
        std::string all;
        for (const std::string& text : leftInFrench) {
            all += "\n  " + text;
        }
        return all;
    }();
    EXPECT_TRUE(leftInEnglish.empty());
    EXPECT_EQ(newGameFr.toStdString(), "Nouvelle partie");
    EXPECT_EQ(panelFr.toStdString(), "NOUVELLE PARTIE");
    EXPECT_EQ(newGameEn.toStdString(), "New game");
    std::ifstream ini(dir.path() / "param.ini");
    const std::string options((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    // The language chosen last, English, is the one stored.
    EXPECT_NE(options.find("LNG file path=quenlorseries22_english.lng"), std::string::npos);
}

// Picks Sebastopol with three seats in the game options dialog, with chosen players at seats 0 and
// 2. Checks the game's players and the names drawn on the table.
TEST(ProgramTest, TheGameOptionsDialogSeatsTheChosenOpponents) {
    TempDir dir;
    PrepareRun(dir);
    CommandLine line(dir.path());
    QApplication app(line.argc, line.argv.data());
    const fs::path shots = fs::path(QUENLOR_SCREENSHOTS);
    std::vector<std::string> names;
    std::vector<std::string> shownNames;
    std::string rule;
    int seats = 0;
    // Picks `file` in the players list as soon as it is open.
    const auto pickInList = [](MainWindow& window, const QString& file) {
        // Scheduled before the link opens the list, so it fires 200 ms later while the list shows.
        // Each item's file name is in its UserRole data.
        QTimer::singleShot(200, &window, [&window, file] {
            PlayersList& list = window.Players();
            for (int i = 0; i < list.List()->count(); ++i) {
                if (list.List()->item(i)->data(Qt::UserRole).toString() == file) {
                    list.List()->setCurrentRow(i);
                }
            }
            // accept closes the list with the current row as the choice.
            list.accept();
        });
    };
    ProgramSetup setup;
    setup.started = [&](MainWindow& window) {
        // Turned off so "NewGame1" opens the game options dialog instead of going straight to the
        // table.
        window.Options().doNotAskParameters = 0;
        QTimer::singleShot(300, &window, [&] {
            // Set before "NewGame1", this timer fires while the dialog opened by that trigger
            // runs, since the trigger returns only after "Play".
            QTimer::singleShot(300, &window, [&] {
                GameOptionsDialog& d = window.GameOptions();
                d.ListBox2Click("Sebastopol");
                d.BitBtnSELECTClick();
                d.SetPlayerCount(3);
                pickInList(window, "lise.omb");
                // Emitting linkActivated directly acts as a click on seat 0's link; Link_2 below
                // does the same for seat 2.
                d.findChild<QLabel*>("Link_0")->linkActivated("#");
                pickInList(window, "ramon.omb");
                d.findChild<QLabel*>("Link_2")->linkActivated("#");
                fs::create_directories(shots);
                d.grab().save(QString::fromStdString((shots / "game-options.png").string()));
                d.findChild<QPushButton*>("BitBtnPLAY")->click();
            });
            window.Action("NewGame1")->trigger(); // the dialog, until "Play"
            // Read right after the dialog closes, the game should hold Sebastopol with three
            // seats.
            const Jeu* game = window.Loop().Game();
            if (game != nullptr) {
                rule = game->ruleName;
                seats = static_cast<int>(game->players.size());
                for (const Joueur& p : game->players) {
                    names.push_back(p.name);
                }
                for (const char* text : {"texte_J0", "texte_J2"}) {
                    // AsScreenText gives null for a missing or different node; that name is then
                    // left out, and the comparison fails.
                    if (auto* shown = scene::AsScreenText(window.View().Root().Find(text))) {
                        shownNames.push_back(shown->Text());
                    }
                }
            }
            window.ViewArea().update();
            // Half a second lets the table draw before the last screenshot.
            QTimer::singleShot(500, &window, [&] {
                window.grab().save(QString::fromStdString((shots / "sebastopol.png").string()));
                window.ShutDownQuietly();
            });
        });
    };
    EXPECT_EQ(RunProgram(line.argc, line.argv.data(), setup), 0);
    EXPECT_EQ(rule, "Sebastopol");
    EXPECT_EQ(seats, 3);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "Lise Bellerive");
    EXPECT_EQ(names[2], "Ramon Elizalde");
    EXPECT_EQ(shownNames, (std::vector<std::string>{"LISE BELLERIVE", "RAMON ELIZALDE"}));
}

// Shows every options page in English and French, then changes the scenery and the computer speed.
// Checks both the options in memory and param.ini.
TEST(ProgramTest, EveryPageOfTheOptionsDialogInBothLanguages) {
    TempDir dir;
    PrepareRun(dir);
    CommandLine line(dir.path());
    QApplication app(line.argc, line.argv.data());
    const fs::path shots = fs::path(QUENLOR_SCREENSHOTS) / "preferences";
    std::string theme;
    int delay = -1;
    int pagesShown = 0;
    ProgramSetup setup;
    setup.started = [&](MainWindow& window) {
        QTimer::singleShot(300, &window, [&] {
            fs::create_directories(shots);
            for (const char* language : {"quenlorseries22_english.lng", "quenlorseries22_french.lng"}) {
                window.ChooseLanguage(language);
                // Shows each page from Graphics to Firewall in turn. A page counts only when it is
                // current and the dialog is visible.
                for (int p = OptionsDialog::Graphics; p <= OptionsDialog::Firewall; ++p) {
                    window.ShowPreferences(p);
                    QApplication::processEvents();
                    if (window.Preferences().CurrentPage() == p && window.Preferences().isVisible()) {
                        ++pagesShown;
                    }
                    window.Preferences().grab().save(
                        QString::fromStdString((shots / (std::string(language).substr(16, 2) + "-page-" +
                                                         std::to_string(p) + ".png"))
                                                   .string()));
                }
            }
            // The scenery and the computer's speed, changed on their pages.
            window.ShowPreferences(OptionsDialog::Scenery);
            auto* list = window.Preferences().findChild<QListWidget*>("ListBoxC2");
            // MatchFixedString compares whole strings, ignoring case.
            const auto found = list->findItems("en la playa", Qt::MatchFixedString);
            if (!found.isEmpty()) {
                list->setCurrentItem(found.front());
                // setCurrentItem does not emit itemClicked, so the signal is emitted by hand for
                // the dialog to take the scenery.
                list->itemClicked(found.front());
            }
            window.ShowPreferences(OptionsDialog::Cpu);
            // The test expects slider value 6 to give cpuDelay 3 in the options and cpuSpeed 6 in
            // param.ini.
            window.Preferences().findChild<QScrollBar*>("ScrollBar1")->setValue(6);
            theme = window.Options().themeFile;
            delay = window.Options().cpuDelay;
            window.Preferences().close();
            window.ViewArea().update();
            QTimer::singleShot(500, &window, [&] {
                window.grab().save(QString::fromStdString((shots / "beach.png").string()));
                window.ShutDownQuietly();
            });
        });
    };
    EXPECT_EQ(RunProgram(line.argc, line.argv.data(), setup), 0);
    // With two languages, 22 is twice the number of pages from Graphics to Firewall.
    EXPECT_EQ(pagesShown, 22);
    EXPECT_EQ(theme, "en la playa.thm");
    EXPECT_EQ(delay, 3);
    // Reading param.ini back from the program folder shows the changes were saved, not just held
    // in memory.
    const ListeOptions stored = ListeOptions::Load("param.ini", dir.programDirectory()).options;
    EXPECT_EQ(stored.themeFile, "en la playa.thm");
    EXPECT_EQ(stored.cpuSpeed, 6);
}

} // namespace
} // namespace quenlor::testing
