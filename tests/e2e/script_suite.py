#!/usr/bin/env python3
"""Runs one script suite: the real program, headless, on a copy of the demo game whose boot
script is the suite. The suite checks itself and writes "passed N failed M" as its last trace
line (through "dump").

Usage: script_suite.py SUITE PROGRAM GAME_DIR

Comment lines at the top of a suite say how to run it:
  ; input: TICK EVENT         one line of scripted input (VELL02_INPUT)
  ; input-every: N EVENT      that event every N ticks for the whole run
  ; input-every: N+K EVENT    the same from tick K on (so events of one period come in turn)
  ; errorbox: ANSWER          how error boxes answer (default ignore)
  ; boxes: N                  how many error boxes the run shows (default 0)
  ; error: TEXT               a text one of them shows ("\\n" for a line break)
  ; trace: TEXT               a line the trace must hold
  ; also: PATH                another script (beside the suite) copied in under its file name
  ; seed: N                   the random generator's start-up seed (VELL02_SEED)
  ; setting: KEY=VALUE         a word of the settings file, in the copy of the game
  ; status: N                 the program's exit status (default 0)
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from shell_e2e import copy_game, run  # noqa: E402

BOX_CAPTION = "エラー: "
REPORT = re.compile(r"^passed (-?\d+) failed (-?\d+)$")


def write_script(src, dst):
    """Scripts are kept in UTF-8; the program reads Big5 with CR LF line ends."""
    with open(src, encoding="utf-8") as f:
        text = f.read()
    with open(dst, "wb") as f:
        f.write(text.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp950"))


def directives(path):
    found = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^; ([a-z-]+): (.*?)\s*$", line)
            if m:
                found.append((m.group(1), m.group(2).replace("\\n", "\n")))
    return found


def main(suite, program, game_dir):
    spec = directives(suite)
    inputs = [v for k, v in spec if k == "input"]
    for every in (v for k, v in spec if k == "input-every"):
        period, event = every.split(" ", 1)
        period, _, start = period.partition("+")
        # Enough events for any suite's whole run.
        inputs += ["%d %s" % (t, event) for t in range(int(start or 1), 20000, int(period))]
    # The program feeds events in file order: lines of several kinds come in time order.
    inputs.sort(key=lambda line: int(line.split(" ", 1)[0]))
    answer = next((v for k, v in spec if k == "errorbox"), "ignore")
    boxes = int(next((v for k, v in spec if k == "boxes"), "0"))
    status = int(next((v for k, v in spec if k == "status"), "0"))
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        settings = dict(v.split("=", 1) for k, v in spec if k == "setting")
        bin_dir = copy_game(game_dir, tmp, settings)
        write_script(suite, os.path.join(bin_dir, "samp1.txt"))
        for also in (v for k, v in spec if k == "also"):
            src = os.path.join(os.path.dirname(suite), also)
            write_script(src, os.path.join(bin_dir, os.path.basename(also)))
        trace_path = os.path.join(tmp, "trace.txt")
        env = {"VELL02_TRACE": trace_path, "VELL02_ERRORBOX": answer}
        for seed in (v for k, v in spec if k == "seed"):
            env["VELL02_SEED"] = seed
        code, err = run(program, bin_dir, env, inputs or None)
        trace = []
        if os.path.exists(trace_path):
            with open(trace_path, "rb") as f:
                trace = [line.decode("cp950", "replace") for line in f.read().splitlines()]

    if code is None:
        problems.append(err.split("\n", 1)[0])
    elif code != status:
        problems.append("exit status %d, expected %d" % (code, status))
    report = REPORT.match(trace[-1]) if trace else None
    if not report:
        problems.append("the last trace line is no report: %r" % (trace[-1:] or "no trace"))
    else:
        passed, failed = int(report.group(1)), int(report.group(2))
        print("%s: %d passed, %d failed" % (os.path.basename(suite), passed, failed))
        if failed != 0 or passed < 1:
            problems.append("the suite failed")
    for line in trace:
        if line.startswith("FAIL"):
            problems.append(line)
    for expected in (v for k, v in spec if k == "trace"):
        if expected not in trace:
            problems.append("no trace line %r" % expected)
    if err.count(BOX_CAPTION) != boxes:
        problems.append("%d error boxes, expected %d" % (err.count(BOX_CAPTION), boxes))
    for expected in (v for k, v in spec if k == "error"):
        if expected not in err:
            problems.append("no error box shows %r" % expected)

    for p in problems:
        print(p)
    if problems:
        print("--- trace\n%s\n--- standard error\n%s" % ("\n".join(trace), err))
    return not problems


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2], sys.argv[3]) else 1)
