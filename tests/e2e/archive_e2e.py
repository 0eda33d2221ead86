#!/usr/bin/env python3
"""End-to-end check of the archive form of the demo game: the real program, headless, runs the
game once from its loose files and once from its archives only (EVENTBMP=1, TEXT=1, the loose
pictures and scripts removed); both must present the same frames and write the same trace.
Then a picture entry is taken out of its archive: the run names it in the "file not found"
box and goes on to the same end. Among the demo's pictures every block coding occurs.

Usage: archive_e2e.py PROGRAM GAME_DIR
"""
import glob
import hashlib
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "demo"))
import archives  # noqa: E402
from shell_e2e import copy_game, run  # noqa: E402

NOT_FOUND = "ファイルが見つからない"
MISSING = "nowload1.bmp"


def play(program, bin_dir, tmp):
    """(problem, frames, trace, errors): the run's frames as digests, repeats of a frame
    folded, since how often an unchanged screen is presented depends on the machine."""
    capture = os.path.join(tmp, "capture")
    trace_path = os.path.join(tmp, "trace.txt")
    os.makedirs(capture)
    code, errors = run(program, bin_dir, {"VELL02_CAPTURE": capture, "VELL02_TRACE": trace_path,
                                          "VELL02_SEED": "7", "VELL02_DESKTOP": "1024x768x32"})
    if code != 0:
        return "status %s\n%s" % (code, errors), [], [], errors
    frames = []
    for name in sorted(os.listdir(capture)):
        with open(os.path.join(capture, name), "rb") as f:
            digest = hashlib.sha1(f.read()).hexdigest()
        if not frames or frames[-1] != digest:
            frames.append(digest)
    trace = []
    if os.path.exists(trace_path):
        with open(trace_path, "rb") as f:
            trace = f.read().splitlines()
    return None, frames, trace, errors


def archive_only(game_dir, tmp):
    """A copy of the game that can only be played from its archives."""
    bin_dir = copy_game(game_dir, tmp, {"EVENTBMP": "1", "TEXT": "1"})
    game = os.path.dirname(bin_dir)
    # Its scripts as the copy holds them, the scene as the boot script.
    archives.write_all_scripts(game)
    for folder in archives.PICTURE_FOLDERS:
        shutil.rmtree(os.path.join(game, folder), ignore_errors=True)
    for script in glob.glob(os.path.join(bin_dir, "*.txt")):
        os.remove(script)
    return bin_dir


def entries(stem):
    """[(name, stored bytes)] of the archive stem."""
    with open(stem + ".idx", "rb") as f:
        index = f.read()
    with open(stem + ".lb5", "rb") as f:
        data = f.read()
    found = []
    for i in range(int.from_bytes(index[:4], "little")):
        e = index[4 + 24 * i:28 + 24 * i]
        offset, size = int.from_bytes(e[:4], "little"), int.from_bytes(e[4:8], "little")
        found.append((e[9:24].split(b"\0")[0].decode("ascii"), data[offset:offset + size]))
    return found


def without_entry(stem, name):
    """Rewrites the archive stem without its entry name."""
    kept = [e for e in entries(stem) if e[0] != name]
    if len(kept) != len(entries(stem)) - 1:
        raise ValueError("%s holds no entry %s" % (stem, name))
    archives.write_archive(stem, kept)


def codings(game_dir):
    """The block codings that the game's pictures use."""
    used = set()
    for folder in archives.PICTURE_FOLDERS:
        for _, stored in entries(os.path.join(game_dir, folder)):
            w, h = int.from_bytes(stored[4:8], "little"), int.from_bytes(stored[8:12], "little")
            used.update(stored[70:70 + ((w + 7) // 8) * ((h + 7) // 8)])
    return used


def main(program, game_dir):
    program = os.path.abspath(program)
    runs = {}
    with tempfile.TemporaryDirectory() as tmp:
        for kind in ("loose", "archive", "missing"):
            work = os.path.join(tmp, kind)
            os.makedirs(work)
            if kind == "loose":
                bin_dir = copy_game(game_dir, work, {})
            else:
                bin_dir = archive_only(game_dir, work)
            if kind == "missing":
                without_entry(os.path.join(os.path.dirname(bin_dir), "imgfrm"), MISSING)
            runs[kind] = play(program, bin_dir, work)
            if runs[kind][0]:
                print("%s run: %s" % (kind, runs[kind][0]))
                return False

    ok = True
    used = codings(game_dir)
    if not used.issuperset(range(8)):
        print("the demo's pictures use the codings %s, not all of 0-7" % sorted(used))
        ok = False
    _, loose_frames, loose_trace, _ = runs["loose"]
    _, frames, trace, errors = runs["archive"]
    if NOT_FOUND in errors:
        print("archive run: a picture was not found\n%s" % errors)
        ok = False
    if frames != loose_frames:
        print("archive run: %d distinct frames differ from the loose run's %d" %
              (len(frames), len(loose_frames)))
        ok = False
    if trace != loose_trace or not trace:
        print("archive run: trace %r, loose run: %r" % (trace[:5], loose_trace[:5]))
        ok = False
    _, frames, trace, errors = runs["missing"]
    if NOT_FOUND + "..\\imgfrm\\" + MISSING not in errors:
        print("missing entry: no box names it\n%s" % errors)
        ok = False
    if trace != loose_trace:
        print("missing entry: the script did not go on: trace %r" % trace[:5])
        ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2]) else 1)
