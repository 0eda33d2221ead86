#!/usr/bin/env python3
"""End-to-end checks of the shop panel: the real program, headless, on copies of the demo game
with boot scripts of their own, every presented frame captured.

Usage: shop_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402

CLICKS = ["1 move 150 300"] + ["%d click 150 300" % t for t in range(400, 12000, 400)]


def at_rest(program, game_dir, out_dir):
    """The panel at rest with the fifth button lit, in a window and in full screen."""
    return golden.shows_goldens(program, game_dir, out_dir, golden.SHOP_GOLDENS,
                                golden.DESKTOPS[:2])


def no_trail(program, game_dir, _out_dir):
    """Opened and closed, and opened, chosen from and closed (the chosen button flies up, the
    others to the left): the screen is the one before the open, in a window and in full screen
    (where the surface drawn next holds the frame before last)."""
    closed = ["wait 3", "shopbotton.open", "wait 2", "shopbotton.close", "wait 3", "end"]
    chosen = ["wait 3", "shopbotton.open", "shopbotton.select", "shopbotton.close", "wait 3",
              "end"]
    return (golden.no_trail(program, game_dir, closed, "panel") or
            golden.no_trail(program, game_dir, chosen, "panel", inputs=CLICKS))


def missing_picture(program, game_dir, _out_dir):
    """Without a button's picture or the return button's mask: the loader's box, the start-up
    error 26 and an end with status 1."""
    return golden.failed_start(program, game_dir, ("it2sv", "it2play2", "it2retm"), 26)


if __name__ == "__main__":
    golden.check_main((at_rest, no_trail, missing_picture))
