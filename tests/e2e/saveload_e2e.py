#!/usr/bin/env python3
"""End-to-end checks of the save/load screen: the real program, headless, on copies of the demo
game with boot scripts and save files of their own, every presented frame captured.

Usage: saveload_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402


def at_rest(program, game_dir, out_dir):
    """Save mode with two used slots, at rest, pixel for pixel."""
    return golden.shows_goldens(program, game_dir, out_dir, golden.SAVE_GOLDENS)


def no_trail(program, game_dir, _out_dir):
    """Opened in load mode, closed and its frames run: the screen is the one before the open, in
    a window and in full screen (where the surface drawn next holds the frame before last)."""
    script = ["wait 3", "saveload.open", "wait 2", "saveload.close", "wait 3", "end"]
    return golden.no_trail(program, game_dir, script, "screen", settled=10,
                           files=golden.SAVE_FILES)


if __name__ == "__main__":
    golden.check_main((at_rest, no_trail))
