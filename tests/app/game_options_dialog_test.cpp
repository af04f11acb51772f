// The game options dialog without a display: the rules it lists, the seats following the rule
// and the number of players, choosing a player, and what "Play" and "Cancel" leave in param.ini.
#include "app/qt/game_options_dialog.h"
#include "common/program_path.h"
#include "options/liste_options.h"
#include "players/regle_file.h"
#include "program_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>

namespace quenlor::testing {
namespace {

namespace fs = std::filesystem;

class GameOptionsDialogTest : public ::testing::Test {
protected:
    // Builds the single QApplication for the process only if none exists yet, with the offscreen
    // platform set before it is constructed so widgets can be made without a display. Qt requires
    // argc and argv to stay valid as long as the application lives, hence the statics.
    static void SetUpTestSuite() {
        if (QApplication::instance() == nullptr) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "game_options_dialog_test";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv); // one per process, kept to its end
        }
    }
    // Saves the current program folder for TearDown, copies the data folder into a temporary one
    // and points the program at it. It then stores a known rule and player name in that folder's
    // param.ini, so every test starts from "Block game" and "Kim" on disk.
    void SetUp() override {
        saved_ = ProgramFolder();
        MakeProgramFolder(QUENLOR_DATA_FOLDER, dir_.path());
        SetProgramFolder(dir_.path());
        options_ = ListeOptions::Load("param.ini", dir_.programDirectory()).options;
        options_.rule = "Block game";
        options_.playerName = "Kim";
        ASSERT_TRUE(options_.Save().ok());
    }
    // The dialog is destroyed while the temporary folder is still the program folder; only then is
    // the saved folder put back.
    void TearDown() override {
        dialog_.reset();
        SetProgramFolder(saved_);
    }

    // Each call replaces any earlier dialog. The hooks record every notice and answer each player
    // choice with nextChoice_, so a test sets nextChoice_ before ChangeSeat to script what the
    // user picks. FormShow is run as on showing the form.
    GameOptionsDialog& Open(std::vector<Regle> rules = BuildRuleList()) {
        hooks_.notice = [this](const std::string& text) { notices_.push_back(text); };
        // Both arguments are ignored; an empty nextChoice_ stands for a cancelled list.
        hooks_.choosePlayer = [this](const std::string&, const std::string&) { return nextChoice_; };
        dialog_ = std::make_unique<GameOptionsDialog>(nullptr, options_, rules, hooks_);
        dialog_->FormShow();
        return *dialog_;
    }
    template <typename W>
    W* Find(const char* name) {
        return dialog_->findChild<W*>(name);
    }
    // isVisibleTo judges a child relative to the dialog, so the answer does not depend on whether
    // the dialog window itself is on screen.
    bool Shown(const char* name) { return Find<QWidget>(name)->isVisibleTo(dialog_.get()); }
    // Reads the whole file in binary mode, so a comparison catches any changed byte, line endings
    // included.
    std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    TempDir dir_;
    ListeOptions options_;
    GameOptionsHooks hooks_;
    std::optional<std::string> nextChoice_;
    std::vector<std::string> notices_;
    std::unique_ptr<GameOptionsDialog> dialog_;

private:
    fs::path saved_;
};

// Replaces Sedma.def with a copy named after a game the program lacks, so only the rule list's
// filtering can keep it out.
TEST_F(GameOptionsDialogTest, ListsOnlyTheRulesTheProgramPlays) {
    // A rule file whose game this program does not have.
    fs::remove(dir_.path() / "games" / "Sedma.def");
    fs::copy_file(QUENLOR_DATA_FOLDER "/games/Sedma.def", dir_.path() / "games" / "Tiddly winks.def");
    Open();
    auto* list = Find<QListWidget>("ListBox2");
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i) {
        names.push_back(list->item(i)->text().toStdString());
    }
    EXPECT_EQ(names.size(), 13u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Tiddly winks"), 0);
    // The rule stored in SetUp is the one selected when the list opens.
    EXPECT_EQ(list->currentItem()->text().toStdString(), "Block game");
}

TEST_F(GameOptionsDialogTest, SeatsFollowTheRuleAndTheNumberOfPlayers) {
    GameOptionsDialog& d = Open();
    // Choosing Sebastopol, then SELECT, moves to the seat page: Play appears and SELECT hides.
    d.ListBox2Click("Sebastopol");
    d.BitBtnSELECTClick();
    EXPECT_TRUE(Shown("BitBtnPLAY"));
    EXPECT_FALSE(Shown("BitBtnSELECT"));
    const std::vector<int> counts = d.PlayerCounts();
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(d.Players(), counts.back()); // a new look at a rule offers its largest table
    EXPECT_EQ(Find<QComboBox>("ComboBox3")->count(), static_cast<int>(counts.size()));
    // For each offered count n, exactly seats 0 to n-1 are shown; with n = 2, PanelI_0 and
    // PanelI_1 show and PanelI_2 and PanelI_3 hide.
    for (const int n : counts) {
        d.SetPlayerCount(n);
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(Shown(("PanelI_" + std::to_string(s)).c_str()), s < n) << n << " players, seat " << s;
        }
    }
    d.SetPlayerCount(7); // not offered: nothing changes
    EXPECT_EQ(d.Players(), counts.back());
    // The label shows the chosen rule's name.
    EXPECT_EQ(Find<QLabel>("StaticText2")->text().toStdString(), "Sebastopol");
}

