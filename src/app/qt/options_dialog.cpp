// The options dialog: its frame, the tree of pages, the graphics, universe, CPU and network
// pages, and setting the controls from the options.
#include "app/qt/options_dialog.h"

#include "common/interface_texts.h"
#include "options/liste_options.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quenlor {
namespace {

// Runs an English text through Tr and returns it as a QString; every visible label, item and title
// of the dialog goes through it.
QString ui(const char* english) {
    return QString::fromStdString(Tr(english));
}

// The order matches the items of the universe combo box ("Deutsch" is index 0 and maps to "de",
// "English" is index 1 and maps to "us"). The activation handler reads it from index to code, and
// UpdateComponent reads it from code to index.
const char* const kUniverseCodes[] = {"de", "us", "es", "fr", "it", "pt"};
// SaveSoon restarts a single-shot timer with this delay, so a burst of changes closer together
// than 300 ms ends in one Save, 300 ms after the last change.
constexpr int kSaveDelayMilliseconds = 300;
// Host names run to 255 characters; a port is 1 to 65535.
constexpr int kHostLength = 255;
constexpr int kLastPort = 65535;

} // namespace

// Every page is built before UpdateComponent runs, because it sets controls that belong to many
// pages.
OptionsDialog::OptionsDialog(QWidget* parent, ListeOptions& options, OptionsDialogHooks hooks)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), options_(options), hooks_(std::move(hooks)) {
    setObjectName("TForm8");
    setWindowTitle(ui("Preferences..."));
    setModal(false);
    setMinimumSize(535, 379);
    // Single shot, so one start gives one SaveNow; calling start again while it runs pushes the
    // write back.
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMilliseconds);
    connect(&saveTimer_, &QTimer::timeout, this, &OptionsDialog::SaveNow);

    outline_ = new QTreeWidget(this);
    outline_->setObjectName("Outline1");
    outline_->setHeaderHidden(true);
    outline_->setMaximumWidth(170);
    title_ = new QLabel(this);
    title_->setObjectName("Label3");
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title_->setFont(bold);
    auto* pageArea = new QWidget(this);
    auto* stack = new QStackedLayout(pageArea);
    // One slot per Page value, Firewall being the last enumerator, so page() can store each box at
    // its enum position.
    pages_.resize(Firewall + 1, nullptr);
    buildGraphics();
    buildScenery();
    buildObserver();
    buildSound();
    buildMusic();
    buildUniverse();
    buildCpu();
    buildPlayers();
    buildLanguage();
    buildNetwork();
    // The pages go into the stack in enum order, so a page's stack index is its Page value; the
    // tree handler below relies on this when it calls setCurrentIndex(current_).
    for (QGroupBox* p : pages_) {
        stack->addWidget(p);
    }
    buildTree();
    // Closing goes through closeEvent, which writes any save still waiting.
    auto* close = new QPushButton(ui("Close"), this);
    close->setObjectName("Button1");
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* right = new QVBoxLayout;
    right->addWidget(title_);
    right->addWidget(pageArea, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(outline_);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    // Maps the new tree item back to its Page by its position in rows_. An item not found in rows_
    // changes nothing. current_ then chooses the stack page and is the page ShowPage falls back
    // to.
    connect(outline_, &QTreeWidget::currentItemChanged, this, [this, stack](QTreeWidgetItem* item) {
        const auto at = std::find(rows_.begin(), rows_.end(), item);
        if (at != rows_.end()) {
            current_ = static_cast<Page>(at - rows_.begin());
            stack->setCurrentIndex(current_);
            title_->setText(item->text(0));
        }
    });
    // The three fills run once here so the controls show the stored options before the window is
    // first shown.
    UpdateComponent();
    UpdateComponent2();
    Update_DonneesT();
    // Selecting the row fires currentItemChanged, which sets current_, the stacked page and the
    // bold title together.
    outline_->setCurrentItem(rows_[Music]);
}

