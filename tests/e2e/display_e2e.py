#!/usr/bin/env python3
"""End-to-end check of presentation: the real program, headless, capturing every presented frame
while the game driver clears the back buffer and presents through its loading sequence.

Usage: display_e2e.py PROGRAM GAME_DIR
"""
import os
import struct
import subprocess
import sys
import tempfile

RUN_BOUND_S = 20
# The loading sequence presents 31 frames: two clears, 28 loading pictures, the last clear.
LOADING_FRAMES = 31


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        return None
    off = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    return width, height, bits, data[off:]


def check(program, bin_dir, desktop):
    with tempfile.TemporaryDirectory() as capture:
        env = dict(os.environ, VELL02_HEADLESS="1", VELL02_TICK_MS="5",
                   VELL02_DESKTOP=desktop, VELL02_CAPTURE=capture)
        try:
            p = subprocess.run([program], cwd=bin_dir, env=env, capture_output=True,
                               timeout=RUN_BOUND_S)
        except subprocess.TimeoutExpired:
            return "hang"
        if p.returncode != 0:
            return "status %d\n%s" % (p.returncode, p.stderr.decode("utf-8", "replace"))
        names = sorted(os.listdir(capture))
        expected = ["%06d.bmp" % n for n in range(1, len(names) + 1)]
        if names != expected or len(names) < LOADING_FRAMES:
            return "frames %s" % names[:5]
        for name in (names[0], names[-1]):
            bmp = read_bmp(os.path.join(capture, name))
            if not bmp or bmp[:3] != (800, 600, 24) or len(bmp[3]) != 800 * 600 * 3:
                return "%s is not an 800x600 24-bit picture" % name
            # The back buffer is cleared before the first and after the last module.
            if bmp[3].count(0) != len(bmp[3]):
                return "%s is not the cleared back buffer" % name
    return None


def main(program, game_dir):
    bin_dir = os.path.join(game_dir, "bin")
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
