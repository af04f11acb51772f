// The lobby against a scripted server: the requests it sends and their counters, what every
// reply changes, rejections, damaged replies and being seated. The polling timer's tick is
// called by the tests, one request at a time.
#include "common/program_path.h"
#include "scripted_lobby_server.h"
#include "support/temp_dir.h"
#include "web/lobby_session.h"
#include "web/sign_in.h"

#include <gtest/gtest.h>

namespace quenlor::web {
namespace {

using testing::QueryValue;

// The connect reply most tests use: two player records, Ann with state fr and Bob with lk, then
// after "-" a second list holding Bob; the checks in the polling test show Bob's record becoming
// the row {"Bob", "0/0", "Linked", "Open"} and the only opponent.
constexpr const char* kConnected =
    "*01:[Ann Lee;Ann;1/2;;fr;Open;;1][Bob;Robert;0/0;;lk;Open;;0]*-[Bob;;0;0]*";

// Each test gets a fresh program folder, options and scripted server, so counters and files never
// carry over between tests.
class ScriptedLobby : public ::testing::Test {
protected:
    void SetUp() override {
        // Set first, so ProgramPath, used for the photo in the last test, resolves inside the
        // temporary folder.
        SetProgramFolder(dir_.path());
        options_.programDirectory = dir_.path().string() + "/";
        options_.iniPath = (dir_.path() / "param.ini").string();
        // The space in the nickname and the & in the password make the encoding of each request
        // value visible.
        options_.surname = "Ann Lee";
        options_.password = "pw&1";
        options_.serverPort = 2032;
        // Standing replies keyed by "req": "00" lists Open, marked Y and pointing at the scripted
        // game server, and Later, marked N; "5" brings no messages and "03" two empty player
        // lists. Tests use Queue for the reply to a single request.
        server_.Answer("00", "*00:[Open;0;" + server_.GameServer() +
                                 ";0;Martinican block game;Y;open][Later;0;" + server_.GameServer() +
                                 ";0;Block game;N;closed]*");
        server_.Answer("5", "*05:*");
        server_.Answer("03", "*03:*-*");
        // The events only record what the lobby reports, so tests can compare notices and seats
        // afterwards.
        lobby_.SetEvents({.notice = [this](const std::string& text) { notices_.push_back(text); },
                          .seated = [this](const SeatedAt& seat) { seated_.push_back(seat); }});
    }

    // Signs in, selects the first competition and connects with `reply` to the connect request.
    void Connect(const std::string& reply) {
        // Rows are numbered from 1, so SelectRow(1) picks Open, the competition marked Y; the
        // queued reply answers the coming "01" request.
        ASSERT_TRUE(lobby_.RefreshCompetitions());
        lobby_.SelectRow(1);
        server_.Queue("01", reply);
        lobby_.Connect();
    }

    // The "req" and "iop" of every lobby request after the first `from`.
    std::vector<std::pair<std::string, std::string>> LobbyRequests(std::size_t from = 0) const {
        std::vector<std::pair<std::string, std::string>> out;
        // Starting at `from` lets a case look only at the requests it caused itself.
        for (std::size_t i = from; i < server_.Targets().size(); ++i) {
            const std::string& t = server_.Targets()[i];
            // Only addresses starting with the lobby page count; the photo download under /files/
            // is left out.
            if (t.find("/game/page0.php") == 0) {
                out.emplace_back(QueryValue(t, "req"), QueryValue(t, "iop"));
            }
        }
        return out;
    }

