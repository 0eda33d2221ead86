#!/usr/bin/env python3
"""End-to-end check of the command menu: the real program, headless, on a copy of the demo game,
in a window and in full screen, at rest with a button lit against its golden frame; and the
parameter report after its second line against its own.

Usage: command_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402


def goldens(program, game_dir, out_dir):
    return golden.shows_goldens(program, game_dir, out_dir, golden.COMMAND_GOLDENS,
                                golden.DESKTOPS[:2])


if __name__ == "__main__":
    golden.check_main((goldens,))