// Creates an empty group box for page p and records it in its enum slot; the build function that
// calls it adds the controls and the layout.
QGroupBox* OptionsDialog::page(Page p, const char* name) {
    auto* box = new QGroupBox(this);
    box->setObjectName(name);
    box->setMinimumSize(360, 293);
    pages_[static_cast<std::size_t>(p)] = box;
    return box;
}

// rows_ is indexed by Page like pages_. The tree order (four top-level rows with their children)
// differs from the enum order, and this lookup keeps the two in step.
void OptionsDialog::buildTree() {
    rows_.assign(Firewall + 1, nullptr);
    const auto node = [this](Page p, const char* text, QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(outline_);
        item->setText(0, ui(text));
        rows_[static_cast<std::size_t>(p)] = item;
        return item;
    };
    QTreeWidgetItem* graphics = node(Graphics, "Graphics", nullptr);
    QTreeWidgetItem* sound = node(Sound, "Sound", nullptr);
    QTreeWidgetItem* universe = node(Universe, "Universe", nullptr);
    QTreeWidgetItem* connection = node(Connection, "Connection", nullptr);
    node(Scenery, "Scenery", graphics);
    node(Observer, "Observer", graphics);
    node(Music, "Music", sound);
    node(Cpu, "CPU", universe);
    node(Players, "Players", universe);
    node(Language, "Language", universe);
    node(Firewall, "Firewall", connection);
    outline_->expandAll();
}

// Each showing refills the controls from the options first, so changes made elsewhere appear. With
// no page given, it reopens on current_, the page selected last.
void OptionsDialog::ShowPage(std::optional<Page> p) {
    UpdateComponent();
    UpdateComponent2();
    Update_DonneesT();
    outline_->expandAll();
    outline_->setCurrentItem(rows_[static_cast<std::size_t>(p.value_or(current_))]);
    show();
    raise();
    activateWindow();
}

OptionsDialog::Page OptionsDialog::CurrentPage() const {
    return current_;
}

// start() on a running single-shot timer restarts its 300 ms.
void OptionsDialog::SaveSoon() {
    saveTimer_.start();
}

// Stops the timer so a pending write does not run a second time. A failed Save is reported through
// the notice hook only when one is set; otherwise the failure goes unseen.
void OptionsDialog::SaveNow() {
    saveTimer_.stop();
    const Status saved = options_.Save();
    if (!saved && hooks_.notice) {
        hooks_.notice(saved.message());
    }
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
    // Whatever is still waiting is written now.
    if (saveTimer_.isActive()) {
        SaveNow();
    }
    QDialog::closeEvent(event);
}

// Graphics, universe, CPU

void OptionsDialog::buildGraphics() {
    // Graphics page: the light, the textures master box and three texture boxes indented beneath
    // it.
    QGroupBox* box = page(Graphics, "GroupBox1");
    auto* heading = new QLabel(ui("Game View"), box);
    heading->setObjectName("Label17");
    light_ = new QCheckBox(ui("Switch the light on"), box);
    light_->setObjectName("CheckBox7");
    textures_ = new QCheckBox(ui("Display textures"), box);
    textures_->setObjectName("CheckBox6");
    backgroundTexture_ = new QCheckBox(ui("Background"), box);
    backgroundTexture_->setObjectName("CheckBox8");
    tableTexture_ = new QCheckBox(ui("Table"), box);
    tableTexture_->setObjectName("CheckBox9");
    dominoTexture_ = new QCheckBox(ui("Domino"), box);
    dominoTexture_->setObjectName("CheckBox10");
    askParameters_ = new QComboBox(box);
    askParameters_->setObjectName("ComboBox1");
    askParameters_->addItems({ui("Ask at startup"), ui("Don't ask at startup")});
    // Hidden, yet still wired and set by UpdateComponent. Index 0 ("Ask at startup") or 1 is
    // stored as doNotAskParameters.
    askParameters_->hide();
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(heading);
    layout->addWidget(light_);
    layout->addWidget(textures_);
    for (QCheckBox* c : {backgroundTexture_, tableTexture_, dominoTexture_}) {
        layout->addWidget(c);
        // Indents the three texture boxes under "Display textures", which enables or disables
        // them.
        c->setContentsMargins(20, 0, 0, 0);
    }
    layout->addStretch();

    // While loading_ is set, the write is skipped, but applyTheme still runs, so filling the
    // controls also applies the light setting.
    connect(light_, &QCheckBox::toggled, this, [this](bool on) {
        options_.switchLightOn = on;
        if (!loading_) {
            SaveSoon();
        }
        if (hooks_.applyTheme) {
            hooks_.applyTheme();
        }
    });
    // There is no loading_ test here because UpdateComponent blocks this box's signals while it
    // sets it. The sub-boxes are enabled or disabled before the scenery reloads.
    connect(textures_, &QCheckBox::toggled, this, [this](bool on) {
        options_.displayTextures = on;
        textureBoxesFollow();
        sceneryReload();
    });
    // Member pointer, so one handler serves all three texture options. Each toggle stores its flag
    // and reloads the scenery, and schedules no save itself.
    const auto flag = [this](QCheckBox* box, bool ListeOptions::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            options_.*field = on;
            sceneryReload();
        });
    };
    flag(backgroundTexture_, &ListeOptions::displayBackgroundTexture);
    flag(tableTexture_, &ListeOptions::displayTableTexture);
    flag(dominoTexture_, &ListeOptions::displayDominoesTexture);
    // activated is emitted only on a user's choice, not on setCurrentIndex, so loading never saves
    // from here.
    connect(askParameters_, &QComboBox::activated, this, [this](int index) {
        options_.doNotAskParameters = index;
        SaveSoon();
    });
}