    quenlor::testing::TempDir dir_;
    ListeOptions options_;
    testing::ScriptedLobbyServer server_;
    // Declared after options_ and server_, so both are built before the lobby that takes them.
    LobbySession lobby_{options_, WebEndpoints(server_.Site())};
    std::vector<std::string> notices_;
    std::vector<SeatedAt> seated_;
};

TEST_F(ScriptedLobby, CompetitionListsAndTheCurrentCompetition) {
    struct Case {
        const char* reply;
        bool signedIn;
        std::vector<std::string> names;
    };
    // Only a well-formed "00" reply counts as signed in; a rejection and an empty reply do not,
    // and all three leave the single placeholder row.
    const Case cases[] = {
        {"*00:*", true, {"None competition"}},
        {"*rj:id**", false, {"None competition"}},
        {"", false, {"None competition"}},
        // A record whose flag is not a number ends the list; the records before it stay.
        {"*00:[One;0;http://s/;0;Block game;Y;open][Two;x;http://s/;0;Block game;Y;open]*", true, {"One"}},
    };
    for (const Case& c : cases) {
        server_.Answer("00", c.reply);
        EXPECT_EQ(lobby_.RefreshCompetitions(), c.signedIn) << c.reply;
        std::vector<std::string> names;
        for (const CompetitionRow& row : lobby_.Rows()) {
            names.push_back(row.name);
        }
        EXPECT_EQ(names, c.names) << c.reply;
        // Whatever the reply, the first row stays selected.
        EXPECT_EQ(lobby_.SelectedRow(), 1);
        if (c.names[0] == "None competition") {
            EXPECT_FALSE(lobby_.ConnectEnabled()) << c.reply;
            EXPECT_FALSE(lobby_.SignUpEnabled()) << c.reply;
        }
    }

    // The stored choice becomes current only when the user is signed up for it.
    server_.Answer("00", "*00:[Open;0;http://s/;0;Block game;N;open][Mine;1;http://t/;0;Block game;Y;open]*");
    // Open is marked N in this reply, so naming it in the options gives no current competition and
    // the sign-up button shows.
    options_.webCompetition = "Open";
    lobby_.RefreshCompetitions();
    EXPECT_EQ(lobby_.CurrentCompetition(), nullptr);
    EXPECT_TRUE(lobby_.SignUpVisible());
    // Mine is marked Y, so it becomes current and, as the second row, the selected one.
    options_.webCompetition = "Mine";
    lobby_.RefreshCompetitions();
    ASSERT_NE(lobby_.CurrentCompetition(), nullptr);
    EXPECT_EQ(lobby_.CurrentCompetition()->serverAddress, "http://t/");
    EXPECT_EQ(lobby_.SelectedRow(), 2);
    EXPECT_FALSE(lobby_.SignUpVisible());

    // Selecting a row writes its name back into the options; Open being N, connecting is off and
    // signing up on.
    lobby_.SelectRow(1);
    EXPECT_EQ(options_.webCompetition, "Open");
    EXPECT_EQ(lobby_.CurrentCompetition(), nullptr);
    EXPECT_TRUE(lobby_.SignUpEnabled());
    EXPECT_FALSE(lobby_.ConnectEnabled());
    EXPECT_TRUE(notices_.size() == 0) << notices_.front();
}

TEST_F(ScriptedLobby, ConnectingAndOnePollingCycle) {
    Connect(kConnected);
    ASSERT_EQ(lobby_.State(), LobbyState::Connected);
    EXPECT_EQ(lobby_.Status(), "Connected - Waiting for opponents...");
    // Once connected the lobby polls, and refresh and connect stay off until it stops.
    EXPECT_TRUE(lobby_.Polling());
    EXPECT_FALSE(lobby_.ConnectEnabled());
    EXPECT_TRUE(lobby_.DisconnectEnabled());
    EXPECT_FALSE(lobby_.RefreshEnabled());
    ASSERT_EQ(lobby_.PlayerRows().size(), 2u);
    EXPECT_EQ(lobby_.PlayerRows()[1], (PlayerRow{"Bob", "0/0", "Linked", "Open"}));
    EXPECT_EQ(lobby_.Opponents(), (std::vector<std::string>{"Bob"}));

    // The connect request is the last target: the nickname's space becomes %20, the password's &
    // becomes %26, and the port comes from the options.
    const std::string& connect = server_.Targets().back();
    EXPECT_EQ(QueryValue(connect, "wsurnom"), "Ann%20Lee");
    EXPECT_EQ(QueryValue(connect, "wpassword"), "pw%261");
    EXPECT_EQ(QueryValue(connect, "wnomcomp"), "Open");
    EXPECT_EQ(QueryValue(connect, "wport"), "2032");

    // Row 2 is Bob; the empty list the polling brings moves the selection back to row 1.
    lobby_.SelectPlayerRow(2);
    for (int tick = 0; tick < 5; ++tick) {
        // The connect request carried iop 1; over these five ticks four "5" requests, a "07" and a
        // "03" follow, iop rising by one per request from 2 to 7, and PollStep ends back at 0.
        lobby_.Timer4Timer();
        EXPECT_TRUE(lobby_.Polling()) << tick;
    }
    EXPECT_EQ(lobby_.PollStep(), 0);
    using Requests = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(
        LobbyRequests(),
        (Requests{{"01", "1"}, {"5", "2"}, {"5", "3"}, {"5", "4"}, {"5", "5"}, {"07", "6"}, {"03", "7"}}));
    // A player list whose two lists are empty.
    EXPECT_EQ(lobby_.PlayerRows(), (std::vector<PlayerRow>{{"None connected player", "", "", ""}}));
    EXPECT_EQ(lobby_.SelectedPlayerRow(), 1);
}

// The new list puts Bob in row 2 again, now with state bs, so row 2 stays selected and shows
// Playing; Bob is still in the list after "-", so he stays the chosen opponent.
TEST_F(ScriptedLobby, APlayerListKeepsTheSelectedPlayer) {
    Connect(kConnected);
    lobby_.SelectPlayerRow(2);
    lobby_.SelectOpponent("Bob");
    server_.Answer("03", "*03:[Cid;C;0/0;;fr;Open;;0][Bob;B;0/0;;bs;Open;;0]*-[Bob;;0;0]*");
    for (int tick = 0; tick < 5; ++tick) {
        lobby_.Timer4Timer();
    }
    ASSERT_EQ(lobby_.PlayerRows().size(), 2u);
    EXPECT_EQ(lobby_.SelectedPlayerRow(), 2);
    EXPECT_EQ(lobby_.PlayerRows()[1][2], "Playing");
    EXPECT_EQ(lobby_.SelectedOpponent(), "Bob");
}

// A rejection of the connect request or of a poll leaves the lobby disconnected with its text,
// and the next connection counts on from the last "iop" sent.
TEST_F(ScriptedLobby, RejectionsDisconnect) {
    const std::string id =
        "Please enter your Zentorra nickname and password or if you don't get ones, join Zentorra Community.";
    struct Case {
        const char* req; // the request that is rejected
        const char* reply;
        std::string status;
        std::string notice;
    };
    // tm and ar put their text in both the status and a notice; id leaves the status "Not
    // connected" and gives its text only as a notice; an unknown code or a reply that is no lobby
    // record gives no notice at all.
    const Case cases[] = {
        {"01", "*rj:tm", "This competition is not opened now.", "This competition is not opened now."},
        {"01", "*rj:ar", "Wait one minute before reconnecting.", "Wait one minute before reconnecting."},
        {"01", "*rj:id", "Not connected", id},
        {"01", "*rj:zz", "Not connected", ""},
        {"01", "<html>busy</html>", "Not connected", ""},
        {"5", "*rj:tm", "This competition is not opened now.", "This competition is not opened now."},
        {"5", "*rj:ar", "Wait one minute before reconnecting.", "Wait one minute before reconnecting."},
        {"03", "*rj:id", "Not connected", id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.req) + " " + c.reply);
        notices_.clear();
        const std::size_t from = server_.Targets().size();
        // SavedCounter holds the last iop sent, so this case's first request must carry one more.
        const int firstIop = lobby_.SavedCounter() + 1;
        if (std::string(c.req) == "01") {
            Connect(c.reply);
        } else {
            Connect(kConnected);
            server_.Queue(c.req, c.reply);
            // The queued rejection answers the next request of that kind; the loop stops as soon
            // as the lobby leaves Connected, after five ticks at most.
            for (int tick = 0; tick < 5 && lobby_.State() == LobbyState::Connected; ++tick) {
                lobby_.Timer4Timer();
            }
        }
        EXPECT_EQ(lobby_.State(), LobbyState::NotConnected);
        EXPECT_FALSE(lobby_.Polling());
        EXPECT_EQ(lobby_.Status(), c.status);
        EXPECT_EQ(notices_,
                  c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
        // The player grid goes back to the single "Not connected" row.
        EXPECT_EQ(lobby_.PlayerRows(), NotConnectedRows());
        EXPECT_TRUE(lobby_.ConnectEnabled());
        EXPECT_FALSE(lobby_.DisconnectEnabled());
        const auto sent = LobbyRequests(from);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), (std::pair<std::string, std::string>{"01", std::to_string(firstIop)}));
        // After the rejection the saved counter equals the last iop this case sent, which the next
        // case's firstIop builds on.
        EXPECT_EQ(lobby_.SavedCounter(), std::stoi(sent.back().second));
    }
}

