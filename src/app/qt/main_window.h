// The game window: the 3D table with its toolbar and menus, the message panel and the
// "Following round" button over it, and the commands of the program. The game loop itself is
// the plain GameLoop; the window shows what the loop asks and forwards the user's commands.
#pragma once

#include "app/core/game_loop.h"
#include "app/core/loop_window.h"
#include "app/core/sound_output.h"
#include "engine/regle.h"
#include "view/theme.h"
#include "view/vue_jeu_3d.h"
#include "web/web_requests.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace quenlor {

class AboutBox;
class GameOptionsDialog;
class OptionsDialog;
class PlayersList;
class HelpWindow;
class MessageWindow;
class NavigatorWindow;
class SceneryEditor;
class StartMenuPanel;
class StatisticsWindow;
class UserDialogs;
class ViewWidget;
class WebPlay;

class MainWindow : public QMainWindow, public LoopWindow {
    Q_OBJECT

public:
    // The options store, the dialogs and the sound outlive the window.
    MainWindow(ListeOptions& options, UserDialogs& dialogs, SoundOutput& sound);
    ~MainWindow() override;

    GameLoop& Loop() { return *loop_; }
    ListeOptions& Options() { return options_; }
    VueJeu_3D& View() { return *view_; }
    ViewWidget& ViewArea() { return *viewWidget_; }
    MessageWindow& Messages() { return *messages_; }
    StartMenuPanel& MenuPanel() { return *menuPanel_; }
    HelpWindow& Help();
    GameOptionsDialog& GameOptions();
    PlayersList& Players();
    OptionsDialog& Preferences();
    // Shows the options dialog on a page (the last one shown when none), Options1 checked.
    void ShowPreferences(std::optional<int> page);
    const std::vector<Regle>& RuleList() const { return ruleList_; }
    QTimer& Timer1() { return timer1_; }
    UserDialogs& Dialogs() { return dialogs_; }
    // Web play; the site is set before the windows are created.
    void SetWebSite(web::WebEndpoints site) { webSite_ = std::move(site); }
    WebPlay& Web();
    const web::WebEndpoints& WebSite() const { return webSite_; }
    // The tool windows, made when first needed
    NavigatorWindow& Navigator();
    StatisticsWindow& Statistics();
    SceneryEditor& SceneryEdit();

    // Commands of the menus, the toolbar and the start menu panel
    void NewGame1Click();
    void Opengame1Click();
    void Saveas1Click();
    void VoirlaRegle1Click();
    void RglesCommandes1Click();
    void ShowControls();
    void Vuedinformation1Click();
    void ChooseScenery(const QString& sceneryName);
    void OMBRADomino1Click();
    void Statistiques1Click();
    // Opens the scenery editor on "themes\<file>".
    void EditScenery(const std::string& file);
    // Makes every window: the program's own windows all exist from the start, so that a new
    // language reaches each of them.
    void CreateWindows();
    // Switches the interface to lang\<file>; a file that cannot be used leaves the language as it
    // was and says so.
    void ChooseLanguage(const std::string& file);
    // The language changed: every text of the windows and the table again.
    void LanguageChanged();
    // Ends the program without asking (the session ends, or the system asks it to stop).
    void ShutDownQuietly();

    // What the game loop asks of the window
    void ShowMessage(const std::string& text) override;
    void ShowNotice(const std::string& text) override;
    void SetTimerRunning(bool running) override;
    void SetTickInterval(int milliseconds) override;
    void SetActionEnabled(LoopAction action, bool enabled) override;
    void SetPaused(bool paused) override;
    void ShowFollowingRound(bool shown) override;
    void ShowPlayTime(const std::string& text) override;
    void ShowTitle(const std::string& rule) override;
    bool Speak(int seat, const std::string& voiceFile) override;

    QString MessageText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window
    void FormCreate();
    void normaliseOptions();
    void buildActions();
    void buildMenus();
    void buildToolbar();
    void buildOverlays();
    void rebuildThemesMenu();
    void rebuildLanguagesMenu();
    void showTheme();
    void placeOverlays();
    void applyThemeColours();
    void restoreGeometry();
    void saveOptions();

    // Commands
    bool confirmStop();
    bool keyForLoop(int key);
    void showHelpFile(const QString& dataPath);
    QString helpLanguage() const;
    void shutDown();

    ListeOptions& options_;
    UserDialogs& dialogs_;
    SoundOutput& sound_;
    std::vector<Regle> ruleList_;
    Theme theme_;
    std::unique_ptr<VueJeu_3D> view_;
    std::unique_ptr<GameLoop> loop_;
    ViewWidget* viewWidget_ = nullptr;
    MessageWindow* messages_ = nullptr;
    StartMenuPanel* menuPanel_ = nullptr;
    AboutBox* about_ = nullptr;
    HelpWindow* help_ = nullptr;
    GameOptionsDialog* gameOptions_ = nullptr;
    PlayersList* players_ = nullptr;
    OptionsDialog* preferences_ = nullptr;
    NavigatorWindow* navigator_ = nullptr;
    StatisticsWindow* statistics_ = nullptr;
    SceneryEditor* sceneryEditor_ = nullptr;
    web::WebEndpoints webSite_;
    WebPlay* web_ = nullptr;

    std::map<QString, QAction*> actions_;
    QMenu* themesMenu_ = nullptr;
    QMenu* languagesMenu_ = nullptr;
    QAction* themesSeparator_ = nullptr;
    QLabel* timeJeu_ = nullptr;
    QLabel* titreJeu_ = nullptr;
    QLabel* menuLabel_ = nullptr;
    QPushButton* button1_ = nullptr;
    QWidget* panel6_ = nullptr;
    QLabel* labelText_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* pausedLabel_ = nullptr;
    QTimer timer1_;
    QTimer timerEffaceMessage_;
    bool closingQuietly_ = false;
    bool shutDownDone_ = false;

public:
    QAction* Action(const QString& name) const;
};

} // namespace quenlor
