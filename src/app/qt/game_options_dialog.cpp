// The game options dialog.
#include "app/qt/game_options_dialog.h"

#include "common/interface_texts.h"
#include "common/program_path.h"
#include "common/text_format.h"
#include "options/liste_options.h"
#include "players/joueur_profile.h"
#include "variants/variant_table.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace quenlor {
namespace {

namespace fs = std::filesystem;
constexpr int kHumanSeat = 1;
constexpr int kSpecialLevel = 123;
const char* const kSeatCaptions[] = {"Player on your left", "Me", "Player on your right",
                                     "Player of opposite"};

QString ui(const char* english) {
    return QString::fromStdString(Tr(english));
}

bool exists(const std::string& dataPath) {
    std::error_code ec;
    return fs::is_regular_file(ProgramPath(dataPath), ec);
}

// A small round mark that a rating or a level shows or hides.
QLabel* mark(QWidget* parent, const QString& name, const QColor& colour) {
    auto* label = new QLabel(QString(QChar(0x25CF)), parent);
    label->setObjectName(name);
    label->setStyleSheet("QLabel { color: " + colour.name() + "; font-size: 14px; }");
    return label;
}

// Runs `click` when the label is clicked.
class Clickable : public QObject {
public:
    Clickable(QObject* parent, std::function<void()> click) : QObject(parent), click_(std::move(click)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            click_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> click_;
};

void onClick(QWidget* widget, std::function<void()> click) {
    widget->installEventFilter(new Clickable(widget, std::move(click)));
    widget->setCursor(Qt::PointingHandCursor);
}

} // namespace

// Matching against the playable variant names ignores case, and a rule listed twice in `rules` is
// kept twice, so it also appears twice in the rule list.
GameOptionsDialog::GameOptionsDialog(QWidget* parent, ListeOptions& options, const std::vector<Regle>& rules,
                                     GameOptionsHooks hooks)
    : QDialog(parent), options_(options), hooks_(std::move(hooks)) {
    // Only the rules the program can play: a rule file without its game would start nothing.
    const std::vector<std::string> playable = VariantNames();
    for (const Regle& r : rules) {
        if (std::any_of(playable.begin(), playable.end(),
                        [&](const std::string& n) { return EqualsIgnoreCase(n, r.name); })) {
            rules_.push_back(r);
        }
    }
    // build fills the page 1 rule list from rules_ a single time, so rules_ has to be complete
    // before this call.
    build();
}

// Looks up rule_ among the playable rules, ignoring case. The result is null when rule_ is empty
// or names no playable rule; that null is what disables Select and Play.
const Regle* GameOptionsDialog::rule() const {
    const auto it = std::find_if(rules_.begin(), rules_.end(),
                                 [this](const Regle& r) { return EqualsIgnoreCase(r.name, rule_); });
    return it == rules_.end() ? nullptr : &*it;
}

std::vector<int> GameOptionsDialog::PlayerCounts() const {
    std::vector<int> counts;
    // The rule's range is clamped to 2..4. For example, minPlayers 1 and maxPlayers 6 give {2, 3,
    // 4}. minPlayers 5 gives an empty list, and so does having no rule.
    if (const Regle* r = rule()) {
        // The table seats two to four, the human always among them.
        for (int n = std::max(r->minPlayers, 2); n <= std::min(r->maxPlayers, 4); ++n) {
            counts.push_back(n);
        }
    }
    return counts;
}

// Builds both pages and the shared button row once. The values shown in them come later from
// FormShow and refresh.
void GameOptionsDialog::build() {
    setObjectName("TForm13");
    setWindowTitle(ui("Game options"));
    setModal(true);
    setMinimumSize(640, 460);

    // Index 0 is the rule page and index 1 is the seat page; showPage and BitBtnPREVIOUSClick
    // depend on this order.
    pages_ = new QStackedWidget(this);

    // Page 1: the rule.
    auto* first = new QWidget(pages_);
    listBox2_ = new QListWidget(first);
    listBox2_->setObjectName("ListBox2");
    listBox2_->setMaximumWidth(220);
    for (const Regle& r : rules_) {
        listBox2_->addItem(QString::fromStdString(r.name));
    }
    // A single click only previews the rule. A double click also moves on to page 2, but only when
    // ListBox2Click has enabled Select, that is, when the name matches a playable rule.
    connect(listBox2_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListBox2Click(item->text().toStdString()); });
    connect(listBox2_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        ListBox2Click(item->text().toStdString());
        if (select_->isEnabled()) {
            BitBtnSELECTClick();
        }
    });
    staticText1_ = new QLabel(first);
    staticText1_->setObjectName("StaticText1");
    QFont big = staticText1_->font();
    big.setBold(true);
    // The enlarged bold font is shared with StaticText2, so both pages head with the rule name in
    // the same style.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    staticText1_->setFont(big);

    pageControl1_ = new QTabWidget(first);
    pageControl1_->setObjectName("PageControl1");
    auto* general = new QWidget(pageControl1_);
    preview_ = new QLabel(general);
    preview_->setObjectName("ImagePreview");
    preview_->setFixedSize(320, 180);
    preview_->setScaledContents(true);
    auto* ratings = new QGridLayout;
    auto* timeRow = new QHBoxLayout;
    auto* levelRow = new QHBoxLayout;
    // Each rating has eight marks. refresh shows marks 0..N for a value N and hides the rest.
    for (int k = 0; k < 8; ++k) {
        gameTime_[static_cast<std::size_t>(k)] =
            mark(general, "GameTime" + QString::number(k + 1), QColor(40, 110, 200));
        timeRow->addWidget(gameTime_[static_cast<std::size_t>(k)]);
        difficulty_[static_cast<std::size_t>(k)] =
            mark(general, "DifficultyLevel" + QString::number(k + 1), QColor(200, 60, 40));
        levelRow->addWidget(difficulty_[static_cast<std::size_t>(k)]);
    }
    timeRow->addStretch();
    levelRow->addStretch();
    dominoesSet_ = new QLabel(general);
    dominoesSet_->setObjectName("Label_DominoesSet");
    ratings->addWidget(new QLabel(ui("Game time"), general), 0, 0);
    ratings->addLayout(timeRow, 0, 1);
    ratings->addWidget(new QLabel(ui("Difficulty level"), general), 1, 0);
    ratings->addLayout(levelRow, 1, 1);
    ratings->addWidget(new QLabel(ui("Dominoes set"), general), 2, 0);
    ratings->addWidget(dominoesSet_, 2, 1);
    auto* statistics = new QPushButton(ui("Statistics..."), general);
    statistics->setObjectName("BitBtn6");
    // The button is disabled when no statistics hook was given. The click handler checks the hook
    // again before calling it.
    statistics->setEnabled(static_cast<bool>(hooks_.showStatistics));
    connect(statistics, &QPushButton::clicked, this, [this] {
        if (hooks_.showStatistics) {
            hooks_.showStatistics(rule_);
        }
    });
    auto* description = new QPushButton(ui("Rule of the game..."), general);
    description->setObjectName("BitBtn5");
    connect(description, &QPushButton::clicked, this, [this] {
        if (hooks_.showRuleHelp) {
            hooks_.showRuleHelp(rule_);
        }
    });
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(preview_, 0, Qt::AlignHCenter);
    generalLayout->addLayout(ratings);
    auto* generalButtons = new QHBoxLayout;
    generalButtons->addWidget(statistics);
    generalButtons->addWidget(description);
    generalButtons->addStretch();
    generalLayout->addLayout(generalButtons);
    generalLayout->addStretch();
    pageControl1_->addTab(general, ui("General"));
    wb_ = new QTextBrowser(pageControl1_);
    wb_->setObjectName("WB");
    pageControl1_->addTab(wb_, ui("Rule"));
    // Although select_ is created on page 1, it is placed in the bottom button row below both
    // pages, and showPage decides whether it is visible.
    select_ = new QPushButton(ui("Select"), first);
    select_->setObjectName("BitBtnSELECT");
    select_->setDefault(true);
    connect(select_, &QPushButton::clicked, this, &GameOptionsDialog::BitBtnSELECTClick);

    auto* ruleSide = new QVBoxLayout;
    ruleSide->addWidget(staticText1_);
    ruleSide->addWidget(pageControl1_, 1);
    auto* firstLayout = new QHBoxLayout(first);
    firstLayout->addWidget(listBox2_);
    firstLayout->addLayout(ruleSide, 1);
    pages_->addWidget(first);

    // Page 2: the seats.
    auto* second = new QWidget(pages_);
    staticText2_ = new QLabel(second);
    staticText2_->setObjectName("StaticText2");
    staticText2_->setFont(big);
    comboBox3_ = new QComboBox(second);
    comboBox3_->setObjectName("ComboBox3");
    // activated fires only on a user choice. The combo items are filled from PlayerCounts in the
    // same order, so the index maps straight into that list.
    connect(comboBox3_, &QComboBox::activated, this, [this](int index) {
        const std::vector<int> counts = PlayerCounts();
        if (index >= 0 && index < static_cast<int>(counts.size())) {
            SetPlayerCount(counts[static_cast<std::size_t>(index)]);
        }
    });
    // This warning stays hidden until refresh finds a rule that offers no player count.
    noCount_ = new QLabel(second);
    noCount_->setObjectName("NoPlayerCount");
    noCount_->setWordWrap(true);
    noCount_->setStyleSheet("QLabel { color: #b02020; }");
    noCount_->hide();
    auto* seats = new QGridLayout;
    // Builds four seat panels in seat index order. The picture, the name label and the Change link
    // of each panel all open ChangeSeat for that seat.
    for (int s = 0; s < 4; ++s) {
        const auto i = static_cast<std::size_t>(s);
        auto* panel = new QFrame(second);
        panel->setObjectName("PanelI_" + QString::number(s));
        panel->setFrameShape(QFrame::StyledPanel);
        auto* caption = new QLabel(ui(kSeatCaptions[s]), panel);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        seatPictures_[i] = new QLabel(panel);
        seatPictures_[i]->setObjectName("Image_" + QString::number(s));
        seatPictures_[i]->setFixedSize(72, 72);
        seatPictures_[i]->setScaledContents(true);
        auto* levels = new QWidget(panel);
        levels->setObjectName("Panel_" + QString::number(s));
        auto* levelRow = new QHBoxLayout(levels);
        levelRow->setContentsMargins(0, 0, 0, 0);
        levelRow->setSpacing(1);
        for (int k = 0; k < 8; ++k) {
            seatLevels_[i][static_cast<std::size_t>(k)] =
                mark(levels, "Image_" + QString::number(s) + "_" + QString::number(k),
                     k == 7 ? QColor(220, 160, 0) : QColor(60, 140, 60));
            levelRow->addWidget(seatLevels_[i][static_cast<std::size_t>(k)]);
        }
        levelRow->addStretch();
        auto* link = new QLabel("<a href=\"#\">" + ui("Change...") + "</a>", panel);
        link->setObjectName("Link_" + QString::number(s));
        connect(link, &QLabel::linkActivated, this, [this, s] { ChangeSeat(s); });
        auto* text = new QVBoxLayout;
        text->addWidget(caption);
        // The human seat gets an editable name instead of a clickable label.
        // seatNames_[kHumanSeat] therefore stays null, and refresh never writes to it.
        if (s == kHumanSeat) {
            localName_ = new QLineEdit(panel);
            localName_->setObjectName("Edit_LOCALNAME");
            localName_->setMaxLength(40);
            localName_->setPlaceholderText(ui("Enter your name..."));
            localName_->setToolTip(ui("Double click on it to select"));
            text->addWidget(localName_);
        } else {
            seatNames_[i] = new QLabel(panel);
            seatNames_[i]->setObjectName("Label_" + QString::number(s));
            text->addWidget(seatNames_[i]);
            onClick(seatNames_[i], [this, s] { ChangeSeat(s); });
        }
        text->addWidget(levels);
        text->addWidget(link);
        text->addStretch();
        onClick(seatPictures_[i], [this, s] { ChangeSeat(s); });
        auto* row = new QHBoxLayout(panel);
        row->addWidget(seatPictures_[i]);
        row->addLayout(text, 1);
        seatPanels_[i] = panel;
    }
    // Around the table as the player sees it: opposite at the top, left and right, then "Me".
    seats->addWidget(seatPanels_[3], 0, 0, 1, 2, Qt::AlignHCenter);
    seats->addWidget(seatPanels_[0], 1, 0);
    seats->addWidget(seatPanels_[2], 1, 1);
    seats->addWidget(seatPanels_[1], 2, 0, 1, 2, Qt::AlignHCenter);
    play_ = new QPushButton(ui("Play"), second);
    play_->setObjectName("BitBtnPLAY");
    connect(play_, &QPushButton::clicked, this, &GameOptionsDialog::BitBtnPLAYClick);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(ui("Players"), second));
    count->addWidget(comboBox3_);
    count->addStretch();
    auto* secondLayout = new QVBoxLayout(second);
    secondLayout->addWidget(staticText2_);
    secondLayout->addLayout(count);
    secondLayout->addWidget(noCount_);
    secondLayout->addLayout(seats, 1);
    pages_->addWidget(second);

    // Previous and Cancel belong to the dialog itself rather than to a page, so they sit below
    // both pages.
    previous_ = new QPushButton("<< " + ui("Previous"), this);
    previous_->setObjectName("BitBtnPREVIOUS");
    connect(previous_, &QPushButton::clicked, this, &GameOptionsDialog::BitBtnPREVIOUSClick);
    auto* cancel = new QPushButton(ui("Cancel"), this);
    cancel->setObjectName("BitBtnCANCEL");
    // Cancel rejects without writing anything to options_.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previous_);
    buttons->addStretch();
    buttons->addWidget(select_);
    buttons->addWidget(play_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    // The dialog starts on page 1, with Select as the default button.
    showPage(0);
}