TEST_F(ScriptedLobby, DamagedRepliesLeavePollingGoing) {
    Connect(kConnected);
    // Four message requests, then the player list.
    const char* messages[] = {"*05:[x;a;b;1;;c]*", "*05:[1;a", "*0", "*05:[5;server;seated;notanumber;;r]*"};
    for (const char* reply : messages) {
        server_.Queue("5", reply);
        lobby_.Timer4Timer();
        EXPECT_EQ(lobby_.State(), LobbyState::Connected) << reply;
        EXPECT_TRUE(lobby_.Polling()) << reply;
    }
    EXPECT_TRUE(seated_.empty());
    // The player list: the rows read before the damaged record stay.
    server_.Queue("03", "*03:[Cid;C;0/0;;fr;Open;;0][Dan;D;0/0;;fr;Open;;zz]*-*");
    lobby_.Timer4Timer();
    EXPECT_TRUE(lobby_.Polling());
    // Dan's last field is not a number, so reading stops there and only Cid's row is kept.
    ASSERT_EQ(lobby_.PlayerRows().size(), 1u);
    EXPECT_EQ(lobby_.PlayerRows()[0][0], "Cid");
}

TEST_F(ScriptedLobby, ACode5MessageSeatsTheUserAndEndsTheReading) {
    Connect(kConnected);
    // As the checks below read a message record, the first field is the code and the fourth the
    // number, so the seat record's 42 becomes seat.message.number.
    server_.Queue("5", "*05:[1;Bob;hello;0;;x][5;server;You are seated at a table;42;;Martinican block game]"
                       "[1;Bob;after;0;;x]*");
    lobby_.Timer4Timer();
    ASSERT_EQ(seated_.size(), 1u);
    const SeatedAt& seat = seated_[0];
    EXPECT_EQ(seat.message.code, 5);
    EXPECT_EQ(seat.message.number, 42);
    EXPECT_EQ(seat.competition.name, "Open");
    // The competition comes from the current one and the values from the options, so the nickname
    // and the unencoded password appear as set in SetUp.
    EXPECT_EQ(seat.competition.gameLabel, "Martinican block game");
    EXPECT_EQ(seat.competition.serverAddress, server_.GameServer());
    EXPECT_EQ(seat.values.nickname, "Ann Lee");
    EXPECT_EQ(seat.values.password, "pw&1");
    EXPECT_EQ(seat.values.competition, "Open");
    EXPECT_EQ(seat.values.serverUrl, server_.GameServer());
    // The connect request used iop 1, so the "5" request that brought the seat carried 2.
    EXPECT_EQ(seat.lobbyCounter, 2);
    // Reading stops at the code-5 record: hello and the seat are kept, "after" is never read.
    ASSERT_EQ(lobby_.Messages().size(), 2u);
    EXPECT_EQ(lobby_.Messages()[0].text, "hello");
    // The lobby closes as the game starts: polling ends and the server is told.
    EXPECT_EQ(lobby_.State(), LobbyState::NotConnected);
    EXPECT_FALSE(lobby_.Polling());
    // Closing on the seat sends "02" as the last lobby request.
    EXPECT_EQ(LobbyRequests().back().first, "02");
}

