// The options dialog without a display: every control writes its option into param.ini and
// runs its change; protected entries; renaming a camera; the speed slider's rule.
#include "app/qt/options_dialog.h"
#include "common/program_path.h"
#include "options/liste_options.h"
#include "program_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace quenlor::testing {
namespace {

namespace fs = std::filesystem;

class OptionsDialogTest : public ::testing::Test {
protected:
    // Builds the process's only QApplication on the offscreen platform if none exists; argc and
    // argv are static because Qt needs them for the application's whole life.
    static void SetUpTestSuite() {
        if (QApplication::instance() == nullptr) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "options_dialog_test";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv); // one per process, kept to its end
        }
    }
    // Copies the data folder into a temporary program folder and loads its param.ini. Every hook
    // appends a line to calls_, so tests check which change a control ran; ask answers with
    // answer_.
    void SetUp() override {
        saved_ = ProgramFolder();
        MakeProgramFolder(QUENLOR_DATA_FOLDER, dir_.path());
        // Sceneries are deleted by one test: a folder of copies, not links.
        fs::remove(dir_.path() / "themes");
        fs::copy(QUENLOR_DATA_FOLDER "/themes", dir_.path() / "themes", fs::copy_options::recursive);
        SetProgramFolder(dir_.path());
        options_ = ListeOptions::Load("param.ini", dir_.programDirectory()).options;
        hooks_.applyTheme = [this] { calls_.push_back("applyTheme"); };
        hooks_.loadScenery = [this](const std::string& f) { calls_.push_back("loadScenery " + f); };
        hooks_.cpuDelayChanged = [this](int d) { calls_.push_back("cpuDelay " + std::to_string(d)); };
        hooks_.displayInformationChanged = [this](bool on) {
            calls_.push_back(on ? "information on" : "information off");
        };
        hooks_.volumesChanged = [this] { calls_.push_back("volumes"); };
        hooks_.voicesMuted = [this] { calls_.push_back("voices muted"); };
        hooks_.musicStopped = [this] { calls_.push_back("music stopped"); };
        hooks_.soundModeChanged = [this] { calls_.push_back("sound mode"); };
        hooks_.ask = [this](const std::string&) { return answer_; };
    }
    void TearDown() override {
        dialog_.reset();
        SetProgramFolder(saved_);
    }
    // calls_ is cleared after construction, so anything run while the dialog is built never
    // counts.
    OptionsDialog& Open() {
        dialog_ = std::make_unique<OptionsDialog>(nullptr, options_, hooks_);
        calls_.clear();
        return *dialog_;
    }
    // A missing control fails the test but still returns null.
    template <typename W>
    W* Find(const char* name) {
        W* w = dialog_->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The options as param.ini holds them once the dialog has written them.
    ListeOptions Stored() {
        // SaveNow forces the write, then the file is read back from disk.
        dialog_->SaveNow();
        return ListeOptions::Load("param.ini", dir_.programDirectory()).options;
    }

    TempDir dir_;
    ListeOptions options_;
    OptionsDialogHooks hooks_;
    std::vector<std::string> calls_;
    // true stands for a Yes answer to ask.
    bool answer_ = true;
    std::unique_ptr<OptionsDialog> dialog_;

private:
    fs::path saved_;
};

