// The web lobby window.
#include "app/qt/lobby_window.h"

#include "app/qt/link_button.h"
#include "common/interface_texts.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quenlor {
namespace {

// Translates an English interface text through Tr for use in widgets.
QString uiText(const char* english) {
    return QString::fromStdString(Tr(english));
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// An icon-only button using the style's reload icon; its text lives in the tool tip.
QPushButton* RefreshButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_BrowserReload));
    button->setToolTip(uiText("Refresh"));
    return button;
}

// A read-only table where a click selects a whole row and only one row. Row numbers are hidden.
QTableWidget* Grid(const char* name, int columns, QWidget* parent) {
    auto* grid = new QTableWidget(0, columns, parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

} // namespace

LobbyWindow::LobbyWindow(web::LobbySession& lobby, QWidget* parent) : QDialog(parent), lobby_(lobby) {
    setObjectName("TForm14");
    setWindowTitle(uiText("Web Game"));

    status_ = new QLabel(this);
    status_->setObjectName("Statusbar1");
    status_->setFrameShape(QFrame::StyledPanel);

    nickname_ = new QLabel(this);
    nickname_->setObjectName("Label4");
    nickname_->setMinimumWidth(106);
    photo_ = new QLabel(this);
    photo_->setObjectName("Image5");
    photo_->setFixedSize(96, 96);
    photo_->setScaledContents(true);
    auto* photoLink = LinkButton("Label5", "Modify your photo", this);
    auto* contactLink = LinkButton("Label6", "Modify your contact", this);
    auto* refreshPhoto = RefreshButton("BitBtn6", this);

    competitions_ = Grid("StringGrid1", 3, this);
    competitions_->setHorizontalHeaderLabels({uiText("Name"), uiText("Game"), QString()});
    competitions_->setColumnWidth(0, 140);
    competitions_->setColumnWidth(1, 140);
    competitions_->setColumnWidth(2, 16);
    // Right-clicks are routed to the competitions popup menu instead of a default menu.
    competitions_->setContextMenuPolicy(Qt::CustomContextMenu);
    signUp_ = LinkButton("Label7", "Sign up", this);
    connect_ = new QPushButton(uiText("Connect"), this);
    connect_->setObjectName("BitBtn1");
    disconnect_ = new QPushButton(uiText("Disconnect"), this);
    disconnect_->setObjectName("BitBtn2");
    refresh_ = RefreshButton("BitBtn4", this);

    popup_ = new QMenu(this);
    QAction* signUpItem = popup_->addAction(uiText("Sign up"));
    signUpItem->setObjectName("Signin1");
    QAction* connectItem = popup_->addAction(uiText("Connect"));
    connectItem->setObjectName("Connect1");

    auto* playersLabel = new QLabel(uiText("List of connected players"), this);
    players_ = Grid("GridUsers", 4, this);
    players_->horizontalHeader()->hide();
    players_->horizontalHeader()->setStretchLastSection(true);
    auto* opponentsLabel = new QLabel(uiText("Opponents"), this);
    opponents_ = new QListWidget(this);
    opponents_->setObjectName("ListBox2");
    // The opponents list sorts itself, so its order need not match lobby_.Opponents().
    opponents_->setSortingEnabled(true);

    // Layout: the user on the left, the competitions and players on the right.
    auto* user = new QVBoxLayout;
    user->addWidget(nickname_);
    user->addWidget(photo_);
    auto* photoRow = new QHBoxLayout;
    photoRow->addWidget(photoLink);
    photoRow->addWidget(refreshPhoto);
    user->addLayout(photoRow);
    user->addWidget(contactLink);
    user->addStretch(1);

    auto* commands = new QHBoxLayout;
    commands->addWidget(signUp_);
    commands->addStretch(1);
    commands->addWidget(refresh_);
    commands->addWidget(connect_);
    commands->addWidget(disconnect_);

    auto* lists = new QGridLayout;
    lists->addWidget(playersLabel, 0, 0);
    lists->addWidget(opponentsLabel, 0, 1);
    lists->addWidget(players_, 1, 0);
    lists->addWidget(opponents_, 1, 1);
    lists->setColumnStretch(0, 3);
    lists->setColumnStretch(1, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(competitions_, 1);
    right->addLayout(commands);
    right->addLayout(lists, 2);

    auto* body = new QHBoxLayout;
    body->addLayout(user);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(status_);
    resize(640, 480);

    // Commands go to the session; what they change comes back through Refresh.
    connect(connect_, &QPushButton::clicked, this, [this] { lobby_.Connect(); });
    connect(connectItem, &QAction::triggered, this, [this] { lobby_.Connect(); });
    connect(disconnect_, &QPushButton::clicked, this, [this] { lobby_.Disconnect(); });
    connect(refresh_, &QPushButton::clicked, this, [this] { lobby_.RefreshCompetitions(); });
    connect(refreshPhoto, &QPushButton::clicked, this, [this] { lobby_.RefreshPhoto(); });
    connect(signUp_, &QPushButton::clicked, this, [this] { lobby_.OpenSignUpPage(); });
    connect(signUpItem, &QAction::triggered, this, [this] { lobby_.OpenSignUpPage(); });
    connect(photoLink, &QPushButton::clicked, this, [this] { lobby_.OpenPhotoPage(); });
    connect(contactLink, &QPushButton::clicked, this, [this] { lobby_.OpenContactPage(); });
    // The session counts rows from 1 and the table from 0, so table row 0 is sent as 1. Changes
    // made while Refresh fills the table are not sent back, because filling_ guards them.
    connect(competitions_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!filling_ && row >= 0) {
            lobby_.SelectRow(row + 1);
        }
    });
    // Double-clicking a competition opens the sign-up page, the same as the Sign up link.
    connect(competitions_, &QTableWidget::cellDoubleClicked, this, [this] { lobby_.OpenSignUpPage(); });
    connect(competitions_, &QTableWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(competitions_->viewport()->mapToGlobal(at)); });
    connect(players_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!filling_ && row >= 0) {
            lobby_.SelectPlayerRow(row + 1);
        }
    });
    connect(opponents_, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!filling_) {
            lobby_.SelectOpponent(name.toStdString());
        }
    });
    // Each time the menu opens, its items take their enabled state from the session.
    connect(popup_, &QMenu::aboutToShow, this, [this, signUpItem, connectItem] {
        signUpItem->setEnabled(lobby_.SignUpEnabled());
        connectItem->setEnabled(lobby_.ConnectEnabled());
    });

    // The session reports back through these callbacks. Every state change reaches the window as a
    // full Refresh, and the Refresh below shows the session's state right away.
    web::LobbyEvents events;
    events.changed = [this] { Refresh(); };
    events.notice = [this](const std::string& text) { emit Message(Q(text)); };
    events.connectStarted = [this] { emit ConnectStarted(); };
    events.netControlsEnabled = [this](bool enabled) { emit NetControlsEnabled(enabled); };
    events.openPage = [this](const std::string& url, const std::string& home) {
        emit OpenPage(Q(url), Q(home));
    };
    events.seated = [this](const web::SeatedAt& seat) {
        // The lobby closes as the game starts.
        hide();
        // This calls the base done, not LobbyWindow::done, so the session's Close is skipped when
        // the lobby closes for a seated game.
        QDialog::done(QDialog::Accepted);
        emit Seated(seat);
    };
    lobby_.SetEvents(std::move(events));
    Refresh();
}

