#!/usr/bin/env python3
"""Writes the shipped language files data/lang/*.lng (UTF-16 LE, CR LF) from the program's own
table of interface texts (src/app/core/interface_keys.cpp) and our translations."""
import pathlib
import re
import sys

from french import FRENCH, FRENCH_EXTRA

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXTRA = list(FRENCH_EXTRA)  # the optional texts, by their English wording


def interface_keys():
    source = (ROOT / "src/app/core/interface_keys.cpp").read_text(encoding="utf-8")
    body = source[source.index("keys = {"):source.index("};")]
    return [bytes(m, "utf-8").decode("unicode_escape") for m in re.findall(r'^\s*"((?:[^"\\]|\\.)*)",$', body, re.M)]


def write(name, language, texts):
    lines = [
        "Quenlor Series language file",
        language,
        "Author",
        "The Quenlor Series team",
        "Quenlor Series",
        "2.2",
        "Character set",
        "ANSI_CHARSET",
        "",
        "English wording=translation",
    ]
    lines += [f"{key}={text}" for key, text in texts]
    data = "\ufeff" + "".join(line + "\r\n" for line in lines)
    out = ROOT / "data/lang" / name
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(data.encode("utf-16-le"))


def main():
    keys = interface_keys()
    if len(keys) != 287:
        sys.exit(f"expected 287 interface texts, found {len(keys)}")
    missing = [k for k in keys if k not in FRENCH]
    unknown = [k for k in FRENCH if k not in keys]
    if missing or unknown:
        sys.exit(f"French table out of step: missing {missing}, unknown {unknown}")
    write("quenlorseries22_english.lng", "English", [(k, k) for k in keys + EXTRA])
    write("quenlorseries22_french.lng", "Français",
          [(k, FRENCH[k]) for k in keys] + [(k, FRENCH_EXTRA[k]) for k in EXTRA])


if __name__ == "__main__":
    main()
