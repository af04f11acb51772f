#!/usr/bin/python3
"""Writes the computer players: data/players/<file>.omb and the folder data/players/<Folder>/.

Each player gets a profile, a behaviour file for every rule (its table talk and its tactic
lists, one per game phase of the rule), three portraits for the seats and a preview, a
greeting and the spoken sentences for the ten moments of table talk.

Everything comes from the tables below. Pictures are drawn as SVG (portraits.py), rendered
with rsvg-convert and saved with PIL; voices are spoken by espeak-ng and resampled by sox.
Run by hand: /usr/bin/python3 tools/data/make_players.py (needs espeak-ng, sox, rsvg-convert
and the system Python with PIL). The output is the same on every run.
"""

import io
import os
import subprocess
import sys
import tempfile
from dataclasses import dataclass

sys.dont_write_bytecode = True  # keep tools/data/ free of compiled caches

from PIL import Image

from datafile import data_dir, write_crlf
from make_rules import ORAL_EVENTS, TACTIC_CATALOGUE
from portraits import Look, portrait_svg
from variants import VARIANTS, phase_bands

AUTHOR = "Quenlor team"
VERSION = "1.0"

PHOTO = "photo.bmp"  # front: the seat opposite the human
LEFT_PHOTO = "left.bmp"  # the seat on the human's left looks towards the table's centre
RIGHT_PHOTO = "right.bmp"
PREVIEW = "preview.jpg"
HELLO = "hello.wav"
PREVIEW_SIZE = (96, 120)
SOUND_RATE = 11025

# ---------------------------------------------------------------------------------------------
# Playing styles: one tactic list per game phase (the tactic events of the rule files).
# Each list ends with a random pick so that a move is always chosen after the narrowing words.

