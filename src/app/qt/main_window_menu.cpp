// The game window's actions, menus and toolbar.
#include "app/core/interface_language.h"
#include "app/qt/main_window.h"
#include "app/qt/navigator_window.h"
#include "app/qt/options_dialog.h"
#include "app/qt/site_browser.h"
#include "app/qt/start_menu_panel.h"
#include "app/qt/web_play.h"
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "view/qt/view_widget.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>

namespace quenlor {
namespace {

// Passes the English caption through Tr and turns the std::string it returns into a QString, so
// every caption in this file goes through the same lookup.
QString uiText(const std::string& english) {
    return QString::fromStdString(Tr(english));
}

// A label that acts as a link: it runs its command on a click and turns blue under the mouse.
class LinkLabel : public QLabel {
public:
    // The command is kept by value and may be empty; then a click only gets QLabel's own handling.
    // The pointing-hand cursor is the only sign the label can be clicked until the mouse enters
    // it.
    LinkLabel(const QString& text, QWidget* parent, std::function<void()> command)
        : QLabel(text, parent), command_(std::move(command)) {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    // A style sheet set on the label itself changes only this widget; leaveEvent clears it with an
    // empty sheet, so the label goes back to the look it inherits.
    void enterEvent(QEnterEvent* event) override {
        setStyleSheet("QLabel { color: #1030d0; text-decoration: underline; }");
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        setStyleSheet({});
        QLabel::leaveEvent(event);
    }
    // The command runs when a mouse button is released, before QLabel's own handling of the
    // release.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (command_) {
            command_();
        }
        QLabel::mouseReleaseEvent(event);
    }

private:
    // The callback a click runs; set once by the constructor.
    std::function<void()> command_;
};

} // namespace

// Looks an action up by the object name it was registered under; an unknown name yields nullptr.
// buildMenus and buildToolbar call members on the result at once, so buildActions must have run
// first.
QAction* MainWindow::Action(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

// Makes every window action once and files it in actions_ under its object name. Menus, the
// toolbar and other methods find them later only through Action.
void MainWindow::buildActions() {
    // An empty key sequence leaves the action without a shortcut; an empty command leaves it
    // disabled. Reusing a name would replace the map entry, but the earlier action would stay on
    // the window.
    const auto add = [this](const char* name, const std::string& caption, const QKeySequence& key,
                            std::function<void()> command) {
        // Parented to the window, so the window owns it and deletes it.
        auto* action = new QAction(uiText(caption), this);
        action->setObjectName(name);
        if (!key.isEmpty()) {
            action->setShortcut(key);
        }
        if (command) {
            connect(action, &QAction::triggered, this, std::move(command));
        } else {
            // Its window is not part of the program yet.
            action->setEnabled(false);
        }
        // Every action lives on the window, so its shortcut works whether or not a menu shows it.
        addAction(action);
        // This map entry is what Action returns; the object name set above is the same key.
        actions_[name] = action;
        return action;
    };

    add("NewGame1", "New game", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewGame1Click(); });
    add("Opengame1", "Open game...", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { Opengame1Click(); });
    add("Saveas1", "Save game...", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Saveas1Click(); });
    add("Quitter1", "Exit", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
    add("StartWebmode1", "Start Web mode", {}, [this] { Web().StartWebmode1Execute(); });
    // Runs the same command as StartWebmode1; buildMenus hides this action at start.
    add("Continue1", "Continue", {}, [this] { Web().StartWebmode1Execute(); });
    add("QuitWebgame1", "Quit Web mode", {}, [this] { Web().QuitPartieWeb(); });
    // No command, so add leaves this action disabled; the same holds for each add below that
    // passes {}.
    add("WEBCompetitions1", "Current competition...", {}, {});
    add("SignUp1", "Sign up...", {}, [] { ShowSitePage(web::SitePage::SignUp); });
    add("Connect1", "Sign in", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { Web().StartWebmode1Execute(); });
    add("Publish1", "Publish on the Web", {}, {});
    add("Publishall1", "Score Table", {}, {});
    // Calls the loop's pause handler, then repaints the view widget so the frame is drawn again at
    // once.
    QAction* pause = add("Pause1", "Pause", QKeySequence(Qt::Key_Pause), [this] {
        loop_->Pause1Click();
        viewWidget_->update();
    });
    pause->setCheckable(true);
    // After Undo1Click, a beep follows when loop_->undoRequested is still false.
    add("Undo1", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] {
        loop_->Undo1Click();
        if (!loop_->undoRequested) {
            QApplication::beep();
        }
    });
    // HintClick returning false gives a beep instead of a hint.
    add("Hint1", "Hint", QKeySequence(Qt::CTRL | Qt::Key_H), [this] {
        if (!loop_->HintClick()) {
            QApplication::beep();
        }
    });
    add("VoirlaRegle1", "Rule of the game...", {}, [this] { VoirlaRegle1Click(); });
    add("RglesCommandes1", "The Guide", QKeySequence(Qt::Key_F1), [this] { RglesCommandes1Click(); });
    add("Statistiques1", "Statistics...", QKeySequence(Qt::CTRL | Qt::Key_T),
        [this] { Statistiques1Click(); });
    // Works as a toggle: when the preferences dialog is visible the action closes it, and
    // otherwise it opens it with no page chosen (std::nullopt). Parameters1 below always opens it
    // at the Graphics page.
    QAction* preferences = add("Options1", "Preferences...", QKeySequence(Qt::CTRL | Qt::Key_G), [this] {
        if (Preferences().isVisible()) {
            Preferences().close();
        } else {
            ShowPreferences(std::nullopt);
        }
    });
    preferences->setCheckable(true);
    add("Parameters1", "Parameters...", {}, [this] { ShowPreferences(OptionsDialog::Graphics); });
    QAction* information =
        add("Vuedinformation1", "Information View", {}, [this] { Vuedinformation1Click(); });
    information->setCheckable(true);
    // The starting check mark comes from the saved option, so the menu matches the information
    // view at start.
    information->setChecked(options_.displayInformation);
    QAction* navigator = add("Navigator3D1", "3D Navigator", {},
                             [this] { Navigator().setVisible(Action("Navigator3D1")->isChecked()); });
    navigator->setCheckable(true);
    add("SoundPlayer1", "Sound Player", {}, {});
    add("hmes1", "Download sceneries", {}, [] { ShowSitePage(web::SitePage::Sceneries); });
    // Opens the scenery editor on the theme file chosen in the options at the time of the click.
    add("EditScenery1", "Edit...", {}, [this] { EditScenery(options_.themeFile); });
    add("OMBRADomino1", "About...", {}, [this] { OMBRADomino1Click(); });
    add("DARUROREDAHomePage1", "Home Page", {}, [] { ShowSitePage(web::SitePage::MakerHome); });
    add("CommunityPage1", "Community Page", {}, [] { ShowSitePage(web::SitePage::Community); });
    // Navigator() makes the navigator window if needed before resetting its preset.
    add("ResetPosition", "RESET POSITION", {}, [this] { Navigator().ResetPreset(); });
}

