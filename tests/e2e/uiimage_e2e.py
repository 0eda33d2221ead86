#!/usr/bin/env python3
"""End-to-end checks of the shared interface pictures that start-up loads: the real program,
headless, on copies of the demo game with one picture broken.

Usage: uiimage_e2e.py PROGRAM GAME_DIR
"""
import os
import struct
import sys
import tempfile

from shell_e2e import copy_game, run

NOT_FOUND = "ファイルが見つからない"


def frames(program, bin_dir, capture):
    status, errors = run(program, bin_dir, {"VELL02_CAPTURE": capture})
    return status, errors, len(os.listdir(capture))


def broken_start(program, game_dir, damage, name, later):
    """A damaged picture gives the loader's box naming it; start-up stops there: no later
    picture (also missing) is tried, nothing is presented, and the program ends."""
    with tempfile.TemporaryDirectory() as tmp:
        bin_dir = copy_game(game_dir, tmp, {})
        imgfrm = os.path.join(bin_dir, "..", "imgfrm")
        damage(os.path.join(imgfrm, name + ".bmp"))
        os.remove(os.path.join(imgfrm, later + ".bmp"))
        capture = os.path.join(tmp, "capture")
        os.mkdir(capture)
        status, errors, shown = frames(program, bin_dir, capture)
    if status != 1:
        return "status %s\n%s" % (status, errors)
    if errors.count(NOT_FOUND) != 1 or name not in errors or later in errors:
        return "expected one box naming %s:\n%s" % (name, errors)
    if shown:
        return "%d frames presented after a failed start-up" % shown
    return None


def truncate(path):
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[:len(data) // 2])


def small_sheet(program, game_dir):
    """A day sheet smaller than its 6 x 6 layout still loads, and the game runs."""
    with tempfile.TemporaryDirectory() as tmp:
        bin_dir = copy_game(game_dir, tmp, {})
        w, h = 60, 20
        image = (b"\x40\x80\xc0" * w + b"\0" * (-3 * w % 4)) * h
        header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54) + struct.pack(
            "<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(image), 2835, 2835, 0, 0)
        with open(os.path.join(bin_dir, "..", "imgfrm", "scday01.bmp"), "wb") as f:
            f.write(header + image)
        capture = os.path.join(tmp, "capture")
        os.mkdir(capture)
        status, errors, shown = frames(program, bin_dir, capture)
    if status != 0 or NOT_FOUND in errors or not shown:
        return "status %s, %d frames\n%s" % (status, shown, errors)
    return None


def main(program, game_dir):
    checks = {
        "missing star3b": lambda: broken_start(program, game_dir, os.remove, "star3b", "heart1m"),
        "truncated ig000": lambda: broken_start(program, game_dir, truncate, "ig000", "itshoji"),
        "small day sheet": lambda: small_sheet(program, game_dir),
    }
    ok = True
    for what, check in checks.items():
        problem = check()
        if problem:
            print("%s: %s" % (what, problem))
            ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2]) else 1)
