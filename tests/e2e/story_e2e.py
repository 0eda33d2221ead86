#!/usr/bin/env python3
"""The demo story played through headless: the real program in a copy of the demo game, with
scripted input from the title to the staff roll and back, to the album, to the saved week and to
the end. The trace must show every screen's milestone in order, the save written mid-game must load
back to the same variables (the resumed game saves them again, and both files hold the same
variable dump), the program must end with status 0, the item bought must hold in the bag and give
in the parameter report the effects that the shop's board showed, each new week must start on a
Monday, an empty name must be asked for again, and one frame of each screen must equal its golden
picture (golden.PLAY_GOLDENS).

Scripted input paces the frame clock, so each event lands on the same frame on any machine.
A click on an empty spot every few ticks ends the message waits; each step's own input comes
a few ticks after the step's milestone has been reached (its tick in STEPS).

Usage: story_e2e.py PROGRAM GAME_DIR [CASE]   (CASE: play, or bad data of a kind in CASES)
       story_e2e.py calibrate PROGRAM GAME_DIR   (prints TICKS, the steps' ticks in this build, for
                                                  when the story or a screen's timing changed)
"""
import hashlib
import os
import re
import shutil
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import bounded_run  # noqa: E402
import golden  # noqa: E402

# The run is bounded by its work, not by the wall clock of a loaded machine (tools/bounded_run.py):
# it fails when it plays past the end of its input, or when its frames stand still.
TICK_MS = "2"
SEED = "11"
# Nothing lies under this point on any screen of the story: a click there only ends a wait.
IDLE_CLICK = "click 420 595"
IDLE_EVERY = 15


def keys(*vks):
    return [(3 * i, "key %d" % vk) for i, vk in enumerate(vks)]


RIGHT, DOWN, DECIDE = 39, 40, 13
COMMAND = {1: (693, 73), 2: (758, 138), 3: (693, 203), 4: (758, 282), 5: (693, 347), 6: (758, 426),
           7: (714, 502)}
SCHEDULE_BUTTONS = [(120, 280), (290, 280), (470, 280), (630, 280), (120, 345), (290, 345)]


def command(n):
    return [(0, "click %d %d" % COMMAND[n])]


def click(x, y):
    return [(0, "click %d %d" % (x, y))]


def week(first):
    """Five days chosen on the schedule screen (the first is preset), each on its own button."""
    return [("schedule", click(*SCHEDULE_BUTTONS[(first + d) % 6]), 0) for d in range(5)]


# (milestone, input relative to the step's tick, tick), in the order of play. The tick is the
# milestone's tick in this build plus a margin; "calibrate" measures them again.
STEPS = [
    ("title", keys(RIGHT, DECIDE), 0),                       # a new game
    ("keyin", [(60, "text ")], 0),                           # nothing: asked again
    ("keyin", [(60, "text 林")], 0),
    ("keyin", [(60, "text 明遠")], 0),
    ("kanapad", [(0, "click 30 80"), (4, "click 61 200"), (8, "click 61 110"),
                 (12, "click 744 441")], 0),                 # アニキ, then enter
    ("command", command(7), 0),                              # planning the first week
] + week(1) + [
    ("command", command(1), 0),                              # her status
    ("status", [(0, IDLE_CLICK)], 0),                        # sent away by this click only
    ("command", command(3), 0),                              # the shops
    ("shop", click(150, 30), 0),                             # the first shop
    ("board", click(220, 227), 0),                           # the first item bought
    ("bag", click(220, 227), 0),                             # and used
    ("command", command(4), 0),                              # saving into slot 1
    ("save", click(300, 85), 0),
    ("command", command(2), 0),                              # a talk with a choice
    ("choice", keys(DOWN, DECIDE), 0),
    ("command", command(6), 0),                              # another dress
    ("command", command(7), 0),                              # the second week
] + week(3) + [
    ("battle", [], 0),
    ("staffroll", [], 0),
    ("visual", [], 0),
    ("title", keys(RIGHT, RIGHT, RIGHT, DECIDE), 0),         # the album
    ("album", click(323, 201), 0),                           # the battle's picture
    ("album", [(0, "rclick 420 595")], 0),                   # back to the title
    ("title", keys(RIGHT, RIGHT, DECIDE), 0),                # continue
    ("load", click(300, 85), 0),                             # slot 1
    ("command", command(4), 0),                              # saved again, into slot 2
    ("save", click(300, 145), 0),
    ("command", command(5), 0),                              # back to the title
    ("title", keys(RIGHT, RIGHT, RIGHT, RIGHT, DECIDE), 0),  # the end
    ("end", [], 0),
]
# The steps' ticks in this build, as "calibrate" printed them.
TICKS = [73, 259, 349, 441, 545, 775, 839, 867, 895, 923, 951, 1185, 1233, 1303, 1361, 1407, 1459,
         1569, 1647, 1741, 1805, 1891, 1979, 2043, 2071, 2101, 2129, 2157, 2391, 2655, 2967, 3007,
         3087, 3127, 3197, 3275, 3349, 3433, 3531, 3601, 3685]
