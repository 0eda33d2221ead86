#!/usr/bin/env python3
"""The demo game folder after a player has been at it: the next build puts back the demo files
the player changed or deleted, and keeps what play wrote (a save, the album's words, the records
the story added to db01.txt).

Runs on the build's own game folder (alone: no other test may read it meanwhile) and leaves it as
it found it.

Usage: rebuild_game_test.py CMAKE BUILD_DIR GAME_DIR
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo"))
from build_game import album_values, album_word  # noqa: E402

SAVE = "zzzcor18.txt"
UNLOCKED = album_word(0x0005)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


# A wall-clock guard against a hung build only; the build takes seconds.
BUILD_GUARD_S = 600


def build(cmake, build_dir):
    try:
        done = subprocess.run([cmake, "--build", build_dir, "--target", "demo_game"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=BUILD_GUARD_S)
    except subprocess.TimeoutExpired:
        return None, ("the build still ran after %d s: the wall-clock guard against a hang" %
                      BUILD_GUARD_S)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def main(cmake, build_dir, game_dir):
    bin_dir = os.path.join(game_dir, "bin")
    path = {n: os.path.join(bin_dir, n)
            for n in ("samp1.txt", "scene.txt", "qmend.txt", "corvane.ini", "db01.txt", SAVE)}
    kept = {n: read(path[n]) for n in ("corvane.ini", "db01.txt")}
    story = read(path["samp1.txt"])
    ending = read(path["qmend.txt"])
    had_save = os.path.exists(path[SAVE])
    save = read(path[SAVE]) if had_save else None
    problems = []
    try:
        # The player: another script copied over the boot script (into the same file, as cp
        # does), one deleted, a setting changed; play: a save, two album pages, a diary record.
        with open(path["samp1.txt"], "r+b") as f:
            f.write(read(path["scene.txt"]))
            f.truncate()
        os.remove(path["qmend.txt"])
        write(path[SAVE], b"a save\r\n")
        settings = kept["corvane.ini"].replace(b"KANJIPANEL=1", b"KANJIPANEL=0")
        for key in (b"ALBUM1", b"ALBUM3"):
            settings = settings.replace(b"%s=%d" % (key, album_word(0)), b"%s=%d" % (key, UNLOCKED))
        write(path["corvane.ini"], settings)
        diary = kept["db01.txt"] + "雪鈴,燈節,1,2,3,4,5,6,0,0\r\n".encode("cp950")
        write(path["db01.txt"], diary)

        code, out = build(cmake, build_dir)
        if code != 0:
            problems.append("the build failed:\n" + out)
        if read(path["samp1.txt"]) != story:
            problems.append("samp1.txt is not the story's boot script again")
        if not os.path.exists(path["qmend.txt"]) or read(path["qmend.txt"]) != ending:
            problems.append("the deleted qmend.txt is not back")
        if not os.path.exists(path[SAVE]) or read(path[SAVE]) != b"a save\r\n":
            problems.append("the save %s did not survive" % SAVE)
        now = read(path["corvane.ini"])
        if b"KANJIPANEL=1" not in now:
            problems.append("the changed setting KANJIPANEL is not back")
        words = album_values(now)
        expected = {b"ALBUM1": UNLOCKED, b"ALBUM2": album_word(0), b"ALBUM3": UNLOCKED}
        if words != expected:
            problems.append("album words %r, expected %r" % (words, expected))
        if read(path["db01.txt"]) != diary:
            problems.append("the record the story added to db01.txt is lost")

        code, out = build(cmake, build_dir)
        if "no work to do" not in out:
            problems.append("a second build still had work:\n" + out)
    finally:
        if had_save:
            write(path[SAVE], save)
        elif os.path.exists(path[SAVE]):
            os.remove(path[SAVE])
        for name, data in kept.items():
            write(path[name], data)
        build(cmake, build_dir)

    for p in problems:
        print(p)
    return not problems


if __name__ == "__main__":
    sys.exit(0 if main(*sys.argv[1:4]) else 1)