// The sub-boxes keep their checked state and are only greyed out while textures are off.
void OptionsDialog::textureBoxesFollow() {
    for (QCheckBox* c : {backgroundTexture_, tableTexture_, dominoTexture_}) {
        c->setEnabled(textures_->isChecked());
    }
}

void OptionsDialog::buildUniverse() {
    QGroupBox* box = page(Universe, "GroupBox8");
    auto* heading = new QLabel(ui("Zentorra Environment"), box);
    heading->setObjectName("Label6");
    universe_ = new QComboBox(box);
    universe_->setObjectName("ComboBox2");
    // Same order as kUniverseCodes; reordering one without the other stores the wrong code.
    universe_->addItems({"Deutsch", "English", "Español", "Français", "Italiano", "Português"});
    auto* misc = new QLabel(ui("Miscellaneous"), box);
    misc->setObjectName("Label14");
    newVersion_ = new QCheckBox(ui("Check new version at startup"), box);
    newVersion_->setObjectName("CheckBox2");
    information_ = new QCheckBox(ui("Display information"), box);
    information_->setObjectName("CheckBox4");
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(heading);
    layout->addWidget(universe_);
    layout->addWidget(misc);
    layout->addWidget(newVersion_);
    layout->addWidget(information_);
    layout->addStretch();
    connect(universe_, &QComboBox::activated, this, [this](int index) {
        // The clamp keeps the read inside the six codes even for an index outside 0 to 5.
        options_.universLanguage = kUniverseCodes[std::clamp(index, 0, 5)];
        SaveSoon();
    });
    connect(newVersion_, &QCheckBox::toggled, this, [this](bool on) {
        // Stored as 1 or 0. UpdateComponent checks the box only for 1, and CheckForNewVersion does
        // nothing when it is 0.
        options_.checkNewVersion = on ? 1 : 0;
        if (!loading_) {
            SaveSoon();
        }
    });
    connect(information_, &QCheckBox::toggled, this, [this](bool on) {
        options_.displayInformation = on;
        if (!loading_) {
            SaveSoon();
        }
        // Called even while loading_ is set, so the program follows the stored value each time the
        // controls are refilled.
        if (hooks_.displayInformationChanged) {
            hooks_.displayInformationChanged(on);
        }
    });
}

