// The options dialog "Preferences...": a tree of pages whose controls write their option the
// moment they change and apply it to the running program at once. It stays on top of the game
// window and is only hidden and shown again.
#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quenlor {

class ListeOptions;

// What the dialog asks of the rest of the program. Each may be left empty.
struct OptionsDialogHooks {
    std::function<bool(const std::string& question)> ask;
    std::function<void(const std::string& text)> notice;
    std::function<std::optional<std::string>(const std::string& folder)> chooseMusicFile;
    std::function<std::optional<std::string>(const std::string& current)> rename;
    // The view and the windows
    std::function<void()> applyTheme;
    std::function<void(const std::string& themeFile)> loadScenery;
    std::function<void(const std::string& themeFile)> editScenery;
    std::function<void()> sceneriesChanged;
    std::function<void(int cpuDelay)> cpuDelayChanged;
    std::function<void(bool)> displayInformationChanged;
    std::function<void(int preset)> selectCamera;
    std::function<void()> resetCamera;
    std::function<void()> showNavigator;
    std::function<void(const std::string& languageFile)> chooseLanguage;
    // Sound
    std::function<void()> volumesChanged;
    std::function<void()> voicesMuted;
    std::function<void()> musicStopped;
    std::function<void()> soundModeChanged;
    std::function<bool(const std::string& file)> listen;
    std::function<void(const std::string& voiceFile)> greeting;
    std::function<void()> showSoundPlayer;
};

class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    // Page rows of the tree.
    enum Page {
        Graphics,
        Scenery,
        Observer,
        Sound,
        Music,
        Universe,
        Cpu,
        Players,
        Language,
        Connection,
        Firewall
    };

    OptionsDialog(QWidget* parent, ListeOptions& options, OptionsDialogHooks hooks);

    // Shows the window on a page (or the page shown last), refreshed from the options.
    void ShowPage(std::optional<Page> page = std::nullopt);
    Page CurrentPage() const;
    // Sets every control from the options store, running each control's change as a user would.
    void UpdateComponent();
    // The languages and players pages, and the sceneries list.
    void UpdateComponent2();
    void Update_DonneesT();
    // Options are written in groups: a burst of changes (a slider being dragged) is one write.
    void SaveSoon();
    void SaveNow();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the pages
    QGroupBox* page(Page p, const char* name);
    void buildGraphics();
    void buildUniverse();
    void buildCpu();
    void buildSound();
    void buildMusic();
    void buildObserver();
    void buildPlayers();
    void buildScenery();
    void buildLanguage();
    void buildNetwork();
    void buildTree();

    // Actions of the pages
    void textureBoxesFollow();
    void musicControlsFollow();
    void cameraButtonsFollow();
    void fillCameraGrid();
    void selectCamera(int row);
    void moveCamera(int by);
    void renameCamera();
    void showPlayer();
    bool playerSeated(const std::string& name) const;
    void deletePlayer();
    void sceneryReload();
    void deleteScenery();
    void fillLanguages();
    void applyLanguage();
    void deleteLanguage();

    ListeOptions& options_;
    OptionsDialogHooks hooks_;
    QTimer saveTimer_;
    bool loading_ = false; // controls being set from the options, not by the user

    QTreeWidget* outline_ = nullptr;
    QLabel* title_ = nullptr;
    std::vector<QGroupBox*> pages_;
    std::vector<QTreeWidgetItem*> rows_;
    Page current_ = Music;

    // Graphics, universe, CPU
    QCheckBox* light_ = nullptr;
    QCheckBox* textures_ = nullptr;
    QCheckBox* backgroundTexture_ = nullptr;
    QCheckBox* tableTexture_ = nullptr;
    QCheckBox* dominoTexture_ = nullptr;
    QComboBox* askParameters_ = nullptr;
    QComboBox* universe_ = nullptr;
    QCheckBox* newVersion_ = nullptr;
    QCheckBox* information_ = nullptr;
    QCheckBox* tactics_ = nullptr;
    QScrollBar* speed_ = nullptr;
    // Sound and music
    QSlider* master_ = nullptr;
    QSlider* voices_ = nullptr;
    QSlider* music_ = nullptr;
    QCheckBox* masterMute_ = nullptr;
    QCheckBox* musicMute_ = nullptr;
    QCheckBox* voicesMute_ = nullptr;
    QRadioButton* noSound_ = nullptr;
    QRadioButton* soundFile_ = nullptr;
    QRadioButton* audioCd_ = nullptr;
    QLineEdit* musicFile_ = nullptr;
    QPushButton* searchMusic_ = nullptr;
    QPushButton* listen_ = nullptr;
    QLabel* cdLabel_ = nullptr;
    QComboBox* cdDrive_ = nullptr;
    // Cameras, players, sceneries, languages
    QTableWidget* cameras_ = nullptr;
    QPushButton* cameraUp_ = nullptr;
    QPushButton* cameraDown_ = nullptr;
    QListWidget* players_ = nullptr;
    QPushButton* deletePlayer_ = nullptr;
    QLabel* playerCountry_ = nullptr;
    QLabel* playerPicture_ = nullptr;
    QLabel* playerStars_ = nullptr;
    std::string greetingPath_;
    QListWidget* sceneries_ = nullptr;
    QPushButton* deleteScenery_ = nullptr;
    QTableWidget* languages_ = nullptr;
    QPushButton* applyLanguage_ = nullptr;
    QPushButton* deleteLanguage_ = nullptr;
    QLabel* languageName_ = nullptr;
    QLabel* languageAuthor_ = nullptr;
    // Network
    QCheckBox* useProxy_ = nullptr;
    QLineEdit* proxyAddress_ = nullptr;
    QSpinBox* proxyPort_ = nullptr;
    QCheckBox* useSocks_ = nullptr;
    QLineEdit* socksAddress_ = nullptr;
    QSpinBox* socksPort_ = nullptr;
    QCheckBox* socksAuth_ = nullptr;
    QLineEdit* socksLogin_ = nullptr;
    QLineEdit* socksPassword_ = nullptr;
};

} // namespace quenlor
