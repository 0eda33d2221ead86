#!/usr/bin/env python3
"""End-to-end checks of the girl picture: the real program, headless, on copies of the demo
game with boot scripts of its own, in a window and in full screen, against golden frames.

Usage: girl_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402

DESKTOPS = golden.DESKTOPS[:2]


def goldens(program, game_dir, out_dir):
    """Dress 4 in jotai 7 over the room, half faded, and after the fade out, where she stays
    drawn over the room's pixels on the black screen."""
    return golden.shows_goldens(program, game_dir, out_dir, golden.GIRL_GOLDENS, DESKTOPS,
                                [n for n in golden.GIRL_GOLDENS if n != "girl_wheel3.png"])


def wheel(program, game_dir, out_dir):
    """Three wheel steps move her down by 48; the middle click brings her back to her place.
    The turns are timed in ticks from start-up: a machine so busy that start-up outlasts them
    gets a second run."""
    script, inputs, k, n = golden.GIRL_GOLDENS["girl_wheel3.png"]
    wanted = [(golden.after(k, n), "girl_wheel3.png"), (golden.last_frame, "girl_g024.png")]
    for desktop in DESKTOPS:
        problem = golden.shows(program, game_dir, out_dir, script, wanted, desktop, inputs=inputs)
        if problem:
            problem = golden.shows(program, game_dir, out_dir, script, wanted, desktop,
                                   inputs=inputs)
        if problem:
            return "%s: %s" % (desktop, problem)
    return None


def closed(program, game_dir, out_dir):
    """After "girl.close" her place shows the room again."""
    script = golden.GIRL_DRESS + ["girl.open", "wait 1", "girl.close", "wait 1", "end"]
    return golden.shows_on(program, game_dir, out_dir, script,
                           [(golden.last_frame, "room_default.png")], DESKTOPS)


if __name__ == "__main__":
    golden.check_main((goldens, wheel, closed))