STEPS = [(m, e, t) for (m, e, _), t in zip(STEPS, TICKS + [0] * len(STEPS))]
MARGIN = 20
# No idle clicks this long before a text entry's milestone: the story asks for no click there.
TEXT_QUIET = 300
# Screens that wait for the step's own click, with no idle click this long before it.
QUIET = {"status": 40}


def input_lines(steps, marks=False):
    timed = []
    busy = set()
    for name, events, tick in steps:
        timed += [(tick + dt, e) for dt, e in events]
        busy |= set(range(tick - QUIET.get(name, 0), tick))
        # Nor while a text entry is up: none from its milestone on.
        if any(e.startswith("text ") for _, e in events):
            busy |= set(range(tick - TEXT_QUIET, tick + max(dt for dt, _ in events) + 20))
    busy |= {t + d for t, _ in timed for d in range(-4, 6)}
    last = max([t for t, _ in timed] + [0]) + 20000
    timed += [(t, IDLE_CLICK) for t in range(IDLE_EVERY, last, IDLE_EVERY) if t not in busy]
    if marks:
        # Lines the program cannot feed: it names each on standard error at its tick.
        timed += [(t, "mark%d" % t) for t in range(1, last, 2)]
    timed.sort(key=lambda te: te[0])
    return ["%d %s" % te for te in timed]


def story_copy(game_dir, tmp):
    game = os.path.join(tmp, "game")
    shutil.copytree(game_dir, game, copy_function=golden.link_or_copy)
    return os.path.join(game, "bin")


def start(program, play_dir, tmp, steps, marks=False, capture=None):
    """The program started on the steps' input in tmp; (the bounded_run.Run, the trace's
    path)."""
    trace = os.path.join(tmp, "trace.txt")
    env = dict(os.environ, VELL02_HEADLESS="1", VELL02_TICK_MS=TICK_MS, VELL02_SEED=SEED,
               VELL02_TRACE=trace,
               # The load list shows the save's file date: one fixed day for its golden.
               VELL02_DATE="2026-12-18")
    run = bounded_run.Run([os.path.abspath(program)], play_dir, env, tmp,
                          input_lines(steps, marks), capture, "the play-through")
    return run, trace


# How far a golden picture's frame may move from its number in an unloaded run.
DRIFT = 60


def frame_key(path):
    with open(path, "rb") as f:
        data = f.read()
    return hashlib.md5(data[int.from_bytes(data[10:14], "little"):]).digest()


class Pruner(threading.Thread):
    """Goes through the captured frames as they come and deletes them, the whole run's frames
    would take gigabytes. It notes which golden pictures showed (their frame numbers drift by a
    few frames on a loaded machine, the pictures do not), looking only near the frames numbered
    in KEEP, and keeps those."""

    def __init__(self, capture, keep, goldens):
        super().__init__()
        self.capture, self.keep = capture, {"%06d.bmp" % n for n in keep}
        self.near = {"%06d.bmp" % (n + d) for n in keep for d in range(-DRIFT, DRIFT + 1)}
        self.wanted = {hashlib.md5(golden.bmp_pixels(golden.read_png(path))).digest(): name
                       for name, path in goldens.items()}
        self.seen = {}
        self.running = threading.Event()
        self.running.set()

    def run(self):
        done = set()
        while True:
            last = not self.running.is_set()
            names = sorted(set(os.listdir(self.capture)) - done)
            # The newest frame may still be being written.
            for name in names if last else names[:-1]:
                path = os.path.join(self.capture, name)
                shown = self.wanted.get(frame_key(path)) if name in self.near else None
                if shown and shown not in self.seen:
                    self.seen[shown] = name
                if name not in self.keep:
                    os.remove(path)
                done.add(name)
            if last:
                return
            time.sleep(0.02)

    def finish(self):
        self.running.clear()
        self.join()