STYLES = {
    # Plays sound, simple dominoes: heavy doubles first, then whatever keeps the hand connected.
    "standard": {
        "Full hand": ["&biggestDouble", "&biggestDomino", "&anything;"],
        "Middle game": ["&biggestDouble", "&endHasMost", "&anything;"],
        "End game": ["&endHasMost", "&biggestDomino", "&anything;"],
        "Last dominoes": ["&biggestDomino", "&anything;"],
        "Grown hand": ["&biggestDouble", "&biggestDomino", "&anything;"],
    },
    # Closes the line: lays the domino that shows both ends, on the numbers already scarce.
    "blocker": {
        "Full hand": ["&biggestDouble", "&onMostPlayedEnd", "&biggestDomino", "&anything;"],
        "Middle game": ["&jamGame", "&onMostPlayedEnd", "&biggestDomino", "&anything;"],
        "End game": ["&jamGame", "&mostPlayedEnd", "&biggestDomino", "&anything;"],
        "Last dominoes": ["&jamGame", "&biggestDomino", "&anything;"],
        "Grown hand": ["&jamGame", "&biggestDouble", "&biggestDomino", "&anything;"],
    },
    # Gets rid of the heavy dominoes early so that a blocked game costs little.
    "heavy": {
        "Full hand": ["&biggestDouble", "&biggestDomino", "&anything;"],
        "Middle game": ["&biggestDouble", "&biggestDomino", "&anything;"],
        "End game": ["&biggestDomino", "&onBiggestEnd", "&anything;"],
        "Last dominoes": ["&biggestDomino", "&anything;"],
        "Grown hand": ["&biggestDouble", "&biggestDomino", "&anything;"],
    },
    # Counts what has been played: leaves ends on numbers that are nearly gone.
    "counter": {
        "Full hand": ["&mostPlayedEnd", "&biggestDouble", "&anything;"],
        "Middle game": ["&onLeastPlayedEnd", "&mostPlayedEnd", "&anything;"],
        "End game": ["&mostPlayedEnd", "&onMostPlayedEnd", "&biggestDomino", "&anything;"],
        "Last dominoes": ["&mostPlayedEnd", "&anything;"],
        "Grown hand": ["&biggestDouble", "&mostPlayedEnd", "&anything;"],
    },
    # Keeps options: plays where the hand has the most dominoes to follow.
    "options": {
        "Full hand": ["&endHasMost", "&onEndHasMost", "&biggestDouble", "&anything;"],
        "Middle game": ["&onEndHasMost", "&endHasMost", "&biggestDomino", "&anything;"],
        "End game": ["&endHasMost", "&jamGame", "&biggestDomino", "&anything;"],
        "Last dominoes": ["&endHasMost", "&biggestDomino", "&anything;"],
        "Grown hand": ["&biggestDouble", "&endHasMost", "&anything;"],
    },
    # Cautious: small dominoes and small doubles, the heavy ones kept for later.
    "cautious": {
        "Full hand": ["&smallestDouble", "&smallestDomino", "&anything;"],
        "Middle game": ["&smallestDomino", "&onSmallestEnd", "&anything;"],
        "End game": ["&endHasLeast", "&smallestDomino", "&anything;"],
        "Last dominoes": ["&smallestDomino", "&anything;"],
        "Grown hand": ["&smallestDouble", "&smallestDomino", "&anything;"],
    },
    # Presses on the higher end and lays the numbers the others have not shown yet.
    "high end": {
        "Full hand": ["&onBiggestEnd", "&biggestDouble", "&biggestDomino", "&anything;"],
        "Middle game": ["&onBiggestEnd", "&leastPlayedEnd", "&anything;"],
        "End game": ["&jamGame", "&onBiggestEnd", "&biggestDomino", "&anything;"],
        "Last dominoes": ["&biggestDomino", "&anything;"],
        "Grown hand": ["&biggestDouble", "&onBiggestEnd", "&anything;"],
    },
    # Searches: "&expert" hands every move to the move searcher, which deals the unseen dominoes
    # many times and plays each move out. The words after it serve where no searcher is asked.
    "expert": {
        "Full hand": ["&expert", "&biggestDouble", "&endHasMost", "&anything;"],
        "Middle game": ["&expert", "&endHasMost", "&biggestDomino", "&anything;"],
        "End game": ["&expert", "&jamGame", "&biggestDomino", "&anything;"],
        "Last dominoes": ["&expert", "&biggestDomino", "&anything;"],
        "Grown hand": ["&expert", "&biggestDouble", "&endHasMost", "&anything;"],
    },
}

# ---------------------------------------------------------------------------------------------
# Table talk: the keys of SENTENCES, one per moment, in the order of the rule files' oral
# events. "knock" is spoken by seats that cannot play in a block game, "draw" by those that
# draw from the boneyard instead.

MOMENTS = [
    "start",
    "play",
    "knock",
    "idle_a",
    "idle_b",
    "round_won",
    "round_lost",
    "match_won",
    "match_lost",
    "beat_all",
]
assert len(MOMENTS) == len(ORAL_EVENTS)


@dataclass(frozen=True)
class Voice:
    voice: str  # espeak-ng voice and variant
    pitch: int  # 0..99
    speed: int  # words per minute


@dataclass(frozen=True)
class Player:
    file: str  # profile file base name: players/<file>.omb
    folder: str  # "Directory Name"
    name: str  # at most 15 characters
    country: str
    level: int  # 0..4, shown as level + 1 stars
    style: str
    look: Look
    voice: Voice
    hello: str
    sentences: dict