TEST_F(OptionsDialogTest, EachControlWritesItsOptionAndRunsItsChange) {
    struct Case {
        const char* control;
        std::function<void(QWidget*)> change;
        std::function<bool(const ListeOptions&)> stored;
        const char* call; // the change it runs; empty: none to see
    };
    // check sets a button's checked state and slide a slider's value; each case's control must be
    // of the type its function casts to.
    const auto check = [](bool on) {
        return [on](QWidget* w) { static_cast<QAbstractButton*>(w)->setChecked(on); };
    };
    const auto slide = [](int v) {
        return [v](QWidget* w) { static_cast<QAbstractSlider*>(w)->setValue(v); };
    };
    // These start values make every change in the table a real change; Qt emits toggled and
    // valueChanged only when the value differs.
    options_.switchLightOn = true;
    options_.displayTextures = true;
    options_.displayInformation = true;
    options_.masterMute = options_.musicMute = options_.voicesMute = false;
    options_.soundMode = 0;
    options_.cpuSpeed = 0;
    // All cases run in order on one dialog. RadioButton8 comes after RadioButton10 so that it
    // changes the sound mode, and CheckBox6 comes after the three texture boxes, whose disabling
    // is checked after the loop.
    const Case cases[] = {
        {"CheckBox7", check(false), [](const ListeOptions& o) { return !o.switchLightOn; }, "applyTheme"},
        {"CheckBox8", check(false), [](const ListeOptions& o) { return !o.displayBackgroundTexture; },
         "loadScenery Standard Theme.thm"},
        {"CheckBox9", check(false), [](const ListeOptions& o) { return !o.displayTableTexture; },
         "loadScenery Standard Theme.thm"},
        {"CheckBox10", check(false), [](const ListeOptions& o) { return !o.displayDominoesTexture; },
         "loadScenery Standard Theme.thm"},
        {"CheckBox6", check(false), [](const ListeOptions& o) { return !o.displayTextures; },
         "loadScenery Standard Theme.thm"},
        {"CheckBox2", check(false), [](const ListeOptions& o) { return o.checkNewVersion == 0; }, ""},
        {"CheckBox4", check(false), [](const ListeOptions& o) { return !o.displayInformation; },
         "information off"},
        {"CheckBox1", check(false), [](const ListeOptions& o) { return !o.applyTactic; }, ""},
        {"ScrollBar1", slide(3), [](const ListeOptions& o) { return o.cpuSpeed == 3; }, "cpuDelay 4"},
        {"TrackBar1", slide(640), [](const ListeOptions& o) { return o.masterVolume == 640; }, "volumes"},
        {"TrackBar2", slide(210), [](const ListeOptions& o) { return o.voicesVolume == 210; }, "volumes"},
        {"TrackBar3", slide(990), [](const ListeOptions& o) { return o.musicVolume == 990; }, "volumes"},
        {"CheckBox11", check(true), [](const ListeOptions& o) { return o.voicesMute; }, "voices muted"},
        {"CheckBox5", check(true), [](const ListeOptions& o) { return o.musicMute; }, "music stopped"},
        {"CheckBox3", check(true), [](const ListeOptions& o) { return o.masterMute; }, "music stopped"},
        {"RadioButton10", check(true), [](const ListeOptions& o) { return o.soundMode == 2; }, "sound mode"},
        {"RadioButton8", check(true), [](const ListeOptions& o) { return o.soundMode == 0; },
         "music stopped"},
        {"CheckBox114", check(true), [](const ListeOptions& o) { return o.useProxy; }, ""},
        {"CheckBox112", check(true), [](const ListeOptions& o) { return o.useSocksProxy; }, ""},
        {"CheckBox113", check(true), [](const ListeOptions& o) { return o.socksAuthentication; }, ""},
    };
    Open();
    // Each case clears calls_, changes the control, and checks the option after a save. When a
    // call is named, it need only appear among those recorded.
    for (const Case& c : cases) {
        calls_.clear();
        c.change(Find<QWidget>(c.control));
        EXPECT_TRUE(c.stored(Stored())) << c.control;
        if (*c.call != '\0') {
            EXPECT_NE(std::find(calls_.begin(), calls_.end(), c.call), calls_.end())
                << c.control << " runs " << c.call;
        }
    }
    // Turning textures off disables the three texture boxes.
    EXPECT_FALSE(Find<QCheckBox>("CheckBox8")->isEnabled());
}

TEST_F(OptionsDialogTest, NetworkFieldsTakeHostNamesAndRealPorts) {
    Open();
    Find<QCheckBox>("CheckBox114")->setChecked(true);
    auto* address = Find<QLineEdit>("Edit120");
    EXPECT_TRUE(address->isEnabled());
    const std::string host = "proxy." + std::string(200, 'a') + ".example.org";
    address->setText(QString::fromStdString(host));
    // setText does not emit textEdited, so the signal is emitted by hand.
    address->textEdited(address->text());
    auto* port = Find<QSpinBox>("SpinEdit121");
    // The port is clamped: 70000 becomes 65535 and 0 becomes 1.
    port->setValue(70000);
    EXPECT_EQ(port->value(), 65535);
    port->setValue(0);
    EXPECT_EQ(port->value(), 1);
    port->setValue(3128);
    const ListeOptions stored = Stored();
    EXPECT_EQ(stored.proxyAddress, host);
    EXPECT_EQ(stored.proxyPort, 3128);
    // Unchecking the proxy box disables the address field again.
    Find<QCheckBox>("CheckBox114")->setChecked(false);
    EXPECT_FALSE(address->isEnabled());
}

