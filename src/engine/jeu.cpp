// The game's shared operations: laying a domino with its place on the table, the move
// history, taking a move back, and the play clock.
#include "engine/jeu.h"

#include "common/date_time.h"
#include "engine/line_layout.h"

#include <algorithm>

namespace quenlor {
namespace {

// Records dropped by the histories of this thread, their contents stale: the match runner
// creates a game per match, whose history would otherwise allocate all its first records anew.
std::vector<CoupRecord>& spareRecords() {
    thread_local std::vector<CoupRecord> spare;
    return spare;
}

// More than any history holds at once; beyond it dropped records are freed.
constexpr std::size_t kSpareLimit = 512;

} // namespace

const CoupRecord& MoveHistory::blank() {
    static const CoupRecord empty;
    return empty;
}

void MoveHistory::materialize() {
    records_.insert(records_.begin(), padding_, CoupRecord());
    padding_ = 0;
}

CoupRecord& MoveHistory::operator[](std::size_t i) {
    if (i < padding_) {
        materialize();
    }
    return records_[i - padding_];
}

CoupRecord MoveHistory::Recycled() {
    std::vector<CoupRecord>& spare = spareRecords();
    if (spare.empty()) {
        return CoupRecord();
    }
    CoupRecord record = std::move(spare.back());
    spare.pop_back();
    return record;
}

void MoveHistory::drop(std::size_t from) {
    std::vector<CoupRecord>& spare = spareRecords();
    for (std::size_t i = from; i < records_.size() && spare.size() < kSpareLimit; ++i) {
        spare.push_back(std::move(records_[i]));
    }
    records_.resize(from);
}

void MoveHistory::pop_back() {
    if (!records_.empty()) {
        drop(records_.size() - 1);
    } else if (padding_ > 0) {
        --padding_;
    }
}

void MoveHistory::clear() {
    padding_ = 0;
    drop(0);
}

void MoveHistory::resize(std::size_t n) {
    if (n <= padding_) {
        padding_ = n;
        drop(0);
    } else if (records_.empty()) {
        padding_ = n;
    } else if (n - padding_ < records_.size()) {
        drop(n - padding_);
    } else {
        records_.resize(n - padding_);
    }
}

void MoveHistory::assign(std::size_t n, const CoupRecord& record) {
    clear();
    if (!record.move && record.ends.empty() && record.scores.empty() && record.moveNumber == 0 &&
        record.seat == 0 && record.time == 0) {
        padding_ = n;
    } else {
        records_.assign(n, record);
    }
}

Jeu::Jeu(VueHolder& holder, const ListeOptions& options) : view(holder), boneyard(28), options_(options) {
    startTime = Now();
    lastTick = startTime;
    Publish();
}

Jeu::~Jeu() {
    // Leave no references into a freed game behind in the view, which outlives every game.
    VueJeu& v = view.view();
    if (v.game.players == &players) {
        v.game = PublishedGame();
    }
}

void Jeu::Publish() {
    VueJeu& v = view.view();
    v.game.roundStarted = &roundStarted;
    v.game.matchOver = &matchOver;
    v.game.webGame = &webGame;
    v.game.players = &players;
    v.game.currentSeat = &currentSeat;
    v.game.ends = &ends;
    v.game.knocked = &knocked;
    v.gameOn = true;
}

DominoJoue Jeu::GetMove(int seat) {
    (void)seat;
    return DominoJoue();
}

DominoJoue Jeu::ChooseMove(int seat) {
    (void)seat;
    return DominoJoue();
}

void Jeu::ResetTableTalk() {
    if (view.view().controller) {
        view.view().controller->speaker = -1;
    }
}

void Jeu::RecordMove(const DominoJoue& move) {
    CoupRecord record = moves.Recycled();
    record.moveNumber = static_cast<int>(moves.size()) + 1;
    record.seat = currentSeat;
    record.move = move;
    // The clock of the latest tick that played: reading the system clock and the time zone for
    // every domino cost more than laying it, and nothing needs the record's time finer.
    record.time = lastTick;
    record.ends.assign(ends.begin(), ends.end());
    record.scores.clear();
    for (const Joueur& p : players) {
        record.scores.push_back(p.score);
    }
    moves.push_back(std::move(record));
}

void Jeu::RedrawHand(int seat) {
    VueJeu& v = view.view();
    const Joueur& player = players[static_cast<std::size_t>(seat)];
    for (std::size_t i = 0; i < player.hand.size() + 1; ++i) {
        v.RemoveFromHand(seat, 0);
    }
    for (std::size_t i = 0; i < player.hand.size(); ++i) {
        v.AddToHand(seat, static_cast<int>(i), handVisible[static_cast<std::size_t>(seat)], player.hand[i]);
    }
}

void Jeu::PlayDomino(DominoJoue move) {
    const double u = view.view().dominoUnit;
    const auto endCount = static_cast<int>(ends.size());
    Extremite& e = ends[static_cast<std::size_t>(move.endIndex)];
    Extremite& o = ends[static_cast<std::size_t>((move.endIndex + 1) % (endCount >= 2 ? 2 : 1))];

    // Records beyond moveCount belong to moves taken back; a short history (after a new round
    // cleared it) is padded so that record numbers keep matching moveCount.
    moves.resize(static_cast<std::size_t>(moveCount));
    ++moveCount;

    const Domino played = move.domino.value_or(Domino());
    Domino d = move.side == 1 ? Domino(played.first, played.second) : Domino(played.second, played.first);
    const bool isDouble = d.IsDouble();
    const bool crosswise = isDouble && !doublesInLine;

    if (e.value >= 0) {
        const EndAim aim = AimNextDomino(e, crosswise, playedDominoes, FreeTableArea(playerCount), u);
        if (aim.x != e.x || aim.z != e.z || aim.direction != e.direction) {
            // Laid elsewhere than the turning rule says, the domino begins a new stretch.
            e.x = aim.x;
            e.z = aim.z;
            e.direction = aim.direction;
            e.runLength = 0;
        }
    }
    d.x = e.x;
    d.z = e.z;
    e.runLength += 1;
    const Step s = DirectionStep(e.direction);
    if (crosswise && e.value >= 0) {
        d.x -= s.dx * u * 0.375;
        d.z -= s.dz * u * 0.375;
    }
    d.direction = crosswise ? (e.direction + 1) % 4 : e.direction;

    const int index = static_cast<int>(playedDominoes.size());
    e.lastIndex = index;
    e.openedOnDouble = false;
    e.lastIsDouble = isDouble;
    e.notCounted = false;
    e.x += s.dx * (u * 17) / 16;
    e.z += s.dz * (u * 17) / 16;

    if (e.value == -1 && isDouble) {
        e.openedOnDouble = true;
        e.runLength = 1;
        o.value = d.first;
        o.lastIndex = index;
        o.lastIsDouble = true;
        o.openedOnDouble = true;
        o.runLength = 1;
        if (!doublesInLine) {
            e.x -= s.dx * u * 0.125;
            e.z -= s.dz * u * 0.125;
            o.x -= s.dx * u * 0.9375;
            o.z -= s.dz * u * 0.9375;
        } else {
            o.x -= s.dx * u * 1.3125;
            o.z -= s.dz * u * 1.3125;
        }
    } else if (e.value == -1) {
        o.x -= s.dx * u * 1.3125;
        o.z -= s.dz * u * 1.3125;
        o.lastIsDouble = false;
        o.value = d.first;
        o.lastIndex = index;
        o.openedOnDouble = false;
        o.runLength = 1;
    } else if (crosswise) {
        e.x -= s.dx * u * 0.5;
        e.z -= s.dz * u * 0.5;
    }

    // A crosswise double never turns the line; the limit never falls below 3.
    if (e.runLimit < e.runLength && !crosswise) {
        e.runLength = 0;
        if (e.runLimit > 3) {
            e.runLimit -= 1;
        }
        e.direction = (e.direction + 1) % 4;
        e.x -= (0.375 * s.dx + 0.5 * s.dz) * u;
        e.z -= (0.375 * s.dz - 0.5 * s.dx) * u;
    }
    e.value = d.second;

    RedrawHand(currentSeat);

    move.domino = d;
    playedDominoes.push_back(move);
    view.view().PutOnTable(d, static_cast<int>(playedDominoes.size()));
    RecordMove(move);
}

bool Jeu::CanUndo() const {
    if (moveCount <= 1 || static_cast<int>(moves.size()) < moveCount || playedDominoes.size() < 2) {
        return false;
    }
    // A padded record carries no position to return to (a history out of line with the table,
    // as after opening a saved game): taking back would corrupt the game.
    return moves[static_cast<std::size_t>(moveCount - 1)].move.has_value() &&
           moves[static_cast<std::size_t>(moveCount - 2)].move.has_value();
}

int Jeu::UndoCountToSeat(int seat) const {
    int count = 0;
    for (int k = moveCount - 1; k >= 1 && k < static_cast<int>(moves.size()); --k) {
        const std::optional<DominoJoue>& m = moves[static_cast<std::size_t>(k)].move;
        const std::optional<DominoJoue>& before = moves[static_cast<std::size_t>(k - 1)].move;
        // Each step must be one UndoMove would take, and never the round's first domino.
        if (!m || !before || m->knock || static_cast<int>(playedDominoes.size()) - count < 2) {
            return 0;
        }
        ++count;
        if (m->seat == seat) {
            return count;
        }
    }
    return 0;
}

bool Jeu::UndoMove() {
    if (!CanUndo()) {
        return false;
    }
    const std::optional<DominoJoue>& latest = moves[static_cast<std::size_t>(moveCount - 1)].move;

    const DominoJoue m = *latest;
    if (!m.knock && m.domino && m.seat >= 0 && m.seat < static_cast<int>(players.size())) {
        Joueur& owner = players[static_cast<std::size_t>(m.seat)];
        VueJeu& v = view.view();
        for (std::size_t i = 0; i < owner.hand.size() + 1; ++i) {
            v.RemoveFromHand(m.seat, 0);
        }
        const auto at =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(m.handIndex, 0)), owner.hand.size());
        owner.hand.insert(owner.hand.begin() + static_cast<std::ptrdiff_t>(at), *m.domino);
        for (std::size_t i = 0; i < owner.hand.size(); ++i) {
            v.AddToHand(m.seat, static_cast<int>(i), handVisible[static_cast<std::size_t>(m.seat)],
                        owner.hand[i]);
        }
        playedDominoes.pop_back();
    }

    --moveCount;
    const CoupRecord& r = moves[static_cast<std::size_t>(moveCount - 1)];
    for (std::size_t seat = 0; seat < players.size() && seat < r.scores.size(); ++seat) {
        players[seat].score = r.scores[seat];
    }
    ends = r.ends;
    // The seat that laid the domino taken back plays again; the record's own seat is the one
    // that laid the domino before it, which would otherwise play twice in a row.
    currentSeat = m.seat >= 0 && m.seat < static_cast<int>(players.size()) ? m.seat : r.seat;

    VueJeu& v = view.view();
    v.RefreshScores();
    if (currentSeat == 1) {
        v.HighlightPlayable();
    } else {
        v.ClearHighlight();
    }
    return true;
}

void Jeu::UpdatePlayTime() {
    const double now = Now();
    playTime += now - lastTick;
    lastTick = now;
}

void Jeu::BeginPause() {
    UpdatePlayTime();
    paused = true;
}

void Jeu::EndPause() {
    lastTick = Now();
    paused = false;
}

} // namespace quenlor
