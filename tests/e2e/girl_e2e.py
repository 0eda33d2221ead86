#!/usr/bin/env python3
"""End-to-end checks of the girl picture: the real program, headless, on copies of the demo
game with boot scripts of its own, in a window and in full screen, against golden frames.

Usage: girl_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402

DESKTOPS = ("1024x768x32", "800x600x32")


def shows(program, game_dir, out_dir, script, inputs, wanted, desktop):
    """None when each picked frame of one run is its golden picture, else what went wrong;
    wanted: [(pick, golden name)], pick giving the frame's file from the capture folder."""
    with tempfile.TemporaryDirectory() as capture:
        status, errors = golden.run_game(program, game_dir, script, capture, desktop,
                                         inputs=inputs)
        if status != 0:
            return "status %s\n%s" % (status, errors)
        for pick, want in wanted:
            frame = pick(capture)
            if frame is None:
                return "the run has no frame for %s" % want
            diff = os.path.join(out_dir, "%s_%s_diff.png" % (want[:-4], desktop))
            if golden.compare(frame, os.path.join(golden.GOLDEN_DIR, want), diff) != 0:
                return "not %s" % want
    return None


def picked(k, n):
    return lambda capture: golden.after_run(capture, k, n)


def goldens(program, game_dir, out_dir):
    """Dress 4 in jotai 7 over the room, half faded, and after the fade out, where she stays
    drawn over the room's pixels on the black screen."""
    for name, (script, inputs, k, n) in sorted(golden.GIRL_GOLDENS.items()):
        if name == "girl_wheel3.png":
            continue
        for desktop in DESKTOPS:
            problem = shows(program, game_dir, out_dir, script, inputs, [(picked(k, n), name)],
                            desktop)
            if problem:
                return "%s on %s: %s" % (name, desktop, problem)
    return None


def wheel(program, game_dir, out_dir):
    """Three wheel steps move her down by 48; the middle click brings her back to her place.
    The turns are timed in ticks from start-up: a machine so busy that start-up outlasts them
    gets a second run."""
    script, inputs, k, n = golden.GIRL_GOLDENS["girl_wheel3.png"]
    wanted = [(picked(k, n), "girl_wheel3.png"), (golden.last_frame, "girl_g024.png")]
    for desktop in DESKTOPS:
        problem = shows(program, game_dir, out_dir, script, inputs, wanted, desktop)
        if problem:
            problem = shows(program, game_dir, out_dir, script, inputs, wanted, desktop)
        if problem:
            return "%s: %s" % (desktop, problem)
    return None


def closed(program, game_dir, out_dir):
    """After "girl.close" her place shows the room again."""
    script = golden.GIRL_DRESS + ["girl.open", "wait 1", "girl.close", "wait 1", "end"]
    for desktop in DESKTOPS:
        problem = shows(program, game_dir, out_dir, script, [],
                        [(golden.last_frame, "room_default.png")], desktop)
        if problem:
            return "%s: %s" % (desktop, problem)
    return None


def main(program, game_dir, out_dir):
    program = os.path.abspath(program)
    ok = True
    for check in (goldens, wheel, closed):
        problem = check(program, game_dir, out_dir)
        if problem:
            print("%s: %s" % (check.__name__, problem))
            ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2], sys.argv[3]) else 1)
