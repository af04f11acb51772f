// The tactic move chooser: the playable dominoes of the hand, the tactic list that fits the hand
// size, and the criterion words that narrow the candidates or pick one of them.
#include "players/tactic_chooser.h"

#include "common/random.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quenlor {
namespace {

// Hand indices in hand order. An index may stand twice, which doubles its weight in a later
// random pick. Short lists stay inside the object: a choice narrows several lists, and the
// allocator cost more than the criteria themselves.
class Candidates {
public:
    using value_type = int;
    using const_reference = const int&;

    Candidates() = default;
    Candidates(std::initializer_list<int> values) {
        for (const int v : values) {
            push_back(v);
        }
    }
    // Only the entries in use are copied: lists are passed around by value at every criterion.
    Candidates(const Candidates& other) { append(other); }
    Candidates(Candidates&& other) noexcept : count_(other.count_), spilled_(other.spilled_) {
        if (spilled_) {
            spill_ = std::move(other.spill_);
        } else {
            std::copy_n(other.inline_.begin(), count_, inline_.begin());
        }
    }
    Candidates& operator=(const Candidates& other) {
        if (this != &other) {
            clear();
            append(other);
        }
        return *this;
    }
    Candidates& operator=(Candidates&& other) noexcept {
        if (this != &other) {
            count_ = other.count_;
            spilled_ = other.spilled_;
            if (spilled_) {
                spill_ = std::move(other.spill_);
            } else {
                spill_.clear();
                std::copy_n(other.inline_.begin(), count_, inline_.begin());
            }
        }
        return *this;
    }
    ~Candidates() = default;

    void push_back(int v) {
        if (!spilled_ && count_ < kInline) {
            inline_[count_++] = v;
            return;
        }
        if (!spilled_) {
            spill_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(count_));
            spilled_ = true;
        }
        spill_.push_back(v);
    }
    void append(const Candidates& other) {
        for (const int v : other) {
            push_back(v);
        }
    }
    void assign(std::size_t n, int v) {
        clear();
        for (std::size_t i = 0; i < n; ++i) {
            push_back(v);
        }
    }
    void clear() {
        count_ = 0;
        spilled_ = false;
        spill_.clear();
    }

    std::size_t size() const { return spilled_ ? spill_.size() : count_; }
    bool empty() const { return size() == 0; }
    const int* begin() const { return spilled_ ? spill_.data() : inline_.data(); }
    const int* end() const { return begin() + size(); }
    std::reverse_iterator<const int*> rbegin() const { return std::reverse_iterator<const int*>(end()); }
    std::reverse_iterator<const int*> rend() const { return std::reverse_iterator<const int*>(begin()); }
    int front() const { return *begin(); }
    int operator[](std::size_t i) const { return begin()[i]; }

private:
    static constexpr std::size_t kInline = 32;
    std::array<int, kInline> inline_; // entries past count_ are never read
    std::size_t count_ = 0;
    bool spilled_ = false;
    std::vector<int> spill_;
};

// Lowest searches only consider values up to these bounds.
constexpr int kSmallestDoubleBound = 6; // a pip below 7: double-nine sets' 7-7 to 9-9 are never "small"
constexpr int kSmallestDominoBound = 13;
constexpr int kEndHasLeastBound = 8;

// The domino of a hand entry or of a laid move; null for a move that laid none.
const Domino* dominoOf(const Domino& d) {
    return &d;
}
const Domino* dominoOf(const DominoJoue& move) {
    return move.domino ? &*move.domino : nullptr;
}

// What the criteria read of the game, gathered once per choice.
struct Position {
    const std::vector<Domino>& hand;
    const std::vector<DominoJoue>& played; // in order of play; read in place, not copied
    int p = -1;                            // value of the first end
    int q = -1;                            // value of the second end
    int setSize = 0;

    const Domino& At(int handIndex) const { return hand[static_cast<std::size_t>(handIndex)]; }
};

// What one entry of a tactic list does. With neither a pick nor a new list the entry is skipped.
struct Effect {
    std::optional<int> pick;          // hand index of the chosen domino; ends the list
    std::optional<Candidates> narrow; // the new candidate list
};

