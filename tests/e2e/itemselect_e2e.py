#!/usr/bin/env python3
"""End-to-end checks of the item board's selection: the real program, headless, on copies of
the demo game with boot scripts of their own, every presented frame captured.

Usage: itemselect_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402

# Two clears, 28 loading pictures and the last clear.
LOADING_FRAMES = 31
DESKTOPS = ("1024x768x32", "800x600x32", "800x600x16")
# The close button of the board at rest, clicked now and then.
CLOSE_CLICKS = ["1 move 546 79"] + ["%d click 546 79" % t for t in range(300, 12000, 300)]


def captured(program, game_dir, script, desktop="1024x768x32", inputs=()):
    """(problem, frames as RGB byte strings)."""
    with tempfile.TemporaryDirectory() as capture:
        status, errors = golden.run_game(program, game_dir, script, capture, desktop,
                                         inputs=inputs, seed=golden.BOARD_SEED)
        if status is None:
            return "the run did not end", []
        frames = [golden.read_bmp(os.path.join(capture, n)).rgb
                  for n in sorted(os.listdir(capture))]
        if status != 0:
            return "status %s\n%s" % (status, errors), frames
        return None, frames


def hovered(program, game_dir, out_dir):
    """The active board with its fifth slot lit and its details, in a window and full screen."""
    for name, (script, inputs, n) in sorted(golden.BOARD_GOLDENS.items()):
        for desktop in DESKTOPS[:2]:
            with tempfile.TemporaryDirectory() as capture:
                status, errors = golden.run_game(program, game_dir, script, capture, desktop,
                                                 inputs=inputs, seed=golden.BOARD_SEED)
                if status != 0:
                    return "%s on %s: status %s\n%s" % (name, desktop, status, errors)
                diff = os.path.join(out_dir, "%s_%s_diff.png" % (name[:-4], desktop))
                frame = golden.frame_path(capture, n)
                if golden.compare(frame, os.path.join(golden.GOLDEN_DIR, name), diff) != 0:
                    return "%s on %s: not the golden frame" % (name, desktop)
    return None


def no_trail(program, game_dir, _out_dir):
    """Opened and closed, and opened, chosen from by its close button and closed: the screen is
    the one before the open, in a window and in full screen."""
    runs = [(["item.open", "wait 2", "item.close", "wait 3", "end"], []),
            (["item.open", "wait 2", "item.select", "item.close", "wait 3", "end"],
             CLOSE_CLICKS)]
    for script, inputs in runs:
        for desktop in DESKTOPS:
            problem, frames = captured(program, game_dir, ["wait 3"] + golden.BOARD_GOODS + script,
                                       desktop, inputs)
            if problem:
                return "%s: %s" % (desktop, problem)
            room = frames[LOADING_FRAMES] if len(frames) > LOADING_FRAMES + 5 else None
            if room is None or frames[LOADING_FRAMES + 5] != room:
                return "%s: the room does not stand before the board" % desktop
            if all(f == room for f in frames[LOADING_FRAMES:]):
                return "%s: the board never showed" % desktop
            if frames[-1] != room:
                return "%s: the last frame is not the room shown before the board" % desktop
    return None


def windows_over(program, game_dir, _out_dir):
    """The status window and a message window opened and closed over the active board: once the
    choice is made the board is whole again, as in a run without them."""
    start = golden.BOARD_GOODS + ["item.open", "wait 2", "item.select"]
    end = ["item.select", "wait 3", "end"]
    over = ["status.open", "wait 2", "text.open", "wait 2", "status.close", "text.close",
            "wait 3"]
    for desktop in DESKTOPS[:2]:
        problem, plain = captured(program, game_dir, start + ["wait 7"] + end, desktop,
                                  CLOSE_CLICKS)
        if problem:
            return "%s: %s" % (desktop, problem)
        problem, covered = captured(program, game_dir, start + over + end, desktop, CLOSE_CLICKS)
        if problem:
            return "%s: %s" % (desktop, problem)
        if covered[-1] != plain[-1]:
            return "%s: stale pixels where the windows lay over the board" % desktop
    return None


def main(program, game_dir, out_dir):
    program = os.path.abspath(program)
    ok = True
    for check in (hovered, no_trail, windows_over):
        problem = check(program, game_dir, out_dir)
        if problem:
            print("%s: %s" % (check.__name__, problem))
            ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2], sys.argv[3]) else 1)
