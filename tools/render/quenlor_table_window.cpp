// quenlor-table: a development window that shows the 3D view in its Qt widget and plays a seeded
// match, the computer playing seats 0, 2 and 3 and the user seat 1 with the mouse (drag a
// highlighted domino onto a marker, or double-click it). Until the main window exists it is the
// way to try the view by hand; with --screenshot it draws once and saves the widget's picture.
#include "common/program_path.h"
#include "table_position.h"
#include "view/qt/view_widget.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

using namespace quenlor;
namespace fs = std::filesystem;

constexpr int kTickMilliseconds = 500;
constexpr int kHumanSeat = 1;

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TablePosition position;
    position.dataFolder = ExecutableFolder(argv[0]);
    position.rule = "Block game";
    position.turns = 0;
    position.humanPlays = true;
    position.width = 1024;
    position.height = 640;
    std::string screenshot;
    const QStringList args = QApplication::arguments();
    const auto usage = [] {
        std::cerr << "usage: quenlor-table [--rule NAME] [--players N] [--seed S] [--theme FILE] [--data DIR]"
                     " [--screenshot FILE.png]\n";
        return 2;
    };
    for (int i = 1; i < args.size(); i += 2) {
        const std::string name = args[i].toStdString();
        if (name == "--help" || i + 1 >= args.size()) {
            return usage();
        }
        const std::string value = args[i + 1].toStdString();
        bool number = true;
        if (name == "--rule") {
            position.rule = value;
        } else if (name == "--players") {
            const int players = args[i + 1].toInt(&number);
            position.players = players;
        } else if (name == "--seed") {
            const qulonglong seed = args[i + 1].toULongLong(&number);
            position.seed = seed;
        } else if (name == "--theme") {
            position.themeFile = value;
        } else if (name == "--data") {
            position.dataFolder = fs::absolute(value);
        } else if (name == "--screenshot") {
            screenshot = value;
        } else {
            return usage();
        }
        if (!number) {
            std::cerr << "quenlor-table: " << name << " takes a whole number, not \"" << value << "\"\n";
            return 2;
        }
    }
    Table table(position);
    if (!table.status()) {
        std::cerr << "quenlor-table: " << table.status().message() << "\n";
        return 2;
    }
    ViewWidget widget(table.view());
    widget.resize(position.width, position.height);
    widget.setWindowTitle("Quenlor Series - table");
    widget.show();

    if (!screenshot.empty()) {
        QTimer::singleShot(300, [&] {
            table.view().HighlightPlayable();
            const bool saved = widget.grabFramebuffer().save(QString::fromStdString(screenshot));
            QApplication::exit(saved ? 0 : 1);
        });
        return QApplication::exec();
    }

    // The main loop's steps, enough to play: highlight on the human's turn, one turn per tick.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        Jeu* game = table.game();
        if (game == nullptr || game->roundOver || game->matchOver) {
            return;
        }
        VueJeu_3D& view = table.view();
        if (game->currentSeat == kHumanSeat && !view.highlighted) {
            view.HighlightPlayable();
        }
        game->PlayTurn(std::nullopt);
        if (game->currentSeat != kHumanSeat && view.highlighted) {
            view.ClearHighlight();
        }
        if (game->roundOver || game->matchOver) {
            view.ShowRoundEnd(game->roundWinners, game->roundLosers, game->matchWinners, game->matchLosers);
        }
        widget.update();
    });
    tick.start(kTickMilliseconds);
    return QApplication::exec();
}
