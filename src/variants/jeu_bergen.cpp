// Bergen, and the deal, opening and turn it shares with Double Bergen and Seven-Toed Pete.
#include "variants/jeu_bergen.h"

#include "common/interface_texts.h"
#include "common/random.h"

#include <algorithm>

namespace quenlor {
namespace {

// Seat 1 is the human's seat; when it is first to play after the opening, humanOpens is set.
constexpr int kHumanSeat = 1;

// Bergen's rules.
BergenRules bergenRules() {
    // DealCount reads perSeat for two, three and four seats, so Bergen deals 6, 6 and 5. Two
    // dominoes are then set aside, the lowest double's holder scores 2, and a match ends at 15
    // with two seats or at 10 with more.
    return BergenRules{
        .block = BlockRules{"Bergen", 28, 4},
        .perSeat = {6, 6, 5},
        .setAside = 2,
        .openingPoints = 2,
        .drawWhileAtLeast = 3,
        .opening = BergenRules::Opening::LowestDouble,
        .spinner = false,
        .showHandsWhenOut = true,
        .targetTwoSeats = 15,
        .targetMoreSeats = 10,
    };
}
constexpr int kMatchingEnds = 2;       // a play leaves both ends showing one number
constexpr int kMatchingDouble = 3;     // ... and one of those ends is a double
constexpr int kDoubleCapTwoSeats = 12; // from this score a matching double is worth only 2
constexpr int kDoubleCapMoreSeats = 7;
// Added by ScoreRound for the first round winner only.
constexpr int kRoundWinner = 2;
constexpr int kIdleExtra = 5;

} // namespace

// The shared deal, opening and turn

Jeu_bergenFamily::Jeu_bergenFamily(VueHolder& view, const ListeOptions& options, BergenRules rules,
                                   std::unique_ptr<ControlJeu> controller)
    : Jeu_bg(view, options, rules.block, std::move(controller)), bergen_(std::move(rules)) {}

// The aside pile is emptied before the base runs, so nothing from an earlier match or table
// remains.
void Jeu_bergenFamily::NewMatch() {
    setAside.clear();
    Jeu_bg::NewMatch();
}

void Jeu_bergenFamily::ClearTable() {
    setAside.clear();
    Jeu_bg::ClearTable();
}

// It is cleared first so that a deal made again for want of a double starts with an empty pile. If
// the boneyard runs out, Draw gives nothing and fewer dominoes are set aside.
void Jeu_bergenFamily::Deal() {
    setAside.clear();
    Jeu_bg::Deal();
    for (int k = 0; k < bergen_.setAside; ++k) {
        if (const std::optional<Domino> d = boneyard.Draw()) {
            setAside.push_back(*d);
        }
    }
}

int Jeu_bergenFamily::DealCount() const {
    // The seat count is clamped to 2..4 and then offset by 2: three seats read index 1, which is 6
    // in Bergen, and a count outside the range uses the nearest end.
    return bergen_.perSeat[static_cast<std::size_t>(std::clamp(playerCount, 2, 4) - 2)];
}

bool Jeu_bergenFamily::MatchTargetReached() const {
    const int target = playerCount == 2 ? bergen_.targetTwoSeats : bergen_.targetMoreSeats;
    // The match ends as soon as any seat reaches the target; with three seats in Bergen, a score
    // of 10 is enough.
    return std::any_of(players.begin(), players.end(),
                       [target](const Joueur& p) { return p.score >= target; });
}

bool Jeu_bergenFamily::PlaysAgain(const Domino& laid) const {
    (void)laid;
    // Here it always returns false, so through this definition PlayTurn never takes its play-again
    // branch.
    return false;
}

// The starter is ignored. The round opens freely or with the lowest double, and every way out of
// the loop leaves roundStarted set.
void Jeu_bergenFamily::StartRound(int starter) {
    (void)starter;
    // A deal without a double is dealt again; a loop rather than recursion keeps the stack flat.
    for (;;) {
        BeginRound();
        for (Joueur& p : players) {
            p.roundPoints = 0;
        }
        // If BeginRound has already started the round, no opening is made here.
        if (roundStarted) {
            break;
        }
        if (bergen_.opening == BergenRules::Opening::Free) {
            OpenFreely();
            break;
        }
        if (OpenWithLowestDouble()) {
            break;
        }
        CancelRound();
        Deal();
    }
    roundStarted = true;
}

bool Jeu_bergenFamily::OpenWithLowestDouble() {
    // The outer loop over values comes first, so the lowest double opens, and on a tie the lowest
    // seat opens. For example, if seat 2 holds [1-1] and seat 0 holds [3-3], seat 2 opens. Only
    // doubles up to six are looked for.
    for (int v = 0; v <= 6; ++v) {
        for (int seat = 0; seat < playerCount; ++seat) {
            Joueur& holder = players[static_cast<std::size_t>(seat)];
            const auto it = std::find_if(holder.hand.begin(), holder.hand.end(),
                                         [v](const Domino& d) { return d.first == v && d.second == v; });
            if (it == holder.hand.end()) {
                continue;
            }
            // PlayDomino redraws the hand of the current seat.
            currentSeat = seat;
            message =
                holder.name + " " + Tr("puts") + " [" + std::to_string(v) + "-" + std::to_string(v) + "]";
            DominoJoue move =
                holder.TakeFromHand(static_cast<int>(it - holder.hand.begin()), 0, ends[0].value);
            move.seat = seat;
            PlayDomino(move);
            // The opening points are added after PlayDomino and then recorded. The seat after the
            // opener plays first and counts as the round's starter.
            holder.score += bergen_.openingPoints;
            RecordScoresOfLastMove();
            View().RefreshScores();
            currentSeat = NextSeat(seat);
            humanOpens = currentSeat == kHumanSeat;
            View().RefreshScores();
            roundStarter = currentSeat;
            return true;
        }
    }
    return false;
}

void Jeu_bergenFamily::OpenFreely() {
    // In the first round, or with no stored starter, a random seat starts, which uses the
    // program's generator; otherwise the seat stored when the last round ended starts.
    currentSeat = roundNumber == 1 || nextStarter == -1 ? Random(playerCount) : nextStarter;
    humanOpens = currentSeat == kHumanSeat;
    View().RefreshScores();
    roundStarter = currentSeat;
}

// With showHandsWhenOut, WentOut settles the round; otherwise this seat alone wins and all others
// lose. Either way the seat that went out starts the next round.
void Jeu_bergenFamily::EndWentOut(int seat) {
    if (bergen_.showHandsWhenOut) {
        WentOut(seat);
    } else {
        roundWinners = {seat};
        roundLosers = OtherSeats(roundWinners);
        roundOver = true;
    }
    nextStarter = seat;
    roundStarter = seat;
}

void Jeu_bergenFamily::EndBlocked() {
    BlockedWinners();
    roundOver = true;
    std::fill(handVisible.begin(), handVisible.end(), true);
    // With a free opening the next starter is drawn at random, which again uses the generator.
    if (bergen_.opening == BergenRules::Opening::Free) {
        nextStarter = Random(playerCount);
    } else {
        // Kept for the record only: the lowest double opens every round.
        nextStarter = roundWinners.front();
        roundStarter = nextStarter;
    }
}

// The received move is ignored, and the move comes from GetMove. After the lay or knock, exactly
// one outcome follows: the seat went out, the game is blocked, the seat plays again, or the turn
// passes.
void Jeu_bergenFamily::PlayTurn(const std::optional<DominoJoue>& received) {
    (void)received;
    const auto turn = BeginTurn();
    if (!turn) {
        return;
    }
    const bool wasPending = turn->wasPending;
    const int seat = turn->seat;
    const DominoJoue move = GetMove(seat);
    Joueur& player = players[static_cast<std::size_t>(seat)];

    const bool laid = !move.knock && !move.waiting && move.domino.has_value();
    bool drew = false;
    if (laid) {
        const auto k = static_cast<std::size_t>(move.endIndex);
        // Spinner arms are added before the domino is laid, and only when the rule has a spinner,
        // the chosen end opened on a double and the two ends' last indexes differ.
        if (bergen_.spinner && ends[k].openedOnDouble && ends[0].lastIndex != ends[1].lastIndex) {
            AddSpinnerArms(move.endIndex);
        }
        LayMove(move);
        player.score += PointsForLaid(seat, move.endIndex);
        RecordScoresOfLastMove();
    } else if (move.knock) {
        AnnounceKnock(seat);
        drew = DrawOrKnock(seat, bergen_.drawWhileAtLeast);
    }

    if (player.hand.empty()) {
        EndWentOut(seat);
    } else if (std::all_of(knocked.begin(), knocked.end(), [](bool k) { return k; })) {
        EndBlocked();
    } else if (laid && PlaysAgain(*move.domino)) {
        // The others knocked on a line that has changed since: they must be asked again before
        // the game can count as blocked.
        std::fill(knocked.begin(), knocked.end(), false);
    } else if (laid || (move.knock && !drew)) {
        currentSeat = NextSeat(seat);
        if (move.knock) {
            RecordMove(move);
        }
    }

    // The round is scored before the match target is checked, so the round winner's points count
    // toward the target.
    if (roundOver) {
        ScoreRound();
    }
    CloseMatchAtTarget();
    restartMatch = false;
    EndOfTurnTalk();
    View().RefreshScores();
    // Set when the turn began with a pending flag that has since been cleared.
    pendingSeen = wasPending && !pendingFlag;
}

// Bergen

void ControlJeu_bergen::PickIdleRemark(const std::vector<Joueur>& players) {
    PickIdle(players, kIdleExtra, kIdleExtra);
}

Jeu_bergen::Jeu_bergen(VueHolder& view, const ListeOptions& options)
    : Jeu_bergenFamily(view, options, bergenRules(), std::make_unique<ControlJeu_bergen>()) {}

// The end index is ignored; only the two ends after the lay count. Different values score 0, and
// matching values with no double at the ends score 2. With a double they score 3, or 2 once the
// seat's score reaches the cap. For example, with three seats and ends 4 and [4-4], a score of 6
// earns 3 and a score of 7 earns 2.
int Jeu_bergen::PointsForLaid(int seat, int endIndex) const {
    (void)endIndex;
    const Extremite& a = ends[0];
    const Extremite& b = ends[1];
    if (a.value != b.value) {
        return 0;
    }
    if (!a.lastIsDouble && !b.lastIsDouble) {
        return kMatchingEnds;
    }
    const int cap = playerCount == 2 ? kDoubleCapTwoSeats : kDoubleCapMoreSeats;
    return players[static_cast<std::size_t>(seat)].score >= cap ? kMatchingEnds : kMatchingDouble;
}

void Jeu_bergen::ScoreRound() {
    // Only the first winner is paid, so a shared win pays one seat, and a round without winners
    // pays nothing.
    if (!roundWinners.empty()) {
        players[static_cast<std::size_t>(roundWinners.front())].score += kRoundWinner;
    }
}

} // namespace quenlor
