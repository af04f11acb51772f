// The game window: creation, the overlays over the table, and what the game loop shows.
#include "app/qt/main_window.h"

#include "app/qt/about_box.h"
#include "app/qt/colours.h"
#include "app/qt/help_window.h"
#include "app/qt/message_window.h"
#include "app/qt/options_dialog.h"
#include "app/qt/start_menu_panel.h"
#include "app/qt/web_play.h"
#include "app/sound/sound_system.h"
#include "common/interface_texts.h"
#include "common/random.h"
#include "common/text_format.h"
#include "players/joueur_profile.h"
#include "players/regle_file.h"
#include "view/qt/view_widget.h"

#include <QApplication>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>

namespace quenlor {
namespace {

// The message panel stays up this long after ShowMessage starts the single-shot erase timer.
constexpr int kMessageMilliseconds = 2000;

// Looks the English text up through Tr, so the window's texts follow the language in force.
QString uiText(const std::string& english) {
    return QString::fromStdString(Tr(english));
}

} // namespace

MainWindow::MainWindow(ListeOptions& options, UserDialogs& dialogs, SoundOutput& sound)
    : options_(options), dialogs_(dialogs), sound_(sound) {
    // All building happens in FormCreate, which assumes the three referenced objects are already
    // usable.
    FormCreate();
}

MainWindow::~MainWindow() {
    // Stopped first so that no tick reaches the loop while the web play and the game are being
    // torn down.
    timer1_.stop();
    // Web play lets go of the loop's game while both still exist.
    delete web_;
    web_ = nullptr;
    // The game goes before the view it draws on.
    loop_.reset();
}

void MainWindow::FormCreate() {
    setObjectName("TForm1");
    Randomize();
    timerEffaceMessage_.setObjectName("timerEffaceMessage");
    // Single-shot: each message hides itself once, and a new message restarts the countdown rather
    // than adding a second one.
    timerEffaceMessage_.setSingleShot(true);
    timerEffaceMessage_.setInterval(kMessageMilliseconds);
    connect(&timerEffaceMessage_, &QTimer::timeout, this, [this] { panel6_->hide(); });

    // The rule list must exist before normaliseOptions, which matches the stored rule name against
    // it.
    ruleList_ = BuildRuleList();
    theme_ = Theme::Load(options_.themeFile, options_.programDirectory);
    // The game view is forced to 2, both as the current and as the previous view, whatever the
    // stored options said.
    options_.gameView = 2;
    options_.previousGameView = 2;
    normaliseOptions();

    // The view takes theme_ by reference, so theme_ is loaded first; the loop then gets the view
    // and this window as its LoopWindow.
    view_ = std::make_unique<VueJeu_3D>(options_, theme_);
    loop_ = std::make_unique<GameLoop>(options_, *view_, *this);

    auto* centre = new QWidget(this);
    centre->setObjectName("ViewArea");
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    viewWidget_ = new ViewWidget(*view_, centre);
    viewWidget_->setObjectName("VueJeu_3D");
    // Routes the table's keys and wheel through eventFilter before the view widget sees them.
    viewWidget_->installEventFilter(this);
    layout->addWidget(viewWidget_);
    setCentralWidget(centre);

    messages_ = new MessageWindow(this);
    about_ = new AboutBox(this);
    buildActions();
    buildMenus();
    buildToolbar();
    buildOverlays();

    // The view shows or hides the start menu panel and posts messages through these hooks; they
    // run later, after the overlays exist.
    ViewHooks& hooks = view_->Hooks();
    hooks.showMenuPanel = [this](bool shown) {
        if (shown) {
            menuPanel_->ShowCentred();
        } else {
            menuPanel_->hide();
        }
    };
    hooks.notify = [this](const std::string& text) { ShowMessage(text); };

    timer1_.setObjectName("Timer1");
    // 500 ms until the loop sets another interval through SetTickInterval; the timer is not
    // started here, only through SetTimerRunning.
    timer1_.setInterval(500);
    // The view asks for a frame itself when the table changes: an idle tick draws nothing.
    connect(&timer1_, &QTimer::timeout, this, [this] { loop_->Timer1Timer(); });

    // Action() needs buildActions to have run; these four stay disabled until the loop enables
    // them through SetActionEnabled.
    Action("Pause1")->setEnabled(false);
    Action("Undo1")->setEnabled(false);
    Action("Hint1")->setEnabled(false);
    Action("Saveas1")->setEnabled(false);
    titreJeu_->setText(QString::fromStdString(options_.rule));
    timeJeu_->setText("00:00:00");

    setWindowTitle("Quenlor Series 2007");
    setMinimumSize(300, 300);
    // Geometry and theme colours come after buildOverlays, because applyThemeColours styles the
    // overlay panels.
    restoreGeometry();
    applyThemeColours();
    view_->ApplyCameraPreset();
}

// The rule, the number of players and the seats' players, made to fit the installed rules.
void MainWindow::normaliseOptions() {
    // Until the options dialog sets it, the speed slider's rule gives the computer's delay.
    if (options_.cpuSpeed != 0) {
        // Integer arithmetic: speed 12 gives delay 0, speed 5 gives (12 - 5) / 2 = 3, and a speed
        // above 12 is clamped, so it also gives 0; speed 0 leaves the stored delay untouched.
        options_.cpuDelay = (12 - std::clamp(options_.cpuSpeed, 0, 12)) / 2;
    }
    const auto rule = std::find_if(ruleList_.begin(), ruleList_.end(), [this](const Regle& r) {
        // Compared without case; on a match the stored name is replaced by the installed rule's
        // own spelling below.
        return EqualsIgnoreCase(r.name, options_.rule);
    });
    if (rule != ruleList_.end()) {
        options_.rule = rule->name;
        options_.numberOfPlayers = std::min(options_.numberOfPlayers, rule->maxPlayers);
        // The minimum is applied last, so if a rule's minimum were above its maximum, the minimum
        // wins; for example, 6 players with a maximum of 4 become 4.
        options_.numberOfPlayers = std::max(options_.numberOfPlayers, rule->minPlayers);
        // Each of the four seats' player files is passed through SeatPlayerFile for the chosen
        // rule.
        for (std::string* file : {&options_.leftPlayerFile, &options_.rightPlayerFile, &options_.meFile,
                                  &options_.oppositePlayerFile}) {
            *file = SeatPlayerFile(*file, options_.rule);
        }
    } else if (!ruleList_.empty()) {
        // An unknown rule falls back to the first installed one, without clamping the number of
        // players; with no rules installed, the name is left as it was.
        options_.rule = ruleList_.front().name;
    }
    // Called while the window is still hidden, so saveOptions writes the options store but skips
    // the window geometry.
    saveOptions();
}

void MainWindow::buildOverlays() {
    QWidget* area = centralWidget();

    // Hidden until the loop asks for it through ShowFollowingRound; placeOverlays centres it.
    button1_ = new QPushButton(uiText("Following round"), area);
    button1_->setObjectName("Button1");
    button1_->setToolTip(uiText("Click here to continue."));
    QFont big = button1_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    button1_->setFont(big);
    button1_->setMinimumSize(160, 36);
    button1_->hide();
    connect(button1_, &QPushButton::clicked, this, [this] {
        loop_->Button1Click();
        // Focus goes back to the table so that its keys keep reaching eventFilter.
        viewWidget_->setFocus();
        viewWidget_->update();
    });

    // The outer frame's 1-pixel margin shows its Window colour as a border around the inner frame;
    // applyThemeColours sets both colours.
    auto* panel6 = new QFrame(area);
    panel6->setObjectName("Panel6");
    panel6->setAutoFillBackground(true);
    auto* panel8 = new QFrame(panel6);
    panel8->setObjectName("Panel8");
    panel8->setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(panel6);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->addWidget(panel8);
    auto* inner = new QVBoxLayout(panel8);
    inner->setContentsMargins(17, 10, 17, 10);
    labelText_ = new QLabel(uiText("Loading..."), panel8);
    labelText_->setObjectName("LabelText");
    labelText_->setAlignment(Qt::AlignCenter);
    // The underlined variant shown when no game is loaded; eventFilter turns a click on it into
    // NewGame1Click.
    label3_ = new QLabel(panel8);
    label3_->setObjectName("Label3");
    label3_->setAlignment(Qt::AlignCenter);
    label3_->setCursor(Qt::PointingHandCursor);
    label3_->hide();
    label3_->installEventFilter(this);
    inner->addWidget(labelText_);
    inner->addWidget(label3_);
    // Kept as a plain QWidget; applyThemeColours finds the inner frame again by its object name
    // "Panel8".
    panel6_ = panel6;
    panel6_->hide();

    pausedLabel_ = new QLabel(uiText("Pause"), area);
    pausedLabel_->setObjectName("PausedLabel");
    pausedLabel_->setAlignment(Qt::AlignCenter);
    QFont pausedFont = big;
    // 1.6 times the already enlarged button font, that is 1.92 times the default size.
    pausedFont.setPointSizeF(big.pointSizeF() * 1.6);
    pausedLabel_->setFont(pausedFont);
    pausedLabel_->setStyleSheet("QLabel { background: rgba(0, 0, 0, 150); color: white; padding: 8px 24px;"
                                " border-radius: 6px; }");
    pausedLabel_->hide();

    // Each entry gives the label's object name, its text and the command run on a click.
    menuPanel_ = new StartMenuPanel(
        area, {
                  {"Label5", "NEW GAME", [this] { NewGame1Click(); }},
                  {"Label6", "OPEN GAME...", [this] { Opengame1Click(); }},
                  {"Label7", "START WEB MODE", [this] { Web().StartWebmode1Execute(); }},
                  {"Label2", "SCENERY", [this] { ShowPreferences(OptionsDialog::Scenery); }},
                  {"Label3", "SOUND", [this] { ShowPreferences(OptionsDialog::Sound); }},
                  {"Label4", "LANGUAGE", [this] { ShowPreferences(OptionsDialog::Language); }},
                  {"Label8", "CONTROLS", [this] { ShowControls(); }},
                  {"Label9", "RULE OF THE GAME", [this] { VoirlaRegle1Click(); }},
                  {"Label10", "RESET POSITION", [this] { Action("ResetPosition")->trigger(); }},
              });
    menuPanel_->ApplyTheme(theme_);
}

void MainWindow::applyThemeColours() {
    const QColor border = FromWinColor(theme_.infoBorderColor);
    const QColor background = FromWinColor(theme_.infoBackgroundColor);
    const QColor text = FromWinColor(theme_.infoTextColor);
    QPalette outer = panel6_->palette();
    outer.setColor(QPalette::Window, border);
    panel6_->setPalette(outer);
    // The lookup depends on the object name given in buildOverlays.
    auto* panel8 = panel6_->findChild<QFrame*>("Panel8");
    QPalette inner = panel8->palette();
    inner.setColor(QPalette::Window, background);
    inner.setColor(QPalette::WindowText, text);
    panel8->setPalette(inner);
    QFont font = labelText_->font();
    font.setBold(true);
    // Two points above the theme's size, held between 8 and 24: size 10 gives 12, size 30 gives
    // 24, size 3 gives 8.
    font.setPointSize(std::clamp(theme_.infoFontSize + 2, 8, 24));
    labelText_->setFont(font);
    label3_->setFont(font);
    menuPanel_->ApplyTheme(theme_);
}

void MainWindow::placeOverlays() {
    QWidget* area = centralWidget();
    // A resize can arrive before buildOverlays has made the button; nothing is placed then.
    if (area == nullptr || button1_ == nullptr) {
        return;
    }
    const int w = area->width();
    const int h = area->height();
    button1_->adjustSize();
    // Centred across and 50 pixels above the middle: in an 800-wide area, a 160-wide button goes
    // to x = 320.
    button1_->move((w - button1_->width()) / 2, h / 2 - 50);
    // As wide as its text and 36 pixels more; a hidden panel does not follow its text by itself.
    const QSize text = (label3_->isVisibleTo(panel6_) ? label3_ : labelText_)->sizeHint();
    // A 200 × 20 text gives a 236 × 44 panel, centred in the area below.
    panel6_->resize(text.width() + 36, text.height() + 24);
    panel6_->move((w - panel6_->width()) / 2, (h - panel6_->height()) / 2);
    pausedLabel_->adjustSize();
    // Centred across, 16 pixels from the top.
    pausedLabel_->move((w - pausedLabel_->width()) / 2, 16);
    // The web button exists only once web play has been created.
    if (web_ != nullptr) {
        web_->PlaceButton();
    }
    if (menuPanel_->isVisible()) {
        menuPanel_->Centre();
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeOverlays();
}

// What the game loop shows

void MainWindow::ShowMessage(const std::string& text) {
    // An empty text leaves the panel and labels as they were.
    if (text.empty()) {
        return;
    }
    panel6_->hide();
    // With a game the plain label is shown; without one, the underlined label that starts a new
    // game when clicked.
    const bool game = loop_ && loop_->Game() != nullptr;
    labelText_->setVisible(game);
    label3_->setVisible(!game);
    labelText_->setText(QString::fromStdString(text));
    // Escaped so that a text holding "<" or "&" shows literally inside the underline markup.
    label3_->setText("<u>" + QString::fromStdString(text).toHtmlEscaped() + "</u>");
    placeOverlays();
    // With information display off, the text is still stored in the labels but the panel stays
    // hidden.
    if (options_.displayInformation) {
        panel6_->show();
        panel6_->raise();
        timerEffaceMessage_.start();
    }
}

QString MainWindow::MessageText() const {
    // While the panel is hidden, neither label counts as visible, so labelText_ is read; it holds
    // the same plain text in either case, whereas label3_'s text carries the markup.
    return labelText_->isVisible() || !label3_->isVisible() ? labelText_->text() : label3_->text();
}

void MainWindow::ShowNotice(const std::string& text) {
    // Also on the standard error, where a run without a look at the screen can read it.
    std::cerr << "quenlor: " << text << "\n";
    // Besides the standard error, the text goes to the message window.
    messages_->ShowText(QString::fromStdString(text));
}

void MainWindow::SetTimerRunning(bool running) {
    if (running) {
        timer1_.start();
    } else {
        timer1_.stop();
    }
}

void MainWindow::SetTickInterval(int milliseconds) {
    timer1_.setInterval(milliseconds);
}

void MainWindow::SetActionEnabled(LoopAction action, bool enabled) {
    switch (action) {
    case LoopAction::Undo:
        Action("Undo1")->setEnabled(enabled);
        break;
    case LoopAction::Pause:
        Action("Pause1")->setEnabled(enabled);
        break;
    case LoopAction::SaveAs:
        Action("Saveas1")->setEnabled(enabled);
        break;
    case LoopAction::Hint:
        Action("Hint1")->setEnabled(enabled);
        break;
    case LoopAction::Continue:
        // Continue has no action of its own: enabling it in web play tells the web side that the
        // match ended; disabling it does nothing.
        if (enabled && web_ != nullptr) {
            web_->MatchEnded();
        }
        break;
    }
}

void MainWindow::SetPaused(bool paused) {
    // Pausing is mirrored in three places: the action's check mark, the view and the label over
    // the table.
    Action("Pause1")->setChecked(paused);
    view_->SetPaused(paused);
    pausedLabel_->setVisible(paused);
    if (paused) {
        placeOverlays();
        pausedLabel_->raise();
    }
}

void MainWindow::ShowFollowingRound(bool shown) {
    button1_->setVisible(shown);
    // Disabled as well as hidden, so a click cannot slip through while it is gone.
    button1_->setEnabled(shown);
    if (shown) {
        placeOverlays();
        button1_->raise();
    }
}

void MainWindow::ShowPlayTime(const std::string& text) {
    timeJeu_->setText(QString::fromStdString(text));
}

void MainWindow::ShowTitle(const std::string& rule) {
    titreJeu_->setText(QString::fromStdString(rule));
    // A new game or an opened one takes the table: the about box and the menu panel go.
    about_->hide();
    menuPanel_->hide();
}

bool MainWindow::Speak(int seat, const std::string& voiceFile) {
    // A SoundSystem reports whether the voice played; any other SoundOutput plays through EmetSon
    // and always counts as success.
    if (auto* system = dynamic_cast<SoundSystem*>(&sound_)) {
        return system->Speak(seat, voiceFile);
    }
    sound_.EmetSon(seat, voiceFile);
    return true;
}

} // namespace quenlor
