// The web sign-in dialog.
#include "app/qt/sign_in_dialog.h"

#include "app/qt/link_button.h"
#include "app/qt/lobby_window.h"
#include "common/interface_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenlor {
namespace {

QString uiText(const char* english) {
    return QString::fromStdString(Tr(english));
}

} // namespace

// signIn_ holds the sign-in logic built from the options and the lobby; the dialog only relays the
// user's edits to it. filling_ marks text changes made by the code, so those are not reported as
// edits.
SignInDialog::SignInDialog(ListeOptions& options, web::LobbySession& lobby, LobbyWindow* lobbyWindow,
                           QWidget* parent)
    : QDialog(parent), signIn_(options, lobby), lobbyWindow_(lobbyWindow) {
    setObjectName("TForm16");
    setWindowTitle(uiText("Sign in"));

    nickname_ = new QComboBox(this);
    nickname_->setObjectName("ComboBoxNICKNAME");
    nickname_->setEditable(true);
    // NoInsert keeps typed nicknames out of the list, so it holds only the remembered names loaded
    // when the dialog is shown.
    nickname_->setInsertPolicy(QComboBox::NoInsert);
    password_ = new QLineEdit(this);
    password_->setObjectName("EditPASSWORD");
    password_->setEchoMode(QLineEdit::Password);
    autoLogin_ = new QCheckBox(uiText("Auto-login"), this);
    autoLogin_->setObjectName("CheckBoxAUTOLOGIN");
    remember_ = new QCheckBox(uiText("Remember password"), this);
    remember_->setObjectName("CheckBoxPASSWORD");
    auto* signUp = LinkButton("Label25", "Sign up", this);
    auto* forgotten = LinkButton("Label15", "Forgot your password?", this);
    signInButton_ = new QPushButton(uiText("Sign in"), this);
    signInButton_->setObjectName("BitBtnSELECT");
    signInButton_->setDefault(true);
    auto* cancel = new QPushButton(uiText("Cancel"), this);
    cancel->setObjectName("BitBtnCANCEL");

    auto* fields = new QFormLayout;
    fields->addRow(uiText("Nickname"), nickname_);
    fields->addRow(uiText("Password"), password_);
    auto* links = new QHBoxLayout;
    links->addWidget(signUp);
    links->addWidget(forgotten);
    links->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(signInButton_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(autoLogin_);
    layout->addWidget(remember_);
    layout->addLayout(links);
    layout->addLayout(buttons);

    // The edit is passed on only when the user typed it. The button state is refreshed either way.
    connect(nickname_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!filling_) {
            signIn_.NicknameEdited(text.toStdString());
        }
        UpdateButton();
    });
    // Picking a remembered nickname asks signIn_ for its password. The password is written under
    // filling_ so it does not come back as a PasswordEdited call.
    connect(nickname_, &QComboBox::activated, this, [this](int index) {
        const std::string password = signIn_.ChooseRemembered(nickname_->itemText(index).toStdString());
        filling_ = true;
        password_->setText(QString::fromStdString(password));
        filling_ = false;
        UpdateButton();
    });
    connect(password_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!filling_) {
            signIn_.PasswordEdited(text.toStdString());
        }
        UpdateButton();
    });
    // Enter in either field signs in.
    connect(nickname_->lineEdit(), &QLineEdit::returnPressed, this, [this] { SignInClick(); });
    connect(password_, &QLineEdit::returnPressed, this, [this] { SignInClick(); });
    connect(signInButton_, &QPushButton::clicked, this, [this] { SignInClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(signUp, &QPushButton::clicked, this, [this] { signIn_.OpenSignUpPage(); });
    connect(forgotten, &QPushButton::clicked, this, [this] { signIn_.OpenForgottenPasswordPage(); });
    UpdateButton();
}

bool SignInDialog::Run(ListeOptions& options, web::LobbySession& lobby, LobbyWindow* lobbyWindow,
                       QWidget* parent) {
    SignInDialog dialog(options, lobby, lobbyWindow, parent);
    return dialog.exec() == QDialog::Accepted;
}

// Reloads every field from signIn_ each time the dialog is shown. filling_ keeps the clear, the
// refill and the check-box changes from being reported as edits.
void SignInDialog::showEvent(QShowEvent* event) {
    const web::SignInFields fields = signIn_.Show();
    filling_ = true;
    nickname_->clear();
    for (const std::string& name : fields.remembered) {
        nickname_->addItem(QString::fromStdString(name));
    }
    nickname_->setEditText(QString::fromStdString(fields.nickname));
    password_->setText(QString::fromStdString(fields.password));
    autoLogin_->setChecked(fields.autoLogin);
    remember_->setChecked(fields.rememberPassword);
    filling_ = false;
    UpdateButton();
    nickname_->setFocus();
    QDialog::showEvent(event);
}

// Sets no filling_, so both changes reach signIn_ through the edit handlers, just as typing would.
void SignInDialog::FillAccount(const QString& nickname, const QString& password) {
    nickname_->setEditText(nickname);
    password_->setText(password);
    UpdateButton();
}

// Enables sign-in only for the values now in the fields; the rule itself belongs to
// web::SignIn::CanSignIn.
void SignInDialog::UpdateButton() {
    signInButton_->setEnabled(
        web::SignIn::CanSignIn(nickname_->currentText().toStdString(), password_->text().toStdString()));
}

// Rechecks CanSignIn because Enter in either field reaches this without going through the disabled
// button. The button stays disabled until UpdateButton runs at the end. On success the dialog
// hides, runs the lobby modally if there is one, and accepts only after that returns, so Run
// reports true after the lobby has closed.
void SignInDialog::SignInClick() {
    const std::string nickname = nickname_->currentText().toStdString();
    const std::string password = password_->text().toStdString();
    if (!web::SignIn::CanSignIn(nickname, password)) {
        return;
    }
    signInButton_->setEnabled(false);
    // SignInClicked sets this out-value when the fields should be emptied after a failed attempt.
    bool clearFields = false;
    const web::SignInOutcome outcome = signIn_.SignInClicked(nickname, password, autoLogin_->isChecked(),
                                                             remember_->isChecked(), clearFields);
    if (outcome == web::SignInOutcome::SignedIn) {
        hide();
        if (lobbyWindow_) {
            lobbyWindow_->exec();
        }
        accept();
        return;
    }
    // The fields are emptied under filling_ so the clearing is not reported to signIn_ as an edit.
    if (clearFields) {
        filling_ = true;
        nickname_->setEditText({});
        password_->clear();
        filling_ = false;
    }
    UpdateButton();
}

} // namespace quenlor