void OptionsDialog::buildCpu() {
    QGroupBox* box = page(Cpu, "GroupBox3");
    auto* heading = new QLabel(ui("Tactics"), box);
    heading->setObjectName("Label2");
    tactics_ = new QCheckBox(ui("Use tactics (Advanced CPU Mode)"), box);
    tactics_->setObjectName("CheckBox1");
    auto* speedLabel = new QLabel(ui("CPU speed"), box);
    speedLabel->setObjectName("Label8");
    speed_ = new QScrollBar(Qt::Horizontal, box);
    speed_->setObjectName("ScrollBar1");
    // Nine positions, 0 to 8, moved one at a time by a page step.
    speed_->setRange(0, 8);
    speed_->setPageStep(1);
    auto* slow = new QLabel(ui("Slow"), box);
    slow->setObjectName("Label9");
    auto* fast = new QLabel(ui("Fast"), box);
    fast->setObjectName("Label10");
    auto* row = new QHBoxLayout;
    row->addWidget(slow);
    row->addWidget(speed_, 1);
    row->addWidget(fast);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(heading);
    layout->addWidget(tactics_);
    layout->addWidget(speedLabel);
    layout->addLayout(row);
    layout->addStretch();
    connect(tactics_, &QCheckBox::toggled, this, [this](bool on) {
        options_.applyTactic = on;
        if (!loading_) {
            SaveSoon();
        }
    });
    connect(speed_, &QScrollBar::valueChanged, this, [this](int position) {
        // Example: position 0 gives a delay of 6, 5 gives 3 ((12 - 5) / 2 truncated) and 8 gives
        // 2, so a position further right means a shorter delay.
        options_.cpuSpeed = position;
        // The slider's own rule, not the one loading uses.
        options_.cpuDelay = (12 - position) / 2;
        // Runs during loading too, whenever UpdateComponent moves the slider.
        if (hooks_.cpuDelayChanged) {
            hooks_.cpuDelayChanged(options_.cpuDelay);
        }
        if (!loading_) {
            SaveSoon();
        }
    });
}