// Shows only the buttons that belong to the page: Select on page 0, Play and Previous on page 1.
// The visible one becomes the default, so Enter acts on it.
void GameOptionsDialog::showPage(int page) {
    pages_->setCurrentIndex(page);
    select_->setVisible(page == 0);
    play_->setVisible(page == 1);
    previous_->setVisible(page == 1);
    (page == 0 ? select_ : play_)->setDefault(true);
}

// Reloads the working copy from the options each time the dialog is shown. Edits stay in rule_,
// seats_ and players_ until Play writes them back. The rule tabs return to General.
void GameOptionsDialog::FormShow() {
    pageControl1_->setCurrentIndex(0);
    localName_->setText(QString::fromStdString(options_.playerName));
    seats_ = {options_.leftPlayerFile, options_.meFile, options_.rightPlayerFile,
              options_.oppositePlayerFile};
    rule_ = options_.rule;
    players_ = options_.numberOfPlayers;
    select_->setEnabled(rule() != nullptr);
    // With a playable stored rule, ListBox2Click loads its preview and description. Otherwise only
    // refresh(true) runs; since no rule is found there, the ratings and the count list keep their
    // previous contents.
    if (rule() != nullptr) {
        ListBox2Click(rule()->name);
    } else {
        refresh(true);
    }
    showPage(0);
}

