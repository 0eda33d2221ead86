#!/usr/bin/env python3
"""End-to-end checks of the choice and status windows: the real program, headless, on copies of
the demo game with boot scripts of their own, in a window and in full screen, against golden
frames; and no trail once each window has closed.

Usage: windows_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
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


def goldens(program, game_dir, out_dir):
    """A choice of three with the bar on the second reached by keys, a choice of one 40-byte
    item, the status window after "status.set 3 1 11" with values; each ends in the room
    without a trail."""
    for name, (script, inputs) in sorted(golden.WINDOW_GOLDENS.items()):
        wanted = [(golden.window_frame, name), (golden.last_frame, "room_default.png")]
        for desktop in DESKTOPS:
            problem = shows(program, game_dir, out_dir, script, inputs, wanted, desktop)
            if problem:
                return "%s on %s: %s" % (name, desktop, problem)
    return None


def status_closed(program, game_dir, out_dir):
    """Closed while still sliding in: the room shows again. A frame asked for 100000 rows is
    held to the screen's height, so the frames keep their pace."""
    script = ["status.max 100000", "status.open.smooth", "status.close.smooth", "wait 2",
              "status.open", "wait 1", "status.close", "wait 2", "end"]
    for desktop in DESKTOPS:
        problem = shows(program, game_dir, out_dir, script, [],
                        [(golden.last_frame, "room_default.png")], desktop)
        if problem:
            return "%s: %s" % (desktop, problem)
    return None


def demo_scene(program, game_dir, out_dir):
    """The demo's choice scene, "Two rows" clicked: the status window moves under its new place
    and both windows leave the room as it was."""
    inputs = ["%d click 100 215" % t for t in range(1, 12000, 50)]
    for desktop in DESKTOPS:
        problem = shows(program, game_dir, out_dir, ["load choice"], inputs,
                        [(golden.last_frame, "room_default.png")], desktop)
        if problem:
            return "%s: %s" % (desktop, problem)
    return None


def missing_pictures(program, game_dir, _out_dir):
    """Without a picture of its own, each window and the command menu fail the start-up with
    their module's error: the loader's box, the start-up's box and exit status 1."""
    for name, module in (("frmslct", 4), ("frmslcm1", 4), ("frmstats", 5), ("frmstabm", 5),
                         ("cmd01m", 20), ("cmd1st1", 20), ("cmd1sc3", 20)):
        with tempfile.TemporaryDirectory() as capture:
            status, errors = golden.run_game(program, game_dir, ["end"], capture, remove=[name])
        failed = "ゲームモジュールの初期化に失敗しました。 (%d)" % module
        if status != 1 or errors.count("ファイルが見つからない") != 1 or errors.count(failed) != 1:
            return "%s: status %s, expected its box and the module's:\n%s" % (name, status, errors)
    return None


def main(program, game_dir, out_dir):
    program = os.path.abspath(program)
    ok = True
    for check in (goldens, status_closed, demo_scene, missing_pictures):
        problem = check(program, game_dir, out_dir)
        if problem:
            print("%s: %s" % (check.__name__, problem))
            ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2], sys.argv[3]) else 1)
