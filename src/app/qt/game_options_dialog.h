// The game options dialog: page 1 chooses the rule (preview, ratings, set, description), page 2
// who sits at each seat and how many play. "Play" stores the choice in the options; the game
// window then starts the game.
#pragma once

#include "engine/regle.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTextBrowser;

namespace quenlor {

class ListeOptions;

struct GameOptionsHooks {
    // "Play" while a match runs: may it be stopped?
    std::function<bool()> mayStopGame;
    std::function<void(const std::string&)> notice;
    std::function<void(const std::string& rule)> showStatistics;
    std::function<void(const std::string& rule)> showRuleHelp;
    // The players list in its choose mode: a player file, or nothing when cancelled.
    std::function<std::optional<std::string>(const std::string& rule, const std::string& current)>
        choosePlayer;
};

class GameOptionsDialog : public QDialog {
    Q_OBJECT

public:
    // Lists the rules of `rules` that the program can play.
    GameOptionsDialog(QWidget* parent, ListeOptions& options, const std::vector<Regle>& rules,
                      GameOptionsHooks hooks);

    // What the dialog's controls do; the slots only forward here.
    void FormShow();
    void ListBox2Click(const std::string& rule);
    void BitBtnSELECTClick();
    void BitBtnPREVIOUSClick();
    void SetPlayerCount(int players);
    void ChangeSeat(int seat);
    // Stores the choice and closes the dialog; false when nothing was stored.
    bool BitBtnPLAYClick();

    const std::string& SelectedRule() const { return rule_; }
    const std::array<std::string, 4>& SeatFiles() const { return seats_; }
    int Players() const { return players_; }
    std::vector<int> PlayerCounts() const;

private:
    void build();
    void refresh(bool withRatings);
    void checkSeatFiles();
    void showPage(int page);
    const Regle* rule() const;

    ListeOptions& options_;
    std::vector<Regle> rules_;
    GameOptionsHooks hooks_;
    std::string rule_;
    std::array<std::string, 4> seats_;
    int players_ = 2;

    QStackedWidget* pages_ = nullptr;
    QListWidget* listBox2_ = nullptr;
    QLabel* staticText1_ = nullptr;
    QLabel* staticText2_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    QLabel* preview_ = nullptr;
    std::array<QLabel*, 8> gameTime_{};
    std::array<QLabel*, 8> difficulty_{};
    QLabel* dominoesSet_ = nullptr;
    QTextBrowser* wb_ = nullptr;
    QPushButton* select_ = nullptr;
    QComboBox* comboBox3_ = nullptr;
    QLabel* noCount_ = nullptr;
    std::array<QWidget*, 4> seatPanels_{};
    std::array<QLabel*, 4> seatPictures_{};
    std::array<QLabel*, 4> seatNames_{};
    std::array<std::array<QLabel*, 8>, 4> seatLevels_{};
    QLineEdit* localName_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* previous_ = nullptr;
};

} // namespace quenlor
