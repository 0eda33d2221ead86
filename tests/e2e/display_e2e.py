#!/usr/bin/env python3
"""End-to-end check of presentation: the real program, headless, capturing every presented frame
while the game driver clears the back buffer and presents through its loading sequence.

Usage: display_e2e.py PROGRAM GAME_DIR
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402
from shell_e2e import run_captured, short_game  # noqa: E402


def check(program, bin_dir, desktop):
    with tempfile.TemporaryDirectory() as capture:
        problem = run_captured(program, bin_dir, desktop, capture)
        if problem:
            return problem
        names = sorted(os.listdir(capture))
        expected = ["%06d.bmp" % n for n in range(1, len(names) + 1)]
        if names != expected or len(names) < golden.LOADING_FRAMES:
            return "frames %s" % names[:5]
        # The script's frames follow, showing the room.
        for name in (names[0], names[golden.LOADING_FRAMES - 1]):
            try:
                shown = golden.read_bmp(os.path.join(capture, name))
            except golden.Unreadable as e:
                return str(e)
            if (shown.width, shown.height) != (800, 600):
                return "%s is not 800x600" % name
            # The back buffer is cleared before the first and after the last module.
            if shown.rgb.count(0) != len(shown.rgb):
                return "%s is not the cleared back buffer" % name
    return None


def main(program, game_dir):
    with tempfile.TemporaryDirectory() as tmp:
        return checks(program, short_game(game_dir, tmp))


def checks(program, bin_dir):
    ok = True
    # An 800-wide desktop starts in full screen, any other in a window.
    for depth in (16, 24, 32):
        for desktop, full in (("1024x768x%d" % depth, False), ("800x600x%d" % depth, True)):
            problem = check(program, bin_dir, desktop)
            if problem:
                print("%s (%s): %s" % (desktop, "full screen" if full else "window", problem))
                ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2]) else 1)