PLAYERS = [
    Player(
        file="standard player",
        folder="Standard Player",
        name="Standard Player",
        country="International",
        level=1,
        style="standard",
        look=Look("#eac4a0", "#5a4634", "short", "#4b6b8a", "#5d6f86", "sweater", "#c9d3dc"),
        voice=Voice("en-gb+m1", 50, 160),
        hello="Hello. I am the standard player. Shall we play?",
        sentences={
            "start": ["Good evening. Let's play dominoes.", "Good luck, everybody."],
            "play": ["My turn.", "Here."],
            "knock": ["I pass.", "I can't play."],
            "draw": ["I draw.", "I have to draw."],
            "idle_a": ["Nice game so far.", "Whose turn is it?"],
            "idle_b": ["Let's keep going.", "Hmm, interesting."],
            "round_won": ["I won the round.", "Good round."],
            "round_lost": ["Well played.", "Next round, then."],
            "match_won": ["I won the match. Thank you.", "Good match."],
            "match_lost": ["Congratulations.", "You played well."],
            "beat_all": ["I won against everybody.", "Thank you all for the game."],
        },
    ),
    Player(
        file="marta",
        folder="Marta",
        name="Marta Quesnel",
        country="Canada",
        level=2,
        style="counter",
        look=Look("#f2c9a8", "#6b3b1f", "bob", "#3a6ea5", "#2f7d5b", "sweater", "#f3d27a", earrings="#d4af37"),
        voice=Voice("en-us+f2", 60, 165),
        hello="Hi, I'm Marta. I count every domino.",
        sentences={
            "start": ["Good evening, everyone. Let's play.", "Shuffle well, I'm watching.", "I've been looking forward to this."],
            "play": ["There.", "That one fits.", "By my count, that's safe."],
            "knock": ["I pass.", "Nothing for me."],
            "draw": ["I'll draw one.", "Back to the boneyard."],
            "idle_a": ["Five of the sixes are out.", "Somebody is holding the blanks.", "Let me count again."],
            "idle_b": ["Take your time.", "Nice table, isn't it?"],
            "round_won": ["Just as I counted.", "That round is mine."],
            "round_lost": ["I lost count there.", "Well played."],
            "match_won": ["The numbers were on my side.", "Thank you for the match."],
            "match_lost": ["Congratulations, you earned it.", "Next time I'll count better."],
            "beat_all": ["I beat the whole table.", "Sorry, everyone. My count was right."],
        },
    ),
    Player(
        file="tobias",
        folder="Tobias",
        name="Tobias Grell",
        country="Germany",
        level=3,
        style="blocker",
        look=Look(
            "#e8b894", "#c9a15a", "short", "#4a7a3a", "#385c9c", "shirt", "#9ecbe8", glasses=True, moustache=True
        ),
        voice=Voice("en-gb-scotland+m3", 32, 150),
        hello="Tobias. I close games. Sit down.",
        sentences={
            "start": ["Let us begin. No mercy.", "I hope you like waiting.", "Good. Sit down and play."],
            "play": ["Blocked.", "Try to follow that.", "Hm. Yes."],
            "knock": ["Pass.", "I knock."],
            "draw": ["I draw.", "Give me another one."],
            "idle_a": ["You are taking a long time.", "I see what you are doing."],
            "idle_b": ["The table is closing.", "Patience is a weapon."],
            "round_won": ["Locked up tight.", "Exactly as planned."],
            "round_lost": ["Hmph. Lucky.", "That will not happen again."],
            "match_won": ["The wall held. I win.", "Good game. Mine."],
            "match_lost": ["You broke my wall. Respect.", "I will remember this."],
            "beat_all": ["All of you, blocked.", "The whole table falls."],
        },
    ),
    Player(
        file="abena",
        folder="Abena",
        name="Abena Mireku",
        country="Ghana",
        level=1,
        style="heavy",
        look=Look(
            "#8d5a3b", "#1e1410", "bun", "#3b2516", "#d9582b", "dress", "#b9e0b0",
            face_width=28, face_height=38, earrings="#f0e050", cheeks="#b0504a",
        ),
        voice=Voice("en-gb-x-gbclan+f4", 70, 170),
        hello="Hello, I'm Abena! Big dominoes first!",
        sentences={
            "start": ["Hello, hello! Let's have fun.", "Big dominoes first, you know me.", "Ready when you are!"],
            "play": ["Boom!", "Heavy one gone!", "Ha, out it goes."],
            "knock": ["Oh no, I pass.", "Nothing, nothing."],
            "draw": ["Let me draw a lucky one.", "One more from the pile."],
            "idle_a": ["My hand is getting lighter!", "Who is holding the double six?"],
            "idle_b": ["Play, play, play!", "This is a good game."],
            "round_won": ["Yes! That round is mine!", "Light hand, happy heart."],
            "round_lost": ["Ah, so close!", "Next round is mine."],
            "match_won": ["I won! Thank you, thank you!", "What a match!"],
            "match_lost": ["Well done, my friend.", "You played beautifully."],
            "beat_all": ["I beat everybody! Wow!", "Sorry, my friends. It's my night."],
        },
    ),
    Player(
        file="hiro",
        folder="Hiro",
        name="Hiro Tamaguchi",
        country="Japan",
        level=4,
        style="options",
        look=Look("#f0d2b0", "#222222", "short", "#2b1a10", "#444d5c", "shirt", "#e9b8c8", face_width=30, face_height=36),
        voice=Voice("en-us+m7", 45, 140),
        hello="Good evening. I am Hiro. A pleasure to play with you.",
        sentences={
            "start": ["Good evening. Let us have a fine game.", "I am honoured to play with you.", "May the tiles be kind."],
            "play": ["This one.", "Keeping my options open.", "Quietly, here."],
            "knock": ["I must pass.", "Excuse me, I pass."],
            "draw": ["I will draw, please.", "One from the boneyard."],
            "idle_a": ["Every tile has its moment.", "The line grows long."],
            "idle_b": ["A calm game is a good game.", "Interesting position."],
            "round_won": ["Thank you. A good round.", "Patience rewarded."],
            "round_lost": ["A fine round. Well played.", "I learn something every round."],
            "match_won": ["Thank you for a wonderful match.", "Victory, with respect."],
            "match_lost": ["Congratulations. You were stronger.", "A beautiful match. Thank you."],
            "beat_all": ["Thank you all. A fine match.", "Forgive me, everyone."],
        },
    ),
    Player(
        file="lise",
        folder="Lise",
        name="Lise Bellerive",
        country="Martinique",
        level=0,
        style="cautious",
        look=Look(
            "#a86b45", "#2a1a12", "curly", "#3b2516", "#7b3f9e", "dress", "#ffd9a8",
            earrings="#ffffff", cheeks="#c0605a",
        ),
        voice=Voice("en-029+f1", 75, 150),
        hello="Bonjour, I'm Lise. Please be gentle with me.",
        sentences={
            "start": ["Bonjour! Let's play gently.", "I'm a little nervous, be kind.", "Good luck to all of you."],
            "play": ["A small one.", "Carefully.", "I hope that's right."],
            "knock": ["I have to pass.", "Nothing fits, sorry."],
            "draw": ["I'll take one, please.", "Drawing again."],
            "idle_a": ["Hmm, let me think.", "I don't want to take risks."],
            "idle_b": ["What a lovely evening.", "Slowly, slowly."],
            "round_won": ["Oh, I won that one!", "Careful play pays."],
            "round_lost": ["Oh well, small points at least.", "You were quicker."],
            "match_won": ["I won? Thank you!", "Slow and steady!"],
            "match_lost": ["Well played, you deserved it.", "I'll be braver next time."],
            "beat_all": ["Oh! I beat everyone?", "Careful and steady wins."],
        },
    ),
    Player(
        file="ramon",
        folder="Ramon",
        name="Ramon Elizalde",
        country="Cuba",
        level=2,
        style="high end",
        look=Look(
            "#c68c5e", "#9a9a9a", "bald", "#3b2516", "#b23a3a", "shirt", "#a8d0d8",
            beard=True, glasses=True, face_width=31,
        ),
        voice=Voice("en-029+m2", 40, 175),
        hello="Ramon here! Domino night, my favourite!",
        sentences={
            "start": ["Let's go! Shuffle those tiles!", "I've played this since I was a boy.", "Domino night! My favourite."],
            "play": ["Ha! Right there!", "Slam!", "Follow that one."],
            "knock": ["Paso. I pass.", "Nothing. Your move."],
            "draw": ["Give me a good one.", "I draw, I draw."],
            "idle_a": ["The highest end is always mine.", "Who's got the nines?"],
            "idle_b": ["Come on, play faster!", "Just like the old park games."],
            "round_won": ["Domino! That's mine!", "Count them up!"],
            "round_lost": ["Ay, you got me.", "Next round, watch out."],
            "match_won": ["Champion of the table!", "Good game, my friends."],
            "match_lost": ["You beat the old master. Bravo.", "Well played. Again tomorrow?"],
            "beat_all": ["I beat the whole table!", "That's how it's done!"],
        },
    ),
    Player(
        file="expert",
        folder="Expert",
        name="Vera Lindqvist",
        country="Sweden",
        level=4,
        style="expert",
        look=Look(
            "#f3d6c0", "#d8c7a0", "long", "#2f5d7a", "#263447", "shirt", "#cfe3d6", glasses=True, face_width=28
        ),
        voice=Voice("en-gb+f3", 55, 155),
        hello="Hello, I'm Vera. I only play what I can see.",
        sentences={
            "start": ["Good evening. Let's see what the tiles say.", "No peeking, everyone. Me neither.", "Shall we?"],
            "play": ["On balance, this one.", "The odds say here.", "Mm. This."],
            "knock": ["I pass.", "Nothing fits."],
            "draw": ["I'll draw.", "One more, please."],
            "idle_a": ["Someone is short of fives, I think.", "The line tells a story."],
            "idle_b": ["Take your time.", "Every pass says something."],
            "round_won": ["The numbers held.", "A good round."],
            "round_lost": ["Well played. I misjudged that.", "Fair enough."],
            "match_won": ["Thank you. A well-counted match.", "Good match, everyone."],
            "match_lost": ["Congratulations. You read it better.", "Well deserved."],
            "beat_all": ["The whole table, this time.", "Thank you all. That went my way."],
        },
    ),
]

