#!/usr/bin/env python3
"""End-to-end checks of the face windows and the screen effects: the real program, headless, on
copies of the demo game with boot scripts of its own and the random generator seeded. Last
frames are checked against the golden images, and a window opened before any portrait was
loaded against the pictures it must show.

Usage: face_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "demo"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402
import pictures  # noqa: E402


def goldens(program, game_dir, out_dir):
    return golden.shows_goldens(program, game_dir, out_dir, golden.FACE_GOLDENS)


def black_portrait(program, game_dir, _out_dir):
    """"face.open 1 5" before any portrait: the first list-A frame at (20, 100) and a black
    portrait inside it at (25, 110), whatever lay there before."""
    frame = pictures.PICTURES[("imgfrm", "frmface0")]()
    with tempfile.TemporaryDirectory() as capture:
        status, errors = golden.run_game(program, game_dir, ["face.open 1 5", "wait 1", "end"],
                                         capture)
        if status != 0 or errors:
            return "status %s\n%s" % (status, errors)
        shown = golden.read_bmp(golden.last_frame(capture))
    for y in range(100, 250):
        for x in range(20, 150):
            inside = 25 <= x < 145 and 110 <= y < 240
            want = 0 if inside else frame[y - 100][x - 20]
            if shown.at(x, y) != want:
                return "(%d, %d) is %06x, not %06x" % (x, y, shown.at(x, y), want)
    return None


if __name__ == "__main__":
    golden.check_main((goldens, black_portrait))
