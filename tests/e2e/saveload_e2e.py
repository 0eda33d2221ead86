#!/usr/bin/env python3
"""End-to-end checks of the save/load screen: the real program, headless, on copies of the demo
game with boot scripts and save files of their own, every presented frame captured.

Usage: saveload_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402

# Two clears, 28 loading pictures and the last clear.
LOADING_FRAMES = 31


def frames_of(program, game_dir, script, desktop="1024x768x32"):
    """(problem, frames as RGB byte strings)."""
    with tempfile.TemporaryDirectory() as capture:
        status, errors = golden.run_game(program, game_dir, script, capture, desktop,
                                         files=golden.SAVE_FILES)
        if status is None:
            return "the run did not end", []
        frames = [golden.read_bmp(os.path.join(capture, n)).rgb
                  for n in sorted(os.listdir(capture))]
        if status != 0:
            return "status %s\n%s" % (status, errors), frames
        return None, frames


def at_rest(program, game_dir, out_dir):
    """Save mode with two used slots, at rest, pixel for pixel."""
    for name, script in golden.SAVE_GOLDENS.items():
        with tempfile.TemporaryDirectory() as capture:
            status, errors = golden.run_game(program, game_dir, script, capture,
                                             files=golden.SAVE_FILES)
            if status != 0:
                return "%s: status %s\n%s" % (name, status, errors)
            diff = os.path.join(out_dir, name.replace(".png", "_diff.png"))
            if golden.compare(golden.last_frame(capture), os.path.join(golden.GOLDEN_DIR, name),
                              diff) != 0:
                return "%s: not the golden frame" % name
    return None


def no_trail(program, game_dir, _out_dir):
    """Opened in load mode, closed and its frames run: the screen is the one before the open, in
    a window and in full screen (where the surface drawn next holds the frame before last)."""
    script = ["wait 3", "saveload.open", "wait 2", "saveload.close", "wait 3", "end"]
    for desktop in ("1024x768x32", "800x600x32", "800x600x16"):
        problem, frames = frames_of(program, game_dir, script, desktop)
        if problem:
            return "%s: %s" % (desktop, problem)
        first = LOADING_FRAMES
        room = frames[first] if len(frames) > first + 5 else None
        if room is None or frames[first + 5] != room:
            return "%s: the room does not stand before the screen" % desktop
        changed = [i for i in range(first + 1, len(frames)) if frames[i] != frames[i - 1]]
        if not changed:
            return "%s: the screen never showed" % desktop
        if frames[-1] != room:
            return "%s: the last frame is not the room shown before the screen" % desktop
        if changed[-1] >= len(frames) - 10:
            return "%s: the screen still changed in the last frames" % desktop
    return None


def main(program, game_dir, out_dir):
    program = os.path.abspath(program)
    ok = True
    for check in (at_rest, no_trail):
        problem = check(program, game_dir, out_dir)
        if problem:
            print("%s: %s" % (check.__name__, problem))
            ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2], sys.argv[3]) else 1)
