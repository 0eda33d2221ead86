#!/usr/bin/env python3
"""End-to-end checks of the battle screen: the real program, headless, on copies of the demo game
with boot scripts of their own, the random generator seeded, every presented frame captured.

Usage: battle_e2e.py PROGRAM GAME_DIR OUT_DIR   (diff pictures of failed goldens go to OUT_DIR)
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import golden  # noqa: E402

NOT_FOUND = "ファイルが見つからない"
MODULE_FAILED = "ゲームモジュールの初期化に失敗しました。 (2)"
# Two clears, 28 loading pictures and the last clear.
LOADING_FRAMES = 31
# The battle shown with its panels counted out, after three waits of the room alone.
SHOWN = ["wait 3"] + golden.BATTLE_SHOW


def captured(program, game_dir, script, desktop="1024x768x32", remove=()):
    """(problem, frames as RGB byte strings, standard error)."""
    with tempfile.TemporaryDirectory() as capture:
        status, errors = golden.run_game(program, game_dir, script, capture, desktop, remove,
                                         seed=golden.BATTLE_SEED)
        if status is None:
            return "the run did not end", [], errors
        names = sorted(os.listdir(capture))
        frames = [golden.read_bmp(os.path.join(capture, n)).rgb for n in names]
        if status != 0:
            return "status %s\n%s" % (status, errors), frames, errors
        return None, frames, errors


def goldens(program, game_dir, out_dir):
    """The battle fully shown, and its panels on their way out."""
    for name, script in sorted(golden.BATTLE_GAME_GOLDENS.items()):
        with tempfile.TemporaryDirectory() as capture:
            status, errors = golden.run_game(program, game_dir, script, capture,
                                             seed=golden.BATTLE_SEED)
            if status != 0:
                return "%s: status %s\n%s" % (name, status, errors)
            diff = os.path.join(out_dir, name.replace(".png", "_diff.png"))
            if golden.compare(golden.last_frame(capture),
                              os.path.join(golden.GOLDEN_DIR, name), diff) != 0:
                return "%s: not the golden frame" % name
    return None


def no_trail(program, game_dir, _out_dir):
    """Opened, filled, closed and its frames run: the screen is the one before the open, in a
    window and in full screen (where the surface drawn next holds the frame before last)."""
    script = SHOWN + ["battle.close", "wait 5", "end"]
    for desktop in ("1024x768x32", "800x600x32", "800x600x16"):
        problem, frames, _ = captured(program, game_dir, script, desktop)
        if problem:
            return "%s: %s" % (desktop, problem)
        first = LOADING_FRAMES
        room = frames[first] if len(frames) > first + 5 else None
        if room is None or frames[first + 5] != room:
            return "%s: the room does not stand before the battle" % desktop
        if all(f == room for f in frames[first:]):
            return "%s: the battle never showed" % desktop
        if frames[-1] != room:
            return "%s: the last frame is not the room shown before the battle" % desktop
    return None


def background_during_close(program, game_dir, _out_dir):
    """"bgfunction" while the battle closes: only the background within three frames."""
    script = SHOWN + ["battle.close", "wait 1", "bgfunction 0", "wait 3", "end"]
    for desktop in ("1024x768x32", "800x600x32"):
        problem, frames, _ = captured(program, game_dir, script, desktop)
        if problem:
            return "%s: %s" % (desktop, problem)
        room = frames[LOADING_FRAMES]
        # The wait after "bgfunction" runs 30 frames; the battle shows until it.
        if len(frames) < LOADING_FRAMES + 40 or frames[-31] == room:
            return "%s: the battle was not on the screen when the background changed" % desktop
        late = [i for i in range(len(frames) - 30, len(frames)) if frames[i] != room]
        if late and late[-1] >= len(frames) - 27:
            return "%s: the battle still showed %d frames after the change" % (
                desktop, late[-1] - (len(frames) - 31))
    return None


def missing_panel(program, game_dir, _out_dir):
    """Without a unit panel's picture: the loader's box naming it and the start-up error 2."""
    problem, _, errors = captured(program, game_dir, ["end"], remove=["btst01"])
    if problem and not problem.startswith("status 1"):
        return problem
    if not problem:
        return "start-up did not fail"
    if (errors.count(NOT_FOUND) != 1 or "btst01.bmp" not in errors
            or errors.count(MODULE_FAILED) != 1):
        return "expected its box and the module's:\n%s" % errors
    return None


def main(program, game_dir, out_dir):
    program = os.path.abspath(program)
    ok = True
    for check in (goldens, no_trail, background_during_close, missing_panel):
        problem = check(program, game_dir, out_dir)
        if problem:
            print("%s: %s" % (check.__name__, problem))
            ok = False
    return ok


if __name__ == "__main__":
    sys.exit(0 if main(sys.argv[1], sys.argv[2], sys.argv[3]) else 1)