# ---------------------------------------------------------------------------------------------
# Checks on the tables, so that a mistake shows here and not at the game table.

CRITERIA = {word for word, _ in TACTIC_CATALOGUE}


def tactics_for(style, phase, low, high, variant):
    """The style's list for one phase, made safe for the variant.

    "&smallestDomino" empties the candidates when every sum is above 13 (only in the
    double-nine set), and "&endHasLeast" when every count is above 8 (only in hands over 8);
    either would leave the chooser without a pick, so they give way to a safe word there (a
    word already in the list is not repeated).
    """
    tactics = []
    for word in STYLES[style][phase]:
        if word == "&smallestDomino" and variant.set_size == 55:
            word = "&onSmallestEnd"
        if word == "&endHasLeast" and high > 8:
            word = "&smallestDomino" if variant.set_size != 55 else "&onSmallestEnd"
        assert word in CRITERIA and word != "&onEndHasLeast", word
        if word not in tactics:
            tactics.append(word)
    assert tactics[-1] == "&anything;"
    return tactics


def check_players():
    names = set()
    for p in PLAYERS:
        assert len(p.name) <= 15 and p.name not in names, p.name
        names.add(p.name)
        assert 0 <= p.level <= 4
        assert p.style in STYLES
        for moment in MOMENTS + ["draw"]:
            assert 2 <= len(p.sentences[moment]) <= 4, (p.name, moment)