TEST_F(ScriptedLobby, WithASessionTokenEveryRequestCarriesItAndResentMessagesCountOnce) {
    const std::string token = "00112233445566778899aabbccddeeff";
    // A "10" reply holding a token, asked for while connecting, puts the lobby in protected mode.
    server_.Answer("10", "*10:" + token + "*");
    Connect(kConnected);
    ASSERT_TRUE(lobby_.ProtectedMode());
    // The second reply repeats message 3; it is counted once, so there are two messages in all,
    // the last being "again".
    server_.Queue("5", "*05:[1;Bob;hello;0;3;x]*");
    server_.Queue("5", "*05:[1;Bob;hello;0;3;x][1;Bob;again;0;4;x]*");
    lobby_.Timer4Timer();
    lobby_.Timer4Timer();
    lobby_.Timer4Timer();
    ASSERT_EQ(lobby_.Messages().size(), 2u);
    EXPECT_EQ(lobby_.Messages()[1].text, "again");
    std::vector<std::string> acks;
    for (const std::string& t : server_.Targets()) {
        if (t.find("/game/page0.php") == 0) {
            // In protected mode each lobby request carries the token and proto 2, and the password
            // goes out empty.
            EXPECT_EQ(QueryValue(t, "wtoken"), token) << t;
            EXPECT_EQ(QueryValue(t, "wpassword"), "") << t;
            EXPECT_EQ(QueryValue(t, "proto"), "2") << t;
            if (QueryValue(t, "req") == "5") {
                acks.push_back(QueryValue(t, "wack"));
            }
        }
    }
    // Each "5" request sends in wack the fifth field of the last message received: 0 before any,
    // then 3, then 4; the third tick got the standing empty reply.
    EXPECT_EQ(acks, (std::vector<std::string>{"0", "3", "4"}));
    // Another password in the options: the token no longer stands for the account.
    options_.password = "other";
    // The token was given for the old password, so changing the password in the options ends
    // protected mode.
    EXPECT_FALSE(lobby_.ProtectedMode());
}