// Rebuilds every control from the session. filling_ stays true throughout, so selections set here
// do not come back to the session as user choices.
void LobbyWindow::Refresh() {
    filling_ = true;
    status_->setText(Q(lobby_.Status()));
    connect_->setEnabled(lobby_.ConnectEnabled());
    disconnect_->setEnabled(lobby_.DisconnectEnabled());
    refresh_->setEnabled(lobby_.RefreshEnabled());
    signUp_->setEnabled(lobby_.SignUpEnabled());
    FillCompetitions();
    FillPlayers();
    const QPixmap picture(QString::fromStdString(lobby_.Photo().string()));
    // An empty photo path, or a file that does not load as a picture, clears the photo.
    if (lobby_.Photo().empty() || picture.isNull()) {
        photo_->clear();
    } else {
        photo_->setPixmap(picture);
    }
    filling_ = false;
}

void LobbyWindow::FillCompetitions() {
    const std::vector<web::CompetitionRow>& rows = lobby_.Rows();
    // Each cell then gets a new item. setItem replaces, and deletes, any item already in that
    // cell.
    competitions_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const web::CompetitionRow& row = rows[r];
        int c = 0;
        // Three cells per row, in name, game, mark order, matching the headers set in the
        // constructor.
        for (const std::string* cell : {&row.name, &row.game, &row.mark}) {
            competitions_->setItem(r, c++, new QTableWidgetItem(Q(*cell)));
        }
    }
    // SelectedRow counts from 1, so a value of 0 gives row -1, which matches no cell.
    competitions_->setCurrentCell(lobby_.SelectedRow() - 1, 0);
    competitions_->setEnabled(lobby_.CompetitionsEnabled());
}

void LobbyWindow::FillPlayers() {
    const std::vector<web::PlayerRow>& rows = lobby_.PlayerRows();
    players_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < 4; ++c) {
            players_->setItem(r, c, new QTableWidgetItem(Q(rows[r][c])));
        }
    }
    players_->setCurrentCell(lobby_.SelectedPlayerRow() - 1, 0);
    players_->setEnabled(lobby_.PlayersEnabled());

    // Clearing the list emits currentTextChanged. filling_ keeps that signal from reaching the
    // session as an empty opponent.
    opponents_->clear();
    for (const std::string& name : lobby_.Opponents()) {
        opponents_->addItem(Q(name));
    }
    const QList<QListWidgetItem*> selected =
        opponents_->findItems(Q(lobby_.SelectedOpponent()), Qt::MatchExactly);
    // The session's opponent is reselected only when it is non-empty and present in the new list.
    if (!lobby_.SelectedOpponent().empty() && !selected.isEmpty()) {
        opponents_->setCurrentItem(selected.front());
    }
    opponents_->setEnabled(lobby_.PlayersEnabled());
}

// Each time the window appears, the surname is shown in capitals and the session is told the
// window is shown, before the base class handles the event.
void LobbyWindow::showEvent(QShowEvent* event) {
    nickname_->setText(Q(lobby_.Options().surname).toUpper());
    lobby_.Shown();
    QDialog::showEvent(event);
}

// accept and reject end here too, so every way of closing the lobby except the seated path reaches
// lobby_.Close.
void LobbyWindow::done(int result) {
    // Closing the lobby ends polling and tells the server when connected.
    lobby_.Close();
    QDialog::done(result);
}

} // namespace quenlor
