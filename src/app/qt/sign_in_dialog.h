// The web sign-in dialog: nickname (with the remembered accounts), password, "Auto-login",
// "Remember password", the site's sign-up and forgotten-password pages. Signing in opens the
// lobby over it; both close together.
#pragma once

#include "web/sign_in.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace quenlor {

class LobbyWindow;

class SignInDialog : public QDialog {
    Q_OBJECT

public:
    // `lobbyWindow` shows `lobby` once signed in; without one the dialog only closes, accepted.
    SignInDialog(ListeOptions& options, web::LobbySession& lobby, LobbyWindow* lobbyWindow,
                 QWidget* parent = nullptr);

    // Shows the dialog modally; true when the user signed in (the lobby has opened and closed).
    static bool Run(ListeOptions& options, web::LobbySession& lobby, LobbyWindow* lobbyWindow,
                    QWidget* parent = nullptr);

    // "Sign in" (`BitBtnSELECT`).
    void SignInClick();
    // The site has just created an account: its nickname and password fill the fields, as if typed.
    void FillAccount(const QString& nickname, const QString& password);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateButton();

    web::SignIn signIn_;
    LobbyWindow* lobbyWindow_;
    QComboBox* nickname_;
    QLineEdit* password_;
    QCheckBox* autoLogin_;
    QCheckBox* remember_;
    QPushButton* signInButton_;
    bool filling_ = false;
};

} // namespace quenlor
