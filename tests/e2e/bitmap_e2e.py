#!/usr/bin/env python3
"""End-to-end check of a loose picture on screen: the real program, headless, shows the demo's
loading picture centred on the cleared back buffer while the modules load; the captured frame
must equal the picture as the generator drew it (in 16 bits, as that depth keeps it).

Usage: bitmap_e2e.py PROGRAM GAME_DIR
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "demo"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402
import pictures  # noqa: E402
from shell_e2e import run_captured, short_game  # noqa: E402

# Two clears come first; the third frame is the first with the loading picture.
FIRST_LOADING_FRAME = 3


def widen(v, n):
    r, filled = 0, 0
    while filled < 8:
        r, filled = (r << n) | v, filled + n
    return r >> (filled - 8)


def as_shown(c, depth):
    """The colour after a trip through a display of that depth (16: 5-6-5, cut, then widened)."""
    if depth != 16:
        return c
    r, g, b = c >> 16, (c >> 8) & 0xFF, c & 0xFF
    return widen(r >> 3, 5) << 16 | widen(g >> 2, 6) << 8 | widen(b >> 3, 5)


def check(program, bin_dir, desktop, depth):
    w, h, px = pictures.nowload1()
    with tempfile.TemporaryDirectory() as capture:
        problem = run_captured(program, bin_dir, desktop, capture)
        if problem:
            return problem
        try:
            shown = golden.read_bmp(os.path.join(capture, "%06d.bmp" % FIRST_LOADING_FRAME))
        except golden.Unreadable as e:
            return str(e)
    left, top = 400 - w // 2, 300 - h // 2
    for y in range(600):
        for x in range(800):
            inside = left <= x < left + w and top <= y < top + h
            want = as_shown(px[y - top][x - left], depth) if inside else 0
            if shown.at(x, y) != want:
                return "pixel (%d, %d) is %06x, not %06x" % (x, y, shown.at(x, y), want)
    return None


def main(program, game_dir):
    program = os.path.abspath(program)
    with tempfile.TemporaryDirectory() as tmp:
        return checks(program, short_game(game_dir, tmp))


def checks(program, bin_dir):
    ok = True
    # 32 bits copies the picture into its surface directly, the other depths through GDI.
    for desktop in ("800x600x32", "1024x768x24", "1024x768x16"):
        problem = check(program, bin_dir, desktop, int(desktop.split("x")[2]))
        if problem:
            print("%s: %s" % (desktop, problem))
            ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2]) else 1)
