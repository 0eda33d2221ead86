#!/usr/bin/env python3
"""End-to-end checks of the battle screen: the real program, headless, on copies of the demo game
with boot scripts of their own, the random generator seeded, every presented frame captured.

Usage: battle_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402

# The battle shown with its panels counted out, after three waits of the room alone.
SHOWN = ["wait 3"] + golden.BATTLE_SHOW


def goldens(program, game_dir, out_dir):
    """The battle fully shown, and its panels on their way out."""
    return golden.shows_goldens(program, game_dir, out_dir, golden.BATTLE_GAME_GOLDENS)


def no_trail(program, game_dir, _out_dir):
    """Opened, filled, closed and its frames run: the screen is the one before the open, in a
    window and in full screen (where the surface drawn next holds the frame before last)."""
    return golden.no_trail(program, game_dir, SHOWN + ["battle.close", "wait 5", "end"], "battle",
                           seed=golden.BATTLE_SEED)


def background_during_close(program, game_dir, _out_dir):
    """"bgfunction" while the battle closes: only the background within three frames."""
    script = SHOWN + ["battle.close", "wait 1", "bgfunction 0", "wait 3", "end"]
    for desktop in golden.DESKTOPS[:2]:
        problem, frames, _ = golden.run_frames(program, game_dir, script, desktop,
                                               seed=golden.BATTLE_SEED)
        if problem:
            return "%s: %s" % (desktop, problem)
        room = frames[golden.LOADING_FRAMES]
        # The wait after "bgfunction" runs 30 frames; the battle shows until it.
        if len(frames) < golden.LOADING_FRAMES + 40 or frames[-31] == room:
            return "%s: the battle was not on the screen when the background changed" % desktop
        late = [i for i in range(len(frames) - 30, len(frames)) if frames[i] != room]
        if late and late[-1] >= len(frames) - 27:
            return "%s: the battle still showed %d frames after the change" % (
                desktop, late[-1] - (len(frames) - 31))
    return None


def missing_panel(program, game_dir, _out_dir):
    """Without a unit panel's picture: the loader's box naming it and the start-up error 2."""
    return golden.failed_start(program, game_dir, ["btst01"], 2, seed=golden.BATTLE_SEED)


if __name__ == "__main__":
    golden.check_main((goldens, no_trail, background_during_close, missing_panel))
