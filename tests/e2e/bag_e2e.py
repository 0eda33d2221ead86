#!/usr/bin/env python3
"""End-to-end checks of the bag's item board as the demo game draws it: the real program,
headless, on copies of the demo game with boot scripts of their own.

Usage: bag_e2e.py PROGRAM GAME_DIR
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402


def key_green(game):
    """The bag board's three decorations made all key green: they draw nothing."""
    for n in (1, 2, 3):
        path = os.path.join(game, "imgfrm", "it1good%d.bmp" % n)
        with open(path, "rb") as f:
            data = bytearray(f.read())
        start, width, height = (struct.unpack_from("<I", data, 10)[0],
                                *struct.unpack_from("<ii", data, 18))
        stride = (3 * width + 3) // 4 * 4
        for y in range(abs(height)):
            data[start + y * stride:start + y * stride + 3 * width] = b"\0\xff\0" * width
        os.remove(path)
        with open(path, "wb") as f:
            f.write(data)


def bag_decorations(program, game_dir):
    """The bag board at rest shows its three decorations only on the board's outer 8 pixels and
    beyond, where no word or button lies: against the same board with them drawn all key green,
    nothing inside that rim differs."""
    script = (["wait 3", "item.clear"] +
              ["item.append2 %d %d %d 1 5 0 0 0 0 0 0" % (k, k, 10 * k) for k in (1, 2, 3)] +
              ["item.loadboard 7", "item.open", "wait 12", "end"])
    shown = []
    for edit in (None, key_green):
        problem, frames, _ = golden.run_frames(program, game_dir, script, edit=edit)
        if problem:
            return problem
        shown.append(frames[-1])
    # The board rests at (126, 18), 480 x 490.
    for y in range(18 + 8, 18 + 490 - 8):
        for x in range(126 + 8, 126 + 480 - 8):
            i = 3 * (800 * y + x)
            if shown[0][i:i + 3] != shown[1][i:i + 3]:
                return "a decoration covers the board at (%d, %d)" % (x, y)
    return None


if __name__ == "__main__":
    golden.check_main((bag_decorations,))