// With minPlayers 5 above maxPlayers 4 no count can be offered, so Play is disabled, the
// NoPlayerCount text shows and a forced Play click reports failure.
TEST_F(GameOptionsDialogTest, ARuleWithNoNumberOfPlayersCannotBePlayed) {
    std::vector<Regle> rules = BuildRuleList();
    for (Regle& r : rules) {
        if (r.name == "Block game") {
            r.minPlayers = 5; // a damaged rule file
            r.maxPlayers = 4;
        }
    }
    GameOptionsDialog& d = Open(rules);
    d.BitBtnSELECTClick();
    EXPECT_TRUE(d.PlayerCounts().empty());
    EXPECT_FALSE(Find<QPushButton>("BitBtnPLAY")->isEnabled());
    EXPECT_TRUE(Shown("NoPlayerCount"));
    EXPECT_FALSE(d.BitBtnPLAYClick());
}

TEST_F(GameOptionsDialogTest, AChosenPlayerTakesTheSeatAndAnUnreadableOneDoesNot) {
    GameOptionsDialog& d = Open();
    d.BitBtnSELECTClick();
    nextChoice_ = "hiro.omb";
    d.ChangeSeat(0);
    EXPECT_EQ(d.SeatFiles()[0], "hiro.omb");
    // The seat's label takes the player's name as read from the chosen file.
    EXPECT_EQ(Find<QLabel>("Label_0")->text().toStdString(), "HIRO TAMAGUCHI");
    // An unreadable choice keeps the seat's previous file and raises exactly one notice.
    nextChoice_ = "nobody here.omb";
    d.ChangeSeat(0);
    EXPECT_EQ(d.SeatFiles()[0], "hiro.omb");
    EXPECT_EQ(notices_, std::vector<std::string>{"This player is not valid. You should delete him"});
    nextChoice_.reset(); // the list was cancelled
    d.ChangeSeat(2);
    // Seat 2 keeps the right player's file from the options, as no choice was made.
    EXPECT_EQ(d.SeatFiles()[2], options_.rightPlayerFile);
}

// Seat 0 is stored as leftPlayerFile and seat 2 as rightPlayerFile; the typed name "  Ana  " is
// stored trimmed as "Ana".
TEST_F(GameOptionsDialogTest, PlayStoresTheChoiceInParamIni) {
    GameOptionsDialog& d = Open();
    d.ListBox2Click("Sebastopol");
    d.BitBtnSELECTClick();
    d.SetPlayerCount(3);
    nextChoice_ = "lise.omb";
    d.ChangeSeat(0);
    nextChoice_ = "marta.omb";
    d.ChangeSeat(2);
    Find<QLineEdit>("Edit_LOCALNAME")->setText("  Ana  ");
    ASSERT_TRUE(d.BitBtnPLAYClick());
    // Read back from disk, not from options_, to prove Play wrote the file.
    const ListeOptions read = ListeOptions::Load("param.ini", dir_.programDirectory()).options;
    EXPECT_EQ(read.rule, "Sebastopol");
    EXPECT_EQ(read.numberOfPlayers, 3);
    EXPECT_EQ(read.leftPlayerFile, "lise.omb");
    EXPECT_EQ(read.rightPlayerFile, "marta.omb");
    EXPECT_EQ(read.playerName, "Ana");
}

// Every control is changed before Cancel; neither param.ini nor the fixture's options_ may show
// any of it.
TEST_F(GameOptionsDialogTest, CancelLeavesParamIniByteForByte) {
    const fs::path ini = dir_.path() / "param.ini";
    const std::string before = Bytes(ini);
    const ListeOptions optionsBefore = options_;
    GameOptionsDialog& d = Open();
    d.ListBox2Click("Muggins");
    d.BitBtnSELECTClick();
    d.SetPlayerCount(2);
    nextChoice_ = "hiro.omb";
    d.ChangeSeat(0);
    Find<QLineEdit>("Edit_LOCALNAME")->setText("Someone else");
    // Clicking the button itself exercises its connection, not only a method.
    Find<QPushButton>("BitBtnCANCEL")->click();
    EXPECT_EQ(Bytes(ini), before);
    EXPECT_TRUE(options_ == optionsBefore);
}

} // namespace
} // namespace quenlor::testing
