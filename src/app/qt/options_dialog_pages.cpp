// The options dialog's sound, music, cameras, players, sceneries and languages pages.
#include "app/core/interface_language.h"
#include "app/qt/options_dialog.h"
#include "app/qt/site_browser.h"
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "common/text_format.h"
#include "options/liste_options.h"
#include "players/joueur_profile.h"
#include "view/theme.h"

#include <QCheckBox>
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
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace quenlor {
namespace {

namespace fs = std::filesystem;

QString ui(const char* english) {
    return QString::fromStdString(Tr(english));
}

// A "Download" link to the site's page of that content, opened in the browser window.
QLabel* downloadLink(QWidget* parent, const char* name, const char* hint, web::SitePage page) {
    // The href is only a placeholder. Activating the link never follows it; it calls ShowSitePage
    // with the captured page. The label text is HTML-escaped because a translated word could hold
    // characters such as < or &.
    auto* link = new QLabel("<a href=\"#\">" + ui("Download").toHtmlEscaped() + "</a>", parent);
    link->setObjectName(name);
    link->setToolTip(ui(hint));
    QObject::connect(link, &QLabel::linkActivated, link, [page] { ShowSitePage(page); });
    return link;
}

// Makes a named push button. The tooltip goes through ui only when a hint is given, so a null hint
// leaves the button without one. The text is used as passed, whether or not the caller translated
// it.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const char* hint = nullptr) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    if (hint != nullptr) {
        b->setToolTip(ui(hint));
    }
    return b;
}

// True only for a non-empty data path that names a regular file below the program folder. The
// error_code overload keeps a missing or unreadable file from throwing, so any failure reads as
// false.
bool exists(const std::string& dataPath) {
    std::error_code ec;
    return !dataPath.empty() && fs::is_regular_file(ProgramPath(dataPath), ec);
}

} // namespace

// Sound and music

void OptionsDialog::buildSound() {
    // Each row puts a label, a slider and a mute check box in columns 0, 1 and 2 of the grid. It
    // hands the new slider and box back through the reference parameters, so the three calls below
    // fill the member pointers.
    QGroupBox* box = page(Sound, "GroupBox10");
    auto* form = new QGridLayout(box);
    const auto row = [&](int r, const char* labelName, const char* text, QSlider*& slider,
                         const char* sliderName, QCheckBox*& mute, const char* muteName) {
        auto* label = new QLabel(ui(text), box);
        label->setObjectName(labelName);
        slider = new QSlider(Qt::Horizontal, box);
        slider->setObjectName(sliderName);
        // Volumes run from 0 to 1000. A page step of 100 moves a tenth of the range: clicking the
        // groove to the right of a slider at 300 sets 400.
        slider->setRange(0, 1000);
        slider->setPageStep(100);
        mute = new QCheckBox(ui("Mute"), box);
        mute->setObjectName(muteName);
        form->addWidget(label, r, 0);
        form->addWidget(slider, r, 1);
        form->addWidget(mute, r, 2);
    };
    row(0, "Label12", "Master", master_, "TrackBar1", masterMute_, "CheckBox3");
    row(1, "Label20", "Music", music_, "TrackBar3", musicMute_, "CheckBox5");
    row(2, "Label13", "Voices", voices_, "TrackBar2", voicesMute_, "CheckBox11");
    // The empty fourth row takes the spare height, which keeps the three rows packed at the top.
    form->setRowStretch(3, 1);
    // Binds a slider to one int field of ListeOptions through a pointer to member, so one lambda
    // serves all three volumes. Every move writes the option and calls volumesChanged at once. It
    // asks for a save only when loading_ is clear, so filling the sliders from the options does
    // not save them back.
    const auto volume = [this](QSlider* slider, int ListeOptions::*field) {
        connect(slider, &QSlider::valueChanged, this, [this, field](int v) {
            options_.*field = v;
            if (hooks_.volumesChanged) {
                hooks_.volumesChanged();
            }
            if (!loading_) {
                SaveSoon();
            }
        });
    };
    volume(master_, &ListeOptions::masterVolume);
    volume(voices_, &ListeOptions::voicesVolume);
    volume(music_, &ListeOptions::musicVolume);
    // Turning master mute on stops both voices and music through their hooks, and turning it off
    // restarts neither. musicControlsFollow then recomputes which music controls are enabled.
    connect(masterMute_, &QCheckBox::toggled, this, [this](bool on) {
        options_.masterMute = on;
        if (on && hooks_.voicesMuted) {
            hooks_.voicesMuted();
        }
        if (on && hooks_.musicStopped) {
            hooks_.musicStopped();
        }
        musicControlsFollow();
        if (!loading_) {
            SaveSoon();
        }
    });
    // The music and voices mutes each record only their own flag and, when switched on, silence
    // only their own channel. The volume sliders keep their values.
    connect(musicMute_, &QCheckBox::toggled, this, [this](bool on) {
        options_.musicMute = on;
        if (on && hooks_.musicStopped) {
            hooks_.musicStopped();
        }
        if (!loading_) {
            SaveSoon();
        }
    });
    connect(voicesMute_, &QCheckBox::toggled, this, [this](bool on) {
        options_.voicesMute = on;
        if (on && hooks_.voicesMuted) {
            hooks_.voicesMuted();
        }
        if (!loading_) {
            SaveSoon();
        }
    });
}

