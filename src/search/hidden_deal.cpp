// Sampling the hidden hands: slots ordered by how much their seat's passes rule out, the most
// constrained filled first.
#include "search/hidden_deal.h"

#include "engine/paquet.h"

#include <algorithm>
#include <bitset>
#include <cstddef>

namespace quenlor {
namespace {

constexpr std::size_t kMaxPool = 128; // a double double-nine set holds 110
constexpr int kAttempts = 16;

using Mask = std::bitset<kMaxPool>;

bool SameDomino(const Domino& a, const Domino& b) {
    return (a.first == b.first && a.second == b.second) || (a.first == b.second && a.second == b.first);
}

void RemoveOne(std::vector<Domino>& pool, const Domino& d) {
    const auto it = std::find_if(pool.begin(), pool.end(), [&](const Domino& p) { return SameDomino(p, d); });
    if (it != pool.end()) {
        pool.erase(it);
    }
}

// One slot to fill: whose it is and which pool entries it may not take.
struct Slot {
    int owner = 0; // a seat, or kBoneyard / kAside
    Mask forbidden;
};

constexpr int kBoneyard = -1;
constexpr int kAside = -2;

// The slots of one hidden hand. The hand's dominoes are ranked by age: the oldest were held at
// every pass, and a seat holds at least (hand size - dominoes drawn since) of those it held at a
// pass. So slot i may not take what any pass with more than i such dominoes ruled out.
void HandSlots(const SeatView& view, const ControlJeu& control, const std::vector<Domino>& pool, int seat,
               std::vector<Slot>& slots) {
    const int size = view.handCounts[static_cast<std::size_t>(seat)];
    std::vector<Mask> bySlot(static_cast<std::size_t>(std::max(size, 0)));
    int drawsSince = 0;
    for (auto pass = view.passes.rbegin(); pass != view.passes.rend(); ++pass) {
        if (pass->seat != seat) {
            continue;
        }
        if (pass->drew) {
            ++drawsSince;
        }
        const int held = size - drawsSince;
        if (held <= 0) {
            break;
        }
        Mask ruledOut;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            ruledOut[i] = control.CanPlay(pool[i], pass->ends, pass->knocked, seat);
        }
        for (int i = 0; i < held; ++i) {
            bySlot[static_cast<std::size_t>(i)] |= ruledOut;
        }
    }
    for (const Mask& m : bySlot) {
        slots.push_back(Slot{seat, m});
    }
}

// Fills the slots most constrained first, each with a uniform pick among what it may take.
bool Fill(const std::vector<Slot>& slots, std::size_t poolSize, SearchRandom& rng, std::vector<int>& taken) {
    std::vector<std::size_t> order(slots.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return slots[a].forbidden.count() > slots[b].forbidden.count();
    });
    Mask used;
    taken.assign(slots.size(), -1);
    std::vector<int> allowed;
    for (const std::size_t s : order) {
        allowed.clear();
        for (std::size_t i = 0; i < poolSize; ++i) {
            if (!used[i] && !slots[s].forbidden[i]) {
                allowed.push_back(static_cast<int>(i));
            }
        }
        if (allowed.empty()) {
            return false;
        }
        const int pick = allowed[static_cast<std::size_t>(rng.Below(static_cast<int>(allowed.size())))];
        used[static_cast<std::size_t>(pick)] = true;
        taken[s] = pick;
    }
    return true;
}

} // namespace

std::vector<Domino> UnseenDominoes(const SeatView& view) {
    std::vector<Domino> pool = Paquet(view.setSize).dominoes;
    for (const Domino& d : view.hand) {
        RemoveOne(pool, d);
    }
    for (const DominoJoue& move : view.played) {
        if (move.domino) {
            RemoveOne(pool, *move.domino);
        }
    }
    return pool;
}

HiddenDeal SampleHiddenDeal(const SeatView& view, const ControlJeu& control, SearchRandom& rng) {
    const std::vector<Domino> pool = UnseenDominoes(view);
    std::vector<Slot> slots;
    for (int seat = 0; seat < view.playerCount; ++seat) {
        if (seat != view.seat) {
            HandSlots(view, control, pool, seat, slots);
        }
    }
    for (int i = 0; i < view.boneyardCount; ++i) {
        slots.push_back(Slot{kBoneyard, Mask()});
    }
    // What is left over is kept aside; a view whose counts exceed the pool leaves hands short.
    const int aside = static_cast<int>(pool.size()) - static_cast<int>(slots.size());
    for (int i = 0; i < aside; ++i) {
        slots.push_back(Slot{kAside, Mask()});
    }
    while (slots.size() > pool.size()) {
        slots.pop_back();
    }

    std::vector<int> taken;
    bool filled = false;
    for (int attempt = 0; attempt < kAttempts && !filled; ++attempt) {
        filled = Fill(slots, pool.size(), rng, taken);
    }
    if (!filled) {
        for (Slot& s : slots) {
            s.forbidden.reset();
        }
        Fill(slots, pool.size(), rng, taken);
    }

    HiddenDeal deal;
    deal.hands.resize(static_cast<std::size_t>(view.playerCount));
    deal.hands[static_cast<std::size_t>(view.seat)] = view.hand;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const Domino& d = pool[static_cast<std::size_t>(taken[s])];
        switch (slots[s].owner) {
        case kBoneyard:
            deal.boneyard.push_back(d);
            break;
        case kAside:
            deal.aside.push_back(d);
            break;
        default:
            deal.hands[static_cast<std::size_t>(slots[s].owner)].push_back(d);
        }
    }
    // Slots of one hand were filled by constraint, not by age: mix them so that hand order
    // tells nothing.
    for (int seat = 0; seat < view.playerCount; ++seat) {
        if (seat != view.seat) {
            auto& hand = deal.hands[static_cast<std::size_t>(seat)];
            rng.Shuffle(hand);
        }
    }
    rng.Shuffle(deal.boneyard);
    return deal;
}

} // namespace quenlor
