#!/usr/bin/env python3
"""Sets the interpreter's four loops beside the same loops in Lua 5.4 and Python 3 and prints the
ratios. Each loop is timed inside its own program (CPU time of the loop alone, no start-up): the
interpreter's by the benchmark BM_Loop<Name> in the benchmark program, Lua's and Python's by the
loop files in bench/loops, which print their own time. The runs are interleaved, loop by loop and
program by program, so a change in the machine's load falls on all three alike. The verdict is
given on the minima, the runs least disturbed by the machine (medians swing 2x under load); both
are printed.

Usage: tools/interp_compare.py [BENCH_PROGRAM [REPEATS]]
       (defaults: build-rel/vell02-bench, 5; tools/setup.sh installs lua5.4)
"""
import json
import os
import shutil
import statistics
import subprocess
import sys

LOOPS = ["goto", "call", "string", "arith"]


def bench_seconds(program, loop):
    """The interpreter's CPU seconds for one run of the loop."""
    name = "BM_Loop" + loop.capitalize()
    out = subprocess.run([program, "--benchmark_filter=^%s$" % name, "--benchmark_min_time=0.001",
                          "--benchmark_format=json"], check=True, capture_output=True, text=True)
    runs = [b for b in json.loads(out.stdout)["benchmarks"] if b["name"] == name]
    if not runs or runs[0].get("error_occurred"):
        sys.exit("%s failed: %s" % (name, runs[0].get("error_message") if runs else "no result"))
    run = runs[0]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    return run["cpu_time"] * scale


def own_seconds(argv):
    """The seconds a loop file printed for its own loop."""
    out = subprocess.run(argv, check=True, capture_output=True, text=True)
    return float(out.stdout.split()[0])


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                              os.path.join(root, "build-rel", "vell02-bench"))
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    lua = shutil.which("lua5.4")
    if not lua:
        sys.exit("lua5.4 is missing: run tools/setup.sh")
    loops_dir = os.path.join(root, "bench", "loops")
    load_before = os.getloadavg()

    times = {loop: {"vell02": [], "lua5.4": [], "python3": []} for loop in LOOPS}
    for _ in range(repeats):
        for loop in LOOPS:
            t = times[loop]
            t["vell02"].append(bench_seconds(program, loop))
            t["lua5.4"].append(own_seconds([lua, os.path.join(loops_dir, loop + ".lua")]))
            t["python3"].append(own_seconds([sys.executable, os.path.join(loops_dir,
                                                                          loop + ".py")]))

    print("load average before %.1f %.1f %.1f, after %.1f %.1f %.1f; %d interleaved runs" %
          (load_before + os.getloadavg() + (repeats,)))
    print("%-7s %-8s %9s %9s" % ("loop", "program", "min ms", "median ms"))
    for loop in LOOPS:
        for prog, values in times[loop].items():
            print("%-7s %-8s %9.1f %9.1f" % (loop, prog, min(values) * 1e3,
                                             statistics.median(values) * 1e3))
    print()
    print("%-7s %22s %22s   goal, on minima: <= 1 and <= 1.5" % (
        "loop", "vell02/Python min med", "vell02/Lua min med"))
    for loop in LOOPS:
        t = times[loop]
        v_min, v_med = min(t["vell02"]), statistics.median(t["vell02"])
        py = v_min / min(t["python3"]), v_med / statistics.median(t["python3"])
        lu = v_min / min(t["lua5.4"]), v_med / statistics.median(t["lua5.4"])
        met = "met" if py[0] <= 1.0 and lu[0] <= 1.5 else "not met"
        print("%-7s %11.2f %10.2f %11.2f %10.2f   %s" % (loop, py[0], py[1], lu[0], lu[1], met))


if __name__ == "__main__":
    main()
