#!/usr/bin/env python3
"""End-to-end checks of the calendar: the real program, headless, on copies of the demo game
with boot scripts of their own, every presented frame captured.

Usage: calendar_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402


def at_rest(program, game_dir, out_dir):
    """December 24 at rest, the Sunday cell, pixel for pixel; a second "calendar.open" once it
    stands starts no new slide."""
    name = "calendar_dec24.png"
    with tempfile.TemporaryDirectory() as capture:
        problem = golden.shows(program, game_dir, out_dir, golden.ROOM_GOLDENS[name],
                               [(golden.last_frame, name)], capture=capture)
        if problem:
            return problem
        frames = golden.frames_rgb(capture)
    # The last two waits (30 frames) all show the calendar at rest.
    if any(f != frames[-1] for f in frames[-30:]):
        return "the calendar moved after the second open"
    return None


def no_trail(program, game_dir, _out_dir):
    """Opened, closed and its frames run: the screen is the one before the open, in a window and
    in full screen (where the surface drawn next holds the frame before last)."""
    script = ["wait 3", "month = 7", "day = 20", "calendar.open", "wait 1", "calendar.increment",
              "wait 2", "calendar.close", "wait 3", "end"]
    return golden.no_trail(program, game_dir, script, "calendar", settled=10)


def missing_picture(program, game_dir, _out_dir):
    """Without its picture or mask: the loader's box, the start-up error 21 and a clean end."""
    for name in ("clnd01", "clnd01m"):
        problem, _, errors = golden.run_frames(program, game_dir, ["end"], remove=[name])
        if problem and not problem.startswith("status 1"):
            return "%s: %s" % (name, problem)
        problem = golden.boxes_missing(errors, name, 21)
        if problem:
            return "%s: %s" % (name, problem)
    return None


if __name__ == "__main__":
    golden.check_main((at_rest, no_trail, missing_picture))