# ---------------------------------------------------------------------------------------------
# Files


def sound_files(moment, sentences):
    return [f"{moment}{i + 1}.wav" for i in range(len(sentences))]


def behaviour_lines(player, variant):
    lines = [f"Behaviour of {player.name} for {variant.name}", ""]
    for event, moment in zip(ORAL_EVENTS, MOMENTS):
        if moment == "knock" and variant.draws:
            moment = "draw"
        lines.append(event)
        lines += sound_files(moment, player.sentences[moment])
        lines += ["}", ""]
    lines += ["Tactic events:", ""]
    for phase, low, high in phase_bands(variant):
        lines += [phase, f"Hand size:{low},{high}"]
        lines += tactics_for(player.style, phase, low, high, variant)
        lines.append("}")
    # The reader never uses a file's last line; the closing brace must not be it.
    lines.append("")
    return lines


def profile_lines(player):
    return [
        "[General Properties]",
        f"Name={player.name}",
        f"Country={player.country}",
        f"Directory Name={player.folder}",
        f"Photo File Name={PHOTO}",
        f"Left Photo File Name={LEFT_PHOTO}",
        f"Right Photo File Name={RIGHT_PHOTO}",
        f"Preview File Name={PREVIEW}",
        f"Level={player.level}",
        "",
        "[Edition Properties]",
        f"Author={AUTHOR}",
        f"Version={VERSION}",
        f"Hello Sound File Path={HELLO}",
    ]