// Replaces each seat's file with what SeatPlayerFile gives for the current rule. It runs on every
// rule change and refresh, so the seats follow the rule.
void GameOptionsDialog::checkSeatFiles() {
    for (std::string& file : seats_) {
        file = SeatPlayerFile(file, rule_);
    }
}

// Any name is accepted here. A name that matches no playable rule leaves Select disabled, and the
// preview shows whatever file that name leads to.
void GameOptionsDialog::ListBox2Click(const std::string& name) {
    rule_ = name;
    select_->setEnabled(rule() != nullptr);
    checkSeatFiles();
    const QString picture = QString::fromStdString(ProgramPath("games\\" + name + "_preview.jpg").string());
    preview_->setPixmap(QPixmap(picture));
    // Looks for the description in the interface language folder first, then in the us folder.
    // When neither exists, the Rule tab is cleared.
    const std::string own = "doc\\html_" + options_.universLanguage + "\\preview_" + name + ".htm";
    const std::string english = "doc\\html_us\\preview_" + name + ".htm";
    const std::string page = exists(own) ? own : exists(english) ? english : std::string();
    if (page.empty()) {
        wb_->clear();
    } else {
        wb_->setSource(QUrl::fromLocalFile(QString::fromStdString(ProgramPath(page).string())));
    }
    refresh(true);
}

