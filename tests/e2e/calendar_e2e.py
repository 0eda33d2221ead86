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

NOT_FOUND = "ファイルが見つからない"
MODULE_FAILED = "ゲームモジュールの初期化に失敗しました。 (21)"
# Two clears, 28 loading pictures and the last clear.
LOADING_FRAMES = 31


def captured(program, game_dir, script, desktop="1024x768x32", remove=()):
    """(problem, frames as RGB byte strings, standard error)."""
    with tempfile.TemporaryDirectory() as capture:
        status, errors = golden.run_game(program, game_dir, script, capture, desktop, remove)
        if status is None:
            return "the run did not end", [], errors
        names = sorted(os.listdir(capture))
        frames = [golden.read_bmp(os.path.join(capture, n)).rgb for n in names]
        if status != 0:
            return "status %s\n%s" % (status, errors), frames, errors
        return None, frames, errors


def at_rest(program, game_dir, out_dir):
    """December 24 at rest, the Sunday cell, pixel for pixel; a second "calendar.open" once it
    stands starts no new slide."""
    name = "calendar_dec24.png"
    script = golden.ROOM_GOLDENS[name]
    with tempfile.TemporaryDirectory() as capture:
        status, errors = golden.run_game(program, game_dir, script, capture)
        if status != 0:
            return "status %s\n%s" % (status, errors)
        last = golden.last_frame(capture)
        diff = os.path.join(out_dir, name.replace(".png", "_diff.png"))
        if golden.compare(last, os.path.join(golden.GOLDEN_DIR, name), diff) != 0:
            return "not the golden frame"
        frames = [golden.read_bmp(os.path.join(capture, n)).rgb
                  for n in sorted(os.listdir(capture))]
    # The last two waits (30 frames) all show the calendar at rest.
    if any(f != frames[-1] for f in frames[-30:]):
        return "the calendar moved after the second open"
    return None


def no_trail(program, game_dir, _out_dir):
    """Opened, closed and its frames run: the screen is the one before the open, in a window and
    in full screen (where the surface drawn next holds the frame before last)."""
    script = ["wait 3", "month = 7", "day = 20", "calendar.open", "wait 1", "calendar.increment",
              "wait 2", "calendar.close", "wait 3", "end"]
    for desktop in ("1024x768x32", "800x600x32", "800x600x16"):
        problem, frames, _ = captured(program, game_dir, script, desktop)
        if problem:
            return "%s: %s" % (desktop, problem)
        # The script's frames start with the room, after the loading sequence.
        first = LOADING_FRAMES
        room = frames[first] if len(frames) > first + 5 else None
        if room is None or frames[first + 5] != room:
            return "%s: the room does not stand before the calendar" % desktop
        changed = [i for i in range(first + 1, len(frames)) if frames[i] != frames[i - 1]]
        if not changed:
            return "%s: the calendar never showed" % desktop
        if frames[-1] != room:
            return "%s: the last frame is not the room shown before the calendar" % desktop
        if changed[-1] >= len(frames) - 10:
            return "%s: the screen still changed in the last frames" % desktop
    return None


def missing_picture(program, game_dir, _out_dir):
    """Without its picture or mask: the loader's box, the start-up error 21 and a clean end."""
    for name in ("clnd01", "clnd01m"):
        problem, frames, errors = captured(program, game_dir, ["end"], remove=[name])
        if problem and not problem.startswith("status 1"):
            return "%s: %s" % (name, problem)
        if (errors.count(NOT_FOUND) != 1 or name + ".bmp" not in errors
                or errors.count(MODULE_FAILED) != 1):
            return "%s: expected its box and the module's:\n%s" % (name, errors)
    return None


def main(program, game_dir, out_dir):
    program = os.path.abspath(program)
    ok = True
    for check in (at_rest, no_trail, missing_picture):
        problem = check(program, game_dir, out_dir)
        if problem:
            print("%s: %s" % (check.__name__, problem))
            ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2], sys.argv[3]) else 1)