Effect Skip() {
    return {};
}
Effect Pick(int handIndex) {
    return {handIndex, std::nullopt};
}
Effect Narrow(Candidates list) {
    return {std::nullopt, std::move(list)};
}
Effect PickFirstOrSkip(const Candidates& list) {
    return list.empty() ? Skip() : Pick(list.front());
}
Effect NarrowOrSkip(Candidates list) {
    return list.empty() ? Skip() : Narrow(std::move(list));
}

// Only called with a non-empty list.
int RandomEntry(const Candidates& list) {
    return list[static_cast<std::size_t>(Random(static_cast<int>(list.size())))];
}

template <typename Keep>
Candidates Filter(const Candidates& candidates, Keep keep) {
    Candidates kept;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(kept), keep);
    return kept;
}

Candidates Touching(const Position& pos, const Candidates& candidates, int value) {
    return Filter(candidates, [&](int c) { return pos.At(c).Shows(value); });
}

Candidates Doubles(const Position& pos, const Candidates& candidates) {
    return Filter(candidates, [&](int c) { return pos.At(c).IsDouble(); });
}

// Dominoes that share a pip with `domino`; each counts once however many pips match.
template <typename List>
int SharingCount(const List& dominoes, const Domino& domino) {
    return static_cast<int>(std::count_if(dominoes.begin(), dominoes.end(), [&](const auto& entry) {
        const Domino* d = dominoOf(entry);
        return d != nullptr && (d->Shows(domino.first) || d->Shows(domino.second));
    }));
}

template <typename List>
int TouchingCount(const List& dominoes, int value) {
    return static_cast<int>(std::count_if(dominoes.begin(), dominoes.end(), [&](const auto& entry) {
        const Domino* d = dominoOf(entry);
        return d != nullptr && d->Shows(value);
    }));
}

// The running search for the best score: a score qualifies when it is at least as good as the
// best so far, which starts at the bound, and a strictly better one restarts the ties.
template <typename Better, typename Score>
Candidates Best(const Candidates& candidates, int bound, Better better, Score score) {
    int best = bound;
    Candidates ties;
    for (const int c : candidates) {
        const int value = score(c);
        if (better(value, best)) {
            best = value;
            ties.assign(1, c);
        } else if (value == best) {
            ties.push_back(c);
        }
    }
    return ties;
}

template <typename Score>
Candidates Highest(const Candidates& candidates, Score score) {
    return Best(candidates, -1, std::greater<>(), score);
}

template <typename Score>
Candidates Lowest(const Candidates& candidates, int bound, Score score) {
    return Best(candidates, bound, std::less<>(), score);
}

// The criteria, one per word.

Effect BiggestDouble(const Position& pos, const Candidates& c) {
    return PickFirstOrSkip(Highest(Doubles(pos, c), [&](int i) { return pos.At(i).first; }));
}

Effect SmallestDouble(const Position& pos, const Candidates& c) {
    return PickFirstOrSkip(
        Lowest(Doubles(pos, c), kSmallestDoubleBound, [&](int i) { return pos.At(i).first; }));
}

Effect BiggestDomino(const Position& pos, const Candidates& c) {
    return Narrow(Highest(c, [&](int i) { return pos.At(i).Pips(); }));
}

Effect SmallestDomino(const Position& pos, const Candidates& c) {
    return Narrow(Lowest(c, kSmallestDominoBound, [&](int i) { return pos.At(i).Pips(); }));
}

Effect OnBiggestEnd(const Position& pos, const Candidates& c) {
    return NarrowOrSkip(Touching(pos, c, pos.q > pos.p ? pos.q : pos.p));
}

Effect OnSmallestEnd(const Position& pos, const Candidates& c) {
    return NarrowOrSkip(Touching(pos, c, pos.q < pos.p ? pos.q : pos.p));
}

// The second-end group holds the candidates touching q; the first-end group every other
// candidate plus those touching both values, so a domino that fits both ends is in both and
// one playable only on a further end is in the first. Same sizes: both groups, first then
// second; otherwise the group whose size `preferSecond` favours, even when it is empty.
template <typename Compare>
Effect NarrowByEndGroups(const Position& pos, const Candidates& c, Compare preferSecond) {
    Candidates first;
    Candidates second;
    for (const int i : c) {
        const Domino& d = pos.At(i);
        if (d.Shows(pos.q)) {
            second.push_back(i);
        }
        if (d.Shows(pos.p) || !d.Shows(pos.q)) {
            first.push_back(i);
        }
    }
    if (first.size() == second.size()) {
        first.append(second);
        return Narrow(std::move(first));
    }
    return Narrow(preferSecond(second.size(), first.size()) ? std::move(second) : std::move(first));
}