// Fills the menu bar from actions that already exist, so it must run after buildActions. Each menu
// gets an object name so it can be found by name later.
void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(uiText("File"));
    file->setObjectName("File1");
    file->addAction(Action("NewGame1"));
    file->addAction(Action("Opengame1"));
    file->addAction(Action("Saveas1"));
    file->addSeparator();
    file->addAction(Action("Quitter1"));

    QMenu* web = bar->addMenu(uiText("Web Game"));
    web->setObjectName("WebGame1");
    // The Web Game entries appear in this order. Disabled actions still show.
    for (const char* name : {"StartWebmode1", "Continue1", "QuitWebgame1", "WEBCompetitions1", "SignUp1",
                             "Connect1", "Publish1", "Publishall1"}) {
        web->addAction(Action(name));
    }
    // Continue1 stays in the menu but hidden, so it can be shown later without rebuilding the
    // menu.
    Action("Continue1")->setVisible(false);

    QMenu* game = bar->addMenu(uiText("Game"));
    game->setObjectName("Game1");
    game->addAction(Action("Pause1"));
    game->addAction(Action("Hint1"));
    game->addSeparator();
    game->addAction(Action("VoirlaRegle1"));
    game->addAction(Action("Statistiques1"));

    QMenu* options = bar->addMenu(uiText("Options"));
    options->setObjectName("Options2");
    options->addAction(Action("Options1"));
    options->addAction(Action("Parameters1"));
    options->addSeparator();
    options->addAction(Action("Vuedinformation1"));
    options->addAction(Action("Navigator3D1"));
    options->addAction(Action("SoundPlayer1"));
    // The Scenery submenu keeps three fixed items: themesSeparator_, then Edit and Download below
    // it. rebuildThemesMenu inserts the installed sceneries above the separator.
    themesMenu_ = options->addMenu(uiText("Scenery"));
    themesMenu_->setObjectName("thmes1");
    themesSeparator_ = themesMenu_->addSeparator();
    themesMenu_->addAction(Action("EditScenery1"));
    themesMenu_->addAction(Action("hmes1"));
    // This must come after the separator and the two fixed actions exist, because
    // rebuildThemesMenu keeps exactly those and inserts before the separator.
    rebuildThemesMenu();
    languagesMenu_ = options->addMenu(uiText("Language"));
    languagesMenu_->setObjectName("Languages1");
    rebuildLanguagesMenu();

    QMenu* help = bar->addMenu(uiText("Help"));
    help->setObjectName("Help1");
    help->addAction(Action("RglesCommandes1"));
    QMenu* onTheWeb = help->addMenu(uiText("On the Web"));
    onTheWeb->setObjectName("OnTheWeb1");
    onTheWeb->addAction(Action("DARUROREDAHomePage1"));
    onTheWeb->addAction(Action("CommunityPage1"));
    help->addSeparator();
    help->addAction(Action("OMBRADomino1"));
}

