#!/usr/bin/env python3
"""End-to-end checks of the item board's selection: the real program, headless, on copies of
the demo game with boot scripts of their own, every presented frame captured.

Usage: itemselect_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402

# The close button of the board at rest, clicked now and then.
CLOSE_CLICKS = ["1 move 546 79"] + ["%d click 546 79" % t for t in range(300, 12000, 300)]


def hovered(program, game_dir, out_dir):
    """The active board with its fifth slot lit and its details, in a window and full screen."""
    return golden.shows_goldens(program, game_dir, out_dir, golden.BOARD_GOLDENS,
                                golden.DESKTOPS[:2])


def no_trail(program, game_dir, _out_dir):
    """Opened and closed, and opened, chosen from by its close button and closed: the screen is
    the one before the open, in a window and in full screen."""
    start = ["wait 3"] + golden.BOARD_GOODS + ["item.open", "wait 2"]
    closed = start + ["item.close", "wait 3", "end"]
    chosen = start + ["item.select", "item.close", "wait 3", "end"]
    return (golden.no_trail(program, game_dir, closed, "board", seed=golden.BOARD_SEED) or
            golden.no_trail(program, game_dir, chosen, "board", seed=golden.BOARD_SEED,
                            inputs=CLOSE_CLICKS))


def windows_over(program, game_dir, _out_dir):
    """The status window and a message window opened and closed over the active board: once the
    choice is made the board is whole again, as in a run without them."""
    start = golden.BOARD_GOODS + ["item.open", "wait 2", "item.select"]
    end = ["item.select", "wait 3", "end"]
    over = ["status.open", "wait 2", "text.open", "wait 2", "status.close", "text.close",
            "wait 3"]
    for desktop in golden.DESKTOPS[:2]:
        problem, plain, _ = golden.run_frames(program, game_dir, start + ["wait 7"] + end,
                                              desktop, inputs=CLOSE_CLICKS, seed=golden.BOARD_SEED)
        if problem:
            return "%s: %s" % (desktop, problem)
        problem, covered, _ = golden.run_frames(program, game_dir, start + over + end, desktop,
                                                inputs=CLOSE_CLICKS, seed=golden.BOARD_SEED)
        if problem:
            return "%s: %s" % (desktop, problem)
        if covered[-1] != plain[-1]:
            return "%s: stale pixels where the windows lay over the board" % desktop
    return None


if __name__ == "__main__":
    golden.check_main((hovered, no_trail, windows_over))
