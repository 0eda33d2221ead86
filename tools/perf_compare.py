#!/usr/bin/env python3
"""Measures the program's idle CPU, first presented frame, start-up and peak memory side by side
with their yardsticks (build/vell02-yardstick: a bare 30 ms sleep loop, and a minimal SDL program
that opens a window and presents one frame), program and yardstick run alternately, and prints
each figure's minimum and median and their ratios, with the machine's load.

Usage: tools/perf_compare.py [BUILD_DIR [RUNS [FIGURE...]]]
       (defaults: build-rel, 5, every figure: idle firstframe startup title memory;
        PERF_PROGRAM=path measures another build of the program instead of BUILD_DIR's;
        PERF_OLD=path also runs that build (its own build folder's game), interleaved with the
        program and the yardstick, so a change is measured against its previous build in one
        sitting; PERF_ART=demo|painted|both: the game's pictures for start-up, first frame, title
        and memory, the demo's flat ones or tools/painted_art.py's noise (default both);
        PERF_IDLE=title/headless-flip,message/x11-window,...: only these idle cases)
Idle CPU is the process's CPU time (its CPU clock, every thread's) over IDLE_S of wall time once it
has settled: from the first second whose CPU is within 2x of the level of the IDLE_S that follow
(within SETTLE_MAX_S of the start; past that the run is marked unsettled), which a loaded machine
disturbs far less than wall time. The story's peak memory counts only the runs whose trace
reaches the story's end. Windowed runs need an X display: without DISPLAY an Xvfb of 1024x768 is
started for them.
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
sys.path.insert(0, os.path.join(ROOT, "tools"))
IDLE_S = 20        # the idle CPU is taken over this much wall time
SETTLE_MAX_S = 15  # settled by then, or the run is marked
SETTLE_RATIO = 2.0  # a settled second's CPU is within this factor of the level that follows
BOUND_S = 30.0
MEMORY_RUNS = 3    # counted runs of the story, at least

# The screens that wait for a click: the script copied over samp1.txt (None: the story's own).
IDLE_SCREENS = [("title", None), ("message", "story.txt"), ("schedule", "week.txt")]
# Headless on an 800-wide desktop is the full-screen flip; on a wider one, the window.
IDLE_DISPLAYS = [("headless-flip", {"VELL02_HEADLESS": "1", "VELL02_DESKTOP": "800x600x32"}),
                 ("headless-window", {"VELL02_HEADLESS": "1", "VELL02_DESKTOP": "1024x768x32"}),
                 ("x11-window", {})]


def load():
    return "load %s" % " ".join(open("/proc/loadavg").read().split()[:3])


def run_cpu_s(pid):
    """The process's CPU time in seconds, read in nanoseconds from its CPU clock: every thread's
    time, those that ended before the reading included (/proc/PID/task/*/schedstat loses them),
    and not rounded to the 10 ms clock tick of /proc/PID/stat. Read while the process runs, so
    the exit's unmapping of its memory, which wait4's usage would add, is not counted."""
    return time.clock_gettime_ns(((~pid) << 3) | 2) / 1e9  # the clock id of pid's process clock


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


def settled_level(samples):
    """(percent of a core over IDLE_S, settled) from (wall s, CPU s) samples taken each second
    from the start: the IDLE_S after the first second within SETTLE_RATIO of their level; None
    while the samples do not tell yet."""
    for i in range(1, len(samples)):
        j = i + IDLE_S
        if j >= len(samples):
            return None
        level = (samples[j][1] - samples[i][1]) / (samples[j][0] - samples[i][0])
        second = (samples[i][1] - samples[i - 1][1]) / (samples[i][0] - samples[i - 1][0])
        unsettled = i >= SETTLE_MAX_S
        if unsettled or level / SETTLE_RATIO <= second <= level * SETTLE_RATIO:
            return 100.0 * level, not unsettled
    return None


UNSETTLED = []  # the labels of idle runs that had not settled in SETTLE_MAX_S


def idle_cpu(argv, cwd, env, label=""):
    """Percent of a core used over IDLE_S once the program has settled (settled_level)."""
    p = spawn(argv, cwd, env)
    try:
        t0 = time.monotonic()
        samples = [(0.0, 0.0)]
        while True:
            time.sleep(max(0.0, t0 + len(samples) - time.monotonic()))
            if p.poll() is not None:
                raise RuntimeError("%s ended before the interval" % argv[0])
            samples.append((time.monotonic() - t0, run_cpu_s(p.pid)))
            found = settled_level(samples)
            if found:
                if not found[1]:
                    UNSETTLED.append(label)
                return found[0]
    finally:
        stop(p)


def peak_mb(pid):
    """The process's peak resident memory so far (VmHWM), in megabytes."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def until_file(argv, cwd, env, path, holding=None):
    """(wall ms, CPU ms, peak MB) from the spawn until path exists (and holds the bytes holding):
    CPU time is a figure that a loaded machine disturbs less than wall time."""
    t0 = time.monotonic()
    p = spawn(argv, cwd, env)
    try:
        while True:
            if os.path.exists(path):
                if holding is None:
                    break
                with open(path, "rb") as f:
                    if holding in f.read():
                        break
            if p.poll() is not None:
                raise RuntimeError("%s ended before %s was written" % (argv[0], path))
            if time.monotonic() - t0 > BOUND_S:
                raise RuntimeError("%s: no %s in %d s" % (argv[0], path, BOUND_S))
            time.sleep(0.0005)
        wall = 1000.0 * (time.monotonic() - t0)
        try:
            return wall, 1000.0 * run_cpu_s(p.pid), peak_mb(p.pid)
        except (OSError, IndexError, ValueError):
            return wall, float("nan"), float("nan")
    finally:
        stop(p)


def stats(values):
    return min(values), statistics.median(values)


def summary(name, unit, table, note=""):
    """table: {label: [values]}; the first label is the yardstick when yardstick is set, and
    each other line gives its ratio to it; "new" also gets its ratio to "old"."""
    print("%s  (%s)%s" % (name, load(), note), flush=True)
    labels = list(table)
    for k in labels:
        lo, med = stats(table[k])
        line = "  %-22s min %8.2f  med %8.2f %s  (%d runs)" % (k, lo, med, unit, len(table[k]))
        for ref in ([labels[0]] if k != labels[0] and YARDSTICK_FIRST[0] else []) + \
                (["old"] if k == "new" and "old" in table else []):
            r_lo, r_med = stats(table[ref])
            line += "  /%s min %.2fx med %.2fx" % (ref, lo / r_lo if r_lo else float("inf"),
                                                   med / r_med if r_med else float("inf"))
        print(line, flush=True)


YARDSTICK_FIRST = [True]


def interleaved(runs, makers):
    """makers: [(label, fn)]; each run calls every fn in turn. {label: [results]}."""
    out = {label: [] for label, _ in makers}
    for _ in range(runs):
        for label, fn in makers:
            out[label].append(fn())
    return out


def column(table, i):
    return {k: [v[i] for v in vs] for k, vs in table.items()}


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
    figures = argv[3:] or ["idle", "firstframe", "startup", "title", "memory"]
    program = os.path.abspath(os.environ.get("PERF_PROGRAM", os.path.join(build, "vell02")))
    programs = [("new" if os.environ.get("PERF_OLD") else "vell02", program)]
    if os.environ.get("PERF_OLD"):
        programs.insert(0, ("old", os.path.abspath(os.environ["PERF_OLD"])))
    art = os.environ.get("PERF_ART", "both")
    arts = {"demo": ["demo"], "painted": ["painted"]}.get(art, ["demo", "painted"])
    idle_only = [c for c in os.environ.get("PERF_IDLE", "").split(",") if c]
    yardstick = os.path.join(build, "vell02-yardstick")
    base = {k: v for k, v in os.environ.items() if not k.startswith("VELL02_")}
    base.pop("SDL_AUDIODRIVER", None)
    xvfb, display = start_xvfb()
    print("programs: %s; yardstick %s" % (", ".join("%s %s" % lp for lp in programs), yardstick))
    try:
        with tempfile.TemporaryDirectory() as tmp:
            games = {}
            for label, path in programs:
                own = os.path.join(os.path.dirname(path), "game")
                games[(label, "demo")] = own if os.path.isdir(own) else os.path.join(build, "game")
                if "painted" in arts and any(f != "idle" for f in figures):
                    import painted_art  # noqa: E402
                    games[(label, "painted")] = os.path.join(tmp, "painted-" + label)
                    painted_art.copy(games[(label, "demo")], games[(label, "painted")])

            def copies(name, art_, script=None, text=None):
                return {label: game_copy(games[(label, art_)],
                                         os.path.join(tmp, "%s-%s-%s" % (name, art_, label)),
                                         script, text) for label, _ in programs}

            if "idle" in figures:
                for screen, script in IDLE_SCREENS:
                    bins = copies(screen, "demo", script)
                    for shown, extra in IDLE_DISPLAYS:
                        if idle_only and "%s/%s" % (screen, shown) not in idle_only:
                            continue
                        env = dict(base, **extra)
                        if "VELL02_HEADLESS" not in extra:
                            if not display:
                                continue
                            env["DISPLAY"] = display
                        name = "idle %s %s" % (screen, shown)
                        del UNSETTLED[:]
                        makers = [("sleep loop", lambda: idle_cpu([yardstick, "sleep", "60"], tmp,
                                                                  env, "sleep loop"))]
                        makers += [(label, lambda label=label, path=path: idle_cpu(
                            [path], bins[label], env, label)) for label, path in programs]
                        table = interleaved(runs, makers)
                        summary(name, "%", table, "; unsettled runs: %s" % ", ".join(UNSETTLED)
                                if UNSETTLED else "")
            counter = [0]

            def fresh(kind):
                counter[0] += 1
                d = os.path.join(tmp, "%s-%d" % (kind, counter[0]))
                os.mkdir(d)
                return d

            def timed(name, table):
                summary(name + ", wall", "ms", column(table, 0))
                summary(name + ", CPU", "ms", column(table, 1))

            if "firstframe" in figures:
                for art_ in arts:
                    bins = copies("first", art_)
                    for shown, extra in (("x11", {}), ("headless", {"VELL02_HEADLESS": "1"})):
                        if not extra and not display:
                            continue
                        env = dict(base, **extra)
                        if display and not extra:
                            env["DISPLAY"] = display
                        if extra:
                            env["SDL_VIDEODRIVER"] = "dummy"

                        def yard():
                            d = fresh("capture")
                            return until_file([yardstick, "present", d], tmp, env,
                                              os.path.join(d, "000001.bmp"))

                        def prog(label, path):
                            d = fresh("capture")
                            return until_file([path], bins[label], dict(env, VELL02_CAPTURE=d),
                                              os.path.join(d, "000001.bmp"))

                        makers = [("SDL present", yard)] + [
                            (label, lambda label=label, path=path: prog(label, path))
                            for label, path in programs]
                        timed("first frame %s, %s art" % (shown, art_), interleaved(runs, makers))
            if "startup" in figures:
                env = dict(base, VELL02_HEADLESS="1")
                for art_ in arts:
                    bins = copies("boot", art_, text='dump "booted"\nend\n')

                    def yard():
                        d = fresh("spawn")
                        return until_file([yardstick, "present", d], tmp,
                                          dict(env, SDL_VIDEODRIVER="dummy"),
                                          os.path.join(d, "000001.bmp"))

                    def prog(label, path):
                        t = os.path.join(fresh("trace"), "trace.txt")
                        return until_file([path], bins[label], dict(env, VELL02_TRACE=t), t)

                    makers = [("SDL present (dummy)", yard)] + [
                        (label, lambda label=label, path=path: prog(label, path))
                        for label, path in programs]
                    timed("start-up to the boot script, %s art" % art_,
                          interleaved(runs, makers))
            if "title" in figures:
                # The demo's boot script as it is, until the title waits for a choice.
                env = dict(base, VELL02_HEADLESS="1", VELL02_DESKTOP="1024x768x32")
                YARDSTICK_FIRST[0] = False
                cpu = {}
                for art_ in arts:
                    bins = copies("boot-title", art_)

                    def prog(label, path):
                        t = os.path.join(fresh("trace"), "trace.txt")
                        return until_file([path], bins[label], dict(env, VELL02_TRACE=t), t,
                                          b"milestone title")

                    table = interleaved(runs, [(label, lambda label=label, path=path: prog(
                        label, path)) for label, path in programs])
                    name = "boot to title, %s art" % art_
                    timed(name, table)
                    summary(name + ", peak memory", "MB", column(table, 2))
                    cpu[art_] = column(table, 1)
                if len(cpu) == 2:
                    print("boot to title, CPU of painted art over the demo's", flush=True)
                    for label, _ in programs:
                        p_, d_ = stats(cpu["painted"][label]), stats(cpu["demo"][label])
                        print("  %-22s min %.2fx  med %.2fx" % (label, p_[0] / d_[0],
                                                                 p_[1] / d_[1]), flush=True)
                YARDSTICK_FIRST[0] = True
            if "memory" in figures:
                import story_e2e  # noqa: E402  (the story's scripted input)
                YARDSTICK_FIRST[0] = False
                for art_ in arts:
                    for depth in ("32", "16"):
                        peaks = {label: [] for label, _ in programs}
                        dropped = []
                        want = max(MEMORY_RUNS, min(runs, 5))
                        attempt = 0
                        while (min(len(v) for v in peaks.values()) < want
                               and attempt < 2 * want + 2):
                            attempt += 1
                            for label, path in programs:
                                if len(peaks[label]) >= want:
                                    continue
                                run_dir = fresh("story")
                                play_dir = story_e2e.story_copy(games[(label, art_)], run_dir)
                                saved = dict(os.environ)
                                os.environ.clear()
                                os.environ.update(base, VELL02_DESKTOP="1024x768x" + depth)
                                try:
                                    p, trace = story_e2e.start(path, play_dir, run_dir,
                                                               story_e2e.STEPS)
                                finally:
                                    os.environ.clear()
                                    os.environ.update(saved)
                                # wait4 for the run's own peak; the watch still stops a stuck one
                                while True:
                                    done, status, usage = os.wait4(p.proc.pid, os.WNOHANG)
                                    if done:
                                        break
                                    if p.watch.check():
                                        p.proc.kill()
                                        _, status, usage = os.wait4(p.proc.pid, 0)
                                        status = status or -1
                                        break
                                    time.sleep(0.2)
                                p.proc.returncode = status
                                got = story_e2e.milestones(story_e2e.read_trace(trace))
                                # A story that ended early holds less: it does not count.
                                if status == 0 and got[-1:] == ["end"]:
                                    peaks[label].append(usage.ru_maxrss / 1024.0)
                                else:
                                    dropped.append("%s (status %d, last milestone %s)" % (
                                        label, status, got[-1] if got else "none"))
                                shutil.rmtree(run_dir, ignore_errors=True)
                        name = "peak memory, the story at %s bits, %s art" % (depth, art_)
                        if min(len(v) for v in peaks.values()) == 0:
                            print("%s: no run reached the story's end: %s" % (name, dropped))
                            continue
                        summary(name, "MB", peaks, "; runs not counted: %s" % ", ".join(dropped)
                                if dropped else "")
                YARDSTICK_FIRST[0] = True
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main(sys.argv)