// Brings the whole dialog in line with rule_, players_ and seats_. With withRatings it also
// rebuilds the ratings and the count list and resets players_ to the largest count. Without it,
// the user's count is kept as long as the rule still allows it.
void GameOptionsDialog::refresh(bool withRatings) {
    // Selects the list row whose text matches rule_ ignoring case. When nothing matches, the
    // current row is left as it was.
    for (int i = 0; i < listBox2_->count(); ++i) {
        if (EqualsIgnoreCase(listBox2_->item(i)->text().toStdString(), rule_)) {
            listBox2_->setCurrentRow(i);
            break;
        }
    }
    checkSeatFiles();
    const Regle* r = rule();
    const std::vector<int> counts = PlayerCounts();
    if (withRatings && r != nullptr) {
        for (int k = 0; k < 8; ++k) {
            // A value N shows marks 0..N. Difficulty 2 shows three marks, 0 shows one, any value
            // of 7 or more shows all eight, and a negative value shows none.
            difficulty_[static_cast<std::size_t>(k)]->setVisible(r->difficulty >= k);
            gameTime_[static_cast<std::size_t>(k)]->setVisible(r->gameTime >= k);
        }
        dominoesSet_->setText(QString::fromStdString(r->setLabel));
        comboBox3_->clear();
        for (const int n : counts) {
            comboBox3_->addItem(QString::number(n) + " " + ui(n == 1 ? "Player" : "Players"));
        }
        // Every new look at a rule offers its largest table.
        comboBox3_->setCurrentIndex(comboBox3_->count() - 1);
        // When the rule offers no count, players_ falls back to 2.
        players_ = counts.empty() ? 2 : counts.back();
    }
    // A count the rule does not allow becomes its largest allowed count. For example, a stored 4
    // under a rule of 2 to 3 players becomes 3.
    if (!counts.empty() && std::find(counts.begin(), counts.end(), players_) == counts.end()) {
        players_ = counts.back();
    }
    // A damaged rule file can leave no number of players the table seats.
    noCount_->setVisible(r != nullptr && counts.empty());
    noCount_->setText(QString::fromStdString(
        Tr("This rule allows no number of players from 2 to 4; it cannot be played.")));
    // Play needs both a playable rule and at least one allowed count. The count box is disabled
    // whenever the list is empty.
    play_->setEnabled(r != nullptr && !counts.empty());
    comboBox3_->setEnabled(!counts.empty());

    for (int s = 0; s < 4; ++s) {
        const auto i = static_cast<std::size_t>(s);
        // Seat s is shown only when players_ > s. With 2 players, seats 0 and 1 (left and Me)
        // show; 3 adds the right seat and 4 the opposite one. Hidden seats skip loading their
        // player file.
        seatPanels_[i]->setVisible(players_ > s);
        if (players_ <= s) {
            continue;
        }
        const std::string file = "players\\" + seats_[i];
        // Reads the seat's player file under the players folder for the current rule, to get its
        // name, level and picture.
        const Joueur player = CreateComputer(file, rule_, false, false, s);
        if (s != kHumanSeat) {
            seatNames_[i]->setText(QString::fromStdString(player.name).toUpper());
        }
        for (int k = 0; k < 8; ++k) {
            // Marks 0 to 6 show up to the player's level, as the rule ratings do. Mark 7 shows
            // only when the level equals kSpecialLevel exactly.
            seatLevels_[i][static_cast<std::size_t>(k)]->setVisible(k < 7 ? player.level >= k
                                                                          : player.level == kSpecialLevel);
        }
        seatPictures_[i]->setPixmap(
            QPixmap(QString::fromStdString(ProgramPath(player.previewPath).string())));
    }
    staticText1_->setText(QString::fromStdString(rule_));
    staticText2_->setText(QString::fromStdString(rule_));
}

