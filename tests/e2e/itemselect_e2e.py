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


# Each window opened over the board at rest (not choosing), changed, and closed: boot script
# lines and scripted input. While choosing the board repairs nothing under windows and is drawn
# whole after the choice, so only at rest does each window's rectangle in the board's repair list
# show. They stay clear of the page buttons, which a repair paints over once they have settled.
WINDOWS_AT_REST = {
    "status window": (["status.set 3 1 11", "status.locate 200 100", "status.open", "wait 2",
                       "status.set 3 1 11 4 5", "status.sval 1 120", "wait 2", "status.close"],
                      []),
    "message window": (["text.locate 150 240", "text.open", 'print "ABCDEFGHIJ"', "wait 2",
                        "text.move 0 -80 0", "wait 2", "text.close"], []),
    "choice window": (["select.locate 200 150", "wait 1", "userwait",
                       'select "Apple" "Banana" "Cherry"'], golden.CHOICE_KEYS),
}
# Full screen a moved window's rectangle spans both places it was drawn, and the message
# window's reaches the page buttons there.
WINDOWED_ONLY = {"message window"}


def windows_at_rest(program, game_dir, _out_dir):
    """Each window of WINDOWS_AT_REST over the board at rest, in a window and, where it keeps off
    the page buttons there, full screen: the board repairs what the window covered, so the last
    frames are those of a run without the window (full screen the last two, one of each buffer
    the display flips between)."""
    start = golden.BOARD_GOODS + ["item.open", "wait 3"]
    end = ["wait 3", "end"]
    for desktop in golden.DESKTOPS[:2]:
        problem, plain, _ = golden.run_frames(program, game_dir, start + end, desktop,
                                              seed=golden.BOARD_SEED)
        if problem:
            return "%s: %s" % (desktop, problem)
        for what, (over, inputs) in sorted(WINDOWS_AT_REST.items()):
            if desktop != golden.DESKTOP and what in WINDOWED_ONLY:
                continue
            problem, covered, _ = golden.run_frames(program, game_dir, start + over + end,
                                                    desktop, inputs=inputs,
                                                    seed=golden.BOARD_SEED)
            if problem:
                return "%s, %s: %s" % (desktop, what, problem)
            if covered[-2:] != plain[-1:] * 2:
                return "%s, %s: stale pixels on the board where it lay" % (desktop, what)
    return None


if __name__ == "__main__":
    golden.check_main((hovered, no_trail, windows_over, windows_at_rest))