TEST_F(ScriptedLobby, DisconnectAndConnectAgain) {
    Connect(kConnected);
    lobby_.Timer4Timer();
    // After a disconnect by the user the lobby is stopped, and refreshing and choosing
    // competitions are on again.
    lobby_.Disconnect();
    EXPECT_EQ(lobby_.State(), LobbyState::NotConnected);
    EXPECT_FALSE(lobby_.Polling());
    EXPECT_TRUE(lobby_.LobbyStopped());
    EXPECT_EQ(lobby_.Status(), "Not connected");
    EXPECT_TRUE(lobby_.RefreshEnabled());
    EXPECT_TRUE(lobby_.CompetitionsEnabled());
    const std::size_t from = server_.Targets().size();
    server_.Queue("01", kConnected);
    lobby_.Connect();
    // No rejection was kept: "iop" starts again from 0 + 1.
    ASSERT_FALSE(LobbyRequests(from).empty());
    EXPECT_EQ(LobbyRequests(from).front(), (std::pair<std::string, std::string>{"01", "1"}));
    EXPECT_EQ(lobby_.State(), LobbyState::Connected);
    // Close sends "02" as its last request and stops polling, as being seated does.
    lobby_.Close();
    EXPECT_EQ(LobbyRequests().back().first, "02");
    EXPECT_FALSE(lobby_.Polling());
}

TEST_F(ScriptedLobby, AnInvalidNicknameNeverReachesTheServer) {
    ASSERT_TRUE(lobby_.RefreshCompetitions());
    // Each of the four characters alone makes the nickname invalid.
    for (const char* nickname : {"a*b", "a;b", "a]b", "a&b"}) {
        options_.surname = nickname;
        const std::size_t from = server_.Targets().size();
        notices_.clear();
        // Connect refuses before sending anything: the status and one notice carry the
        // invalid-nickname text, and no lobby request is made.
        lobby_.Connect();
        EXPECT_EQ(lobby_.State(), LobbyState::NotConnected) << nickname;
        EXPECT_EQ(lobby_.Status(), "Invalid nickname. No * & ; ] please.") << nickname;
        EXPECT_EQ(notices_, std::vector<std::string>{"Invalid nickname. No * & ; ] please."}) << nickname;
        EXPECT_TRUE(LobbyRequests(from).empty()) << nickname;
    }
}

TEST_F(ScriptedLobby, SignInKeepsTypedAccountsAndEmptiesRefusedFields) {
    SignIn signIn(options_, lobby_);
    // Auto-login with a default account in pair 5 fills the nickname box from it.
    options_.autoLogin = true;
    options_.logins[5] = {"Ann Lee", "pw&1"};
    SignInFields fields = signIn.Show();
    EXPECT_EQ(fields.nickname, "Ann Lee");
    EXPECT_TRUE(fields.autoLogin);
    bool clear = true;

    // Typed fields the server refuses are emptied; filled ones are left.
    server_.Queue("00", "*rj:id**");
    // The queued rejection answers the competition request that signing in makes; the third and
    // fourth arguments are the auto-login and remember-password ticks, and clear tells whether the
    // boxes are to be emptied, which is not the case here since the fields came from the options.
    EXPECT_EQ(signIn.SignInClicked("Ann Lee", "pw&1", true, false, clear), SignInOutcome::Refused);
    EXPECT_FALSE(clear);
    // Editing the password changes the options at once, and after this typed edit the next refusal
    // sets clear.
    signIn.PasswordEdited("typo");
    EXPECT_EQ(options_.password, "typo");
    server_.Queue("00", "*rj:id**");
    EXPECT_EQ(signIn.SignInClicked("Ann Lee", "typo", true, false, clear), SignInOutcome::Refused);
    EXPECT_TRUE(clear);

    // Signed in with typed fields: the boxes and the account are kept.
    signIn.NicknameEdited("Bob");
    // A success with auto-login off and remember on stores Bob in pair 0, empties the default pair
    // 5 and makes Bob the options' nickname.
    EXPECT_EQ(signIn.SignInClicked("Bob", "secret", false, true, clear), SignInOutcome::SignedIn);
    EXPECT_FALSE(clear);
    EXPECT_FALSE(signIn.TypedByUser());
    EXPECT_FALSE(options_.autoLogin);
    EXPECT_TRUE(options_.rememberPassword);
    EXPECT_EQ(options_.logins[0], (LoginParameter{"Bob", "secret"}));
    EXPECT_EQ(options_.logins[5], (LoginParameter{"", ""}));
    EXPECT_EQ(options_.surname, "Bob");
    // Shown again, the nickname box starts empty and Bob is offered as remembered; choosing him
    // returns his password and counts as typed.
    fields = signIn.Show();
    EXPECT_EQ(fields.nickname, "");
    EXPECT_EQ(fields.remembered, std::vector<std::string>{"Bob"});
    EXPECT_EQ(signIn.ChooseRemembered("Bob"), "secret");
    EXPECT_TRUE(signIn.TypedByUser());
}

