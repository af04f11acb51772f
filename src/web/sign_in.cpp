// The sign-in dialog without widgets.
#include "web/sign_in.h"

#include "web/web_accounts.h"

namespace quenlor::web {

SignInFields SignIn::Show() {
    SignInFields fields;
    fields.autoLogin = options_.autoLogin;
    fields.rememberPassword = options_.rememberPassword;
    fields.remembered = RememberedNicknames(options_);
    // Only with auto-login do the fields start filled, from the account stored in logins[5];
    // otherwise both stay empty.
    if (options_.autoLogin) {
        fields.nickname = options_.logins[5].login;
        fields.password = options_.logins[5].password;
    }
    // Prefilled values do not count as typed, so a refused auto-login neither clears the fields
    // nor rewrites the saved account.
    typedByUser_ = false;
    lobby_.ClearPhoto();
    return fields;
}

void SignIn::NicknameEdited(const std::string& nickname) {
    options_.surname = nickname;
    typedByUser_ = true;
}

void SignIn::PasswordEdited(const std::string& password) {
    options_.password = password;
    typedByUser_ = true;
}

std::string SignIn::ChooseRemembered(const std::string& nickname) {
    std::string password = RememberedPassword(options_, nickname);
    options_.surname = nickname;
    options_.password = password;
    typedByUser_ = true;
    return password;
}

SignInOutcome SignIn::SignInClicked(const std::string& nickname, const std::string& password, bool autoLogin,
                                    bool rememberPassword, bool& clearFields) {
    clearFields = false;
    bool signedIn = false;
    // With an empty nickname or password no request goes out and the outcome is Refused, yet the
    // options are still saved below.
    if (CanSignIn(nickname, password)) {
        options_.surname = nickname;
        options_.password = password;
        // The competition list request reads the Surname and Password options, so they are set
        // just before it.
        signedIn = lobby_.RefreshCompetitions();
        clearFields = !signedIn && typedByUser_;
        if (signedIn && typedByUser_) {
            options_.autoLogin = autoLogin;
            options_.rememberPassword = rememberPassword;
            if (rememberPassword) {
                RememberAccount(options_, nickname, password);
            }
            SetDefaultAccount(options_, autoLogin, nickname, password);
        }
    }
    (void)options_.Save();
    // The mark is reset after each click, so the next attempt counts as typed only if a field
    // changes again.
    typedByUser_ = false;
    return signedIn ? SignInOutcome::SignedIn : SignInOutcome::Refused;
}

} // namespace quenlor::web
