// The game window's commands: new, open and save games, help pages, sceneries, keys and the
// mouse wheel on the table, and shutting down.
#include "app/core/interface_language.h"
#include "app/qt/about_box.h"
#include "app/qt/browser_window.h"
#include "app/qt/game_options_dialog.h"
#include "app/qt/help_window.h"
#include "app/qt/main_window.h"
#include "app/qt/message_window.h"
#include "app/qt/navigator_window.h"
#include "app/qt/options_dialog.h"
#include "app/qt/players_list.h"
#include "app/qt/retranslate.h"
#include "app/qt/site_browser.h"
#include "app/qt/start_menu_panel.h"
#include "app/qt/statistics_window.h"
#include "app/qt/user_dialogs.h"
#include "app/qt/web_play.h"
#include "app/sound/sound_system.h"
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "options/ini_file.h"
#include "variants/open_saved_game.h"
#include "view/qt/view_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QScreen>
#include <QWheelEvent>

#include <filesystem>

namespace quenlor {
namespace {

// Looks the English text up through Tr, so the window's texts follow the language in force.
QString uiText(const std::string& english) {
    return QString::fromStdString(Tr(english));
}

// Title of the yes/no questions asked before stopping a game or quitting.
const QString kTitle = QStringLiteral("Quenlor Series 2007");
// Camera step for each arrow or page key in keyForLoop.
constexpr double kKeyStep = 0.04;
// Camera step for each wheel event, whatever the size of its delta.
constexpr double kWheelStep = 0.0857142857142857;

// Keeps the game loop still while a modal question or dialog is open, so that nothing happens
// underneath it (a match ending and being logged twice, say).
class LoopHold {
public:
    // Records whether the timer was running before stopping it, so that the destructor can restore
    // exactly that state.
    explicit LoopHold(QTimer& timer) : timer_(timer), wasRunning_(timer.isActive()) { timer_.stop(); }
    ~LoopHold() {
        // A timer that was stopped beforehand, as in a paused game, stays stopped after the hold
        // ends.
        if (wasRunning_ && !released_) {
            timer_.start();
        }
    }
    // The game was replaced: whoever replaced it decides about the timer.
    void Release() { released_ = true; }

private:
    QTimer& timer_;
    bool wasRunning_;
    bool released_ = false;
};

// Creates the saves folder when missing; a failure is ignored and the path is still returned for
// the file dialog.
std::filesystem::path savesFolder() {
    const std::filesystem::path folder = ProgramPath("games\\save");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

} // namespace

// Games

bool MainWindow::confirmStop() {
    // Without a running match there is nothing to lose, so no question is asked.
    if (!loop_->MatchRunning()) {
        return true;
    }
    return dialogs_.AskYesNo(this, kTitle, uiText("Do you really want to stop the current game?"));
}

void MainWindow::NewGame1Click() {
    // A web game is left with "Quit Web mode" first: the server must hear of it.
    if (web_ != nullptr && web_->InGame()) {
        return;
    }
    // Held through the question or the game options dialog; every early return below lets the old
    // game resume.
    LoopHold hold(timer1_);
    // A non-zero setting skips the game options dialog and only asks before stopping a running
    // match.
    if (options_.doNotAskParameters != 0) {
        if (!confirmStop()) {
            return;
        }
    } else {
        // The dialog asks itself before "Play" stops a running match.
        GameOptions().FormShow();
        if (GameOptions().exec() != QDialog::Accepted) {
            return;
        }
    }
    // Released because a new game follows: the loop sets the timer for it, and the old state must
    // not be restored over it.
    hold.Release();
    // The abandoned match's logging result is reported only after the new game has started, so a
    // logging failure never blocks it.
    const Status logged = loop_->AbandonMatch();
    loop_->leavingGame = true;
    loop_->NouvellePartie();
    if (!logged) {
        ShowNotice(logged.message());
    }
    viewWidget_->setFocus();
    viewWidget_->update();
}

void MainWindow::Opengame1Click() {
    if (web_ != nullptr && web_->InGame()) {
        return;
    }
    LoopHold hold(timer1_);
    if (!confirmStop()) {
        return;
    }
    // No file (the dialog cancelled) leaves the running game untouched and the held timer resumes.
    const std::optional<QString> file =
        dialogs_.OpenFile(this, QString::fromStdString(savesFolder().string()), "Game Files (*.gme)");
    if (!file) {
        return;
    }
    const std::filesystem::path path = file->toStdString();
    // Checked before anything is changed: a damaged file leaves the running match as it was.
    const Status check = loop_->CheckSavedGame(path);
    if (!check) {
        ShowNotice(check.message());
        return;
    }
    hold.Release();
    // Abandoning happens only after the check has passed; if both steps fail, only the opening
    // error is shown.
    const Status logged = loop_->AbandonMatch();
    const Status opened = loop_->OpenGame(path);
    if (!opened) {
        ShowNotice(opened.message());
    } else if (!logged) {
        ShowNotice(logged.message());
    }
    viewWidget_->setFocus();
    viewWidget_->update();
}

void MainWindow::Saveas1Click() {
    // Nothing happens while the loop cannot save, not even the file dialog.
    if (!loop_->CanSave()) {
        return;
    }
    // Never released: saving keeps the game, so the timer resumes as it was once the dialog
    // closes.
    LoopHold hold(timer1_);
    const std::optional<QString> file =
        dialogs_.SaveFile(this, QString::fromStdString(savesFolder().string()), "*.gme");
    if (!file) {
        return;
    }
    // The chosen name is passed through WithSaveExtension before saving.
    const Status saved = loop_->SaveGame(WithSaveExtension(file->toStdString()));
    if (!saved) {
        ShowNotice(saved.message());
    }
}

// Help pages

HelpWindow& MainWindow::Help() {
    if (help_ == nullptr) {
        // Made on first use; the window flag makes it a separate top-level window even though its
        // parent is the main window.
        help_ = new HelpWindow(this);
        help_->setWindowFlag(Qt::Window);
    }
    return *help_;
}

QString MainWindow::helpLanguage() const {
    const std::string language = options_.universLanguage;
    std::error_code ec;
    // The language's own pages are used only when its guide file exists; an empty language or a
    // missing guide gives "us".
    const bool guide =
        !language.empty() && std::filesystem::is_regular_file(
                                 ProgramPath("doc\\Quenlor Series - The Guide (" + language + ").html"), ec);
    return QString::fromStdString(guide ? language : "us");
}

void MainWindow::showHelpFile(const QString& dataPath) {
    const QString file = QString::fromStdString(ProgramPath(dataPath.toStdString()).string());
    // A page that cannot be shown is reported as a notice and nothing else happens.
    if (!Help().ShowPage(file)) {
        ShowNotice(Tr("Problem in calling the help file."));
    }
}

void MainWindow::VoirlaRegle1Click() {
    // The rule page is named after the current rule in the help folder of the chosen language.
    showHelpFile("doc\\html_" + helpLanguage() + "\\rule_" + QString::fromStdString(options_.rule) + ".htm");
}

void MainWindow::RglesCommandes1Click() {
    const std::string language = options_.universLanguage;
    std::error_code ec;
    const std::string own = "doc\\Quenlor Series - The Guide (" + language + ").html";
    // Falls back to the "us" guide when the guide for the language is not a regular file, which
    // includes an empty language.
    showHelpFile(QString::fromStdString(std::filesystem::is_regular_file(ProgramPath(own), ec)
                                            ? own
                                            : "doc\\Quenlor Series - The Guide (us).html"));
}

void MainWindow::ShowControls() {
    showHelpFile("doc\\html_" + helpLanguage() + "\\quenlorseries_3_2.htm");
}

void MainWindow::OMBRADomino1Click() {
    LoopHold hold(timer1_);
    // The about box is modal; the loop is held still while it is open.
    about_->exec();
}

// Windows and language

GameOptionsDialog& MainWindow::GameOptions() {
    // Made once; its hooks call back into this window for questions, notices, statistics, rule
    // help and choosing players.
    if (gameOptions_ == nullptr) {
        GameOptionsHooks hooks;
        hooks.mayStopGame = [this] { return confirmStop(); };
        hooks.notice = [this](const std::string& text) { ShowNotice(text); };
        hooks.showStatistics = [this](const std::string& rule) {
            Statistics().ShowRule(rule, options_.surname);
            Statistics().show();
            Statistics().raise();
        };
        hooks.showRuleHelp = [this](const std::string& rule) {
            showHelpFile("doc\\html_" + helpLanguage() + "\\rule_" + QString::fromStdString(rule) + ".htm");
        };
        hooks.choosePlayer = [this](const std::string& rule,
                                    const std::string& current) -> std::optional<std::string> {
            PlayersList& list = Players();
            list.Fill(rule, current);
            // A chosen player is returned only when the list is accepted; otherwise nullopt.
            return list.exec() == QDialog::Accepted ? list.Chosen() : std::nullopt;
        };
        gameOptions_ = new GameOptionsDialog(this, options_, ruleList_, std::move(hooks));
    }
    return *gameOptions_;
}

PlayersList& MainWindow::Players() {
    if (players_ == nullptr) {
        players_ = new PlayersList(this);
    }
    return *players_;
}

OptionsDialog& MainWindow::Preferences() {
    // Made once; later calls return the same dialog with the hooks it was built with.
    if (preferences_ != nullptr) {
        return *preferences_;
    }
    OptionsDialogHooks hooks;
    hooks.ask = [this](const std::string& question) {
        return dialogs_.AskYesNo(this, "Quenlor Series 2007", QString::fromStdString(question));
    };
    hooks.notice = [this](const std::string& text) { ShowNotice(text); };
    hooks.chooseMusicFile = [this](const std::string& folder) -> std::optional<std::string> {
        const std::optional<QString> file =
            dialogs_.OpenFile(this, QString::fromStdString(folder),
                              "WAV, MP3, OGG, FLAC, MIDI (*.wav *.mp3 *.ogg *.flac *.mid)");
        // A cancelled dialog gives nullopt.
        return file ? std::optional<std::string>(file->toStdString()) : std::nullopt;
    };
    hooks.rename = [this](const std::string& current) -> std::optional<std::string> {
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, {}, {}, QLineEdit::Normal, QString::fromStdString(current), &ok);
        // ok stays false when the input dialog is cancelled, which gives nullopt.
        return ok ? std::optional<std::string>(name.toStdString()) : std::nullopt;
    };
    hooks.applyTheme = [this] {
        view_->ApplyTheme();
        viewWidget_->update();
    };
    hooks.loadScenery = [this](const std::string& file) {
        ChooseScenery(QString::fromStdString(std::filesystem::path(file).stem().string()));
    };
    hooks.editScenery = [this](const std::string& file) { EditScenery(file); };
    hooks.sceneriesChanged = [this] { rebuildThemesMenu(); };
    // The new delay applies at once to the loop's countdown, not only from the next computer move.
    hooks.cpuDelayChanged = [this](int delay) { loop_->cpuCountdown = delay; };
    hooks.displayInformationChanged = [this](bool on) {
        Action("Vuedinformation1")->setChecked(on);
        if (!on) {
            panel6_->hide();
        }
    };
    hooks.selectCamera = [this](int preset) { Navigator().SelectPreset(preset); };
    hooks.resetCamera = [this] { Navigator().ResetPreset(); };
    hooks.showNavigator = [this] {
        Navigator().show();
        Navigator().raise();
    };
    hooks.chooseLanguage = [this](const std::string& file) { ChooseLanguage(file); };
    // The sound hooks are set only when the output is a SoundSystem; otherwise they stay empty.
    if (auto* system = dynamic_cast<SoundSystem*>(&sound_)) {
        hooks.volumesChanged = [system] { system->ApplyVolumes(); };
        hooks.voicesMuted = [system] { system->StopVoices(); };
        hooks.musicStopped = [system] { system->MusicStop(); };
        hooks.soundModeChanged = [system] {
            if (system->changed) {
                system->changed();
            }
        };
        hooks.listen = [this, system](const std::string& file) {
            const ListenResult result = system->Listen(file);
            if (result == ListenResult::Plays) {
                // The player window is found by the object name "TForm5"; if no such child exists,
                // nothing is shown.
                if (auto* player = findChild<QWidget*>("TForm5")) {
                    player->show();
                    player->raise();
                }
            }
            // Only a file that cannot be played is reported; a muted or silent program says nothing.
            return result != ListenResult::Invalid;
        };
        hooks.greeting = [system](const std::string& voiceFile) { system->EmetSon(0, voiceFile); };
    }
    hooks.showSoundPlayer = [this] {
        if (auto* player = findChild<QWidget*>("TForm5")) {
            player->show();
            player->raise();
            player->activateWindow();
        }
    };
    preferences_ = new OptionsDialog(this, options_, std::move(hooks));
    // ShowPreferences checks Options1 and any closing of the dialog unchecks it, so the check mark
    // follows the dialog.
    connect(preferences_, &QDialog::finished, this, [this] { Action("Options1")->setChecked(false); });
    return *preferences_;
}

void MainWindow::ShowPreferences(std::optional<int> page) {
    Action("Options1")->setChecked(true);
    // The int page is cast to the dialog's Page enum; with no page, the dialog shows its last
    // page.
    Preferences().ShowPage(page ? std::optional<OptionsDialog::Page>(static_cast<OptionsDialog::Page>(*page))
                                : std::nullopt);
}

WebPlay& MainWindow::Web() {
    if (web_ == nullptr) {
        // Made on first use with the site held in webSite_, so SetWebSite must come before.
        web_ = new WebPlay(*this, options_, webSite_);
    }
    return *web_;
}

void MainWindow::CreateWindows() {
    // One browser for the whole run, hidden until a page is opened.
    auto* browser = new BrowserWindow(this, options_, webSite_);
    SetSiteBrowser(browser);
    connect(browser, &BrowserWindow::notice, this,
            [this](const QString& text) { ShowNotice(text.toStdString()); });
    // New site content reloads the options dialog's downloaded data and the list of sceneries in
    // the menu.
    connect(browser, &BrowserWindow::contentChanged, this, [this] {
        Preferences().UpdateComponent2();
        Preferences().Update_DonneesT();
        rebuildThemesMenu();
    });
    Web();
    connect(browser, &BrowserWindow::competitionSignedUp, this, [this] { Web().RefreshCompetitions(); });
    connect(browser, &BrowserWindow::accountCreated, this,
            [this](const QString& nickname, const QString& password) {
                Web().AccountCreated(nickname, password);
            });
    // Each dialog and tool window is forced into existence here rather than waiting for first use.
    Preferences();
    Help();
    Players();
    GameOptions();
    Navigator();
    Statistics();
    SceneryEdit();
}

void MainWindow::ChooseLanguage(const std::string& file) {
    // Kept so that a file that fails can be replaced by the language in use before.
    const std::string previous = options_.languageFile;
    // Fallback chain: the chosen file, then the previous one, then StartLanguage; the texts are
    // refreshed and the options saved in every case.
    if (!ApplyLanguage(file, options_)) {
        if (!ApplyLanguage(previous, options_)) {
            StartLanguage(options_);
        }
        ShowNotice(Tr("The selected LNG file is not compatible with your version of Quenlor Series"));
    }
    LanguageChanged();
    saveOptions();
}

void MainWindow::LanguageChanged() {
    Retranslate();
    rebuildLanguagesMenu();
    // The table's own texts (names, scores, results) are drawn from the texts in force.
    view_->RefreshScores();
    // The round-end display is drawn again in the new language only while a round or the match is
    // over.
    if (Jeu* game = loop_->Game(); game != nullptr && (game->roundOver || game->matchOver)) {
        view_->ShowRoundEnd(game->roundWinners, game->roundLosers, game->matchWinners, game->matchLosers);
    }
    viewWidget_->update();
}

// Options

void MainWindow::Vuedinformation1Click() {
    // Toggled, mirrored in the menu check mark and saved; turning it off also hides a message on
    // screen.
    options_.displayInformation = !options_.displayInformation;
    Action("Vuedinformation1")->setChecked(options_.displayInformation);
    if (!options_.displayInformation) {
        panel6_->hide();
    }
    saveOptions();
}

void MainWindow::ChooseScenery(const QString& sceneryName) {
    // The scenery name gets ".thm" appended to form the theme file name, for example "Garden"
    // gives "Garden.thm".
    const std::string file = sceneryName.toStdString() + ".thm";
    Theme chosen = Theme::Load(file, options_.programDirectory);
    // An invalid scenery leaves the current theme and options as they were; the menu is rebuilt so
    // that its check mark stays on the scenery in use.
    if (!chosen.loaded) {
        ShowNotice(Tr("This scenery is not valid"));
        rebuildThemesMenu();
        return;
    }
    // The view keeps a reference to the current theme: it is replaced in place.
    theme_ = std::move(chosen);
    options_.themeFile = file;
    view_->ApplyTheme();
    // Applying the colours and rebuilding the scene both follow the replacement of the theme,
    // since the view reads theme_ through its reference.
    view_->RebuildScene(true);
    applyThemeColours();
    rebuildThemesMenu();
    saveOptions();
    viewWidget_->update();
}

void MainWindow::saveOptions() {
    // The options store is written first; if that fails, the geometry is not written either.
    const Status saved = options_.Save();
    if (!saved) {
        ShowNotice(saved.message());
        return;
    }
    // The window's place, beside the options; the store keeps keys it does not know.
    const std::filesystem::path ini = ResolvePath(options_.programDirectory, options_.iniPath);
    std::optional<IniFile> file = IniFile::Load(ini);
    // Geometry is written only while the window is shown; normalGeometry stores the restored size,
    // even for a maximized window.
    if (!file || !isVisible()) {
        return;
    }
    const QRect g = normalGeometry();
    file->SetValue("Window", "Left", std::to_string(g.x()));
    file->SetValue("Window", "Top", std::to_string(g.y()));
    file->SetValue("Window", "Width", std::to_string(g.width()));
    file->SetValue("Window", "Height", std::to_string(g.height()));
    file->SetValue("Window", "Maximized", isMaximized() ? "1" : "0");
    file->Save(ini);
}

void MainWindow::restoreGeometry() {
    // The default size applies whenever the ini file has no usable width and height.
    resize(1024, 720);
    const std::filesystem::path ini = ResolvePath(options_.programDirectory, options_.iniPath);
    const std::optional<IniFile> file = IniFile::Load(ini);
    // Gives nullopt for a missing file, a missing key or a value that is not an integer.
    const auto number = [&](const char* key) -> std::optional<int> {
        const std::optional<std::string> v = file ? file->Value("Window", key) : std::nullopt;
        if (!v) {
            return std::nullopt;
        }
        bool ok = false;
        const int n = QString::fromStdString(*v).toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    const auto w = number("Width");
    const auto h = number("Height");
    const auto x = number("Left");
    const auto y = number("Top");
    // When there is no primary screen, a fixed 1280 × 1024 area stands in for it.
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                       : QRect(0, 0, 1280, 1024);
    // Sizes under 300 are ignored; larger ones are cut to the screen, so 2000 × 1500 on a 1920 ×
    // 1040 area becomes 1920 × 1040.
    if (w && h && *w >= 300 && *h >= 300) {
        resize(std::min(*w, screen.width()), std::min(*h, screen.height()));
    }
    // A place off every screen (a screen since removed) falls back to the centre.
    if (x && y && screen.intersects(QRect(*x, *y, width(), height()))) {
        move(*x, *y);
    } else {
        move(screen.center() - QPoint(width() / 2, height() / 2));
    }
    // Maximizing comes after the normal geometry is set, so un-maximizing returns to that place
    // and size.
    if (number("Maximized").value_or(0) == 1) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

// Keys and the wheel on the table

bool MainWindow::keyForLoop(int key) {
    // Keys handled here are consumed; any other key returns false and goes on to the view widget.
    switch (key) {
    case Qt::Key_Space:
        Action("ResetPosition")->trigger();
        return true;
    case Qt::Key_PageUp:
        view_->MoveCamera(0, 0, -kKeyStep);
        return true;
    case Qt::Key_PageDown:
        view_->MoveCamera(0, 0, kKeyStep);
        return true;
    case Qt::Key_Up:
        view_->MoveCamera(0, kKeyStep, 0);
        return true;
    case Qt::Key_Down:
        view_->MoveCamera(0, -kKeyStep, 0);
        return true;
    case Qt::Key_Left:
        view_->MoveCamera(kKeyStep, 0, 0);
        return true;
    case Qt::Key_Right:
        view_->MoveCamera(-kKeyStep, 0, 0);
        return true;
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
        // F5 to F8 select presets 1 to 4, for example F7 gives 7 - 5 + 1 = 3.
        Navigator().SelectPreset(key - Qt::Key_F5 + 1);
        return true;
    default:
        return false;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A click on the underlined message starts a new game, with the same checks as the menu
    // command.
    if (watched == label3_ && event->type() == QEvent::MouseButtonRelease) {
        NewGame1Click();
        return true;
    }
    if (watched != viewWidget_) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Single letters typed with no modifier or with Shift alone reach the loop in upper case;
        // the key is not consumed, so it can still move the camera below.
        if (text.size() == 1 && text[0].isLetter() && key->modifiers() <= Qt::ShiftModifier) {
            loop_->KeyTyped(static_cast<char>(text[0].toUpper().toLatin1()));
        }
        // Escape is taken only while the start menu panel is open; otherwise it passes on.
        if (key->key() == Qt::Key_Escape && menuPanel_->isVisible()) {
            menuPanel_->hide();
            return true;
        }
        // Camera keys act only without modifiers, so shortcuts with Ctrl or Alt pass through.
        if (key->modifiers() == Qt::NoModifier && keyForLoop(key->key())) {
            viewWidget_->update();
            return true;
        }
    } else if (event->type() == QEvent::Wheel) {
        // Only the vertical wheel moves the camera; every wheel event is consumed, even one with a
        // zero delta.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0) {
            view_->MoveCamera(0, delta > 0 ? kWheelStep : -kWheelStep, 0);
            viewWidget_->update();
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Shutting down

void MainWindow::shutDown() {
    // Runs once, so a second close after a completed shutdown does not abandon or save again.
    if (shutDownDone_) {
        return;
    }
    shutDownDone_ = true;
    timer1_.stop();
    if (web_ != nullptr) {
        // The web side quits first, then the match is abandoned, the sound stopped and the options
        // saved.
        web_->QuitWhileClosing();
    }
    loop_->AbandonMatch();
    sound_.StopAll();
    saveOptions();
}

void MainWindow::ShutDownQuietly() {
    // Set before close so that closeEvent skips its question.
    closingQuietly_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The quit question is asked only for a user close during a running match.
    if (!closingQuietly_ && loop_->MatchRunning()) {
        LoopHold hold(timer1_);
        if (!dialogs_.AskYesNo(this, kTitle, uiText("Do you really want to quit Quenlor Series?"))) {
            // The window stays open and the hold restarts the timer if it was running.
            event->ignore();
            return;
        }
        // Released because shutDown stops the timer in any case.
        hold.Release();
    }
    shutDown();
    event->accept();
    // The whole application ends once this window closes.
    QApplication::quit();
}

} // namespace quenlor
