#!/usr/bin/env python3
"""End-to-end checks of the sound: the real program, headless, on a copy of the demo game, with
SDL's disk audio driver writing the mixed output (signed 16-bit mono, 22050 Hz) to a file. The
demo's sounds are steady tones (demo/sounds.py), so the file tells which sound played when.

Usage: sound_e2e.py CASE PROGRAM GAME_DIR DEMO_DIR
"""
import array
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import bounded_run  # noqa: E402
from script_suite import write_script  # noqa: E402
from shell_e2e import copy_game  # noqa: E402

RATE = 22050
WINDOW = RATE // 20  # 50 ms
BOX_CAPTION = "エラー: "
NOT_PCM = "vvStreamBufferBlock::ＰＣＭ形式ファイルではありません"


def tones():
    """Frequency of each demo sound by its name."""
    return {os.path.splitext(name)[0]: freq for (_, name), (freq, _) in SOUNDS.items()}


def run(program, bin_dir, script_lines, inputs=None):
    """Runs the script as the boot script in real time; (status, standard error, samples)."""
    path = os.path.join(bin_dir, "samp1.txt")
    with open(path + ".src", "w", encoding="utf-8") as f:
        f.write("\n".join(script_lines) + "\n")
    write_script(path + ".src", path)
    out = os.path.join(bin_dir, "..", "played.raw")
    env = dict(os.environ, VELL02_HEADLESS="1", VELL02_TICK_MS="30", SDL_AUDIODRIVER="disk",
               SDL_DISKAUDIOFILE=out)
    status, errors = bounded_run.run([program], bin_dir, env, inputs or None)
    data = array.array("h")
    if os.path.exists(out):
        with open(out, "rb") as f:
            raw = f.read()
        data.frombytes(raw[: len(raw) // 2 * 2])
        if sys.byteorder == "big":
            data.byteswap()
    return status, errors, data


def level(samples, start, freq):
    """The amplitude of the tone of freq in one window (Goertzel)."""
    coeff = 2 * math.cos(2 * math.pi * freq / RATE)
    s1 = s2 = 0.0
    for x in samples[start:start + WINDOW]:
        s1, s2 = x + coeff * s1 - s2, s1
    power = s1 * s1 + s2 * s2 - coeff * s1 * s2
    return 2 * math.sqrt(max(power, 0.0)) / WINDOW


def timeline(samples, names):
    """Per 50 ms window from the first sound on: the set of names whose tone sounds, and
    whether the window is all zeros."""
    first = next((i for i, x in enumerate(samples) if x != 0), len(samples))
    freq = tones()
    rows = []
    for start in range(first, len(samples) - WINDOW + 1, WINDOW):
        heard = {n for n in names if level(samples, start, freq[n]) > 1500}
        silent = not any(samples[start:start + WINDOW])
        rows.append((heard, silent))
    return rows


def runs(rows, name):
    """(first window, length in windows) of each run of windows where name sounds."""
    found, start = [], None
    for i, (heard, _) in enumerate(rows + [(set(), True)]):
        if name in heard and start is None:
            start = i
        elif name not in heard and start is not None:
            found.append((start, i - start))
            start = None
    return found


def seconds(windows):
    return windows * WINDOW / RATE


def played(program, game_dir, tmp):
    """Effects, looping music and voice, then "sound.stop.all"; "music _m02" plays m02 until
    "music.high 1"; after "music.off" no music."""
    bin_dir = copy_game(game_dir, tmp, {})
    status, err, samples = run(program, bin_dir, [
        "se se01",
        "music m01 1",
        "voice v001001",
        "wait 25",
        "sound.stop.all",
        "wait 3",
        "music _m02 1",
        "wait 5",
        "music.high 1",
        "music _m02 1",
        "wait 5",
        "music.stop",
        "music.off",
        "music m01 1",
        "wait 3",
        "end",
    ])
    problems = []
    if status != 0:
        return ["exit status %s\n%s" % (status, err)]
    names = ["se01", "m01", "v001001", "m02", "_m02"]
    rows = timeline(samples, names)
    r = {n: runs(rows, n) for n in names}
    for n in names:
        print("%s: %s" % (n, ", ".join("%.2f s at %.2f s" % (seconds(length), seconds(at))
                                       for at, length in r[n])))
    if not r["m01"] or not r["se01"] or not r["v001001"] or not r["m02"] or not r["_m02"]:
        return problems + ["a sound was not heard at all"]
    if len(r["m01"]) != 1 or seconds(r["m01"][0][1]) < 7.0:
        problems.append("the looping music did not sound on past its 6 s: %s" % r["m01"])
    if not 0.1 <= seconds(sum(n for _, n in r["se01"])) <= 0.35:
        problems.append("se01 did not sound for about 0.2 s")
    if len(r["v001001"]) != 1 or not 2.7 <= seconds(r["v001001"][0][1]) <= 3.3:
        problems.append("the voice did not sound once for about 3 s")
    music_end = r["m01"][0][0] + r["m01"][0][1]
    m02_start = r["m02"][0][0]
    # After the stop, the windows up to the next music are silence, sample for sample (one
    # window either side may hold the edges).
    gap = rows[music_end + 1:m02_start - 1]
    if len(gap) < 10 or not all(silent for _, silent in gap):
        problems.append("no clean silence after sound.stop.all (%d windows)" % len(gap))
    if len(r["m02"]) != 1 or seconds(r["m02"][0][1]) < 1.0:
        problems.append("music _m02 did not play m02 for its wait: %s" % r["m02"])
    if len(r["_m02"]) != 1 or r["_m02"][0][0] < m02_start + r["m02"][0][1] - 1:
        problems.append("_m02 sounded before music.high 1: %s" % r["_m02"])
    end = r["_m02"][0][0] + r["_m02"][0][1]
    tail = rows[end + 1:]
    if len(tail) < 10 or not all(silent for _, silent in tail):
        problems.append("music sounded after music.stop and music.off")
    return problems


def quit_while_playing(program, game_dir, tmp):
    """The close box while all four channels play ends the program with status 0. It comes
    seconds after start-up, so that a slow start on a busy machine still has all four sounding."""
    bin_dir = copy_game(game_dir, tmp, {})
    status, err, samples = run(program, bin_dir, [
        "voice v001001 1", "se se02 1", "music m01 1", "se2 se01 1", "wait 200", "end"],
        ["150 quit"])
    problems = []
    if status != 0:
        problems.append("exit status %s\n%s" % (status, err))
    rows = timeline(samples, ["se01", "se02", "m01", "v001001"])
    if not any(len(heard) == 4 for heard, _ in rows):
        problems.append("the four channels never sounded together")
    return problems


def broken_files(program, game_dir, tmp):
    """A file that is not WAVE and one cut in its header show the box and play nothing; music
    cut in its data plays what it holds and loops. The game goes on to its end."""
    bin_dir = copy_game(game_dir, tmp, {})
    game = os.path.dirname(bin_dir)
    with open(os.path.join(game, "se", "se01.wav"), "wb") as f:
        f.write(b"not a sound at all")
    voice = os.path.join(game, "voice", "v001001.mpi")
    with open(voice, "rb") as f:
        head = f.read(30)
    with open(voice, "wb") as f:
        f.write(head)
    music = os.path.join(game, "music", "m01.wav")
    os.truncate(music, os.path.getsize(music) // 3)
    status, err, samples = run(program, bin_dir, [
        "se se01", "voice v001001", "music m01 1", "wait 10", "sound.stop.all", "wait 1", "end"])
    problems = []
    if status != 0:
        problems.append("exit status %s\n%s" % (status, err))
    if err.count(BOX_CAPTION) != 2 or err.count(NOT_PCM) != 2:
        problems.append("expected two boxes saying the files are not PCM:\n%s" % err)
    for name in ("se01.wav", "v001001.mpi"):
        if name not in err:
            problems.append("no box names %s" % name)
    rows = timeline(samples, ["m01"])
    loops = runs(rows, "m01")
    if not loops or seconds(loops[0][1]) < 2.5:
        problems.append("the cut music did not loop for its wait: %s" % loops)
    return problems


CASES = {"played": played, "quit_while_playing": quit_while_playing,
         "broken_files": broken_files}


def main(case, program, game_dir, demo_dir):
    global SOUNDS
    sys.path.insert(0, demo_dir)
    from sounds import SOUNDS  # noqa: E402
    with tempfile.TemporaryDirectory() as tmp:
        problems = CASES[case](program, game_dir, tmp)
    for p in problems:
        print(p)
    return not problems


if __name__ == "__main__":
    sys.exit(0 if main(*sys.argv[1:5]) else 1)
