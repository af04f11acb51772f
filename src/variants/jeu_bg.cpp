// The Block game and its controller.
#include "variants/jeu_bg.h"

#include "common/interface_texts.h"
#include "common/random.h"
#include "options/liste_options.h"
#include "players/joueur_profile.h"
#include "players/tactic_chooser.h"
#include "variants/expert_player.h"

#include <algorithm>

namespace quenlor {
namespace {

constexpr int kIdleFirstExtra = 400;
constexpr int kIdleSecondExtra = 500;
// The human's seat. CreateLocalPlayers builds it with CreateLocal and the "Player name" option,
// and each deal shows only this seat's hand.
constexpr int kHumanSeat = 1;

// Writes a domino as "[a-b]" in its own order of halves for the "puts" messages, for example
// Domino(6, 4) gives "[6-4]".
std::string bracket(const Domino& d) {
    return "[" + std::to_string(d.first) + "-" + std::to_string(d.second) + "]";
}

} // namespace

// Controller

bool ControlJeu_bg::CanPlay(const Domino& domino, const std::vector<Extremite>& ends,
                            const std::vector<bool>& knocked, int seat) const {
    (void)knocked;
    (void)seat;
    // The knock flags and the seat play no part here: any domino that matches some end is
    // playable, whoever holds it.
    return MatchesSomeEnd(domino, ends);
}

bool ControlJeu_bg::CanPlayOnEnd(const Domino& domino, int endIndex, const std::vector<Extremite>& ends,
                                 const std::vector<bool>& knocked, int seat) const {
    (void)knocked;
    (void)seat;
    return MatchesEnd(domino, endIndex, ends);
}

void ControlJeu_bg::PickOpeningRemark(const std::vector<Joueur>& players, int seat) {
    (void)seat;
    // The seat passed in is ignored. The match-start remark goes through PickSometimes for a seat
    // drawn by Random over the player count.
    PickSometimes(players, Random(static_cast<int>(players.size())), static_cast<int>(Moment::MatchStart), 1);
}

void ControlJeu_bg::PickIdleRemark(const std::vector<Joueur>& players) {
    PickIdle(players, kIdleFirstExtra, kIdleSecondExtra);
}

void ControlJeu_bg::PickKnockRemark(const std::vector<Joueur>& players, int seat) {
    PickAlways(players, seat, static_cast<int>(Moment::Knock));
}

void ControlJeu_bg::PickPlayRemark(const std::vector<Joueur>& players, int seat) {
    PickAlways(players, seat, static_cast<int>(Moment::Play));
}

// Construction

Jeu_bg::Jeu_bg(VueHolder& view, const ListeOptions& options)
    : Jeu_bg(view, options, BlockRules{"Block game", 28, 4}, std::make_unique<ControlJeu_bg>()) {}

Jeu_bg::Jeu_bg(VueHolder& view, const ListeOptions& options, BlockRules rules,
               std::unique_ptr<ControlJeu> controller, Seating seating)
    : Jeu(view, options), rules_(std::move(rules)) {
    ruleName = rules_.ruleName;
    // Seat 1 is the human: a count the options cannot hold would leave no seat for it.
    playerCount = rules_.seats > 0 ? rules_.seats : std::clamp(options.numberOfPlayers, 2, 4);
    // Both per-seat vectors must be sized before CreateLocalPlayers, which writes handVisible by
    // seat.
    handVisible.assign(static_cast<std::size_t>(playerCount), false);
    knocked.assign(static_cast<std::size_t>(playerCount), false);
    // Every round starts with two ends; Deal sets them up again with their directions and run
    // limit.
    ends.assign(2, Extremite());
    if (seating == Seating::Local) {
        CreateLocalPlayers();
        for (int seat = 0; seat < playerCount; ++seat) {
            View().SetPlayerPhoto(seat, players[static_cast<std::size_t>(seat)].seatPhoto);
        }
    }
    // The view takes ownership of the controller, so it is set after the photos and before the
    // drop markers, which follow the end count.
    View().controller = std::move(controller);
    View().dropMarkers.assign(ends.size(), false);
}

void Jeu_bg::CreateLocalPlayers() {
    const ListeOptions& o = Options();
    // Indexed by seat: seat 0 reads the left file, 1 the human's, 2 the right and 3 the opposite.
    // Two seats use only the left and the human's files.
    const std::string files[] = {o.leftPlayerFile, o.meFile, o.rightPlayerFile, o.oppositePlayerFile};
    players.clear();
    webGame = 0;
    for (int seat = 0; seat < playerCount; ++seat) {
        // Each seat's profile path is the seat file under "players" with a backslash separator.
        const std::string path = "players\\" + files[seat];
        handVisible[static_cast<std::size_t>(seat)] = seat == kHumanSeat;
        if (seat == kHumanSeat) {
            Joueur human = CreateLocal(o.playerName, ruleName, true, o.applyTactic, seat, path);
            human.name = o.playerName;
            players.push_back(std::move(human));
        } else {
            players.push_back(CreateComputer(path, ruleName, true, o.applyTactic, seat));
        }
    }
    playedDominoes.clear();
    matchOver = false;
}

// Match and round

void Jeu_bg::NewMatch() {
    // A nextStarter of -1 makes the next StartRound open with the highest double rather than hand
    // the lead to a chosen seat.
    roundNumber = 0;
    nextStarter = -1;
    for (Joueur& p : players) {
        p.score = 0;
    }
    std::fill(handVisible.begin(), handVisible.end(), false);
    // A fresh boneyard of rules_.setSize dominoes; Deal shuffles it or replaces it with a scripted
    // order.
    boneyard = Paquet(rules_.setSize);
    playedDominoes.clear();
    matchOver = false;
    roundStarted = false;
}

int Jeu_bg::DealCount() const {
    // Two seats get 7 dominoes each, three or four seats get 5. With a 28-domino set, 8 or 13 are
    // left.
    return playerCount == 2 ? 7 : 5;
}

void Jeu_bg::ShuffleOrScript() {
    // Each scripted deal is used once, in the order it was queued, and becomes the boneyard's
    // order as given. With none left, dealing shuffles again.
    if (scriptedDeals.empty()) {
        boneyard.Shuffle();
        return;
    }
    boneyard.dominoes = scriptedDeals.front();
    scriptedDeals.pop_front();
}

void Jeu_bg::DealHands(int perSeat) {
    // Round-robin: one domino to each seat per pass, and k is the position in the hand handed to
    // the view. If the boneyard runs dry mid-pass, the deal stops there and earlier seats keep one
    // domino more.
    for (int k = 0; k < perSeat; ++k) {
        for (int seat = 0; seat < playerCount; ++seat) {
            const std::optional<Domino> d = boneyard.Draw();
            if (!d) {
                return;
            }
            Joueur& player = players[static_cast<std::size_t>(seat)];
            player.ReceiveDomino(*d);
            View().AddToHand(seat, k, handVisible[static_cast<std::size_t>(seat)], *d);
        }
    }
}

void Jeu_bg::Deal() {
    ends.assign(2, Extremite());
    ends[0].direction = 2;
    ends[1].direction = 0;
    for (Extremite& end : ends) {
        // The end's run limit comes from the variant's rules, for example 6 for the Cuban game.
        end.runLimit = rules_.runLimit;
    }
    View().dropMarkers.assign(ends.size(), false);
    View().RebuildScene(false);
    for (int seat = 0; seat < playerCount; ++seat) {
        handVisible[static_cast<std::size_t>(seat)] = seat == kHumanSeat;
    }
    message.clear();
    roundOver = false;
    for (Joueur& p : players) {
        p.ClearHand();
    }
    // A count of 0 leaves the boneyard untouched, neither shuffled nor dealt from.
    if (DealCount() > 0) {
        ShuffleOrScript();
        DealHands(DealCount());
    }
    message.clear();
    // Cleared so the next StartRound runs its opening.
    roundStarted = false;
}

bool Jeu_bg::OpenWithHighestDouble(std::size_t searchDepth) {
    // Values go from 6 down to 0, and for each value the seats are searched in seat order. The
    // first double found is laid. Example: seat 0 holds 3-3 and seat 2 holds 5-5, so seat 2 lays
    // 5-5. SIZE_MAX searches whole hands.
    for (int v = 6; v >= 0; --v) {
        for (int seat = 0; seat < playerCount; ++seat) {
            const auto& hand = players[static_cast<std::size_t>(seat)].hand;
            for (std::size_t i = 0; i < hand.size() && i < searchDepth; ++i) {
                if (hand[i].first == v && hand[i].second == v) {
                    // currentSeat is set before PlayDomino so the domino is laid as this seat's.
                    currentSeat = seat;
                    DominoJoue move = players[static_cast<std::size_t>(seat)].TakeFromHand(
                        static_cast<int>(i), 0, ends[0].value);
                    move.seat = seat;
                    if (!quiet) {
                        message = players[static_cast<std::size_t>(seat)].name + " " + Tr("puts") + " " +
                                  bracket(Domino(v, v));
                    }
                    PlayDomino(move);
                    return true;
                }
            }
        }
    }
    return false;
}

void Jeu_bg::BeginRound() {
    // The count goes up before the opening. CancelRound takes it back when the deal holds no
    // double, so a redealt round keeps its number.
    ++roundNumber;
    pendingFlag = false;
    roundWinners.clear();
    roundLosers.clear();
    Randomize();
    ResetTableTalk();
    View().pickedIndex = -1;
    ClearHistory();
    passes.clear();
    std::fill(knocked.begin(), knocked.end(), false);
    View().RefreshScores();
    message.clear();
}

void Jeu_bg::StartRound(int starter) {
    // A deal without a double is dealt again; a loop rather than recursion keeps the stack flat.
    for (;;) {
        BeginRound();
        if (roundStarted) {
            break;
        }
        // First round of a match: the holder of the highest double lays it at once, and the seat
        // after it plays next. Later rounds: the seat chosen by ScoreRound leads onto an empty
        // table.
        if (nextStarter == -1) {
            if (!OpenWithHighestDouble(SIZE_MAX)) {
                // No seat holds a double: the round is cancelled, then redealt and begun again.
                CancelRound();
                Deal();
                continue;
            }
            View().RefreshScores();
            roundStarter = currentSeat;
            currentSeat = NextSeat(currentSeat);
            humanOpens = currentSeat == kHumanSeat;
            View().RefreshScores();
        } else {
            currentSeat = nextStarter;
            roundStarter = nextStarter;
            View().RefreshScores();
            humanOpens = currentSeat == kHumanSeat;
        }
        break;
    }
    (void)starter;
    roundStarted = true;
}

int Jeu_bg::NextSeat(int seat) const {
    // Seats count down and wrap around, so with 4 seats the order is 1, 0, 3, 2, 1.
    return seat == 0 ? playerCount - 1 : seat - 1;
}

// Turns

DominoJoue Jeu_bg::ChooseMove(int seat) {
    (void)seat;
    if (AsksForExpert(*this)) {
        return ChooseExpertMove(*this);
    }
    return ChooseComputerMove(*this);
}

DominoJoue Jeu_bg::GetMove(int seat) {
    Joueur& player = players[static_cast<std::size_t>(seat)];
    const ControlJeu& control = Controller();
    // The side is 1 when the end shows the domino's first half and 2 otherwise. Example: an end
    // showing 4 gives side 1 for 4-6 and side 2 for 6-4.
    const auto sideOn = [this](const Domino& d, int end) {
        return ends[static_cast<std::size_t>(end)].value == d.first ? 1 : 2;
    };

    if (player.kind == kComputer) {
        DominoJoue move = ChooseMove(seat);
        // A knock or an empty choice is returned as it is, with the hand untouched.
        if (move.knock || !move.domino) {
            return move;
        }
        // The end the chooser named when it takes the domino (the searcher names one); else the
        // first that does, in end order.
        const bool named = move.endIndex >= 0 && move.endIndex < static_cast<int>(ends.size()) &&
                           control.CanPlayOnEnd(*move.domino, move.endIndex, ends, knocked, seat);
        // This runs only when the named end is missing or cannot take the domino. It then takes
        // the first end, in end order, that accepts it.
        for (int end = 0; end < static_cast<int>(ends.size()) && !named; ++end) {
            if (control.CanPlayOnEnd(*move.domino, end, ends, knocked, seat)) {
                move.endIndex = end;
                break;
            }
        }
        move.side = sideOn(*move.domino, move.endIndex);
        // The computer's domino leaves the hand here, by the hand index the chooser reported, so
        // that index must refer to the hand as it is now.
        player.hand.erase(player.hand.begin() + move.handIndex);
        return move;
    }

    // Whether the human knocks is decided here from the hand, not by the view: with nothing
    // playable the knock comes at once.
    const bool canPlay = std::any_of(player.hand.begin(), player.hand.end(), [&](const Domino& d) {
        return control.CanPlay(d, ends, knocked, seat);
    });
    if (!canPlay) {
        return DominoJoue::Knock(seat);
    }
    VueJeu& v = View();
    if (!v.moveReady) {
        // No selection yet: PlayTurn neither lays nor knocks, so currentSeat stays and the same
        // seat is asked again.
        return DominoJoue::Waiting(seat);
    }
    // Cleared before the checks, so a stale selection is used up once and not tried again.
    v.moveReady = false;
    // The view only offers legal moves; anything else is a stale selection and is ignored.
    if (v.moveHandIndex < 0 || v.moveHandIndex >= static_cast<int>(player.hand.size()) ||
        v.moveEndIndex < 0 || v.moveEndIndex >= static_cast<int>(ends.size())) {
        return DominoJoue::Waiting(seat);
    }
    DominoJoue move;
    move.domino = player.hand[static_cast<std::size_t>(v.moveHandIndex)];
    move.handIndex = v.moveHandIndex;
    move.seat = currentSeat;
    move.endIndex = v.moveEndIndex;
    move.side = sideOn(*move.domino, move.endIndex);
    player.hand.erase(player.hand.begin() + move.handIndex);
    return move;
}

void Jeu_bg::LayMove(const DominoJoue& move) {
    // The seat is taken before PlayDomino, and the message names the domino as it was recorded in
    // playedDominoes.
    const int seat = currentSeat;
    Controller().PickPlayRemark(players, seat);
    PlayDomino(move);
    if (!quiet) {
        message = players[static_cast<std::size_t>(seat)].name + " " + Tr("puts") + " " +
                  bracket(*playedDominoes.back().domino);
    }
    // A seat that lays clears its knock. The round is blocked only when every seat's latest action
    // is a knock.
    knocked[static_cast<std::size_t>(seat)] = false;
}

std::vector<int> Jeu_bg::OtherSeats(const std::vector<int>& seats) const {
    // Seats in ascending order that are not in `seats`. Duplicates in `seats` change nothing.
    std::vector<int> others;
    for (int seat = 0; seat < playerCount; ++seat) {
        if (std::find(seats.begin(), seats.end(), seat) == seats.end()) {
            others.push_back(seat);
        }
    }
    return others;
}

void Jeu_bg::WentOut(int seat) {
    roundWinners = {seat};
    roundLosers = OtherSeats(roundWinners);
    std::fill(handVisible.begin(), handVisible.end(), true);
    // The went-out seat is the only winner; every other seat loses and every hand is shown.
    roundOver = true;
}

void Jeu_bg::BlockedWinners() {
    // Seat 0 is the first best, and each later seat is compared with the current best's pips.
    // Example: pips 12, 9, 9, 15 give winners {1, 2} and losers {0, 3}. Setting roundOver is left
    // to PlayTurn.
    roundWinners = {0};
    for (int seat = 1; seat < playerCount; ++seat) {
        const int pips = players[static_cast<std::size_t>(seat)].HandPips();
        const int best = players[static_cast<std::size_t>(roundWinners.front())].HandPips();
        if (pips < best) {
            roundWinners = {seat};
        } else if (pips == best) {
            roundWinners.push_back(seat);
        }
    }
    roundLosers = OtherSeats(roundWinners);
}

void Jeu_bg::ScoreRound() {
    // Only a single winner scores: the other hands' pips minus its own. Example: went out with 0,
    // others at 10, 7 and 3, so +20. A tie on a block scores nothing.
    if (roundWinners.size() == 1) {
        const int w = roundWinners.front();
        int others = 0;
        for (int seat = 0; seat < playerCount; ++seat) {
            if (seat != w) {
                others += players[static_cast<std::size_t>(seat)].HandPips();
            }
        }
        Joueur& winner = players[static_cast<std::size_t>(w)];
        winner.score += others - winner.HandPips();
    }
    // The next round's leader is the seat after this round's starter, counted down as in NextSeat.
    // It is set even when nobody scored.
    nextStarter = roundStarter == 0 ? playerCount - 1 : roundStarter - 1;
}

bool Jeu_bg::MatchTargetReached() const {
    // The target is 100 with two seats and 61 with three or four; the first seat at or above it
    // ends the match.
    const int target = playerCount == 2 ? 100 : 61;
    return std::any_of(players.begin(), players.end(),
                       [target](const Joueur& p) { return p.score >= target; });
}

void Jeu_bg::EndOfTurnTalk() {
    ControlJeu& control = Controller();
    // Round-end remarks come only while the match has no winner. Once it does, one loser gets the
    // match-end remark and several share a defeat remark.
    if (matchWinners.empty() && !roundWinners.empty()) {
        control.PickRoundEndRemark(players, roundWinners, roundLosers);
    } else if (!matchWinners.empty()) {
        if (matchLosers.size() == 1) {
            control.PickMatchEndRemark(players, matchWinners, matchLosers);
        } else {
            control.PickSharedDefeatRemark(players, matchWinners, matchLosers);
        }
    }
}

std::optional<Jeu_bg::TurnStart> Jeu_bg::BeginTurn(bool setLastSeat) {
    message.clear();
    if (setLastSeat) {
        // lastSeat and knockedThisTurn are updated even when the round is over and the turn then
        // does nothing.
        lastSeat = currentSeat;
    }
    knockedThisTurn = false;
    if (roundOver || matchOver) {
        return std::nullopt;
    }
    // The pending flag is handed to the caller and cleared, so each flag is seen by one turn only.
    const TurnStart start{currentSeat, pendingFlag};
    pendingFlag = false;
    return start;
}

void Jeu_bg::AnnounceKnock(int seat) {
    // Called after knocked[seat] is set in PlayTurn, so the copy of the knock flags already holds
    // this knock.
    passes.push_back(PassRecord{seat, false, playedDominoes.size(), ends, knocked});
    Controller().PickKnockRemark(players, seat);
    knockedThisTurn = true;
    if (!quiet) {
        message = players[static_cast<std::size_t>(seat)].name + " " + Tr("knocks");
    }
}

void Jeu_bg::PlayTurn(const std::optional<DominoJoue>& received) {
    (void)received;
    const auto turn = BeginTurn();
    if (!turn) {
        return;
    }
    const bool wasPending = turn->wasPending;
    const int seat = turn->seat;
    // The received move is ignored; the move always comes from GetMove, which has already taken a
    // laid domino out of the hand.
    const DominoJoue move = GetMove(seat);
    Joueur& player = players[static_cast<std::size_t>(seat)];

    const bool laid = !move.knock && !move.waiting && move.domino.has_value();
    if (laid) {
        LayMove(move);
    } else if (move.knock) {
        knocked[static_cast<std::size_t>(seat)] = true;
        AnnounceKnock(seat);
    }

    // Checked even after a waiting move. Going out wins before a block can be declared.
    if (player.hand.empty()) {
        WentOut(seat);
    } else if (std::all_of(knocked.begin(), knocked.end(), [](bool k) { return k; })) {
        BlockedWinners();
        roundOver = true;
        std::fill(handVisible.begin(), handVisible.end(), true);
    } else if (laid || move.knock) {
        currentSeat = NextSeat(seat);
        if (move.knock) {
            // Only knocks are passed to RecordMove here.
            RecordMove(move);
        }
    }

    if (roundOver && !roundWinners.empty()) {
        ScoreRound();
    }
    // Runs after scoring so the target check sees this round's points.
    CloseMatchAtTarget();
    restartMatch = false;
    EndOfTurnTalk();
    View().RefreshScores();
    // True when the turn began with the pending flag set and nothing raised it again during the
    // turn.
    pendingSeen = wasPending && !pendingFlag;
}

void Jeu_bg::ClearTable() {
    // Hands and scores are left alone; Deal empties the hands.
    boneyard = Paquet(rules_.setSize);
    playedDominoes.clear();
    ClearHistory();
    matchOver = false;
    roundStarted = false;
    for (int seat = 0; seat < playerCount; ++seat) {
        handVisible[static_cast<std::size_t>(seat)] = seat == kHumanSeat;
    }
}

void Jeu_bg::CancelRound() {
    // Takes back BeginRound's increment.
    --roundNumber;
    ClearTable();
}

} // namespace quenlor