TEST_F(OptionsDialogTest, TheSpeedSliderSetsTheComputersDelay) {
    // Each pair maps a slider position to the delay it sets: 0 gives 6, 3 gives 4, 5 gives 3 and 8
    // gives 2.
    const std::pair<int, int> cases[] = {{0, 6}, {3, 4}, {5, 3}, {8, 2}};
    options_.cpuSpeed = 1;
    Open();
    for (const auto& [position, delay] : cases) {
        Find<QScrollBar>("ScrollBar1")->setValue(position);
        // The fixture's options_ is read directly, so the dialog changes it in place.
        EXPECT_EQ(options_.cpuDelay, delay) << position;
    }
    // At creation a stored speed of 0 leaves the delay computed when the options were read.
    options_.cpuSpeed = 0;
    options_.cpuDelay = 30;
    Open();
    EXPECT_EQ(options_.cpuDelay, 30);
}

TEST_F(OptionsDialogTest, TheStandardSceneriesAndSeatedPlayersCannotBeDeleted) {
    Open();
    auto* sceneries = Find<QListWidget>("ListBoxC2");
    auto* deleteScenery = Find<QPushButton>("BitBtnC4");
    // Each shipped scenery is clicked in turn; delete must stay disabled for every one.
    for (int i = 0; i < sceneries->count(); ++i) {
        sceneries->setCurrentRow(i);
        // setCurrentRow does not emit itemClicked, so the signal is emitted by hand.
        sceneries->itemClicked(sceneries->currentItem());
        EXPECT_FALSE(deleteScenery->isEnabled()) << sceneries->item(i)->text().toStdString();
    }
    // A scenery of the user's own can go, on Yes only.
    fs::copy_file(dir_.path() / "themes" / "Standard Theme.thm", dir_.path() / "themes" / "Mine.thm");
    // The list is refreshed to take in the new file, which is listed without its .thm ending.
    dialog_->Update_DonneesT();
    sceneries->setCurrentItem(sceneries->findItems("Mine", Qt::MatchExactly).front());
    sceneries->itemClicked(sceneries->currentItem());
    EXPECT_TRUE(deleteScenery->isEnabled());
    // A No answer keeps the file; the next click, with Yes, deletes it.
    answer_ = false;
    deleteScenery->click();
    EXPECT_TRUE(fs::exists(dir_.path() / "themes" / "Mine.thm"));
    answer_ = true;
    deleteScenery->click();
    EXPECT_FALSE(fs::exists(dir_.path() / "themes" / "Mine.thm"));

    options_.leftPlayerFile = "HIRO.omb"; // another letter case than the list
    dialog_->UpdateComponent2();
    auto* players = Find<QListWidget>("ListBoxB1");
    auto* deletePlayer = Find<QPushButton>("BitBtnB1");
    // Both seated players must keep delete disabled, HIRO although its stored file name differs in
    // letter case.
    for (const char* seated : {"HIRO", "STANDARD PLAYER"}) {
        players->setCurrentItem(players->findItems(seated, Qt::MatchExactly).front());
        players->itemClicked(players->currentItem());
        EXPECT_FALSE(deletePlayer->isEnabled()) << seated;
    }
}

TEST_F(OptionsDialogTest, RenamingACameraKeepsTheNameWhenCancelled) {
    std::optional<std::string> typed;
    // The hook returns typed; an empty value stands for a cancelled rename.
    hooks_.rename = [&typed](const std::string&) { return typed; };
    Open();
    auto* grid = Find<QTableWidget>("StringGrid2");
    const std::string before = options_.cameras[1].name;
    grid->setCurrentCell(1, 1);
    // cellDoubleClicked is emitted by hand, as nothing is clicked on screen.
    grid->cellDoubleClicked(1, 1);
    EXPECT_EQ(options_.cameras[1].name, before);
    typed = "Close view";
    grid->cellDoubleClicked(1, 1);
    // The new name is both written to param.ini and shown in the grid cell.
    EXPECT_EQ(Stored().cameras[1].name, "Close view");
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "Close view");

    // Moving camera 1 down swaps the records and keeps the camera in use.
    options_.observerIndex = 0;
    dialog_->UpdateComponent();
    const Observateur first = options_.cameras[0];
    dialog_->ShowPage(OptionsDialog::Observer);
    // With observerIndex 0, the click puts the first record at index 1 and moves observerIndex to
    // 1 with it.
    Find<QPushButton>("BitBtn3")->click();
    EXPECT_EQ(options_.observerIndex, 1);
    EXPECT_EQ(options_.cameras[1], first);
}

} // namespace
} // namespace quenlor::testing