Effect OnEndHasMost(const Position& pos, const Candidates& c) {
    return NarrowByEndGroups(pos, c, std::greater<>());
}

Effect OnEndHasLeast(const Position& pos, const Candidates& c) {
    return NarrowByEndGroups(pos, c, std::less<>());
}

Effect EndHasMost(const Position& pos, const Candidates& c) {
    return Narrow(Highest(c, [&](int i) { return SharingCount(pos.hand, pos.At(i)); }));
}

Effect EndHasLeast(const Position& pos, const Candidates& c) {
    return Narrow(Lowest(c, kEndHasLeastBound, [&](int i) { return SharingCount(pos.hand, pos.At(i)); }));
}

// Narrows to the end value whose count of played dominoes `preferFirst` favours; q on a tie.
template <typename Compare>
Effect NarrowToPlayedEnd(const Position& pos, const Candidates& c, Compare preferFirst) {
    const bool first = preferFirst(TouchingCount(pos.played, pos.p), TouchingCount(pos.played, pos.q));
    return NarrowOrSkip(Touching(pos, c, first ? pos.p : pos.q));
}

Effect OnMostPlayedEnd(const Position& pos, const Candidates& c) {
    return NarrowToPlayedEnd(pos, c, std::greater<>());
}

Effect OnLeastPlayedEnd(const Position& pos, const Candidates& c) {
    return NarrowToPlayedEnd(pos, c, std::less<>());
}

Effect MostPlayedEnd(const Position& pos, const Candidates& c) {
    return Narrow(Highest(c, [&](int i) { return SharingCount(pos.played, pos.At(i)); }));
}

Effect LeastPlayedEnd(const Position& pos, const Candidates& c) {
    return Narrow(Lowest(c, pos.setSize, [&](int i) { return SharingCount(pos.played, pos.At(i)); }));
}

Effect JamGame(const Position& pos, const Candidates& c) {
    const auto last = std::find_if(c.rbegin(), c.rend(), [&](int i) {
        const Domino& d = pos.At(i);
        return (d.first == pos.p && d.second == pos.q) || (d.first == pos.q && d.second == pos.p);
    });
    return last == c.rend() ? Skip() : Narrow({*last});
}

// The move searcher chooses for a list that holds this word, in the move step; the chooser
// itself passes over it, so that the entries after it still apply wherever no searcher is asked.
Effect Expert(const Position&, const Candidates&) {
    return Skip();
}

using Criterion = Effect (*)(const Position&, const Candidates&);

constexpr std::string_view kExpertWord = "&expert";

// Words are compared exactly, letter case included.
constexpr std::array<std::pair<std::string_view, Criterion>, 16> kCriteria{{
    {"&biggestDouble", BiggestDouble},
    {"&smallestDouble", SmallestDouble},
    {"&biggestDomino", BiggestDomino},
    {"&smallestDomino", SmallestDomino},
    {"&onBiggestEnd", OnBiggestEnd},
    {"&onSmallestEnd", OnSmallestEnd},
    {"&onEndHasMost", OnEndHasMost},
    {"&onEndHasLeast", OnEndHasLeast},
    {"&endHasMost", EndHasMost},
    {"&endHasLeast", EndHasLeast},
    {"&onMostPlayedEnd", OnMostPlayedEnd},
    {"&onLeastPlayedEnd", OnLeastPlayedEnd},
    {"&mostPlayedEnd", MostPlayedEnd},
    {"&leastPlayedEnd", LeastPlayedEnd},
    {"&jamGame", JamGame},
    {kExpertWord, Expert},
}};

// Null for any text that is not a criterion word.
Criterion FindCriterion(std::string_view text) {
    const auto row = std::find_if(kCriteria.begin(), kCriteria.end(),
                                  [&](const auto& entry) { return entry.first == text; });
    return row == kCriteria.end() ? nullptr : row->second;
}