void GameOptionsDialog::BitBtnSELECTClick() {
    if (rule() != nullptr) {
        showPage(1);
    }
}

// The Previous button is hidden on page 0, so the reject branch runs only when this method is
// called directly.
void GameOptionsDialog::BitBtnPREVIOUSClick() {
    if (pages_->currentIndex() == 0) {
        reject();
    } else {
        showPage(0);
    }
}

// Counts the rule does not allow are ignored. On success the combo box is synced, which matters
// when the call comes from code rather than from the combo. refresh(false) then keeps the ratings
// and the new count.
void GameOptionsDialog::SetPlayerCount(int players) {
    const std::vector<int> counts = PlayerCounts();
    const auto at = std::find(counts.begin(), counts.end(), players);
    if (at == counts.end()) {
        return;
    }
    players_ = players;
    comboBox3_->setCurrentIndex(static_cast<int>(at - counts.begin()));
    refresh(false);
}

// Asks the choosePlayer hook for a new file for the seat. Cancelling, a seat outside 0..3 or a
// missing hook changes nothing.
void GameOptionsDialog::ChangeSeat(int seat) {
    if (seat < 0 || seat > 3 || !hooks_.choosePlayer) {
        return;
    }
    const auto i = static_cast<std::size_t>(seat);
    const std::optional<std::string> chosen = hooks_.choosePlayer(rule_, seats_[i]);
    if (!chosen) {
        return;
    }
    std::error_code ec;
    const fs::path file = ProgramPath("players\\" + *chosen);
    const Joueur player = CreateComputer("players\\" + *chosen, rule_, false, false, seat);
    // A player file that cannot be read keeps the seat as it was.
    if (!fs::is_regular_file(file, ec) || player.name.empty()) {
        if (hooks_.notice) {
            hooks_.notice(Tr("This player is not valid. You should delete him"));
        }
        return;
    }
    // The seat changes only here, after both checks pass. refresh(false) keeps the count and the
    // ratings.
    seats_[i] = *chosen;
    refresh(false);
}

// Refuses when there is no playable rule or no allowed count, or when the mayStopGame hook
// declines. options_ is changed only after all of these pass.
bool GameOptionsDialog::BitBtnPLAYClick() {
    if (rule() == nullptr || PlayerCounts().empty()) {
        return false;
    }
    if (hooks_.mayStopGame && !hooks_.mayStopGame()) {
        return false;
    }
    options_.leftPlayerFile = seats_[0];
    options_.meFile = seats_[1];
    options_.rightPlayerFile = seats_[2];
    options_.oppositePlayerFile = seats_[3];
    // The rule is stored with the spelling of the rule list, which can differ in case from rule_.
    options_.rule = rule()->name;
    options_.numberOfPlayers = players_;
    // The name typed for seat 1 is kept only by "Play"; "Cancel" leaves the options as they were.
    const std::string name = localName_->text().trimmed().toStdString();
    // An empty or blank name keeps the stored one.
    if (!name.empty()) {
        options_.playerName = name;
    }
    // A failed save is only reported through notice. The dialog still accepts and returns true,
    // and options_ holds the choice in memory either way.
    const Status saved = options_.Save();
    if (!saved && hooks_.notice) {
        hooks_.notice(saved.message());
    }
    accept();
    return true;
}

} // namespace quenlor
