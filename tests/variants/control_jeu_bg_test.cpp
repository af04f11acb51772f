// The Block game's controller: legal plays and the odds of its table talk.
#include "variants/jeu_bg.h"

#include "common/random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quenlor {
namespace {

// Builds a two-end line with only the end values set, every other Extremite field left at its
// default. The cases below use -1 for an end with nothing on it.
std::vector<Extremite> endsShowing(int a, int b) {
    std::vector<Extremite> ends(2);
    ends[0].value = a;
    ends[1].value = b;
    return ends;
}

// Each case is checked three ways: against the whole line and against each end alone. For example,
// 4-0 on ends showing 0 and 2 matches end 0 through its 0 and nothing on end 1, so it is playable
// anywhere and on end 0 only.
TEST(ControlJeuBgTest, LegalPlays) {
    struct Case {
        Domino domino;
        int end0;
        int end1;
        bool anywhere;
        bool onEnd0;
        bool onEnd1;
    };
    // The expectations are given per case, so "anywhere" need not be the OR of the two ends. In
    // the last row CanPlay is false even though end 1 alone takes 0-0.
    const Case cases[] = {
        {Domino(5, 3), 3, 5, true, true, true},    {Domino(6, 6), 3, 5, false, false, false},
        {Domino(6, 6), -1, -1, true, true, true}, // an empty line takes anything
        {Domino(4, 0), 0, 2, true, true, false},   {Domino(2, 1), 0, 2, true, false, true},
        {Domino(0, 0), 6, -1, false, false, true}, // only end 0 tells whether the line is empty
    };
    const ControlJeu_bg control;
    // Four seats, none knocked, asking for seat 0. These stay fixed so that only the domino and
    // the end values change from case to case.
    const std::vector<bool> knocked(4, false);
    for (const Case& c : cases) {
        const auto ends = endsShowing(c.end0, c.end1);
        EXPECT_EQ(control.CanPlay(c.domino, ends, knocked, 0), c.anywhere);
        EXPECT_EQ(control.CanPlayOnEnd(c.domino, 0, ends, knocked, 0), c.onEnd0);
        EXPECT_EQ(control.CanPlayOnEnd(c.domino, 1, ends, knocked, 0), c.onEnd1);
    }
    // End 2 lies past a two-end line, so it is refused even for a double that matches both ends.
    EXPECT_FALSE(control.CanPlayOnEnd(Domino(3, 3), 2, endsShowing(3, 3), knocked, 0));
}

// Players whose lists have the given number of reactions at every moment, named by seat,
// moment and index so a remark tells where it came from.
std::vector<Joueur> playersWith(int count, const std::vector<int>& reactionsPerMoment) {
    // Each seat gets a Regle with one EventOral per entry of reactionsPerMoment. Every file name
    // encodes seat s, moment m and reaction r, as in "players\\p2\\m1_0.wav". tally reads one
    // character after "\\m", so each moment index here is a single digit.
    std::vector<Joueur> players(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s) {
        Regle profile;
        for (std::size_t m = 0; m < reactionsPerMoment.size(); ++m) {
            EventOral event;
            for (int r = 0; r < reactionsPerMoment[m]; ++r) {
                event.reactions.push_back({"players\\p" + std::to_string(s) + "\\m" + std::to_string(m) +
                                           "_" + std::to_string(r) + ".wav"});
            }
            profile.oralEvents.push_back(event);
        }
        players[static_cast<std::size_t>(s)].SetRegle(profile);
    }
    return players;
}

// Runs the picker many times from a cleared controller; returns the share of runs that spoke
// and counts of speakers and moments.
struct Tally {
    // Share of runs that produced a remark, from 0 to 1.
    double spoke = 0;
    // Sized for four seats and ten moments, the largest tables any test here builds.
    std::vector<int> bySeat = std::vector<int>(4, 0);
    std::vector<int> byMoment = std::vector<int>(10, 0);
};

template <typename Pick>
Tally tally(Pick pick, int runs = 20000) {
    // Seeding before the runs and clearing after makes every tally repeatable and keeps the seed
    // from reaching later tests.
    SetRandomSeed(2024);
    ControlJeu_bg control;
    Tally t;
    int spoke = 0;
    for (int i = 0; i < runs; ++i) {
        // A remark stays until a spoken one replaces it, as the last test shows. Clearing it first
        // means an empty remark shows that this run was silent, not that the last one was.
        control.ClearRemark();
        pick(control);
        if (!control.remark.empty()) {
            ++spoke;
            ++t.bySeat[static_cast<std::size_t>(control.speaker)];
            const auto m = control.remark.find("\\m");
            // For "players\\p2\\m1_0.wav", find returns the backslash before "m", so m + 2 lands
            // on the digit '1'.
            ++t.byMoment[static_cast<std::size_t>(control.remark[m + 2] - '0')];
        }
    }
    ClearRandomSeed();
    t.spoke = static_cast<double>(spoke) / runs;
    return t;
}

// With n reactions at the opening moment the share of runs that speak is n/(n+1): one reaction
// gives 0.5, three give 0.75, and none gives 0.
TEST(ControlJeuBgTest, OpeningRemarkOddsAreNOverNPlusOne) {
    const auto one = playersWith(3, {1});
    EXPECT_NEAR(tally([&](ControlJeu_bg& c) { c.PickOpeningRemark(one, 1); }).spoke, 0.5, 0.02);
    const auto three = playersWith(3, {3});
    const Tally t = tally([&](ControlJeu_bg& c) { c.PickOpeningRemark(three, 1); });
    EXPECT_NEAR(t.spoke, 0.75, 0.02);
    for (int seat = 0; seat < 3; ++seat) { // any seat may greet
        // 0.75 of 20000 runs shared by three seats gives about 5000 each, so 4000 catches a seat
        // that is never or seldom picked.
        EXPECT_GT(t.bySeat[static_cast<std::size_t>(seat)], 4000);
    }
    const auto silent = playersWith(3, {0});
    EXPECT_EQ(tally([&](ControlJeu_bg& c) { c.PickOpeningRemark(silent, 1); }).spoke, 0);
}

TEST(ControlJeuBgTest, IdleRemarksStayRare) {
    // 2/5 * 100/600 + 3/5 * 100/500 with 100 sentences in each idle list.
    const auto players = playersWith(4, {0, 0, 0, 100, 100});
    const Tally t = tally([&](ControlJeu_bg& c) { c.PickIdleRemark(players); }, 60000);
    EXPECT_NEAR(t.spoke, 2.0 / 5 * 100 / 600 + 3.0 / 5 * 100 / 500, 0.006);
    // The two branches give about 2/5 * 1/6 ≈ 0.067 and 3/5 * 1/5 = 0.12. Moment 3 must be the
    // list heard more often of the two.
    EXPECT_GT(t.byMoment[3], t.byMoment[4]);
}

TEST(ControlJeuBgTest, PlayAndKnockAlwaysSpeakForThatSeat) {
    const auto players = playersWith(4, {0, 2, 3});
    // Moment 1 has two reactions, so every play remark must speak, for seat 2 and from moment 1.
    const Tally plays = tally([&](ControlJeu_bg& c) { c.PickPlayRemark(players, 2); }, 2000);
    EXPECT_EQ(plays.spoke, 1.0);
    EXPECT_EQ(plays.bySeat[2], 2000);
    EXPECT_EQ(plays.byMoment[1], 2000);
    // Knocks read moment 2, which has three reactions here.
    const Tally knocks = tally([&](ControlJeu_bg& c) { c.PickKnockRemark(players, 3); }, 2000);
    EXPECT_EQ(knocks.byMoment[2], 2000);
    EXPECT_EQ(knocks.bySeat[3], 2000);
}

TEST(ControlJeuBgTest, EndOfRoundAndMatchSplitThreeFifthsToWinners) {
    // Moments 5 to 9 each hold one sentence, so every end-of-round and end-of-match branch has
    // something to say.
    const auto players = playersWith(4, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1});
    const Tally round = tally([&](ControlJeu_bg& c) { c.PickRoundEndRemark(players, {0}, {1, 2, 3}); });
    EXPECT_EQ(round.spoke, 1.0);
    // Winners' lines (moment 5) come in about three runs out of five and losers' lines (moment 6)
    // in the other two.
    EXPECT_NEAR(round.byMoment[5] / 20000.0, 0.6, 0.02);
    EXPECT_NEAR(round.byMoment[6] / 20000.0, 0.4, 0.02);
    // Only seat 0 won, so every winner's line must come from seat 0.
    EXPECT_EQ(round.bySeat[0], round.byMoment[5]);