void MainWindow::rebuildThemesMenu() {
    // QWidget::actions() returns a copy of the list, so removing entries inside the loop is
    // allowed. deleteLater waits until control returns to the event loop, so a scenery action that
    // is still handling its own trigger is not deleted under it.
    for (QAction* old : themesMenu_->actions()) {
        if (old == themesSeparator_ || old == Action("hmes1") || old == Action("EditScenery1")) {
            continue;
        }
        themesMenu_->removeAction(old);
        old->deleteLater();
    }
    // Lowercased once here so the check below ignores case.
    const QString current = QString::fromStdString(options_.themeFile).toLower();
    for (const std::string& scenery : InstalledSceneries()) {
        const QString name = QString::fromStdString(scenery);
        auto* entry = new QAction(name, themesMenu_);
        entry->setCheckable(true);
        // Checked when the scenery name plus ".thm" equals the whole theme file name, ignoring
        // case: "Garden" against "garden.THM" gives "garden.thm" on both sides. A theme file
        // stored with a directory in front would match no entry.
        entry->setChecked(name.toLower() + ".thm" == current);
        // The name is captured by value, so each entry picks its own scenery after the loop ends.
        connect(entry, &QAction::triggered, this, [this, name] { ChooseScenery(name); });
        // Inserting before the separator keeps the order of InstalledSceneries and leaves Edit and
        // Download at the bottom.
        themesMenu_->insertAction(themesSeparator_, entry);
    }
}

void MainWindow::rebuildLanguagesMenu() {
    // QMenu::clear deletes actions the menu owns and that no other widget shows; the entries made
    // below are parented to the menu, so a rebuild does not pile them up.
    languagesMenu_->clear();
    for (const InstalledLanguage& language : ListLanguages()) {
        auto* entry = new QAction(QString::fromStdString(language.name), languagesMenu_);
        // The "language:" prefix plus the file name gives each entry its own object name.
        entry->setObjectName(QString::fromStdString("language:" + language.file));
        entry->setCheckable(true);
        // The file names are compared without regard to case, so only the entry whose file matches
        // options_.languageFile is checked.
        entry->setChecked(QString::fromStdString(language.file)
                              .compare(QString::fromStdString(options_.languageFile), Qt::CaseInsensitive) ==
                          0);
        // A copy of the file name is taken for the lambda, which outlives the loop variable.
        const std::string file = language.file;
        connect(entry, &QAction::triggered, this, [this, file] { ChooseLanguage(file); });
        languagesMenu_->addAction(entry);
    }
}

// Builds a fixed bottom toolbar, from left to right: clock, game title link, stretching spacer,
// Menu link, Options button, separator, rule button. It reads Options1 and VoirlaRegle1, so
// buildActions must have run.
void MainWindow::buildToolbar() {
    QToolBar* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    bar->setFloatable(false);
    addToolBar(Qt::BottomToolBarArea, bar);

    timeJeu_ = new QLabel("00:00:00", bar);
    timeJeu_->setObjectName("timeJeu");
    // The width is measured on "0000:00:00" plus 12 pixels, one digit wider than the starting
    // "00:00:00", so hours of four digits fit without the toolbar shifting.
    timeJeu_->setMinimumWidth(timeJeu_->fontMetrics().horizontalAdvance("0000:00:00") + 12);
    timeJeu_->setAlignment(Qt::AlignCenter);
    timeJeu_->setFrameShape(QFrame::StyledPanel);
    bar->addWidget(timeJeu_);

    // The title starts empty; a click on it opens the rule, as the Rule of the game action does.
    titreJeu_ = new LinkLabel({}, bar, [this] { VoirlaRegle1Click(); });
    titreJeu_->setObjectName("titreJeu");
    QFont title = titreJeu_->font();
    title.setBold(true);
    titreJeu_->setFont(title);
    titreJeu_->setContentsMargins(12, 0, 12, 0);
    bar->addWidget(titreJeu_);

    // Its Expanding width takes all the free space, pushing the items after it to the right end.
    auto* spacer = new QWidget(bar);
    spacer->setObjectName("Panel1");
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);

    menuLabel_ = new LinkLabel(uiText("Menu"), bar, [this] { menuPanel_->ShowCentred(); });
    menuLabel_->setObjectName("Label1");
    menuLabel_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(menuLabel_);

    auto* options = new QToolButton(bar);
    options->setObjectName("ToolButton7");
    // The button triggers Options1 and follows its checked state; the text set on the next line
    // replaces the action's caption on the button.
    options->setDefaultAction(Action("Options1"));
    options->setText(uiText("Options"));
    bar->addWidget(options);
    bar->addSeparator();
    auto* rule = new QToolButton(bar);
    rule->setObjectName("ToolButton2");
    rule->setDefaultAction(Action("VoirlaRegle1"));
    bar->addWidget(rule);
}

} // namespace quenlor
