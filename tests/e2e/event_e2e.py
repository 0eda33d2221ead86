#!/usr/bin/env python3
"""End-to-end checks of the message window's wait and the event windows: the real program,
headless, on copies of the demo game with boot scripts of their own. The golden frames: the
plain window after "text.wait" with its cursor, "event." scrolled and faded in, "event3." halfway
through a cross-fade; a hidden window's area showing the room again; a closed crystal window
leaving no trail; and the demo's story scene clicked through to its end.

Usage: event_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, HERE)
import golden  # noqa: E402
import shell_e2e  # noqa: E402


def goldens(program, game_dir, out_dir):
    return golden.shows_goldens(program, game_dir, out_dir, golden.STORY_GOLDENS)


def hidden_window(program, game_dir, out_dir):
    """The hidden window's area shows the room."""
    return golden.shows(program, game_dir, out_dir, golden.HIDDEN_SCRIPT,
                        [(golden.last_frame, "room_default.png")])


def crystal_closed(program, game_dir, _out_dir):
    """A crystal window closed while it fades in leaves the room behind in full screen, on both
    flipping surfaces: the last frames are all the room."""
    script = ["wait 5", "text.open.crystal", 'print "CRYSTAL"', "wait 4", "text.close", "wait 8",
              "end"]
    return golden.no_trail(program, game_dir, script, "crystal window", desktops=("800x600x32",),
                           settled=3)


def story(program, game_dir, _out_dir):
    """The demo's story scene as the boot script, clicked through: it ends without a box."""
    with tempfile.TemporaryDirectory() as tmp:
        bin_dir = shell_e2e.copy_game(game_dir, tmp, {})
        boot = os.path.join(bin_dir, "samp1.txt")
        # The copy's files are links into the game: replaced, never written into.
        os.remove(boot)
        shutil.copyfile(os.path.join(bin_dir, "story.txt"), boot)
        # Fast ticks and a click every 20 of them: clicks that come while the text is typed are
        # not taken, so a slow machine only sees more of them go by.
        inputs = ["%d click 400 300" % t for t in range(20, 40000, 20)]
        status, errors = shell_e2e.run(program, bin_dir, {"VELL02_TICK_MS": "1"}, inputs)
    if status != 0 or errors:
        return "status %s\n%s" % (status, errors)
    return None


if __name__ == "__main__":
    golden.check_main((goldens, hidden_window, crystal_closed, story))
