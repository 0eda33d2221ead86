#!/usr/bin/env python3
"""Times the interpreter's two counting loops in the headless program, in Lua 5.4 and in Python 3,
in one run: each program several times, its CPU time (user + system) with the time of an empty
run of the same program subtracted, then the minimum, the median and the ratios.

Usage: tools/interp_compare.py [PROGRAM [GAME_DIR [REPEATS [ROUNDS]]]]
       (defaults: build-rel/vell02, build/game, 5, 10000000; tools/setup.sh installs lua5.4)
The program's start-up loads the game, so the loops run long enough to outweigh its spread.
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile

ROUNDS = int(sys.argv[4]) if len(sys.argv) > 4 else 10000000

# name, lines a round, boot script, Lua, Python. Every variable is global, as a script's are.
LOOPS = [
    ("loop", 2,
     ".i = 0\n    i = i + 1\nloop i<%d\nend\n" % ROUNDS,
     "i = 0\nrepeat\n  i = i + 1\nuntil not (i < %d)\n" % ROUNDS,
     "i = 0\nwhile True:\n    i = i + 1\n    if not i < %d:\n        break\n" % ROUNDS),
    ("jump", 4,
     ".i = 0\n#top\ni = i + 1\nif i<%d\n    jump top\nend\n" % ROUNDS,
     "i = 0\n::top::\ni = i + 1\nif i < %d then goto top end\n" % ROUNDS,
     "i = 0\nwhile True:\n    i = i + 1\n    if i < %d:\n        continue\n    break\n" % ROUNDS),
]
EMPTY = ("end\n", "", "")


def cpu_time(argv, cwd, env):
    """The CPU seconds the child used."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(argv, cwd=cwd, env=env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                              os.path.join(root, "build-rel", "vell02"))
    game = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "build", "game")
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    lua = shutil.which("lua5.4")
    if not lua:
        sys.exit("lua5.4 is missing: run tools/setup.sh")
    env = dict(os.environ, VELL02_HEADLESS="1")
    env.pop("SDL_AUDIODRIVER", None)

    with tempfile.TemporaryDirectory() as tmp:
        # The program's game folder: only bin/ changes, the rest is linked.
        for entry in os.listdir(game):
            src = os.path.join(os.path.abspath(game), entry)
            if entry == "bin":
                shutil.copytree(src, os.path.join(tmp, "bin"))
            else:
                os.symlink(src, os.path.join(tmp, entry))
        bin_dir = os.path.join(tmp, "bin")

        def runners(script, lua_text, python_text):
            with open(os.path.join(bin_dir, "samp1.txt"), "wb") as f:
                f.write(script.replace("\n", "\r\n").encode("ascii"))
            for name, text in (("l.lua", lua_text), ("p.py", python_text)):
                with open(os.path.join(tmp, name), "w") as f:
                    f.write(text)
            return {
                "vell02": lambda: cpu_time([program], bin_dir, env),
                "lua5.4": lambda: cpu_time([lua, os.path.join(tmp, "l.lua")], tmp, env),
                "python3": lambda: cpu_time([sys.executable, os.path.join(tmp, "p.py")], tmp,
                                            env),
            }

        def times(script, lua_text, python_text):
            run = runners(script, lua_text, python_text)
            return {k: [f() for _ in range(repeats)] for k, f in run.items()}

        empty = {k: statistics.median(v) for k, v in times(*EMPTY).items()}
        print("start-up (median CPU s, subtracted below): " +
              ", ".join("%s %.3f" % kv for kv in empty.items()))
        for name, lines, script, lua_text, python_text in LOOPS:
            got = times(script, lua_text, python_text)
            net = {k: [max(t - empty[k], 1e-6) for t in v] for k, v in got.items()}
            print("\n%s: %d rounds, %d lines a round, %d runs each" % (name, ROUNDS, lines, repeats))
            for k, v in net.items():
                print("  %-8s min %.3f s  median %.3f s" % (k, min(v), statistics.median(v)))
            ours = statistics.median(net["vell02"])
            print("  vell02 %.1f million lines/s (median)" % (lines * ROUNDS / ours / 1e6))
            for k in ("lua5.4", "python3"):
                print("  vell02 / %s: %.2f (min) %.2f (median)" %
                      (k, min(net["vell02"]) / min(net[k]), ours / statistics.median(net[k])))


if __name__ == "__main__":
    main()
