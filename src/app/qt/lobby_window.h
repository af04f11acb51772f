// The web lobby window: the competitions, "Connect" and "Disconnect", the connected players
// and opponents, the own photo and the site links. It shows the lobby session's state; the
// requests and their replies are the session's.
#pragma once

#include "web/lobby_session.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

namespace quenlor {

class LobbyWindow : public QDialog {
    Q_OBJECT

public:
    // The window takes the session's events for as long as it lives; the session (the
    // program-wide web state) outlives it.
    LobbyWindow(web::LobbySession& lobby, QWidget* parent = nullptr);

    web::LobbySession& Session() { return lobby_; }
    // Shows the session's state again.
    void Refresh();

signals:
    // The server has seated the user: the lobby has closed and the web game starts.
    void Seated(const quenlor::web::SeatedAt& seat);
    // A text for the message window.
    void Message(const QString& text);
    // A site page for the built-in browser, with the home page that goes with it.
    void OpenPage(const QString& url, const QString& homeUrl);
    // The options dialog's network page is enabled exactly while not connected.
    void NetControlsEnabled(bool enabled);
    // "Connect" was clicked: a game in progress ends.
    void ConnectStarted();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FillCompetitions();
    void FillPlayers();

    web::LobbySession& lobby_;
    QLabel* status_;
    QPushButton* signUp_;
    QPushButton* connect_;
    QPushButton* disconnect_;
    QPushButton* refresh_;
    QLabel* nickname_;
    QLabel* photo_;
    QTableWidget* competitions_;
    QTableWidget* players_;
    QListWidget* opponents_;
    QMenu* popup_;
    bool filling_ = false;
};

} // namespace quenlor
