"""The fourteen rule variants as the data generators see them.

One row per variant: what the rule file shows the user (ratings, set label, player counts) and
what decides the hand sizes a seat can reach (deal, drawing, dominoes set aside). Both
generators read this table, so the rule files and every player's tactic bands agree.
"""

from dataclasses import dataclass


@dataclass(frozen=True)
class Variant:
    name: str  # display name; the rule file is games/<name>.def
    game_time: int  # rating 1..5 shown in the game options
    difficulty: int  # rating 1..5
    set_label: str
    set_size: int
    min_players: int
    max_players: int
    deal: dict  # seats -> dominoes dealt per seat
    draws: bool  # a seat that cannot play draws from the boneyard
    set_aside: int = 0  # dominoes put aside unseen after the deal
    keep_in_pile: int = 0  # the last dominoes of the pile that can never be drawn

    def largest_hand(self) -> int:
        """The largest hand a seat can hold: its deal, plus every domino it could draw."""
        largest = 0
        for seats in range(self.min_players, self.max_players + 1):
            hand = self.deal[seats]
            if self.draws:
                pile = self.set_size - seats * hand - self.set_aside
                hand += max(0, pile - self.keep_in_pile)
            largest = max(largest, hand)
        return largest

    def largest_deal(self) -> int:
        return max(self.deal[s] for s in range(self.min_players, self.max_players + 1))

    def band_ceiling(self) -> int:
        """Upper bound of the last tactic band: 48, or the whole set where a hand can pass 48."""
        return 48 if self.largest_hand() <= 48 else self.set_size


def _deal(two, three, four):
    return {2: two, 3: three, 4: four}


VARIANTS = [
    Variant("Block game", 2, 1, "1 x 28", 28, 2, 4, _deal(7, 5, 5), False),
    Variant("Muggins", 4, 3, "1 x 28", 28, 2, 4, _deal(7, 5, 5), True),
    Variant("Five up", 3, 3, "1 x 28", 28, 2, 4, _deal(5, 5, 5), True),
    Variant("Sniff", 4, 4, "1 x 28", 28, 2, 4, _deal(7, 6, 5), True),
    Variant("All fives", 5, 4, "2 x 28", 56, 2, 4, _deal(7, 6, 5), True),
    Variant("Draw game", 2, 1, "1 x 28", 28, 2, 4, _deal(7, 7, 6), True),
    Variant("Sebastopol", 2, 2, "1 x 28", 28, 2, 4, _deal(7, 7, 7), False),
    Variant("Slosh", 3, 2, "1 x 28", 28, 2, 4, _deal(6, 6, 6), False),
    Variant("Bergen", 3, 2, "1 x 28", 28, 2, 4, _deal(6, 6, 5), True, set_aside=2, keep_in_pile=2),
    Variant("Double Bergen", 4, 3, "1 x 28", 28, 2, 4, _deal(6, 6, 5), True, set_aside=2, keep_in_pile=2),
    Variant("Seven-Toed Pete", 3, 3, "1 x 28", 28, 2, 4, _deal(7, 7, 7), True),
    Variant("Cuban block game", 4, 3, "1 x 55", 55, 4, 4, {4: 10}, False),
    Variant("Martinican block game", 3, 2, "1 x 28", 28, 2, 4, _deal(7, 7, 7), False),
    Variant("Sedma", 3, 4, "1 x 28", 28, 4, 4, {4: 7}, False),
]


def phase_bands(variant: Variant):
    """Hand-size bands of the tactic events, in rule-file order, as (event name, low, high).

    The phases follow the deal: a full hand, the middle of the round, its end and the last
    domino or two. Drawing variants add a phase for a hand grown past the deal. Together the
    bands cover every hand size from 0 to the band ceiling, without overlap.
    """
    deal = variant.largest_deal()
    last_high = 1
    end_high = max(2, (deal * 9 + 10) // 20)
    middle_high = max(end_high + 1, deal - 2)
    full_high = deal if variant.draws else variant.band_ceiling()
    bands = [
        ("Full hand", middle_high + 1, full_high),
        ("Middle game", end_high + 1, middle_high),
        ("End game", last_high + 1, end_high),
        ("Last dominoes", 0, last_high),
    ]
    if variant.draws:
        bands.append(("Grown hand", deal + 1, variant.band_ceiling()))
    return bands