def compare_goldens(capture, seen):
    """Each golden picture must have shown; where one did not, its numbered frame tells how it
    differs."""
    problems = []
    for name, n in sorted(golden.PLAY_GOLDENS.items()):
        if name in seen:
            continue
        frame = golden.frame_path(capture, n)
        if os.path.exists(frame):
            golden.compare(frame, os.path.join(golden.GOLDEN_DIR, name),
                           os.path.join(tempfile.gettempdir(), "diff_" + name))
        problems.append("no frame equals %s (frame %d is its place in an unloaded run)" %
                        (name, n))
    return problems


def read_errors(tmp):
    with open(os.path.join(tmp, "stderr.txt"), "rb") as f:
        return f.read().decode("utf-8", "replace")


def read_trace(path):
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        return [line.decode("cp950", "replace") for line in f.read().splitlines()]


def milestones(trace):
    return [line.split(" ", 2)[1] for line in trace if line.startswith("milestone ")]


def variable_dump(path):
    """The variable lines of a save file (after its two dates and two names), complemented."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    return [bytes(255 - b for b in line) for line in lines[4:]]


def dumped(trace, label):
    """The values of the first trace line dumped under label, as integers; None when there is
    none."""
    for line in trace:
        if line.startswith(label + " "):
            return [int(v) for v in line.split()[2::2]]
    return None


def item_effects(trace):
    """None when the item bought holds in the bag the effects that the shop's board showed, and
    the parameter report changed the parameters by just those; else what differs."""
    offer, bagged = dumped(trace, "offer"), dumped(trace, "bagged")
    before, after = dumped(trace, "before"), dumped(trace, "after")
    if None in (offer, bagged, before, after):
        return "the trace lacks the item's effects"
    shown = [(p, a) for p, a in zip(offer[0::2], offer[1::2]) if p and a]
    if bagged != offer:
        return "the board showed %s, the bag holds %s" % (offer, bagged)
    reported = [(p, after[p - 1] - before[p - 1]) for p in range(1, 10)
                if after[p - 1] != before[p - 1]]
    if sorted(reported) != sorted(shown):
        return "the board showed %s, the report changed %s" % (shown, reported)
    return None


def remove_picture(play_dir):
    os.remove(os.path.join(play_dir, "..", "event", "ev201.bmp"))


def cut_voice(play_dir):
    path = os.path.join(play_dir, "..", "voice", "v001001.mpi")
    with open(path, "rb") as f:
        head = f.read(30)
    os.remove(path)  # a hard link of the build's file: never written into
    with open(path, "wb") as f:
        f.write(head)


def break_line(play_dir):
    path = os.path.join(play_dir, "qmweek.txt")
    with open(path, "rb") as f:
        text = f.read()
    with open(path, "wb") as f:
        f.write(text.replace(b"#status\r\n", b"#status\r\nfrobnicate\r\n", 1))


# Bad data in the story's folder: (how the copy is damaged, texts the error boxes must show).
# Each box is answered and the story plays on to its end as before.
NOT_FOUND = "ファイルが見つからない"
NOT_PCM = "ＰＣＭ形式ファイルではありません"
CASES = {
    "play": (None, ()),
    "deleted_picture": (remove_picture, (NOT_FOUND, "ev201.bmp")),
    "truncated_sound": (cut_voice, (NOT_PCM, "v001001.mpi")),
    "broken_line": (break_line, ("沒有左邊的帶入式", "qmweek.txt", "frobnicate")),
}


def play(program, game_dir, case="play", capture=None):
    """Plays CASE; the golden frames of the play case are compared, or kept in CAPTURE when
    given (for regeneration)."""
    damage, boxes = CASES[case]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        play_dir = story_copy(game_dir, tmp)
        if damage:
            damage(play_dir)
        frames = None
        if case == "play":
            frames = capture or os.path.join(tmp, "frames")
            os.makedirs(frames, exist_ok=True)
            goldens = {} if capture else {name: os.path.join(golden.GOLDEN_DIR, name)
                                          for name in golden.PLAY_GOLDENS}
            pruner = Pruner(frames, golden.PLAY_GOLDENS.values(), goldens)
            pruner.start()
        run, trace_path = start(program, play_dir, tmp, STEPS, capture=frames)
        status = run.wait()
        stopped = run.problem
        if frames:
            pruner.finish()
            if not capture:
                problems += compare_goldens(frames, pruner.seen)
        err = run.errors()
        trace = read_trace(trace_path)
        saves = [os.path.join(play_dir, "zzzcor%02d.txt" % n) for n in (1, 2)]
        dumps = [variable_dump(s) if os.path.exists(s) else None for s in saves]
    if status != 0:
        problems.append("status %s%s" % (status, ", " + stopped if stopped else ""))
    want = [m for m, _, _ in STEPS]
    got = milestones(trace)
    if got != want:
        problems.append("milestones\n  got  %s\n  want %s" % (got, want))
    saved = [line.split(" ", 2)[2] for line in trace if line.startswith("saved ")]
    resumed = [line.split(" ", 2)[2] for line in trace if line.startswith("resume ")]
    if len(saved) != 2 or resumed != saved[:1] or saved[1] != saved[0]:
        problems.append("saved %s, resumed %s" % (saved, resumed))
    if None in dumps or dumps[0] != dumps[1] or len(dumps[0]) < 90:
        problems.append("the variable dumps of the two saves differ or are missing")
    for line in ("title title.number 1", "name family 林 firstname 明遠", "shop shop.number 1",
                 "item item.number 1 item.gold 120 gold 500",
                 "album album.number 1 s1 tn02 s2 d02"):
        if line not in trace:
            problems.append("no trace line %r" % line)
    weeks = [line for line in trace if line.startswith("week ")]
    if len(weeks) != 2 or any(" week 1 " not in line for line in weeks):
        problems.append("the next week does not start on a Monday: %s" % weeks)
    if not any(line.startswith("used item.number 1 ") for line in trace):
        problems.append("the item bought was not used")
    else:
        problems += [p_ for p_ in [item_effects(trace)] if p_]
    if "VELL02_INPUT" in err or ("エラー" in err) != bool(boxes):
        problems.append("error boxes:\n" + err)
    for text in boxes:
        if text not in err:
            problems.append("no error box shows %r" % text)
    for p_ in problems:
        print(p_)
    if problems:
        print("--- trace\n%s\n--- standard error\n%s" % ("\n".join(trace), err))
    return not problems


def calibrate(program, game_dir, known=()):
    """Finds each step's tick: runs with the steps known so far until the next milestone shows
    and takes the last tick the program has named on standard error by then."""
    steps = [(name, events, tick) for (name, events, _), tick in zip(STEPS, known)]
    for k, (name, events, _) in enumerate(STEPS):
        if k < len(steps):
            continue
        with tempfile.TemporaryDirectory() as tmp:
            play_dir = story_copy(game_dir, tmp)
            run, trace_path = start(program, play_dir, tmp, steps, marks=True)
            p = run.proc
            tick, watched = None, time.monotonic()
            while p.poll() is None:
                if len(milestones(read_trace(trace_path))) > k:
                    fed = re.findall(r'"mark(\d+)"', read_errors(tmp))
                    tick = int(fed[-1]) if fed else 0
                    break
                if time.monotonic() - watched > 0.2:
                    if run.watch.check():
                        break
                    watched = time.monotonic()
                time.sleep(0.001)
            p.kill()
            p.wait()
            got = milestones(read_trace(trace_path))
            err = read_errors(tmp)
        if tick is None or got[k] != name:
            print("step %d (%s) not reached: %s\n%s" % (k, name, got, err[-3000:]))
            return False
        steps.append((name, events, tick + MARGIN))
        print("%d %s %d" % (k, name, tick + MARGIN), flush=True)
    print(",".join(str(t) for _, _, t in steps))
    return True


if __name__ == "__main__":
    if sys.argv[1] == "calibrate":
        known = [int(t) for t in sys.argv[4].split(",")] if len(sys.argv) > 4 else []
        sys.exit(0 if calibrate(sys.argv[2], sys.argv[3], known) else 1)
    sys.exit(0 if play(*sys.argv[1:4]) else 1)
