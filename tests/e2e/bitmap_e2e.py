#!/usr/bin/env python3
"""End-to-end check of a loose picture on screen: the real program, headless, shows the demo's
loading picture centred on the cleared back buffer while the modules load; the captured frame
must equal the picture as the generator drew it (in 16 bits, as that depth keeps it).

Usage: bitmap_e2e.py PROGRAM GAME_DIR
"""
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "demo"))
import pictures  # noqa: E402

RUN_BOUND_S = 20
# Two clears come first; the third frame is the first with the loading picture.
FIRST_LOADING_FRAME = 3


def read_capture(path):
    with open(path, "rb") as f:
        data = f.read()
    off = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        row = data[off + stride * (height - 1 - y):]
        rows.append([row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16
                     for x in range(width)])
    return rows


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
        env = dict(os.environ, VELL02_HEADLESS="1", VELL02_TICK_MS="5",
                   VELL02_DESKTOP=desktop, VELL02_CAPTURE=capture)
        try:
            p = subprocess.run([program], cwd=bin_dir, env=env, capture_output=True,
                               timeout=RUN_BOUND_S)
        except subprocess.TimeoutExpired:
            return "hang"
        if p.returncode != 0:
            return "status %d\n%s" % (p.returncode, p.stderr.decode("utf-8", "replace"))
        frame = os.path.join(capture, "%06d.bmp" % FIRST_LOADING_FRAME)
        if not os.path.exists(frame):
            return "no frame %d" % FIRST_LOADING_FRAME
        shown = read_capture(frame)
    left, top = 400 - w // 2, 300 - h // 2
    for y in range(600):
        for x in range(800):
            inside = left <= x < left + w and top <= y < top + h
            want = as_shown(px[y - top][x - left], depth) if inside else 0
            if shown[y][x] != want:
                return "pixel (%d, %d) is %06x, not %06x" % (x, y, shown[y][x], want)
    return None


def main(program, game_dir):
    program = os.path.abspath(program)
    bin_dir = os.path.join(game_dir, "bin")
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
