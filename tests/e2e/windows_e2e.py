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

DESKTOPS = golden.DESKTOPS[:2]
ROOM = [(golden.last_frame, "room_default.png")]


def goldens(program, game_dir, out_dir):
    """A choice of three with the bar on the second reached by keys, a choice of one 40-byte
    item, the status window after "status.set 3 1 11" with values; each ends in the room
    without a trail."""
    return golden.shows_goldens(program, game_dir, out_dir, golden.WINDOW_GOLDENS, DESKTOPS,
                                then=ROOM)


def status_closed(program, game_dir, out_dir):
    """Closed while still sliding in: the room shows again. A frame asked for 100000 rows is
    held to 600, so the frames keep their pace."""
    script = ["status.max 100000", "status.open.smooth", "status.close.smooth", "wait 2",
              "status.open", "wait 1", "status.close", "wait 2", "end"]
    return golden.shows_on(program, game_dir, out_dir, script, ROOM, DESKTOPS)


def second_column(program, game_dir, _out_dir):
    """Rows that continue in a second column past the screen's bottom go with the window: in
    full screen both flipping surfaces show the room again."""
    script = ["wait 3", "status.locate 100 500", "status.max 6", "status.open", "wait 2",
              "status.close", "wait 3", "end"]
    return golden.no_trail(program, game_dir, script, "status window", desktops=("800x600x32",),
                           settled=3)


def demo_scene(program, game_dir, out_dir):
    """The demo's choice scene, "Two rows" clicked: the status window moves under its new place
    and both windows leave the room as it was."""
    inputs = ["%d click 100 215" % t for t in range(1, 12000, 50)]
    return golden.shows_on(program, game_dir, out_dir, ["load choice"], ROOM, DESKTOPS,
                           inputs=inputs)


def status_filled(program, game_dir, _out_dir):
    """The status window's frame holds its rows and nothing else: inside its border no 4 x 4
    square of the room shows (the frame's centre is not drawn, so a frame taller or wider than
    its rows would show the room there)."""
    script = ["wait 3", "status.default", "status.open", "wait 2", "end"]
    problem, frames, _ = golden.run_frames(program, game_dir, script)
    if problem:
        return problem
    room, shown = frames[golden.LOADING_FRAMES], frames[-1]
    width = 800
    changed = [i // 3 for i in range(0, len(shown), 3) if shown[i:i + 3] != room[i:i + 3]]
    if not changed:
        return "the status window never showed"
    xs, ys = [i % width for i in changed], [i // width for i in changed]
    # Inside the frame's border: its corner pieces are 8 x 10 at the left and 16 x 10 at the
    # right, where the side bar lies.
    left, top, right, bottom = min(xs) + 8, min(ys) + 10, max(xs) + 1 - 16, max(ys) + 1 - 10
    same = [[shown[3 * (y * width + x):3 * (y * width + x) + 3] ==
             room[3 * (y * width + x):3 * (y * width + x) + 3] for x in range(left, right)]
            for y in range(top, bottom)]
    for y in range(len(same) - 3):
        for x in range(len(same[0]) - 3):
            if all(same[y + dy][x + dx] for dy in range(4) for dx in range(4)):
                return "the room shows inside the frame at (%d, %d)" % (left + x, top + y)
    return None


def missing_pictures(program, game_dir, _out_dir):
    """Without a picture of its own, each window and the command menu fail the start-up with
    their module's error: the loader's box, the start-up's box and exit status 1."""
    for name, module in (("frmslct", 4), ("frmslcm1", 4), ("frmstats", 5), ("frmstabm", 5),
                         ("cmd01m", 20), ("cmd1st1", 20), ("cmd1sc3", 20)):
        with tempfile.TemporaryDirectory() as capture:
            status, errors = golden.run_game(program, game_dir, ["end"], capture, remove=[name])
        failed = golden.MODULE_FAILED % module
        if status != 1 or errors.count(golden.NOT_FOUND) != 1 or errors.count(failed) != 1:
            return "%s: status %s, expected its box and the module's:\n%s" % (name, status, errors)
    return None


if __name__ == "__main__":
    golden.check_main((goldens, status_closed, second_column, status_filled, demo_scene,
                       missing_pictures))