// Two pages: Connection holds the plain proxy and Firewall holds SOCKS5 with its optional login.
void OptionsDialog::buildNetwork() {
    QGroupBox* proxy = page(Connection, "GroupBox4");
    useProxy_ = new QCheckBox(ui("Use a proxy server"), proxy);
    useProxy_->setObjectName("CheckBox114");
    proxyAddress_ = new QLineEdit(proxy);
    proxyAddress_->setObjectName("Edit120");
    proxyPort_ = new QSpinBox(proxy);
    proxyPort_->setObjectName("SpinEdit121");
    auto* proxyForm = new QFormLayout;
    auto* proxyAddressLabel = new QLabel(ui("Address"), proxy);
    proxyAddressLabel->setObjectName("Label120");
    auto* proxyPortLabel = new QLabel(ui("Port"), proxy);
    proxyPortLabel->setObjectName("Label121");
    proxyForm->addRow(proxyAddressLabel, proxyAddress_);
    proxyForm->addRow(proxyPortLabel, proxyPort_);
    auto* proxyLayout = new QVBoxLayout(proxy);
    proxyLayout->addWidget(useProxy_);
    proxyLayout->addLayout(proxyForm);
    proxyLayout->addStretch();

    QGroupBox* socks = page(Firewall, "GroupBox5");
    auto* socksHeading = new QLabel(ui("Proxy Server SOCKS5"), socks);
    socksHeading->setObjectName("Label18");
    useSocks_ = new QCheckBox(ui("Use a proxy server SOCKS5"), socks);
    useSocks_->setObjectName("CheckBox112");
    socksAddress_ = new QLineEdit(socks);
    socksAddress_->setObjectName("Edit113");
    socksPort_ = new QSpinBox(socks);
    socksPort_->setObjectName("SpinEdit111");
    auto* authHeading = new QLabel(ui("SOCKS5 Authentification"), socks);
    authHeading->setObjectName("Label19");
    socksAuth_ = new QCheckBox(ui("Use SOCKS5 Authentification"), socks);
    socksAuth_->setObjectName("CheckBox113");
    socksLogin_ = new QLineEdit(socks);
    socksLogin_->setObjectName("Edit115");
    socksPassword_ = new QLineEdit(socks);
    socksPassword_->setObjectName("Edit116");
    // The stored password is still held as plain text in the options; only the display is masked.
    socksPassword_->setEchoMode(QLineEdit::Password);
    const auto labelled = [socks](const char* text, const char* name) {
        auto* l = new QLabel(ui(text), socks);
        l->setObjectName(name);
        return l;
    };
    auto* socksForm = new QFormLayout;
    socksForm->addRow(labelled("Address", "Label115"), socksAddress_);
    socksForm->addRow(labelled("Port", "Label116"), socksPort_);
    auto* authForm = new QFormLayout;
    authForm->addRow(labelled("User", "Label118"), socksLogin_);
    authForm->addRow(labelled("Password", "Label119"), socksPassword_);
    auto* socksLayout = new QVBoxLayout(socks);
    socksLayout->addWidget(socksHeading);
    socksLayout->addWidget(useSocks_);
    socksLayout->addLayout(socksForm);
    socksLayout->addWidget(authHeading);
    socksLayout->addWidget(socksAuth_);
    socksLayout->addLayout(authForm);
    socksLayout->addStretch();

    // Full host names, and ports that exist.
    for (QLineEdit* host : {proxyAddress_, socksAddress_}) {
        host->setMaxLength(kHostLength);
    }
    for (QLineEdit* field : {socksLogin_, socksPassword_}) {
        // The SOCKS login and password share the 255-character cap.
        field->setMaxLength(kHostLength);
    }
    for (QSpinBox* port : {proxyPort_, socksPort_}) {
        // QSpinBox clamps any value given to it into this range, including a stored port of 0.
        port->setRange(1, kLastPort);
    }
    // Fields are enabled only when their box is both enabled and checked. The proxy list includes
    // its labels, while the SOCKS lists hold only the edits and the spin box.
    const auto follow = [](QCheckBox* box, const std::vector<QWidget*>& fields) {
        const bool on = box->isEnabled() && box->isChecked();
        for (QWidget* f : fields) {
            f->setEnabled(on);
        }
    };
    const std::vector<QWidget*> proxyFields = {proxyAddress_, proxyPort_, proxyAddressLabel, proxyPortLabel};
    // Each of the three boxes stores its flag, refreshes its fields and schedules a save.
    connect(useProxy_, &QCheckBox::toggled, this, [this, follow, proxyFields](bool on) {
        options_.useProxy = on;
        follow(useProxy_, proxyFields);
        SaveSoon();
    });
    connect(useSocks_, &QCheckBox::toggled, this, [this, follow](bool on) {
        options_.useSocksProxy = on;
        follow(useSocks_, {socksAddress_, socksPort_});
        SaveSoon();
    });
    connect(socksAuth_, &QCheckBox::toggled, this, [this, follow](bool on) {
        options_.socksAuthentication = on;
        follow(socksAuth_, {socksLogin_, socksPassword_});
        SaveSoon();
    });
    const auto text = [this](QLineEdit* edit, std::string ListeOptions::*field) {
        // textEdited fires only on typing, not on setText, so refilling the controls writes
        // nothing back. Surrounding spaces are dropped before storing, the password's included.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& t) {
            options_.*field = t.trimmed().toStdString();
            SaveSoon();
        });
    };
    text(proxyAddress_, &ListeOptions::proxyAddress);
    text(socksAddress_, &ListeOptions::socksAddress);
    text(socksLogin_, &ListeOptions::socksLogin);
    text(socksPassword_, &ListeOptions::socksPassword);
    const auto port = [this](QSpinBox* spin, int ListeOptions::*field) {
        // valueChanged also fires on setValue. Without the loading_ test, a stored port that the
        // spin box clamped would be written back and saved.
        connect(spin, &QSpinBox::valueChanged, this, [this, field](int v) {
            if (!loading_) {
                options_.*field = v;
                SaveSoon();
            }
        });
    };
    port(proxyPort_, &ListeOptions::proxyPort);
    port(socksPort_, &ListeOptions::socksPort);
}

// From the options

