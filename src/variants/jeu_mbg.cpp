// The Martinican block game, local and over the web.
#include "variants/jeu_mbg.h"

#include "common/interface_texts.h"
#include "common/random.h"
#include "options/liste_options.h"
#include "players/joueur_profile.h"

#include <algorithm>

namespace quenlor {
namespace {

// The seat whose turn at the opening sets humanOpens.
constexpr int kHumanSeat = 1;
constexpr int kPerSeat = 7;
// A round won adds exactly one point, so DecideMatch looks for a score equal to three.
constexpr int kRoundsToWin = 3;
// A blocked game is only won by a hand under this many pips.
constexpr int kBlockedWinBelow = 6;

// The seat count goes into BlockRules as given: zero from the local constructor, the number of
// names from the web one.
BlockRules martinicanRules(int seats) {
    return BlockRules{"Martinican block game", 28, 6, seats};
}

} // namespace

Jeu_mbg::Jeu_mbg(VueHolder& view, const ListeOptions& options)
    : Jeu_bg(view, options, martinicanRules(0), std::make_unique<ControlJeu_mbg>()) {}

Jeu_mbg::Jeu_mbg(VueHolder& view, const ListeOptions& options, WebTag, int position,
                 const std::vector<std::string>& names)
    : Jeu_bg(view, options, martinicanRules(static_cast<int>(names.size())),
             std::make_unique<ControlJeu_mbg>(), Seating::Web) {
    webGame = 1;
    webPosition = position;
    const int n = playerCount;
    // Maps local seats to server positions around the local player at seat 1; with three names and
    // position 2 the seats get 1, 2 and 0, and the fourth entry is only read with four seats.
    const int serverIndex[] = {(position - 1 + n) % n, position, (position + 1) % n, (position + 2) % n};
    for (int seat = 0; seat < n; ++seat) {
        handVisible[static_cast<std::size_t>(seat)] = seat == kHumanSeat;
        players.push_back(CreateWeb("players\\" + options.leftPlayerFile, ruleName, serverIndex[seat], seat,
                                    names[static_cast<std::size_t>(seat)]));
    }
}

std::unique_ptr<Jeu_mbg> Jeu_mbg::CreateWebGame(VueHolder& view, const ListeOptions& options, int webPosition,
                                                const std::vector<std::string>& names) {
    // The serverIndex table holds four entries, so only two to four names are accepted; any other
    // count yields nullptr.
    if (names.size() < 2 || names.size() > 4) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it and the object is built with
    // new here.
    return std::unique_ptr<Jeu_mbg>(new Jeu_mbg(view, options, WebTag{}, webPosition, names));
}

int Jeu_mbg::DealCount() const {
    return webGame != 0 ? 0 : kPerSeat;
}

int Jeu_mbg::NextSeat(int seat) const {
    return (seat + 1) % playerCount;
}

void Jeu_mbg::StartRound(int starter) {
    // The loop only repeats in a local first round where no seat holds the opening double and the
    // dominoes are dealt again.
    for (;;) {
        BeginRound();
        if (roundStarted) {
            break;
        }
        if (roundNumber == 1) {
            if (!OpenWithHighestDouble(kPerSeat)) {
                // The server deals web games again itself; dealing here would loop on empty hands.
                if (webGame != 0) {
                    // Clamped so that any starter still names a seat: 5 with three seats becomes
                    // 2.
                    currentSeat = std::clamp(starter, 0, playerCount - 1);
                    roundStarter = currentSeat;
                    humanOpens = currentSeat == kHumanSeat;
                    break;
                }
                CancelRound();
                Deal();
                continue;
            }
            // The opener has already laid its double, so the turn and roundStarter both go to the
            // following seat.
            lastSeat = currentSeat;
            View().RefreshScores();
            currentSeat = NextSeat(currentSeat);
            humanOpens = currentSeat == kHumanSeat;
            View().RefreshScores();
            roundStarter = currentSeat;
        } else {
            // Later rounds open freely with the seat that PlayTurn or DecideBlockedGame left in
            // nextStarter.
            currentSeat = nextStarter;
            roundStarter = nextStarter;
            View().RefreshScores();
            humanOpens = currentSeat == kHumanSeat;
        }
        break;
    }
    roundStarted = true;
}

DominoJoue Jeu_mbg::GetMove(int seat) {
    // Read before the base call, so the message carries the count as it stood when the seat was
    // asked.
    const int count = moveCount;
    DominoJoue move = Jeu_bg::GetMove(seat);
    const Joueur& player = players[static_cast<std::size_t>(seat)];
    if (player.kind != kWebPlayer || sender == nullptr) {
        return move;
    }
    // Fields are joined by &: a knock sends SULK with count and server index, a laid domino sends
    // PUT with hand index, end and side added; a waiting move sends nothing.
    const std::string head = std::to_string(count) + "&" + std::to_string(player.serverIndex) + "&";
    if (move.knock) {
        sender->SendWebMessage("SULK:" + head, false);
    } else if (!move.waiting && move.domino) {
        sender->SendWebMessage("PUT:" + head + std::to_string(move.handIndex) + "&" +
                                   std::to_string(move.endIndex) + "&" + std::to_string(move.side) + "&",
                               false);
    }
    return move;
}

void Jeu_mbg::RestoreAfterLoad() {
    restartMatch = EverySeatHasWon();
}

bool Jeu_mbg::EverySeatHasWon() const {
    // Each round won adds one point, so a positive score means the seat has won at least once.
    return std::all_of(players.begin(), players.end(), [](const Joueur& p) { return p.score > 0; });
}

void Jeu_mbg::DecideBlockedGame() {
    roundWinners.clear();
    roundLosers.clear();
    // Example: hands of 4, 9 and 12 pips give a lowest of 4, under six, so each seat
    // BlockedWinners leaves in roundWinners gains a point; with 7 as the lowest nobody scores.
    const auto lowest =
        std::min_element(players.begin(), players.end(),
                         [](const Joueur& a, const Joueur& b) { return a.HandPips() < b.HandPips(); });
    if (lowest->HandPips() < kBlockedWinBelow) {
        BlockedWinners();
        for (const int w : roundWinners) {
            players[static_cast<std::size_t>(w)].score += 1;
        }
    }
    std::fill(handVisible.begin(), handVisible.end(), true);
    roundOver = true;
    // With no winner the same starter opens again; otherwise the first seat in roundWinners does.
    nextStarter = roundWinners.empty() ? roundStarter : roundWinners.front();
    roundStarter = nextStarter;
}

void Jeu_mbg::DecideMatch() {
    const auto won = [this](int seat) {
        return players[static_cast<std::size_t>(seat)].score == kRoundsToWin;
    };
    // Nothing happens until a seat that won this round has reached three.
    if (!std::any_of(roundWinners.begin(), roundWinners.end(), won)) {
        return;
    }
    matchWinners.clear();
    std::copy_if(roundWinners.begin(), roundWinners.end(), std::back_inserter(matchWinners), won);
    matchLosers.clear();
    for (int seat = 0; seat < playerCount; ++seat) {
        if (players[static_cast<std::size_t>(seat)].score < kRoundsToWin) {
            matchLosers.push_back(seat);
        }
    }
    matchOver = true;
    if (webGame != 0 && sender != nullptr) {
        sender->EnvoieRes();
    }
    matchLogStatus = LogMatch();
}

void Jeu_mbg::PlayTurn(const std::optional<DominoJoue>& received) {
    // A move received from the server leaves lastSeat as the web session set it.
    const auto turn = BeginTurn(!received);
    if (!turn) {
        return;
    }
    const bool wasPending = turn->wasPending;
    const int seat = turn->seat;
    // A received move is played as given; GetMove is skipped, so it is never sent back.
    const DominoJoue move = received ? *received : GetMove(seat);
    Joueur& player = players[static_cast<std::size_t>(seat)];

    const bool laid = !move.knock && !move.waiting && move.domino.has_value();
    if (laid) {
        LayMove(move);
    } else if (move.knock) {
        knocked[static_cast<std::size_t>(seat)] = true;
        AnnounceKnock(seat);
    }

    // Going out wins the round outright: one point, and this seat opens the next.
    if (player.hand.empty()) {
        WentOut(seat);
        player.score += 1;
        nextStarter = seat;
        roundStarter = seat;
    } else if (std::all_of(knocked.begin(), knocked.end(), [](bool k) { return k; })) {
        DecideBlockedGame();
    } else if (laid || move.knock) {
        currentSeat = NextSeat(seat);
        if (move.knock) {
            RecordMove(move);
        }
    }

    if (roundOver) {
        DecideMatch();
    }
    EndOfTurnTalk();
    // Recomputed from the scores after every turn, which is why RestoreAfterLoad can rebuild it
    // the same way.
    restartMatch = EverySeatHasWon();
    View().RefreshScores();
    pendingSeen = wasPending && !pendingFlag;
}

} // namespace quenlor
