#!/usr/bin/env python3
"""End-to-end check of the command menu: the real program, headless, on a copy of the demo game,
in a window and in full screen, at rest with a button lit against its golden frame; and the
parameter report after its second line against its own.

Usage: command_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402

DESKTOPS = ("1024x768x32", "800x600x32")


def main(program, game_dir, out_dir):
    program = os.path.abspath(program)
    ok = True
    for name, (script, inputs, k, n) in sorted(golden.COMMAND_GOLDENS.items()):
        for desktop in DESKTOPS:
            with tempfile.TemporaryDirectory() as capture:
                status, errors = golden.run_game(program, game_dir, script, capture, desktop,
                                                 inputs=inputs)
                frame = golden.after_run(capture, k, n) if status == 0 else None
                if frame is None:
                    print("%s on %s: status %s, no frame\n%s" % (name, desktop, status, errors))
                    ok = False
                    continue
                diff = os.path.join(out_dir, "%s_%s_diff.png" % (name[:-4], desktop))
                if golden.compare(frame, os.path.join(golden.GOLDEN_DIR, name), diff) != 0:
                    print("%s on %s: not the golden frame" % (name, desktop))
                    ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2], sys.argv[3]) else 1)
