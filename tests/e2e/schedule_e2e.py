#!/usr/bin/env python3
"""End-to-end checks of the schedule screen: the real program, headless, on copies of the demo
game with boot scripts of its own, every presented frame captured.

Usage: schedule_e2e.py PROGRAM GAME_DIR OUT_DIR DEMO_DIR
       (diff pictures of failed goldens go to OUT_DIR; DEMO_DIR holds the demo's scripts)
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402

# The centre of the second button of the panel, wherever it bobs.
SECOND_BUTTON = "265 282"


def goldens(program, game_dir, out_dir, _demo_dir):
    """Two days planned on the school-day panel at rest; the day-off panel after a swap."""
    return golden.shows_goldens(program, game_dir, out_dir, golden.SCHEDULE_GOLDENS)


def no_trail(program, game_dir, _out_dir, _demo_dir):
    """Opened, a day planned, the results view shown, closed and its frames run: the screen is
    the one before the open, in a window and in full screen (where the surface drawn next holds
    the frame before last)."""
    script = ["wait 3", "schedule.topday 4 14", "schedule.open", "wait 2", "schedule.user.set 4",
              "schedule.user.set 5", "schedule.mode.change", "wait 2", "schedule.kekka.open",
              "wait 2", "schedule.kekka.close", "wait 2", "schedule.close", "wait 3", "end"]
    return golden.no_trail(program, game_dir, script, "schedule", settled=10,
                           seed=golden.SCHEDULE_SEED)


def week(program, game_dir, _out_dir, demo_dir):
    """The demo's week planner played with clicks on the second button: two presets, four
    school days of command 4 (the last taken back once and chosen again), read back day by
    day."""
    with open(os.path.join(demo_dir, "scripts", "week.txt"), encoding="utf-8") as f:
        script = f.read().splitlines()
    inputs = ["%d click %s" % (t, SECOND_BUTTON) for t in range(1, 20000, 9)]
    with tempfile.TemporaryDirectory() as tmp:
        capture = os.path.join(tmp, "capture")
        os.mkdir(capture)
        trace_path = os.path.join(tmp, "trace.txt")
        old = os.environ.get("VELL02_TRACE")
        os.environ["VELL02_TRACE"] = trace_path
        try:
            status, errors = golden.run_game(program, game_dir, script, capture, inputs=inputs,
                                             seed=golden.SCHEDULE_SEED)
        finally:
            if old is None:
                del os.environ["VELL02_TRACE"]
            else:
                os.environ["VELL02_TRACE"] = old
        if status != 0:
            return "status %s\n%s" % (status, errors)
        with open(trace_path, "rb") as f:
            trace = [line.decode("cp950") for line in f.read().splitlines()]
    want = ["plan schedule.count 6 schedule.table[0] 9 schedule.table[1] 4 schedule.table[2] 4 "
            "schedule.table[3] 4 schedule.table[4] 4 schedule.table[5] 4",
            "day i 0 schedule.date 4月10日(星期一) n 9",
            "day i 5 schedule.date 4月15日(星期六) n 4"]
    missing = [w for w in want if w not in trace]
    if missing:
        return "the trace lacks %r:\n%s" % (missing, "\n".join(trace))
    return None


if __name__ == "__main__":
    golden.check_main((goldens, no_trail, week))
