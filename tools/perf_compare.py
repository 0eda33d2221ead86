#!/usr/bin/env python3
"""Measures the program's idle CPU, first presented frame, start-up and peak memory side by side
with their yardsticks (build/vell02-yardstick: a bare 30 ms sleep loop, and a minimal SDL program
that opens a window and presents one frame), program and yardstick run alternately, and prints
each figure's minimum and median and their ratios, with the machine's load.

Usage: tools/perf_compare.py [BUILD_DIR [RUNS [FIGURE...]]]
       (defaults: build-rel, 5, every figure: idle firstframe startup memory;
        PERF_PROGRAM=path measures another build of the program, such as one from before a change)
Idle CPU is the process's CPU time (/proc/PID/task/*/schedstat) over a fixed wall interval once
the screen waits for a click, which a loaded machine disturbs far less than wall time. Windowed
runs need an X display: without DISPLAY an Xvfb of 1024x768 is started for them.
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
CLK_TCK = os.sysconf("SC_CLK_TCK")
SETTLE_S = 2.0    # start-up and the screen's opening, before the screen waits
INTERVAL_S = 4.0  # the CPU time is taken over this much wall time
BOUND_S = 30.0

# The screens that wait for a click: the script copied over samp1.txt (None: the story's own).
IDLE_SCREENS = [("title", None), ("message", "story.txt"), ("schedule", "week.txt")]
# Headless on an 800-wide desktop is the full-screen flip; on a wider one, the window.
IDLE_DISPLAYS = [("headless-flip", {"VELL02_HEADLESS": "1", "VELL02_DESKTOP": "800x600x32"}),
                 ("headless-window", {"VELL02_HEADLESS": "1", "VELL02_DESKTOP": "1024x768x32"}),
                 ("x11-window", {})]


def load():
    return "load %s" % " ".join(open("/proc/loadavg").read().split()[:3])


def cpu_s(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK  # utime, stime


def run_cpu_s(pid):
    """CPU time of the live threads in nanoseconds (/proc/PID/task/*/schedstat): the clock-tick
    count of cpu_s is too coarse for a loop that spends a few milliseconds a second."""
    total = 0
    task_dir = "/proc/%d/task" % pid
    for tid in os.listdir(task_dir):
        try:
            with open(os.path.join(task_dir, tid, "schedstat")) as f:
                total += int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def game_copy(game_dir, tmp, script=None, text=None):
    """A copy of the game whose bin/ may take another boot script; the rest is linked."""
    os.makedirs(tmp)
    for entry in os.listdir(game_dir):
        src = os.path.join(game_dir, entry)
        if entry == "bin":
            shutil.copytree(src, os.path.join(tmp, "bin"))
        else:
            os.symlink(src, os.path.join(tmp, entry))
    bin_dir = os.path.join(tmp, "bin")
    if script:
        shutil.copy(os.path.join(bin_dir, script), os.path.join(bin_dir, "samp1.txt"))
    if text is not None:
        with open(os.path.join(bin_dir, "samp1.txt"), "wb") as f:
            f.write(text.replace("\n", "\r\n").encode("ascii"))
    return bin_dir


def spawn(argv, cwd, env):
    return subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def stop(p):
    if p.poll() is None:
        p.send_signal(signal.SIGKILL)
    p.wait()


def idle_cpu(argv, cwd, env):
    """Percent of a core used over INTERVAL_S, once the program has settled: SETTLE_S at least,
    and until a second of it used under a fifth of a core (a loaded machine stretches start-up
    over seconds)."""
    p = spawn(argv, cwd, env)
    try:
        time.sleep(SETTLE_S)
        t0 = time.monotonic()
        last = cpu_s(p.pid)
        while time.monotonic() - t0 < BOUND_S:
            time.sleep(1.0)
            now = cpu_s(p.pid)
            if now - last < 0.2:
                break
            last = now
        if p.poll() is not None:
            raise RuntimeError("%s ended before the interval" % argv[0])
        c0, t0 = run_cpu_s(p.pid), time.monotonic()
        time.sleep(INTERVAL_S)
        c1, t1 = run_cpu_s(p.pid), time.monotonic()
        return 100.0 * (c1 - c0) / (t1 - t0)
    finally:
        stop(p)


CPU_SPENT = []  # the CPU milliseconds of each until_file run, in order


def until_file(argv, cwd, env, path):
    """Milliseconds from the spawn until path exists; the CPU time spent by then goes to
    CPU_SPENT, a figure that a loaded machine disturbs less."""
    t0 = time.monotonic()
    p = spawn(argv, cwd, env)
    try:
        while not os.path.exists(path):
            if p.poll() is not None and not os.path.exists(path):
                raise RuntimeError("%s ended without writing %s" % (argv[0], path))
            if time.monotonic() - t0 > BOUND_S:
                raise RuntimeError("%s: no %s in %d s" % (argv[0], path, BOUND_S))
            time.sleep(0.0005)
        wall = 1000.0 * (time.monotonic() - t0)
        try:
            CPU_SPENT.append(1000.0 * cpu_s(p.pid))
        except (OSError, IndexError):
            CPU_SPENT.append(float("nan"))
        return wall
    finally:
        stop(p)


def summary(name, unit, pairs):
    """pairs: {label: [values]}; the first label is the yardstick."""
    labels = list(pairs)
    stats = {k: (min(v), statistics.median(v)) for k, v in pairs.items()}
    line = "%-34s" % name
    for k in labels:
        line += "  %s min %.2f med %.2f %s" % (k, stats[k][0], stats[k][1], unit)
    if len(labels) == 2:
        y, g = stats[labels[0]], stats[labels[1]]
        line += "  ratio min %.1fx med %.1fx" % (g[0] / y[0] if y[0] else float("inf"),
                                                 g[1] / y[1] if y[1] else float("inf"))
    print(line + "  (" + load() + ")", flush=True)


def interleaved(runs, yard, prog):
    ys, ps = [], []
    del CPU_SPENT[:]
    for _ in range(runs):
        ys.append(yard())
        ps.append(prog())
    return ys, ps


def cpu_summary(name, labels):
    """The CPU times of the last interleaved until_file runs, yardstick and program alternating."""
    if len(CPU_SPENT) >= 2:
        summary(name + " (CPU)", "ms", {labels[0]: CPU_SPENT[0::2], labels[1]: CPU_SPENT[1::2]})


def start_xvfb():
    if os.environ.get("DISPLAY"):
        return None, os.environ["DISPLAY"]
    if not shutil.which("Xvfb"):
        return None, None
    r, w = os.pipe()
    x = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24",
                          "-nolisten", "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    return x, ":" + number.decode().strip()


def main(argv):
    build = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(ROOT, "build-rel"))
    runs = int(argv[2]) if len(argv) > 2 else 5
    figures = argv[3:] or ["idle", "firstframe", "startup", "memory"]
    program = os.path.abspath(os.environ.get("PERF_PROGRAM", os.path.join(build, "vell02")))
    yardstick = os.path.join(build, "vell02-yardstick")
    game = os.path.join(build, "game")
    base = {k: v for k, v in os.environ.items() if not k.startswith("VELL02_")}
    base.pop("SDL_AUDIODRIVER", None)
    xvfb, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as tmp:
            if "idle" in figures:
                for screen, script in IDLE_SCREENS:
                    bin_dir = game_copy(game, os.path.join(tmp, screen), script)
                    for shown, extra in IDLE_DISPLAYS:
                        env = dict(base, **extra)
                        if "VELL02_HEADLESS" not in extra:
                            if not display:
                                continue
                            env["DISPLAY"] = display
                        ys, ps = interleaved(
                            runs,
                            lambda: idle_cpu([yardstick, "sleep", "60"], tmp, env),
                            lambda: idle_cpu([program], bin_dir, env))
                        summary("idle %s %s" % (screen, shown), "%",
                                {"sleep loop": ys, "vell02": ps})
            if "firstframe" in figures:
                bin_dir = game_copy(game, os.path.join(tmp, "first"))
                for shown, extra in (("x11", {}), ("headless", {"VELL02_HEADLESS": "1"})):
                    if not extra and not display:
                        continue
                    env = dict(base, **extra)
                    if display and not extra:
                        env["DISPLAY"] = display
                    if extra:
                        env["SDL_VIDEODRIVER"] = "dummy"
                    counter = [0]

                    def capture_dir():
                        counter[0] += 1
                        d = os.path.join(tmp, "capture-%s-%d" % (shown, counter[0]))
                        os.mkdir(d)
                        return d

                    def yard():
                        d = capture_dir()
                        return until_file([yardstick, "present", d], tmp, env,
                                          os.path.join(d, "000001.bmp"))

                    def prog():
                        d = capture_dir()
                        return until_file([program], bin_dir, dict(env, VELL02_CAPTURE=d),
                                          os.path.join(d, "000001.bmp"))

                    ys, ps = interleaved(runs, yard, prog)
                    summary("first frame %s" % shown, "ms", {"SDL present": ys, "vell02": ps})
                    cpu_summary("first frame %s" % shown, ["SDL present", "vell02"])
            if "startup" in figures:
                bin_dir = game_copy(game, os.path.join(tmp, "boot"), text='dump "booted"\nend\n')
                env = dict(base, VELL02_HEADLESS="1")
                counter = [0]

                def trace():
                    counter[0] += 1
                    return os.path.join(tmp, "trace%d.txt" % counter[0])

                def yard():
                    d = os.path.join(tmp, "spawn%d" % counter[0])
                    os.makedirs(d, exist_ok=True)
                    return until_file([yardstick, "present", d], tmp,
                                      dict(env, SDL_VIDEODRIVER="dummy"),
                                      os.path.join(d, "000001.bmp"))

                def prog():
                    t = trace()
                    return until_file([program], bin_dir, dict(env, VELL02_TRACE=t), t)

                ys, ps = interleaved(runs, yard, prog)
                summary("start-up to the boot script", "ms",
                        {"SDL present (dummy)": ys, "vell02": ps})
                cpu_summary("start-up to the boot script", ["SDL present (dummy)", "vell02"])
            if "memory" in figures:
                import story_e2e  # noqa: E402  (the story's scripted input)
                for depth in ("32", "16"):
                    peaks = []
                    for i in range(max(1, min(runs, 2))):
                        run_dir = os.path.join(tmp, "story%s-%d" % (depth, i))
                        os.makedirs(run_dir)
                        play_dir = story_e2e.story_copy(game, run_dir)
                        saved = dict(os.environ)
                        os.environ.clear()
                        os.environ.update(base, VELL02_DESKTOP="1024x768x" + depth)
                        try:
                            p, _ = story_e2e.start(program, play_dir, run_dir, story_e2e.STEPS)
                        finally:
                            os.environ.clear()
                            os.environ.update(saved)
                        _, status, usage = os.wait4(p.pid, 0)
                        p.returncode = status
                        if status != 0:
                            print("story at %s bits ended with status %d" % (depth, status))
                        peaks.append(usage.ru_maxrss / 1024.0)
                    summary("peak memory, the story at %s bits" % depth, "MB",
                            {"vell02": peaks})
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main(sys.argv)