void OptionsDialog::buildMusic() {
    QGroupBox* box = page(Music, "GroupBox7");
    // The three radio buttons share the box as parent, so Qt makes them exclusive: checking one
    // unchecks the others.
    noSound_ = new QRadioButton(ui("No sound"), box);
    noSound_->setObjectName("RadioButton8");
    soundFile_ = new QRadioButton(ui("Play a sound file"), box);
    soundFile_->setObjectName("RadioButton9");
    audioCd_ = new QRadioButton(ui("Play a audio CD"), box);
    audioCd_->setObjectName("RadioButton10");
    musicFile_ = new QLineEdit(box);
    musicFile_->setObjectName("Edit3");
    // The field is read-only because the path is set only through the search button, which also
    // stores it in the options.
    musicFile_->setReadOnly(true);
    searchMusic_ = button(box, "BitBtn7", "...", "Search...");
    listen_ = button(box, "BitBtn2", ui("Listen to..."), "Listen to...");
    cdLabel_ = new QLabel(ui("CD-ROM drive"), box);
    cdLabel_->setObjectName("Label11");
    cdDrive_ = new QComboBox(box);
    cdDrive_->setObjectName("DriveComboBox1");
    // The first entry is a single space, the value meaning no drive; the activated handler turns
    // it back into the char ' '.
    cdDrive_->addItem(QString(QChar(' ')));
    // Only device files present when the page is built are offered; the list is not refreshed
    // later here.
    for (const char* drive : {"/dev/cdrom", "/dev/sr0", "/dev/sr1"}) {
        std::error_code ec;
        if (fs::exists(drive, ec)) {
            cdDrive_->addItem(drive);
        }
    }
    auto* player = button(box, "BitBtn10", ui("Sound Player"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(musicFile_, 1);
    fileRow->addWidget(searchMusic_);
    fileRow->addWidget(listen_);
    auto* cdRow = new QHBoxLayout;
    cdRow->addWidget(cdLabel_);
    cdRow->addWidget(cdDrive_, 1);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(noSound_);
    layout->addWidget(soundFile_);
    layout->addLayout(fileRow);
    layout->addWidget(audioCd_);
    layout->addLayout(cdRow);
    layout->addWidget(player, 0, Qt::AlignLeft);
    layout->addStretch();
    // Each radio stores its number in soundMode: 0 none, 1 sound file, 2 CD. toggled fires for the
    // button turned off as well as the one turned on, so the early return handles each change
    // once. Mode 0 stops the music, while modes 1 and 2 call soundModeChanged instead. The hooks
    // fire even while loading_ is set; only the save waits.
    const auto mode = [this](QRadioButton* radio, int value) {
        connect(radio, &QRadioButton::toggled, this, [this, value](bool on) {
            if (!on) {
                return;
            }
            options_.soundMode = value;
            musicControlsFollow();
            if (value == 0 && hooks_.musicStopped) {
                hooks_.musicStopped();
            } else if (hooks_.soundModeChanged) {
                hooks_.soundModeChanged();
            }
            if (!loading_) {
                SaveSoon();
            }
        });
    };
    mode(noSound_, 0);
    mode(soundFile_, 1);
    mode(audioCd_, 2);
    connect(searchMusic_, &QPushButton::clicked, this, [this] {
        // The chooser opens in the folder of the current music file while that file still exists,
        // otherwise in themes\sounds below the program folder.
        const std::string folder = exists(options_.gameSoundPath)
                                       ? ProgramPath(options_.gameSoundPath).parent_path().string()
                                       : ProgramPath("themes\\sounds").string();
        // Without a chooseMusicFile hook, or when the user cancels, nothing changes.
        const std::optional<std::string> file =
            hooks_.chooseMusicFile ? hooks_.chooseMusicFile(folder) : std::nullopt;
        if (!file) {
            return;
        }
        // Stored below the program folder where it can be, so that the folder can move.
        const fs::path chosen = fs::absolute(*file);
        const fs::path relative = chosen.lexically_relative(fs::absolute(ProgramFolder()));
        // lexically_relative yields an empty path, or one starting with "..", when the file is not
        // under the program folder, and then the absolute path is kept. With program folder
        // /opt/q, /opt/q/themes/sounds/a.ogg is stored as themes\sounds\a.ogg, while /home/u/a.ogg
        // stays absolute.
        std::string stored =
            relative.empty() || *relative.begin() == ".." ? chosen.string() : relative.string();
        // Separators are stored as backslashes, the same form as the themes\sounds data path used
        // above.
        std::replace(stored.begin(), stored.end(), '/', '\\');
        options_.gameSoundPath = stored;
        // Choosing a file also selects sound-file mode. If that radio was not already checked,
        // setChecked fires the mode handler, which stores soundMode 1. The field shows only the
        // file name, not the stored path.
        soundFile_->setChecked(true);
        musicFile_->setText(QString::fromStdString(chosen.filename().string()));
        musicControlsFollow();
        if (hooks_.musicStopped) {
            hooks_.musicStopped();
        }
        SaveSoon();
    });
    connect(listen_, &QPushButton::clicked, this, [this] {
        // Nothing plays while the master or music mute is on. A false result from listen is
        // reported through notice as an invalid sound.
        if (options_.masterMute || options_.musicMute || !hooks_.listen) {
            return;
        }
        if (!hooks_.listen(options_.gameSoundPath) && hooks_.notice) {
            hooks_.notice(Tr("This file doesn't correspond to a valid sound"));
        }
    });
    connect(cdDrive_, &QComboBox::activated, this, [this](int index) {
        const QString drive = cdDrive_->itemText(index);
        // Only the last character of the chosen text is kept, as a single char: /dev/sr0 is stored
        // as '0', and the blank first entry as ' '.
        options_.cdDrive = drive.trimmed().isEmpty() ? ' ' : drive.back().toLatin1();
        if (hooks_.soundModeChanged) {
            hooks_.soundModeChanged();
        }
        // activated fires only on a user choice, not on programmatic index changes, so this saves
        // without checking loading_.
        SaveSoon();
    });
    connect(player, &QPushButton::clicked, this, [this] {
        if (hooks_.showSoundPlayer) {
            hooks_.showSoundPlayer();
        }
    });
}

// The file field and search button are enabled only in sound-file mode. Listen is enabled only in
// that mode and when the stored file exists. The CD label and drive list are enabled only in CD
// mode. Call this after any change to the mode or to gameSoundPath.
void OptionsDialog::musicControlsFollow() {
    const bool file = soundFile_->isChecked();
    const bool cd = audioCd_->isChecked();
    musicFile_->setEnabled(file);
    searchMusic_->setEnabled(file);
    listen_->setEnabled(file && exists(options_.gameSoundPath));
    cdLabel_->setEnabled(cd);
    cdDrive_->setEnabled(cd);
}

// Cameras

void OptionsDialog::buildObserver() {
    QGroupBox* box = page(Observer, "GroupBox13");
    // Four fixed rows, one per camera record: column 0 holds the key, column 1 the camera name.
    // Cells are not editable; names change through renameCamera.
    cameras_ = new QTableWidget(4, 2, box);
    cameras_->setObjectName("StringGrid2");
    cameras_->setSelectionBehavior(QAbstractItemView::SelectRows);
    cameras_->setSelectionMode(QAbstractItemView::SingleSelection);
    cameras_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cameras_->horizontalHeader()->hide();
    cameras_->verticalHeader()->hide();
    cameras_->horizontalHeader()->setStretchLastSection(true);
    cameraUp_ = button(box, "BitBtn1", QString::fromUtf8("\u25B2"));
    cameraDown_ = button(box, "BitBtn3", QString::fromUtf8("\u25BC"));
    auto* reset = button(box, "BitBtn11", ui("Reset"), "Reset");
    auto* navigator = button(box, "BitBtn9", ui("3D Navigator"));
    auto* side = new QVBoxLayout;
    side->addWidget(cameraUp_);
    side->addWidget(cameraDown_);
    side->addStretch();
    auto* grid = new QHBoxLayout;
    grid->addWidget(cameras_, 1);
    grid->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addWidget(navigator);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    // The grid is filled before the signals are connected, so setting it up calls no hook and asks
    // for no save.
    fillCameraGrid();
    connect(cameras_, &QTableWidget::cellClicked, this, [this](int r) { selectCamera(r); });
    connect(cameras_, &QTableWidget::cellDoubleClicked, this, [this] { renameCamera(); });
    connect(cameraUp_, &QPushButton::clicked, this, [this] { moveCamera(-1); });
    connect(cameraDown_, &QPushButton::clicked, this, [this] { moveCamera(+1); });
    // The resetCamera hook may change the camera records in options_, so the grid is redrawn from
    // them afterwards.
    connect(reset, &QPushButton::clicked, this, [this] {
        if (hooks_.resetCamera) {
            hooks_.resetCamera();
        }
        fillCameraGrid();
    });
    connect(navigator, &QPushButton::clicked, this, [this] {
        if (hooks_.showNavigator) {
            hooks_.showNavigator();
        }
    });
}

// Rows 0 to 3 are labelled F5 to F8 and take their names from cameras[0] to cameras[3]. Every call
// replaces the items, and the table deletes the items it held before.
void OptionsDialog::fillCameraGrid() {
    for (int r = 0; r < 4; ++r) {
        cameras_->setItem(r, 0, new QTableWidgetItem("F" + QString::number(5 + r)));
        cameras_->setItem(
            r, 1,
            new QTableWidgetItem(QString::fromStdString(options_.cameras[static_cast<std::size_t>(r)].name)));
    }
    // observerIndex is clamped so that an out-of-range value read from the options still selects a
    // row; e.g. 7 selects row 3.
    cameras_->selectRow(std::clamp(options_.observerIndex, 0, 3));
    cameraButtonsFollow();
}

// Up is disabled on the first row and Down on the last, so the buttons never offer a move past
// either end.
void OptionsDialog::cameraButtonsFollow() {
    cameraUp_->setEnabled(options_.observerIndex > 0);
    cameraDown_->setEnabled(options_.observerIndex < 3);
}

// Rows outside 0..3 are ignored. The hook gets a 1-based camera number: row 0 selects camera 1.
void OptionsDialog::selectCamera(int row) {
    if (row < 0 || row > 3) {
        return;
    }
    options_.observerIndex = row;
    cameras_->selectRow(row);
    cameraButtonsFollow();
    if (hooks_.selectCamera) {
        hooks_.selectCamera(row + 1);
    }
    SaveSoon();
}

// Swaps the selected camera record with its neighbour, and observerIndex follows the moved record.
// From index 2 with by -1, records 2 and 1 trade places and the index becomes 1. A move that would
// leave 0..3 does nothing.
void OptionsDialog::moveCamera(int by) {
    const int from = options_.observerIndex;
    const int to = from + by;
    if (to < 0 || to > 3) {
        return;
    }
    std::swap(options_.cameras[static_cast<std::size_t>(from)],
              options_.cameras[static_cast<std::size_t>(to)]);
    // The camera in use moved with its record: the view keeps looking the same way.
    options_.observerIndex = to;
    fillCameraGrid();
    SaveSoon();
}

void OptionsDialog::renameCamera() {
    // Acts on the table's current row, which the click preceding a double-click has already set.
    // Without a rename hook nothing happens.
    const int row = cameras_->currentRow();
    if (row < 0 || !hooks_.rename) {
        return;
    }
    const std::optional<std::string> name =
        hooks_.rename(options_.cameras[static_cast<std::size_t>(row)].name);
    if (!name) {
        return; // closed without Enter: the name stays
    }
    // The name is stored as returned. fillCameraGrid selects observerIndex, which may be another
    // row, so the renamed row is selected again afterwards.
    options_.cameras[static_cast<std::size_t>(row)].name = *name;
    fillCameraGrid();
    cameras_->selectRow(row);
    SaveSoon();
}

// Players

void OptionsDialog::buildPlayers() {
    QGroupBox* box = page(Players, "GroupBoxB1");
    players_ = new QListWidget(box);
    players_->setObjectName("ListBoxB1");
    // Sorted, so rows follow name order rather than the order ListAllProfiles returns.
    players_->setSortingEnabled(true);
    deletePlayer_ = button(box, "BitBtnB1", ui("Delete..."), "Delete selected player");
    // The player editor is a separate program we do not ship: the site offers it.
    auto* edit = button(box, "BitBtn8", ui("Edit..."), "Edit...");
    // Edit only asks whether to download the editor and opens its site page on yes; it never edits
    // the player itself. Without an ask hook it does nothing.
    connect(edit, &QPushButton::clicked, this, [this] {
        if (hooks_.ask && hooks_.ask(Tr("ZTR Player Editor not found. Do you want to download it now?"))) {
            ShowSitePage(web::SitePage::PlayerEditor);
        }
    });
    auto* download = downloadLink(box, "Label22", "Download players...", web::SitePage::Players);
    playerPicture_ = new QLabel(box);
    playerPicture_->setObjectName("ImageB1");
    // The picture is stretched into a fixed 96 by 96 pixel square whatever its own size.
    playerPicture_->setFixedSize(96, 96);
    playerPicture_->setScaledContents(true);
    playerCountry_ = new QLabel(box);
    playerCountry_->setObjectName("LabelB4");
    playerStars_ = new QLabel(box);
    playerStars_->setObjectName("starB");
    auto* details = new QVBoxLayout;
    details->addWidget(playerPicture_);
    details->addWidget(playerCountry_);
    details->addWidget(playerStars_);
    details->addStretch();
    details->addWidget(deletePlayer_);
    details->addWidget(edit);
    details->addWidget(download);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(players_, 1);
    layout->addLayout(details);
    // A click shows the player's details. It enables Delete only for a player not seated in any of
    // the four places, then plays the greeting path showPlayer stored, if that path is not empty.
    connect(players_, &QListWidget::itemClicked, this, [this] {
        showPlayer();
        deletePlayer_->setEnabled(players_->currentItem() != nullptr &&
                                  !playerSeated(players_->currentItem()->text().toStdString()));
        if (!greetingPath_.empty() && hooks_.greeting) {
            hooks_.greeting(greetingPath_);
        }
    });
    connect(deletePlayer_, &QPushButton::clicked, this, &OptionsDialog::deletePlayer);
}

// Compares the file name of each of the four seat files with the list name plus ".omb", ignoring
// case. List entry "hiro" counts as seated when a seat file is players/Hiro.omb.
bool OptionsDialog::playerSeated(const std::string& name) const {
    for (const std::string& seat :
         {options_.leftPlayerFile, options_.rightPlayerFile, options_.meFile, options_.oppositePlayerFile}) {
        if (EqualsIgnoreCase(fs::path(seat).filename().string(), name + ".omb")) {
            return true;
        }
    }
    return false;
}

void OptionsDialog::showPlayer() {
    const QListWidgetItem* item = players_->currentItem();
    if (item == nullptr) {
        return;
    }
    // The list shows names without extension; the profile file is rebuilt from the name under
    // players\.
    const std::string file = "players\\" + item->text().toStdString() + ".omb";
    // A missing profile file clears the three detail labels and suggests deleting the entry.
    if (!exists(file)) {
        playerCountry_->clear();
        playerPicture_->clear();
        playerStars_->clear();
        if (hooks_.notice) {
            hooks_.notice(Tr("This player is not valid. You should delete him"));
        }
        return;
    }
    // The profile is loaded through CreateComputer with the current rule, only to read its
    // country, level, picture and greeting.
    const Joueur player = CreateComputer(file, options_.rule, false, false, 0);
    playerCountry_->setText(QString::fromStdString(player.country));
    // A level of 123 shows five stars and a plus. Any other level shows level + 1 stars limited to
    // 0..5, so level 2 shows three stars and level 7 shows five.
    playerStars_->setText(player.level == 123 ? QString::fromUtf8("\u2605\u2605\u2605\u2605\u2605 +")
                                              : QString(std::clamp(player.level + 1, 0, 5), QChar(0x2605)));
    playerPicture_->setPixmap(QPixmap(QString::fromStdString(ProgramPath(player.previewPath).string())));
    // Stored as players\<directory>\<sound> below the program folder. It is empty when the profile
    // names no greeting, and then clicks play nothing.
    greetingPath_ = player.helloSoundPath.empty()
                        ? std::string()
                        : "players\\" + player.directoryName + "\\" + player.helloSoundPath;
}

// No selection or a seated player leaves the list untouched. Without an ask hook the deletion goes
// ahead without a question.
void OptionsDialog::deletePlayer() {
    QListWidgetItem* item = players_->currentItem();
    if (item == nullptr || playerSeated(item->text().toStdString())) {
        return;
    }
    if (hooks_.ask && !hooks_.ask(Tr("Do you really want to delete this player?"))) {
        return;
    }
    // DeleteProfile reports a failure in its Status; the message goes to notice.
    const Status deleted = DeleteProfile(item->text().toStdString());
    if (!deleted) {
        // Only a player really gone leaves the list.
        if (hooks_.notice) {
            hooks_.notice(deleted.message());
        }
        return;
    }
    const int row = players_->row(item);
    // takeItem removes the item and hands it over, so it is deleted here. The next current row is
    // the same index or the new last one: deleting row 2 of three selects row 1.
    delete players_->takeItem(row);
    if (players_->count() > 0) {
        players_->setCurrentRow(std::min(row, players_->count() - 1));
        showPlayer();
    }
    // Recomputed because the new current player may be seated, or the list may now be empty.
    deletePlayer_->setEnabled(players_->currentItem() != nullptr &&
                              !playerSeated(players_->currentItem()->text().toStdString()));
}

// Refreshes the languages and players pages from what is installed. The player list is rebuilt
// from ListAllProfiles and its first entry shown, and Delete follows the same seated rule as a
// click.
void OptionsDialog::UpdateComponent2() {
    fillLanguages();
    players_->clear();
    for (const std::string& name : ListAllProfiles()) {
        players_->addItem(QString::fromStdString(name));
    }
    if (players_->count() > 0) {
        players_->setCurrentRow(0);
        showPlayer();
    }
    deletePlayer_->setEnabled(players_->currentItem() != nullptr &&
                              !playerSeated(players_->currentItem()->text().toStdString()));
}

// Sceneries

void OptionsDialog::buildScenery() {
    QGroupBox* box = page(Scenery, "GroupBoxC1");
    sceneries_ = new QListWidget(box);
    sceneries_->setObjectName("ListBoxC2");
    // Sorted like the players list.
    sceneries_->setSortingEnabled(true);
    sceneries_->setToolTip(ui("Change scenery..."));
    deleteScenery_ = button(box, "BitBtnC4", ui("Delete..."), "Delete selected scenery");
    auto* edit = button(box, "BitBtnC6", ui("Edit..."), "Edit...");
    auto* download = downloadLink(box, "Label21", "Download sceneries...", web::SitePage::Sceneries);
    auto* side = new QVBoxLayout;
    side->addWidget(deleteScenery_);
    side->addWidget(edit);
    side->addStretch();
    side->addWidget(download);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(sceneries_, 1);
    layout->addLayout(side);
    // A single click loads the clicked scenery at once. A double-click presses Edit.
    connect(sceneries_, &QListWidget::itemClicked, this, &OptionsDialog::sceneryReload);
    connect(sceneries_, &QListWidget::itemDoubleClicked, edit, &QPushButton::click);
    // Edit first reloads the selected scenery so that themeFile names it, then passes that file to
    // the editScenery hook.
    connect(edit, &QPushButton::clicked, this, [this] {
        if (sceneries_->currentItem() == nullptr) {
            return;
        }
        sceneryReload();
        if (hooks_.editScenery) {
            hooks_.editScenery(options_.themeFile);
        }
    });
    connect(deleteScenery_, &QPushButton::clicked, this, &OptionsDialog::deleteScenery);
}

void OptionsDialog::Update_DonneesT() {
    // The blocker silences the list's signals while it is cleared and refilled.
    const QSignalBlocker quiet(sceneries_);
    sceneries_->clear();
    for (const std::string& name : InstalledSceneries()) {
        sceneries_->addItem(QString::fromStdString(name));
    }
    const QString current = QString::fromStdString(fs::path(options_.themeFile).stem().string());
    // The entry matching the stem of themeFile, ignoring case, becomes current, so "Forest.thm"
    // selects "forest". With no match no row is current and Delete stays disabled.
    for (int i = 0; i < sceneries_->count(); ++i) {
        if (sceneries_->item(i)->text().compare(current, Qt::CaseInsensitive) == 0) {
            sceneries_->setCurrentRow(i);
        }
    }
    deleteScenery_->setEnabled(sceneries_->currentItem() != nullptr && !IsShippedScenery(options_.themeFile));
}

// Skipped while loading_ is set. Otherwise it stores the selected entry plus ".thm" as themeFile,
// loads it through the hook and saves at once through SaveNow rather than SaveSoon. It then
// updates Delete, which stays off for shipped sceneries, and tells sceneriesChanged.
void OptionsDialog::sceneryReload() {
    if (loading_) {
        return;
    }
    if (sceneries_->currentItem() != nullptr) {
        options_.themeFile = sceneries_->currentItem()->text().toStdString() + ".thm";
    }
    if (hooks_.loadScenery) {
        hooks_.loadScenery(options_.themeFile);
    }
    SaveNow();
    deleteScenery_->setEnabled(sceneries_->currentItem() != nullptr && !IsShippedScenery(options_.themeFile));
    if (hooks_.sceneriesChanged) {
        hooks_.sceneriesChanged();
    }
}

void OptionsDialog::deleteScenery() {
    QListWidgetItem* item = sceneries_->currentItem();
    if (item == nullptr || IsShippedScenery(item->text().toStdString() + ".thm")) {
        return;
    }
    if (hooks_.ask && !hooks_.ask(Tr("Do you really want to delete this scenery?"))) {
        return;
    }
    const std::string name = item->text().toStdString();
    // The name is a list entry made from a file of themes\, so it names nothing outside it.
    std::error_code ec;
    fs::remove(ProgramPath("themes\\" + name + ".thm"), ec);
    fs::remove(ProgramPath("themes\\" + name + ".3dl"), ec);
    // The neighbour row becomes current and themeFile. sceneryReload then loads and saves it, and
    // Update_DonneesT rebuilds the list from the files left.
    const int row = sceneries_->row(item);
    delete sceneries_->takeItem(row);
    if (sceneries_->count() > 0) {
        sceneries_->setCurrentRow(std::min(row, sceneries_->count() - 1));
        options_.themeFile = sceneries_->currentItem()->text().toStdString() + ".thm";
    }
    sceneryReload();
    Update_DonneesT();
}

// Languages

void OptionsDialog::buildLanguage() {
    QGroupBox* box = page(Language, "GroupBoxA1");
    languages_ = new QTableWidget(0, 2, box);
    languages_->setObjectName("StringGridA1");
    // Column 1 holds the file name that apply and delete act on. Column 0 holds the language name,
    // with the author kept in its UserRole data.
    languages_->setHorizontalHeaderLabels({ui("Language"), ui("Lng file")});
    languages_->setColumnWidth(0, 110);
    languages_->horizontalHeader()->setStretchLastSection(true);
    languages_->verticalHeader()->hide();
    languages_->setSelectionBehavior(QAbstractItemView::SelectRows);
    languages_->setSelectionMode(QAbstractItemView::SingleSelection);
    languages_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    applyLanguage_ = button(box, "BitBtnA1", ui("Apply"), "Apply the selected language");
    deleteLanguage_ = button(box, "BitBtnA2", ui("Delete..."), "Delete the selected language");
    languageName_ = new QLabel(box);
    languageName_->setObjectName("LabelA1");
    languageAuthor_ = new QLabel(box);
    languageAuthor_->setObjectName("LabelA2");
    auto* download = downloadLink(box, "Label23", "Download LNG files...", web::SitePage::Languages);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(applyLanguage_);
    buttons->addWidget(deleteLanguage_);
    buttons->addStretch();
    buttons->addWidget(download);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(languages_, 1);
    layout->addWidget(languageName_);
    layout->addWidget(languageAuthor_);
    layout->addLayout(buttons);
    // Runs on every selection change, including one made by selectRow in fillLanguages. Delete is
    // enabled only for a row with a file that is neither the language in use nor the English file,
    // both compared ignoring case.
    connect(languages_, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = languages_->currentRow();
        const bool any = row >= 0 && languages_->item(row, 1) != nullptr;
        const std::string file = any ? languages_->item(row, 1)->text().toStdString() : std::string();
        deleteLanguage_->setEnabled(any && !EqualsIgnoreCase(file, options_.languageFile) &&
                                    !EqualsIgnoreCase(file, kEnglishLanguageFile));
        languageName_->setText(any ? ui("Language") + " : " + languages_->item(row, 0)->text() : QString());
        languageAuthor_->setText(
            any ? ui("Author") + " : " + languages_->item(row, 0)->data(Qt::UserRole).toString() : QString());
    });
    connect(languages_, &QTableWidget::cellDoubleClicked, this, &OptionsDialog::applyLanguage);
    connect(applyLanguage_, &QPushButton::clicked, this, &OptionsDialog::applyLanguage);
    connect(deleteLanguage_, &QPushButton::clicked, this, &OptionsDialog::deleteLanguage);
}

void OptionsDialog::fillLanguages() {
    const std::vector<InstalledLanguage> list = ListLanguages();
    // At least one row is kept. With no installed language the only row holds "No language" and no
    // file item, so apply and delete find nothing in column 1 and stop.
    languages_->setRowCount(std::max<int>(1, static_cast<int>(list.size())));
    if (list.empty()) {
        languages_->setItem(0, 0, new QTableWidgetItem(ui("No language")));
        applyLanguage_->setEnabled(false);
        deleteLanguage_->setEnabled(false);
        return;
    }
    applyLanguage_->setEnabled(true);
    // Row 0 stays selected when no file matches languageFile; when several match, the last one
    // wins.
    int inUse = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
        auto* name = new QTableWidgetItem(QString::fromStdString(list[r].name));
        name->setData(Qt::UserRole, QString::fromStdString(list[r].author));
        languages_->setItem(static_cast<int>(r), 0, name);
        languages_->setItem(static_cast<int>(r), 1,
                            new QTableWidgetItem(QString::fromStdString(list[r].file)));
        if (EqualsIgnoreCase(list[r].file, options_.languageFile)) {
            inUse = static_cast<int>(r);
        }
    }
    languages_->selectRow(inUse);
}

// The chosen file goes to the chooseLanguage hook. The list is refilled afterwards so that the
// selection follows the language actually in use.
void OptionsDialog::applyLanguage() {
    const int row = languages_->currentRow();
    if (row < 0 || languages_->item(row, 1) == nullptr) {
        return;
    }
    // The game window switches every window, or keeps the language and says why.
    if (hooks_.chooseLanguage) {
        hooks_.chooseLanguage(languages_->item(row, 1)->text().toStdString());
    }
    fillLanguages();
}

// DeleteLanguage also receives the options. A failure is reported through notice, and the list is
// refilled either way.
void OptionsDialog::deleteLanguage() {
    const int row = languages_->currentRow();
    if (row < 0 || languages_->item(row, 1) == nullptr) {
        return;
    }
    if (hooks_.ask && !hooks_.ask(Tr("Do you really want to delete this plug-in?"))) {
        return;
    }
    const Status deleted = DeleteLanguage(languages_->item(row, 1)->text().toStdString(), options_);
    if (!deleted && hooks_.notice) {
        hooks_.notice(deleted.message());
    }
    fillLanguages();
}

} // namespace quenlor
