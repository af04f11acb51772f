// The real program idle at the table: `quenlor-idle [--seconds N]` starts a Block
// game for four on the data tree beside it, waits until the human is to play and the table has
// settled, then counts for N seconds (30 by default) the processor time of the whole process, the
// 3D frames drawn and the window's repaints. scripts/bench-idle runs it under Xvfb.
#include "app/qt/main_window.h"
#include "app/qt/program.h"
#include "engine/jeu.h"
#include "program_beside_data.h"
#include "view/qt/view_widget.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kHumanSeat = 1; // the seat at the bottom of the table

double processCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Counts the top-level window's repaint requests: every label change ends in one.
class RepaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            ++count;
        }
        return false;
    }
};

struct Settings {
    int seconds = 30;
};

// Waits for the human's turn, then for the table to settle (the message panel fades after a few
// seconds), then measures.
class IdleProbe {
public:
    IdleProbe(quenlor::MainWindow& window, Settings settings) : w_(window), settings_(std::move(settings)) {
        qApp->installEventFilter(&repaints_);
        QObject::connect(&poll_, &QTimer::timeout, &w_, [this] { step(); });
        poll_.start(100);
        w_.Options().rule = "Block game";
        w_.Options().numberOfPlayers = 4;
        w_.Options().doNotAskParameters = 1;
        w_.Action("NewGame1")->trigger();
    }

private:
    static constexpr int kSettleMilliseconds = 8000;

    void step() {
        const quenlor::Jeu* g = w_.Loop().Game();
        const bool humanToPlay = g != nullptr && g->currentSeat == kHumanSeat && g->lastSeat == kHumanSeat &&
                                 !g->roundOver && !g->matchOver;
        if (!measuring_) {
            if (!humanToPlay) {
                waited_ = 0;
            } else if ((waited_ += 100) >= kSettleMilliseconds) {
                measuring_ = true;
                framesBefore_ = w_.ViewArea().FramesDrawn();
                repaints_.count = 0;
                cpuStart_ = processCpuMilliseconds();
                QTimer::singleShot(settings_.seconds * 1000, &w_, [this] { finish(); });
            }
            return;
        }
        if (!humanToPlay) {
            std::cerr << "quenlor-idle: the game moved on while measuring\n";
            QApplication::exit(1);
        }
    }

    void finish() {
        const double cpu = processCpuMilliseconds() - cpuStart_;
        std::printf("idle %d s: cpu %.0f ms (%.2f %% of one core), 3D frames %d, window repaints %d\n",
                    settings_.seconds, cpu, cpu / (settings_.seconds * 10.0),
                    w_.ViewArea().FramesDrawn() - framesBefore_, repaints_.count);
        std::fflush(stdout);
        w_.Options().doNotAskParameters = 0;
        QApplication::exit(0);
    }

    quenlor::MainWindow& w_;
    Settings settings_;
    QTimer poll_;
    RepaintCounter repaints_;
    bool measuring_ = false;
    int waited_ = 0;
    int framesBefore_ = w_.ViewArea().FramesDrawn();
    double cpuStart_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            settings.seconds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::cerr << "usage: quenlor-idle [--seconds N]\n";
            return 2;
        }
    }
    QApplication app(argc, argv);
    std::unique_ptr<IdleProbe> probe;
    quenlor::ProgramSetup setup;
    setup.started = [&](quenlor::MainWindow& window) {
        probe = std::make_unique<IdleProbe>(window, settings);
    };
    return quenlor::bench::RunProgramBesideData(argv[0], setup);
}
