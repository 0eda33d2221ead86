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


def convert_text(src: str, dst: str) -> None:
    with open(src, encoding="utf-8") as f:
        text = f.read()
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
    pictures.write_all(game)
    sounds.write_all(game)
    archives.write_all(game)
    # The settings file goes last: the build treats it as the mark of a complete game folder.
    convert_text(os.path.join(src, "bin", "corvane.ini"), os.path.join(game, "bin", "corvane.ini"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
