"""Runs of the program bounded by its own progress, not by the wall clock of a loaded machine.

A run is stopped when its progress stands still for STALL_S, and when a scripted run plays past
the end of its input still running. Progress is, of what the run offers, the best measure:
  frames   the frames captured (VELL02_CAPTURE): the frame loop's own turns;
  ticks    with scripted input (VELL02_INPUT), every PROGRESS_EVERY-th tick, which the program
           names on standard error as a line it cannot feed; the frame clock then keeps in step
           with the frames;
  CPU      otherwise the program's CPU time, which stands still only when it is stuck for good.
Until the first frame or tick the CPU time counts too (start-up, under load, takes a while).
The only wall-clock bound left is GUARD_S, against a hang that keeps busy without an end; it is
generous and its message says what it is.

Sanitizer builds run several times slower: E2E_BOUND_SCALE widens both bounds.

Usage, for a check that is just one run:
  bounded_run.py INPUT PROGRAM [ARG...]
      runs PROGRAM in the current folder with this environment, fed the scripted input lines of
      the file INPUT; exits with its status, or with 1 and why once it is stopped.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

SCALE = float(os.environ.get("E2E_BOUND_SCALE", "1"))
STALL_S = 60 * SCALE
GUARD_S = 600 * SCALE
PROGRESS_EVERY = 100
# Ticks a scripted run may play after its last input line before it is taken for a hang: far
# more than any check's run needs after its input, and still an end when the clock runs free.
AFTER_INPUT = 20000
PROGRESS = re.compile(r'VELL02_INPUT: cannot feed "progress(\d+)"\n')
FRAME = re.compile(r"^(\d+)\.bmp$")
CLOCK_HZ = os.sysconf("SC_CLK_TCK")


def cpu_time(pid):
    """The process's CPU time (all its threads) in clock ticks; None once it is gone."""
    try:
        with open("/proc/%d/stat" % pid, "rb") as f:
            fields = f.read().rsplit(b")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError, ValueError):
        return None


def last_frame_number(capture):
    """The highest frame number in the capture folder (frames may be deleted as they come)."""
    try:
        names = os.listdir(capture)
    except OSError:
        return 0
    return max([int(m.group(1)) for m in map(FRAME.match, names) if m] + [0])


def progress_lines(inputs):
    """The input lines with a progress line every PROGRESS_EVERY ticks up to AFTER_INPUT ticks
    after the last one, and the tick of the last progress line."""
    last = max([int(line.split(None, 1)[0]) for line in inputs] + [0])
    end = last + AFTER_INPUT
    ticks = list(range(PROGRESS_EVERY, end, PROGRESS_EVERY)) + [end]
    return list(inputs) + ["%d progress%d" % (t, t) for t in ticks], end


class Watch:
    """Watches a running program's progress. check() is None while it goes on, else why it is
    taken for stuck."""

    def __init__(self, proc, capture=None, errors_path=None, end_tick=None, what="the run"):
        self.proc, self.capture, self.errors_path = proc, capture, errors_path
        self.end_tick, self.what = end_tick, what
        self.started = self.since = self.checked = time.monotonic()
        self.frames = self.tick = 0
        self.cpu = cpu_time(proc.pid) or 0

    def ticks_named(self):
        if not self.errors_path:
            return 0
        with open(self.errors_path, "rb") as f:
            named = PROGRESS.findall(f.read().decode("utf-8", "replace"))
        return int(named[-1]) if named else 0

    def measure(self):
        return "frame" if self.capture else "tick" if self.end_tick else "CPU time"

    def check(self):
        now = time.monotonic()
        if now - self.checked < 0.1:
            return None  # callers may poll often; the measures need not be read as often
        self.checked = now
        frames = last_frame_number(self.capture) if self.capture else 0
        tick = self.ticks_named() if self.end_tick else 0
        cpu = cpu_time(self.proc.pid)
        if self.capture:
            moved = frames > self.frames
        elif self.end_tick:
            moved = tick > self.tick
        else:
            moved = cpu is not None and cpu > self.cpu
        if not moved and self.frames == 0 and self.tick == 0 and cpu is not None:
            moved = cpu > self.cpu  # still starting
        self.frames, self.tick = max(frames, self.frames), max(tick, self.tick)
        if cpu is not None:
            self.cpu = max(cpu, self.cpu)
        if moved:
            self.since = now
        where = ", ".join((["at frame %d" % self.frames] if self.capture else []) +
                          (["at tick %d" % self.tick] if self.end_tick else []) +
                          ["%.2f s of CPU time" % (self.cpu / CLOCK_HZ)])
        if self.end_tick and self.tick >= self.end_tick:
            return "%s still running at tick %d, %d ticks after its last input (%s)" % (
                self.what, self.tick, AFTER_INPUT, where)
        if now - self.since > STALL_S:
            return "%s made no progress (its %s stood still) for %d s (%s)" % (
                self.what, self.measure(), STALL_S, where)
        if now - self.started > GUARD_S:
            return ("%s still running after %d s (%s): the wall-clock guard against a hang that "
                    "keeps busy; runs are otherwise bounded by their progress" % (
                        self.what, GUARD_S, where))
        return None


class Run:
    """The program started in cwd with env; with inputs (lines "<tick> <event>"), fed as scripted
    input; with capture, every frame captured there. Standard error goes to a file in folder
    (a pipe that nobody reads while the game runs could fill); standard output is dropped."""

    def __init__(self, argv, cwd, env, folder, inputs=None, capture=None, what="the run"):
        env = dict(env)
        end = None
        if inputs is not None:
            lines, end = progress_lines(inputs)
            path = os.path.join(folder, "input.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write("".join(line + "\n" for line in lines))
            env["VELL02_INPUT"] = path
        if capture:
            env["VELL02_CAPTURE"] = capture
        self.errors_path = os.path.join(folder, "stderr.txt")
        with open(self.errors_path, "wb") as err:
            self.proc = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                         stderr=err)
        self.watch = Watch(self.proc, capture, self.errors_path, end, what)
        self.problem = None

    def wait(self):
        """The exit status once the program ends; None when it was stopped (self.problem says
        why)."""
        while True:
            try:
                return self.proc.wait(timeout=0.2)
            except subprocess.TimeoutExpired:
                pass
            self.problem = self.watch.check()
            if self.problem:
                self.proc.kill()
                self.proc.wait()
                return None

    def errors(self):
        """Standard error without the progress lines; a stopped run's begins with why."""
        with open(self.errors_path, "rb") as f:
            text = PROGRESS.sub("", f.read().decode("utf-8", "replace"))
        return ("stopped: %s\n" % self.problem if self.problem else "") + text


def run(argv, cwd, env, inputs=None, capture=None, what="the run"):
    """Runs the program to its end: (exit status, standard error); the status None for a run
    that was stopped, whose standard error then begins with why."""
    with tempfile.TemporaryDirectory() as folder:
        r = Run(argv, cwd, env, folder, inputs, capture, what)
        status = r.wait()
        return status, r.errors()


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = [line.strip() for line in f if line.strip()]
    code, text = run(sys.argv[2:], None, os.environ, lines)
    sys.stderr.write(text)
    sys.exit(1 if code is None else code)