def render(look, turn):
    png = subprocess.run(
        ["rsvg-convert", "--format", "png"], input=portrait_svg(look, turn).encode(), capture_output=True, check=True
    ).stdout
    return Image.open(io.BytesIO(png)).convert("RGB")


def write_pictures(player, folder):
    front = render(player.look, 0)
    front.save(os.path.join(folder, PHOTO), format="BMP")
    render(player.look, 1).save(os.path.join(folder, LEFT_PHOTO), format="BMP")
    render(player.look, -1).save(os.path.join(folder, RIGHT_PHOTO), format="BMP")
    preview = front.resize(PREVIEW_SIZE, Image.LANCZOS)
    preview.save(os.path.join(folder, PREVIEW), format="JPEG", quality=88, optimize=True)


def speak(voice, text, path):
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        subprocess.run(
            ["espeak-ng", "-v", voice.voice, "-p", str(voice.pitch), "-s", str(voice.speed), "-w", raw, text],
            check=True,
        )
        # -R and -D: no random dither, so every run writes the same bytes. The silence
        # effects trim the synthesiser's quiet tail; a short pad keeps the sound from clicking.
        trim = ["silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%", "reverse"]
        subprocess.run(
            ["sox", "-R", raw, "-D", "-r", str(SOUND_RATE), "-c", "1", "-b", "16", path]
            + trim
            + ["pad", "0.05", "0.15", "norm", "-1"],
            check=True,
        )


def write_sounds(player, folder):
    speak(player.voice, player.hello, os.path.join(folder, HELLO))
    for moment in MOMENTS + ["draw"]:
        sentences = player.sentences[moment]
        for text, name in zip(sentences, sound_files(moment, sentences)):
            speak(player.voice, text, os.path.join(folder, name))


def main():
    check_players()
    # Profile file names on the command line write only those players.
    wanted = set(sys.argv[1:])
    unknown = wanted - {p.file for p in PLAYERS}
    if unknown:
        sys.exit(f"no such player: {', '.join(sorted(unknown))}")
    players_dir = os.path.join(data_dir(), "players")
    for player in PLAYERS:
        if wanted and player.file not in wanted:
            continue
        folder = os.path.join(players_dir, player.folder)
        os.makedirs(folder, exist_ok=True)
        write_crlf(os.path.join(players_dir, player.file + ".omb"), profile_lines(player))
        for variant in VARIANTS:
            write_crlf(os.path.join(folder, variant.name + ".def"), behaviour_lines(player, variant))
        write_pictures(player, folder)
        write_sounds(player, folder)
        print(f"wrote {player.name} ({player.file}.omb, {player.folder}/)", file=sys.stderr)


if __name__ == "__main__":
    main()
