#!/usr/bin/env python3
"""Assembles the demo game folder from the sources in demo/, in two parts:

  build_game.py text SRC GAME STAMP    the scripts, db01.txt and corvane.ini in GAME/bin
  build_game.py media SRC GAME STAMP   the pictures, sounds and archives beside GAME/bin

Scripts and the settings file are kept in UTF-8 for reading and written out in Big5 (cp950),
with CR LF line ends, as the program reads them. The folder holds the game twice: as loose files
(EVENTBMP=0, TEXT=0, as the settings file says) and packed into archives beside bin/.

Each part writes STAMP last and, beside it, STAMP.d: a depfile naming every file the part wrote,
so that the build runs the part again when a player changes or deletes one of them.

What play writes is the player's and survives the assembly: the saves (zzzcor01.txt to
zzzcor18.txt) and db01conv.txt are never touched, the album's words in corvane.ini are carried
over, and db01.txt (which the story adds to) is written only when it is missing or its source
changed.
"""
import os
import sys


# The album's settings words carry their low half exclusive-or this in their high half; the
# program uses the same value.
ALBUM_CHECK_MASK = 0x6D2B
ALBUM_KEYS = (b"ALBUM1", b"ALBUM2", b"ALBUM3")


def album_word(low: int) -> int:
    """The settings word of an album page with unlock bits low, as a signed 32-bit number."""
    word = ((low ^ ALBUM_CHECK_MASK) & 0xFFFF) << 16 | (low & 0xFFFF)
    return word - (1 << 32) if word >= 1 << 31 else word


def encode_text(src: str) -> bytes:
    with open(src, encoding="utf-8") as f:
        text = f.read()
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp950")


def write_file(dst: str, data: bytes) -> None:
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    tmp = dst + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, dst)


def read_bytes(path: str):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def album_values(settings) -> dict:
    """The album words a settings file holds, by key, where they are numbers."""
    found = {}
    for line in (settings or b"").split(b"\r\n"):
        key, _, value = line.partition(b"=")
        if key.strip() in ALBUM_KEYS:
            try:
                found[key.strip()] = int(value.strip())
            except ValueError:
                pass
    return found


def settings_text(source: bytes, kept: dict) -> bytes:
    """The source's settings, every album page locked unless kept names its word."""
    lines = source.split(b"\r\n")
    for i, line in enumerate(lines):
        key = line.partition(b"=")[0]
        if key in ALBUM_KEYS:
            lines[i] = b"%s=%d" % (key, kept.get(key, album_word(0)))
    return b"\r\n".join(lines)


def script_sources(src: str):
    """(name, Big5 bytes) of every script, and of the text database, as the game gets them."""
    folder = os.path.join(src, "scripts")
    found = [(name, encode_text(os.path.join(folder, name))) for name in sorted(os.listdir(folder))]
    return found + [("db01.txt", encode_text(os.path.join(src, "bin", "db01.txt")))]


def assemble_text(src: str, game: str, state_dir: str) -> list:
    bin_dir = os.path.join(game, "bin")
    written = []
    for name, data in script_sources(src):
        if name == "db01.txt":
            continue
        write_file(os.path.join(bin_dir, name), data)
        written.append(os.path.join(bin_dir, name))
    # The story adds records to the database: the player's copy stays until its source changes.
    db01 = os.path.join(bin_dir, "db01.txt")
    db01_source = encode_text(os.path.join(src, "bin", "db01.txt"))
    last_source = os.path.join(state_dir, "db01.source")
    if read_bytes(last_source) != db01_source or not os.path.exists(db01):
        write_file(db01, db01_source)
        write_file(last_source, db01_source)
    written.append(db01)
    settings = os.path.join(bin_dir, "corvane.ini")
    kept = album_values(read_bytes(settings))
    write_file(settings, settings_text(encode_text(os.path.join(src, "bin", "corvane.ini")), kept))
    written.append(settings)
    return written


def assemble_media(src: str, game: str) -> list:
    # Only this part needs the generators.
    import archives
    import pictures
    import sounds

    pictures.write_all(game)
    sounds.write_all(game)
    archives.write_all(game, scripts=script_sources(src))
    written = []
    for top in sorted(os.listdir(game)):
        if top == "bin":
            continue
        path = os.path.join(game, top)
        if os.path.isfile(path):
            written.append(path)
        for root, _, names in os.walk(path):
            written += [os.path.join(root, n) for n in sorted(names)]
    return written


def depfile_path(path: str) -> str:
    return path.replace("\\", "\\\\").replace(" ", "\\ ").replace("#", "\\#").replace("$", "$$")


def main() -> int:
    part, src, game, stamp = sys.argv[1:5]
    state_dir = os.path.dirname(os.path.abspath(stamp))
    os.makedirs(os.path.join(game, "bin"), exist_ok=True)
    if part == "text":
        written = assemble_text(src, game, state_dir)
    elif part == "media":
        written = assemble_media(src, game)
    else:
        print("build_game.py: unknown part %r" % part, file=sys.stderr)
        return 2
    deps = " \\\n  ".join(depfile_path(os.path.abspath(p)) for p in written)
    write_file(stamp + ".d", ("%s: \\\n  %s\n" % (depfile_path(stamp), deps)).encode("utf-8"))
    # The stamp goes last: it is newer than every file written, until a player changes one.
    write_file(stamp, b"")
    return 0


if __name__ == "__main__":
    sys.exit(main())