    // A blocked game where everyone ties has no losers: only the winners' branch speaks.
    const Tally tie = tally([&](ControlJeu_bg& c) { c.PickRoundEndRemark(players, {0, 1, 2, 3}, {}); });
    // The losers' share of about 0.4 now finds nobody to speak, so that share of runs stays
    // silent.
    EXPECT_NEAR(tie.spoke, 0.6, 0.02);

    const Tally match = tally([&](ControlJeu_bg& c) { c.PickMatchEndRemark(players, {2}, {0}); });
    EXPECT_NEAR(match.byMoment[7] / 20000.0, 0.6, 0.02);
    EXPECT_NEAR(match.byMoment[8] / 20000.0, 0.4, 0.02);
    // Every run speaks, and always for the single winner, seat 2, or the single loser, seat 0.
    EXPECT_EQ(match.bySeat[2] + match.bySeat[0], 20000);
}

TEST(ControlJeuBgTest, SharedDefeatSpeaksForAWinnerHalfTheTimeWithOneSentence) {
    // Only moment 9, the last one, has a sentence.
    const auto players = playersWith(4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    const Tally t = tally([&](ControlJeu_bg& c) { c.PickSharedDefeatRemark(players, {1, 3}, {0, 2}); });
    EXPECT_NEAR(t.spoke, 0.5, 0.02);
    // Seats 0 and 2 are the losers and never speak.
    EXPECT_EQ(t.bySeat[0] + t.bySeat[2], 0);
    // With no winners there is nobody for the shared-defeat remark to come from.
    EXPECT_EQ(tally([&](ControlJeu_bg& c) { c.PickSharedDefeatRemark(players, {}, {0}); }).spoke, 0);
}

TEST(ControlJeuBgTest, PendingRemarkIsOverwrittenOnlyByASpokenOne) {
    const auto players = playersWith(4, {0, 1, 0});
    ControlJeu_bg control;
    // A new controller reports seat 0 as speaker before anything is said; ClearRemark uses -1
    // instead.
    EXPECT_EQ(control.speaker, 0);
    control.PickPlayRemark(players, 2);
    EXPECT_EQ(control.remark, "players\\p2\\m1_0.wav");
    control.PickKnockRemark(players, 3); // empty list: unchanged
    // The knock remark found an empty list, so both the remark and the speaker keep seat 2's play
    // remark.
    EXPECT_EQ(control.speaker, 2);
    control.PickPlayRemark(players, 0);
    EXPECT_EQ(control.remark, "players\\p0\\m1_0.wav");

    // Players without a behaviour profile, or with fewer moments than asked, stay silent.
    std::vector<Joueur> bare(2);
    // Default players carry no Regle, so the play remark finds no list and leaves seat 0's remark
    // in place.
    control.PickPlayRemark(bare, 1);
    // These players have only three moments, so the moment the shared defeat reads lies past their
    // lists and nothing is said.
    control.PickSharedDefeatRemark(players, {1}, {});
    EXPECT_EQ(control.speaker, 0);
    control.ClearRemark();
    // ClearRemark both empties the remark and sets the speaker to -1.
    EXPECT_EQ(control.speaker, -1);
    EXPECT_TRUE(control.remark.empty());
}

} // namespace
} // namespace quenlor
