"""Writing helpers shared by the data generators: text files as they are made on Windows."""

import os


def write_crlf(path, lines):
    """Writes the lines with CR LF line ends, each line ended, as plain UTF-8 text."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = "".join(line + "\r\n" for line in lines)
    text.encode("ascii")  # the game's files are single-byte text; keep them plain
    with open(path, "wb") as f:
        f.write(text.encode("ascii"))


def data_dir():
    """The repository's data/ folder, found from this script's place in tools/data/."""
    return os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
