#!/usr/bin/env python3
"""Assembles the demo game folder from the sources in demo/.

Scripts and the settings file are kept in UTF-8 for reading and written out in Big5 (cp950),
with CR LF line ends, as the program reads them. The folder holds the game twice: as loose files
(EVENTBMP=0, TEXT=0, as the settings file says) and packed into archives beside bin/.
"""
import os
import sys

import archives
import pictures
import sounds


# The album's settings words carry their low half exclusive-or this in their high half; the
# program uses the same value.
ALBUM_CHECK_MASK = 0x6D2B


def album_word(low: int) -> int:
    """The settings word of an album page with unlock bits low, as a signed 32-bit number."""
    word = ((low ^ ALBUM_CHECK_MASK) & 0xFFFF) << 16 | (low & 0xFFFF)
    return word - (1 << 32) if word >= 1 << 31 else word


def album_words(text: str) -> str:
    """Every album page of the settings text locked, with its check half."""
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if line.split("=")[0] in ("ALBUM1", "ALBUM2", "ALBUM3"):
            lines[i] = "%s=%d" % (line.split("=")[0], album_word(0))
    return "\n".join(lines)


def convert_text(src: str, dst: str, edit=None) -> None:
    with open(src, encoding="utf-8") as f:
        text = f.read()
    if edit:
        text = edit(text)
    data = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp950")
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    tmp = dst + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, dst)


def main() -> int:
    src, game = sys.argv[1], sys.argv[2]
    bin_dir = os.path.join(game, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    # With TEXT=0 the scripts are loose files in the program's current directory.
    for name in sorted(os.listdir(os.path.join(src, "scripts"))):
        convert_text(os.path.join(src, "scripts", name), os.path.join(bin_dir, name))
    # The text database, Big5 with CR LF like the scripts.
    convert_text(os.path.join(src, "bin", "db01.txt"), os.path.join(bin_dir, "db01.txt"))
    pictures.write_all(game)
    sounds.write_all(game)
    archives.write_all(game)
    # The settings file goes last: the build treats it as the mark of a complete game folder.
    convert_text(os.path.join(src, "bin", "corvane.ini"), os.path.join(game, "bin", "corvane.ini"),
                 album_words)
    return 0


if __name__ == "__main__":
    sys.exit(main())
