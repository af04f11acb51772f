// The lobby's grids and the remembered accounts, from the records and options they come from.
#include "web/lobby_lists.h"
#include "web/web_accounts.h"

#include <gtest/gtest.h>

namespace quenlor::web {
namespace {

// Builds a record with the fixed cells "3/5" and "Open" and a display name of "Display " plus the
// nickname, so rows can be checked cell by cell while only the state varies between cases.
cJoueur Player(std::string nickname, std::string state) {
    cJoueur p;
    p.nickname = nickname;
    p.displayName = "Display " + nickname;
    p.column2 = "3/5";
    p.state = std::move(state);
    p.column4 = "Open";
    return p;
}

// The third cell is the state's text: fr gives Free, lk Linked, bs Playing.
TEST(LobbyLists, PlayerRowsFollowTheStateCode) {
    struct Case {
        const char* state;
        PlayerRow row;
    };
    const Case cases[] = {
        {"fr", {"ann", "3/5", "Free", "Open"}},
        {"lk", {"ann", "3/5", "Linked", "Open"}},
        {"bs", {"ann", "3/5", "Playing", "Open"}},
        // An unknown code adds no cell: the fourth column's text moves into the third.
        {"xx", {"ann", "3/5", "Open", ""}},
        {"", {"ann", "3/5", "Open", ""}},
    };
    for (const Case& c : cases) {
        // With false the first cell is the nickname; the next test passes true to get the display
        // name instead.
        const std::vector<PlayerRow> rows = PlayerRows({Player("ann", c.state)}, false);
        ASSERT_EQ(rows.size(), 1u) << c.state;
        EXPECT_EQ(rows[0], c.row) << c.state;
    }
}

TEST(LobbyLists, DisplayNamesAndEmptyLists) {
    const std::vector<PlayerRow> shown = PlayerRows({Player("ann", "fr"), Player("bob", "bs")}, true);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0][0], "Display ann");
    EXPECT_EQ(shown[1][0], "Display bob");
    // An empty record list still yields one row, a placeholder in the first cell and three empty
    // cells; NotConnectedRows has the same shape.
    EXPECT_EQ(PlayerRows({}, false), (std::vector<PlayerRow>{{"None connected player", "", "", ""}}));
    EXPECT_EQ(NotConnectedRows(), (std::vector<PlayerRow>{{"Not connected", "", "", ""}}));
}

TEST(LobbyLists, CompetitionRowsAndWhatTheyAllow) {
    // The last field is true only for the first record; the checks below show that true marks a
    // row "X", allows connecting and refuses sign-up, while false gives " " and the opposite.
    cCompetition open{"Open", 0, "http://s/game/", 0, "Martinican block game", true};
    cCompetition other{"Other", 0, "http://s/game/", 0, "Block game", false};
    const std::vector<CompetitionRow> rows = CompetitionRows({open, other});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mark, "X");
    EXPECT_EQ(rows[1].mark, " ");
    EXPECT_TRUE(IsConnectable(rows[0]));
    EXPECT_FALSE(CanSignUp(rows[0]));
    EXPECT_FALSE(IsConnectable(rows[1]));
    EXPECT_TRUE(CanSignUp(rows[1]));

    // With no records one placeholder row appears, and it allows neither connecting nor signing
    // up.
    const std::vector<CompetitionRow> none = CompetitionRows({});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].name, "None competition");
    EXPECT_FALSE(IsConnectable(none[0]));
    EXPECT_FALSE(CanSignUp(none[0]));
}

// Pairs 0 to 4 hold remembered accounts; pair 5 is the default account tested in the next test.
TEST(WebAccounts, RememberingFillsTheFirstFreeOrSamePair) {
    ListeOptions options;
    options.logins[0] = {"ann", "old"};
    options.logins[2] = {"cid", "c"};
    EXPECT_TRUE(RememberAccount(options, "ann", "new")); // the same nickname: its password changes
    EXPECT_EQ(options.logins[0], (LoginParameter{"ann", "new"}));
    // Pair 0 holds ann and pair 2 cid, so bob goes into pair 1, the first empty one.
    EXPECT_TRUE(RememberAccount(options, "bob", "b")); // the first empty pair
    EXPECT_EQ(options.logins[1], (LoginParameter{"bob", "b"}));
    // Nicknames come out in pair order with empty pairs skipped; an unknown nickname has an empty
    // password.
    EXPECT_EQ(RememberedNicknames(options), (std::vector<std::string>{"ann", "bob", "cid"}));
    EXPECT_EQ(RememberedPassword(options, "cid"), "c");
    EXPECT_EQ(RememberedPassword(options, "dan"), "");

    // A sixth nickname while five others are kept changes none of them.
    options.logins[3] = {"dan", "d"};
    options.logins[4] = {"eve", "e"};
    const ListeOptions before = options;
    // All five pairs are full and fay matches none of them, so RememberAccount returns false and
    // the options still equal the copy taken before.
    EXPECT_FALSE(RememberAccount(options, "fay", "f"));
    EXPECT_EQ(options, before);
}

TEST(WebAccounts, TheDefaultAccountFollowsAutoLogin) {
    ListeOptions options;
    // With auto-login on, the given account goes into pair 5; with it off, the same call empties
    // pair 5 whatever nickname and password it gets.
    SetDefaultAccount(options, true, "ann", "pw");
    EXPECT_EQ(options.logins[5], (LoginParameter{"ann", "pw"}));
    SetDefaultAccount(options, false, "ann", "pw");
    EXPECT_EQ(options.logins[5], (LoginParameter{"", ""}));
}

} // namespace
} // namespace quenlor::web
