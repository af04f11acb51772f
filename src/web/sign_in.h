// The sign-in dialog without widgets: what its fields show, what typing changes in the options,
// and what a "Sign in" click does with the competition list's answer.
#pragma once

#include "web/lobby_session.h"

#include <string>
#include <vector>

namespace quenlor::web {

// The dialog's fields as it appears.
struct SignInFields {
    std::string nickname;
    std::string password;
    bool autoLogin = false;
    bool rememberPassword = false;
    std::vector<std::string> remembered; // the nickname field's drop-down list
};

enum class SignInOutcome {
    Refused,  // not signed in: the dialog stays
    SignedIn, // the lobby opens
};

class SignIn {
public:
    SignIn(ListeOptions& options, LobbySession& lobby) : options_(options), lobby_(lobby) {}

    // On show: empty fields (the default account with auto-login), the two boxes from the
    // options, the remembered nicknames; the lobby's photo is cleared.
    SignInFields Show();

    // Typing, changing a field or choosing a remembered nickname marks the fields as the
    // user's; each change goes into the "Surname" or "Password" option at once.
    void NicknameEdited(const std::string& nickname);
    void PasswordEdited(const std::string& password);
    // The password remembered with `nickname`, which now fills both fields.
    std::string ChooseRemembered(const std::string& nickname);
    bool TypedByUser() const { return typedByUser_; }

    static bool CanSignIn(const std::string& nickname, const std::string& password) {
        return !nickname.empty() && !password.empty();
    }

    // "Sign in": asks for the competition list with these fields. Signed in with typed fields,
    // the two boxes and the account are kept as they ask. `clearFields` tells the dialog to
    // empty typed fields the server refused.
    SignInOutcome SignInClicked(const std::string& nickname, const std::string& password, bool autoLogin,
                                bool rememberPassword, bool& clearFields);

    // The site's sign-up and "Forgot your password?" pages.
    void OpenSignUpPage() { lobby_.OpenPage(9); }
    void OpenForgottenPasswordPage() { lobby_.OpenPage(14); }

private:
    ListeOptions& options_;
    LobbySession& lobby_;
    bool typedByUser_ = false;
};

} // namespace quenlor::web
