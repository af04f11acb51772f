#!/usr/bin/python3
"""Writes the rule files data/games/<rule>.def, one per variant.

A rule file holds nine header lines whose values start at fixed character positions, the ten
moments of table talk in the order the controllers address them, a catalogue of the tactic
words, and the tactic events (game phases) whose hand-size bands each player's behaviour file
fills in. Run by hand: /usr/bin/python3 tools/data/make_rules.py
"""

import os
import sys

sys.dont_write_bytecode = True  # keep tools/data/ free of compiled caches

from datafile import data_dir, write_crlf
from variants import VARIANTS, phase_bands

# The moments of table talk, by position; the number after "::" is that position.
ORAL_EVENTS = [
    "Match start",
    "Play",
    "Knock",
    "Idle 1",
    "Idle 2",
    "Round winner",
    "Round loser",
    "Match winner",
    "Match loser",
    "Shared defeat winner",
]

# Every word the move chooser understands, and the random pick, each with its one-line note.
TACTIC_CATALOGUE = [
    ("&biggestDouble", "Play the double with the most pips"),
    ("&smallestDouble", "Play the double with the fewest pips (up to 6-6)"),
    ("&biggestDomino", "Keep the dominoes with the highest pip sum"),
    ("&smallestDomino", "Keep the dominoes with the lowest pip sum (13 or less)"),
    ("&onBiggestEnd", "Keep the dominoes that match the higher end"),
    ("&onSmallestEnd", "Keep the dominoes that match the lower end"),
    ("&onEndHasMost", "Keep the dominoes of the end that more of them match"),
    ("&onEndHasLeast", "Keep the dominoes of the end that fewer of them match"),
    ("&endHasMost", "Keep the dominoes sharing a number with most of the hand"),
    ("&endHasLeast", "Keep the dominoes sharing a number with least of the hand"),
    ("&onMostPlayedEnd", "Keep the dominoes of the end whose number was played most"),
    ("&onLeastPlayedEnd", "Keep the dominoes of the end whose number was played least"),
    ("&mostPlayedEnd", "Keep the dominoes whose numbers were played most"),
    ("&leastPlayedEnd", "Keep the dominoes whose numbers were played least"),
    ("&jamGame", "Play the domino that shows both end numbers"),
    ("&expert", "Let the move searcher choose the domino and the end"),
    ("&anything;", "Play any of the remaining dominoes at random"),
]

# Header labels and the character (1-based) at which each value starts; the reader skips the
# label by position, so each label is padded to exactly that width.
HEADER = [
    ("Game time:", 11),
    ("Difficulty level:", 18),
    ("Rule version:", 14),
    ("Dominoes set:", 14),
    ("Boneyard draw:", 15),
    ("Min number of players:", 23),
    ("Max number of players:", 23),
    ("Largest hand:", 28),
    ("Dominoes in the set:", 28),
]


def header_line(index, value):
    label, start = HEADER[index]
    assert len(label) < start, label
    return label.ljust(start - 1) + str(value)


def rule_lines(variant):
    values = [
        variant.game_time,
        variant.difficulty,
        1,
        variant.set_label,
        "true" if variant.draws else "false",
        variant.min_players,
        variant.max_players,
        variant.largest_hand(),
        variant.set_size,
    ]
    lines = [header_line(i, v) for i, v in enumerate(values)]
    lines += ["", "Oral events:"]
    lines += [f"{name}::{number}" for number, name in enumerate(ORAL_EVENTS)]
    lines += ["", "Tactic catalogue:"]
    for word, note in TACTIC_CATALOGUE:
        lines += [word, note]
    lines += ["", "Tactic events:"]
    lines += [name for name, _, _ in phase_bands(variant)]
    # The reader never uses the last line of a file, so the last event name needs one after it.
    lines.append("")
    return lines


def main():
    games = os.path.join(data_dir(), "games")
    for variant in VARIANTS:
        assert 1 <= variant.game_time <= 5 and 1 <= variant.difficulty <= 5
        assert 1 <= variant.min_players <= variant.max_players <= 4
        write_crlf(os.path.join(games, variant.name + ".def"), rule_lines(variant))
    print(f"wrote {len(VARIANTS)} rule files to {games}")


if __name__ == "__main__":
    main()