void OptionsDialog::UpdateComponent() {
    // Checking a box runs its change as a user's click does; only the writes wait for the end.
    loading_ = true;
    // Only the value 1 checks the box; any other stored value leaves it unchecked.
    newVersion_->setChecked(options_.checkNewVersion == 1);
    // Falls back to "Deutsch" when the stored code matches none of the six.
    universe_->setCurrentIndex(0);
    for (int k = 0; k < 6; ++k) {
        if (options_.universLanguage == kUniverseCodes[k]) {
            universe_->setCurrentIndex(k);
        }
    }
    masterMute_->setChecked(options_.masterMute);
    musicMute_->setChecked(options_.musicMute);
    voicesMute_->setChecked(options_.voicesMute);
    tactics_->setChecked(options_.applyTactic);
    (options_.soundMode == 1 ? soundFile_ : options_.soundMode == 2 ? audioCd_ : noSound_)->setChecked(true);
    information_->setChecked(options_.displayInformation);
    {
        // The blockers keep the texture boxes from storing their flags again and reloading the
        // scenery while they are set. The enabled state is then applied by hand.
        const QSignalBlocker quiet(textures_);
        textures_->setChecked(options_.displayTextures);
        for (auto [box, on] : {std::pair{backgroundTexture_, options_.displayBackgroundTexture},
                               std::pair{tableTexture_, options_.displayTableTexture},
                               std::pair{dominoTexture_, options_.displayDominoesTexture}}) {
            const QSignalBlocker quietBox(box);
            box->setChecked(on);
        }
        textureBoxesFollow();
    }
    light_->setChecked(options_.switchLightOn);
    musicControlsFollow();
    master_->setValue(options_.masterVolume);
    voices_->setValue(options_.voicesVolume);
    music_->setValue(options_.musicVolume);
    // Shows only the file name, cutting at the last backslash and then the last slash. Example: a
    // path ending in "\music\a.mid" shows "a.mid", and "/home/x/b.ogg" shows "b.ogg".
    musicFile_->setText(QString::fromStdString(options_.gameSoundPath).section('\\', -1).section('/', -1));
    // Only a stored speed moves the slider; 0 keeps the delay computed when the options loaded.
    if (options_.cpuSpeed != speed_->value()) {
        // setValue emits valueChanged, which recomputes cpuDelay and calls cpuDelayChanged. A
        // stored 3 with the slider at 0 gives a delay of 4.
        speed_->setValue(std::clamp(options_.cpuSpeed, 0, 8));
    }
    useProxy_->setChecked(options_.useProxy);
    proxyAddress_->setText(QString::fromStdString(options_.proxyAddress));
    // During loading the spin box's change handler ignores the value, so the stored port stays as
    // it is even when the box shows it clamped.
    proxyPort_->setValue(options_.proxyPort);
    useSocks_->setChecked(options_.useSocksProxy);
    socksAddress_->setText(QString::fromStdString(options_.socksAddress));
    socksPort_->setValue(options_.socksPort);
    socksAuth_->setChecked(options_.socksAuthentication);
    socksLogin_->setText(QString::fromStdString(options_.socksLogin));
    socksPassword_->setText(QString::fromStdString(options_.socksPassword));
    // setChecked emits toggled only when the state actually changes, so the enabled state of the
    // fields is set here for every box. This list leaves out the proxy labels.
    for (auto [box, fields] : {std::pair{useProxy_, std::vector<QWidget*>{proxyAddress_, proxyPort_}},
                               std::pair{useSocks_, std::vector<QWidget*>{socksAddress_, socksPort_}},
                               std::pair{socksAuth_, std::vector<QWidget*>{socksLogin_, socksPassword_}}}) {
        for (QWidget* f : fields) {
            f->setEnabled(box->isEnabled() && box->isChecked());
        }
    }
    // Every refill of the controls resets playWithCpu to 0.
    options_.playWithCpu = 0;
    // Clamped to the two items of the hidden combo box.
    askParameters_->setCurrentIndex(std::clamp(options_.doNotAskParameters, 0, 1));
    // From here on, changes to the controls save again.
    loading_ = false;
}

} // namespace quenlor