// The last event whose hand-size band holds the hand wins; with none, the first event. Null when
// the player has no profile or its rule lists no tactic event.
const EventTactic* SelectedEvent(const Joueur& player) {
    if (!player.regle || player.regle->tacticEvents.empty()) {
        return nullptr;
    }
    const int handSize = static_cast<int>(player.hand.size());
    const EventTactic* selected = &player.regle->tacticEvents.front();
    for (const EventTactic& event : player.regle->tacticEvents) {
        if (event.minHand <= handSize && handSize <= event.maxHand) {
            selected = &event;
        }
    }
    return selected;
}

int EndValue(const Jeu& game, std::size_t endIndex) {
    return endIndex < game.ends.size() ? game.ends[endIndex].value : -1;
}

Position Describe(const Jeu& game, const Joueur& player) {
    return Position{player.hand, game.playedDominoes, EndValue(game, 0), EndValue(game, 1),
                    game.boneyard.size};
}

Candidates Playable(const Jeu& game, const Joueur& player) {
    const ControlJeu& controller = game.Controller();
    Candidates playable;
    for (std::size_t i = 0; i < player.hand.size(); ++i) {
        if (controller.CanPlay(player.hand[i], game.ends, game.knocked, game.currentSeat)) {
            playable.push_back(static_cast<int>(i));
        }
    }
    return playable;
}

DominoJoue NoChoice(int seat) {
    DominoJoue move;
    move.domino.reset();
    move.seat = seat;
    return move;
}

DominoJoue Chosen(const Joueur& player, int seat, int handIndex) {
    DominoJoue move;
    move.domino = player.hand[static_cast<std::size_t>(handIndex)];
    move.handIndex = handIndex;
    move.seat = seat;
    return move;
}

// A run of the chooser, with the dominoes the seat could play before any narrowing.
struct Run {
    DominoJoue move;
    Candidates playable;
};

Run RunChooser(const Jeu& game) {
    const int seat = game.currentSeat;
    if (seat < 0 || seat >= static_cast<int>(game.players.size())) {
        return {DominoJoue::Knock(seat), {}};
    }
    const Joueur& player = game.players[static_cast<std::size_t>(seat)];
    Run run{NoChoice(seat), Playable(game, player)};
    if (run.playable.empty()) {
        run.move = DominoJoue::Knock(seat);
        return run;
    }
    const EventTactic* event = SelectedEvent(player);
    if (event == nullptr) {
        run.move = Chosen(player, seat, RandomEntry(run.playable));
        return run;
    }
    const Position pos = Describe(game, player);
    Candidates candidates = run.playable;
    for (const Tactic& tactic : event->tactics) {
        if (candidates.empty()) {
            break;
        }
        const Criterion criterion = player.applyTactic ? FindCriterion(tactic.text) : nullptr;
        Effect effect = criterion != nullptr ? criterion(pos, candidates) : Pick(RandomEntry(candidates));
        if (effect.pick) {
            run.move = Chosen(player, seat, *effect.pick);
            return run;
        }
        if (effect.narrow) {
            candidates = std::move(*effect.narrow);
        }
    }
    return run;
}

} // namespace

bool AsksForExpert(const Jeu& game) {
    const int seat = game.currentSeat;
    if (seat < 0 || seat >= static_cast<int>(game.players.size())) {
        return false;
    }
    const Joueur& player = game.players[static_cast<std::size_t>(seat)];
    const EventTactic* event = SelectedEvent(player);
    return player.applyTactic && event != nullptr &&
           std::any_of(event->tactics.begin(), event->tactics.end(),
                       [](const Tactic& t) { return t.text == kExpertWord; });
}

DominoJoue ChooseTacticMove(const Jeu& game) {
    return RunChooser(game).move;
}

DominoJoue ChooseComputerMove(const Jeu& game) {
    const Run run = RunChooser(game);
    if (run.move.domino || run.move.knock) {
        return run.move;
    }
    // Not a knock, so the seat is valid and has something it may play.
    const int seat = game.currentSeat;
    return Chosen(game.players[static_cast<std::size_t>(seat)], seat, RandomEntry(run.playable));
}

} // namespace quenlor
