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

# Two clears, 28 loading pictures and the last clear.
LOADING_FRAMES = 31
# The centre of the second button of the panel, wherever it bobs.
SECOND_BUTTON = "265 282"


def goldens(program, game_dir, out_dir, _demo_dir):
    """Two days planned on the school-day panel at rest; the day-off panel after a swap."""
    for name, script in sorted(golden.SCHEDULE_GOLDENS.items()):
        with tempfile.TemporaryDirectory() as capture:
            status, errors = golden.run_game(program, game_dir, script, capture,
                                             seed=golden.SCHEDULE_SEED)
            if status != 0:
                return "%s: status %s\n%s" % (name, status, errors)
            diff = os.path.join(out_dir, name.replace(".png", "_diff.png"))
            if golden.compare(golden.last_frame(capture),
                              os.path.join(golden.GOLDEN_DIR, name), diff) != 0:
                return "%s: not the golden frame" % name
    return None


def no_trail(program, game_dir, _out_dir, _demo_dir):
    """Opened, a day planned, the results view shown, closed and its frames run: the screen is
    the one before the open, in a window and in full screen (where the surface drawn next holds
    the frame before last)."""
    script = ["wait 3", "schedule.topday 4 14", "schedule.open", "wait 2", "schedule.user.set 4",
              "schedule.user.set 5", "schedule.mode.change", "wait 2", "schedule.kekka.open",
              "wait 2", "schedule.kekka.close", "wait 2", "schedule.close", "wait 3", "end"]
    for desktop in ("1024x768x32", "800x600x32", "800x600x16"):
        with tempfile.TemporaryDirectory() as capture:
            status, errors = golden.run_game(program, game_dir, script, capture, desktop,
                                             seed=golden.SCHEDULE_SEED)
            if status != 0:
                return "%s: status %s\n%s" % (desktop, status, errors)
            frames = [golden.read_bmp(os.path.join(capture, n)).rgb
                      for n in sorted(os.listdir(capture))]
        first = LOADING_FRAMES
        room = frames[first] if len(frames) > first + 5 else None
        if room is None or frames[first + 5] != room:
            return "%s: the room does not stand before the schedule" % desktop
        changed = [i for i in range(first + 1, len(frames)) if frames[i] != frames[i - 1]]
        if not changed:
            return "%s: the schedule never showed" % desktop
        if frames[-1] != room:
            return "%s: the last frame is not the room shown before the schedule" % desktop
        if changed[-1] >= len(frames) - 10:
            return "%s: the screen still changed in the last frames" % desktop
    return None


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


def main(program, game_dir, out_dir, demo_dir):
    program = os.path.abspath(program)
    ok = True
    for check in (goldens, no_trail, week):
        problem = check(program, game_dir, out_dir, demo_dir)
        if problem:
            print("%s: %s" % (check.__name__, problem))
            ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(*sys.argv[1:5]) else 1)