TEST_F(ScriptedLobby, SitePagesCarryEncodedValues) {
    std::vector<std::pair<std::string, std::string>> opened;
    // openPage receives a page address and a home address; only that event is set here.
    lobby_.SetEvents({.openPage = [&](const std::string& url, const std::string& home) {
        opened.emplace_back(url, home);
    }});
    options_.universLanguage = "fr";
    lobby_.OpenContactPage();
    ASSERT_EQ(opened.size(), 1u);
    // Both addresses carry the encoded nickname and password and the language; the contact page is
    // opt 16 and its home opt 10.
    EXPECT_EQ(opened[0].first, server_.Site() + "red/index.php?lg=Ann%20Lee&pw=pw%261&dwl=1&opt=16&lang=fr");
    EXPECT_EQ(opened[0].second, server_.Site() + "red/index.php?lg=Ann%20Lee&pw=pw%261&dwl=1&opt=10&lang=fr");
    lobby_.OpenPhotoPage();
    // The photo page is opt 15 and also carries ver.
    EXPECT_EQ(opened.back().first.substr(opened.back().first.find("&opt=")), "&opt=15&lang=fr&ver=2.3.0");
    ASSERT_TRUE(lobby_.RefreshCompetitions());
    // Row 2 is Later, marked N, and the sign-up page, opt 18, names it in comp.
    lobby_.SelectRow(2);
    lobby_.OpenSignUpPage();
    EXPECT_EQ(opened.back().first.substr(opened.back().first.find("&opt=")), "&opt=18&lang=fr&comp=Later");
}

TEST_F(ScriptedLobby, TheOwnPhotoIsKeptOnlyWhenItHoldsAPicture) {
    // The photo lies under the program folder set in SetUp, in players\net, named after the
    // nickname.
    const std::filesystem::path photo = ProgramPath("players\\net") / "Ann Lee.jpg";
    // The reply for requests without "req" serves the photo download; 100 bytes are kept as the
    // photo.
    server_.Answer("", std::string(100, 'j'));
    ASSERT_TRUE(lobby_.RefreshCompetitions());
    EXPECT_EQ(lobby_.Photo(), photo);
    EXPECT_EQ(std::filesystem::file_size(photo), 100u);
    // The download address encodes the nickname's space as %20.
    EXPECT_NE(server_.Targets().back().find("/files/players/community/Ann%20Lee.jpg"), std::string::npos);

    // A 70-byte reply is not kept: the photo path is cleared and the earlier file removed.
    server_.Answer("", std::string(70, 'j'));
    lobby_.RefreshPhoto();
    EXPECT_EQ(lobby_.Photo(), std::filesystem::path());
    EXPECT_FALSE(std::filesystem::exists(photo));

    // A nickname that would leave players\net\ is never fetched nor written.
    for (const char* nickname : {"../../escape", "..\\escape", "a/b", ".."}) {
        // PhotoFile gives no path for these nicknames, and RefreshPhoto then sends no request at
        // all.
        EXPECT_FALSE(PhotoFile(nickname).has_value()) << nickname;
        options_.surname = nickname;
        const std::size_t before = server_.Targets().size();
        lobby_.RefreshPhoto();
        EXPECT_EQ(server_.Targets().size(), before) << nickname;
    }
}

} // namespace
} // namespace quenlor::web
